/*
 * Builds one row of the day's class list from a JSON item: time, student, status, and at most one
 * button. What the row offers depends on the item and on the given moment, and a finished row does
 * not update itself. The static state method sums up the parts that change with time, so that a
 * caller can compare two results and make a new row when they differ. Clicks go out through the
 * two functions handed to the constructor.
 */
#include "today/class_row.h"

#include "style/theme.h"
#include "today/today_rules.h"
#include "widgets/buttons.h"
#include "widgets/presence_dot.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor::today {
namespace {

// A fixed width, whatever the text, makes the student column start at the same place in each row.
constexpr int kTimeWidth = 76;

QWidget* timeBox(const Json& item) {
    auto* box = new QWidget;
    box->setFixedWidth(kTimeWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makeText(plainText(member(item, "time")), {TLV::text(16, QFont::Bold), colors::ink},
                               {1}, QStringLiteral("rowTime")));
    column->addWidget(makeText(plainText(member(item, "minutes")) + QStringLiteral(" min"),
                               {TLV::text(12), colors::muted}, {1}));
    column->addStretch(1);
    return box;
}

QWidget* middle(const Json& item) {
    const Json& student = member(item, "student");
    const QString name = plainText(member(student, "name"));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // The dot is added only while the student is online and no space is kept for it, so the name
    // otherwise starts at the left edge.
    if (isTrue(student, "online")) line->addWidget(new PresenceDot(10), 0, Qt::AlignVCenter);
    line->addWidget(makeText(name + QStringLiteral("  ·  ") + plainText(member(student, "course")),
                             {TLV::text(15, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true},
                             QStringLiteral("rowStudent")),
                    1);
    column->addLayout(line);
    column->addWidget(makeText(QStringLiteral("Family time ") + plainText(member(item, "family_time")) +
                                   QStringLiteral(" · ") + plainText(member(item, "kind_label")),
                               {TLV::text(13), colors::muted}, {1}, QStringLiteral("rowFamilyTime")));
    const Json& asked = member(item, "asked_to_call");
    if (asked.is_object()) {
        // A missing or unreadable count is taken as one press, and one press is shown without a
        // number. From two on the count is added, so 3 gives "(3×)".
        const long long times = integerOf(member(asked, "times")).value_or(1);
        QString label = name + QStringLiteral(" pressed Call Teacher");
        if (times >= 2) label += QStringLiteral(" (%1×)").arg(times);
        auto* tag = new Tag(label, Tone::amber);
        tag->setObjectName(QStringLiteral("askedToCall"));
        column->addWidget(tag, 0, Qt::AlignLeft);
    }
    return box;
}

}  // namespace

// Each flag becomes 0 or 1, in the order dimmed, startable, live. A class that can be started but
// is neither dimmed nor live gives "010"; once its call is live, the last digit turns to 1 and the
// text no longer matches.
QString ClassRow::state(const Json& item, const QDateTime& now) {
    return QStringLiteral("%1%2%3")
        .arg(today::dimmed(item, now))
        .arg(rowStartable(item, now))
        .arg(callLive(item));
}

// The item is read only during construction; afterwards the row holds just its dimmed flag, its
// widgets and the two callbacks.
ClassRow::ClassRow(const Json& item, const QDateTime& now, std::optional<long long> starting,
                   std::function<void()> onStart, std::function<void()> onLog, QWidget* parent)
    : QWidget(parent), _dimmed(today::dimmed(item, now)) {
    setObjectName(QStringLiteral("classRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(16);
    row->addWidget(timeBox(item), 0, Qt::AlignTop);
    row->addWidget(middle(item), 1);

    const Json& status = member(item, "status");
    auto* tag = new Tag(plainText(member(item, "status_label")), _tone(status));
    tag->setObjectName(QStringLiteral("rowStatus"));
    row->addWidget(tag, 0, Qt::AlignVCenter);
    const bool live = callLive(item);
    // A live call gets the button even when the class can no longer be started, so that the
    // teacher can go back into it.
    if (live || rowStartable(item, now)) {
        QPushButton* start =
            makeButton(startLabel(item, starting, QStringLiteral("Back to class")), ButtonKind::filled);
        start->setObjectName(QStringLiteral("rowStart"));
        // This tests whether any start is under way, not which one, so the start buttons of other
        // classes are disabled as well.
        start->setEnabled(!starting);
        connect(start, &QPushButton::clicked, this, [onStart] {
            // Either callback may be empty, and calling an empty std::function throws, so a click
            // without one is ignored.
            if (onStart) onStart();
        });
        row->addWidget(start, 0, Qt::AlignVCenter);
    } else {
        const Json& call = member(item, "call");
        const Json& logged = member(item, "lesson_logged");
        // Logging is offered only when the answer says plainly that the lesson is not logged: a
        // missing or null "lesson_logged" shows no button. It stands in the else branch, so it
        // never appears beside the start button.
        if (logged.is_boolean() && !logged.get<bool>() && call.is_object() && isTrue(call, "answered")) {
            QPushButton* log = makeButton(QStringLiteral("Log the lesson"), ButtonKind::gold);
            log->setObjectName(QStringLiteral("logTheLesson"));
            connect(log, &QPushButton::clicked, this, [onLog] {
                if (onLog) onLog();
            });
            row->addWidget(log, 0, Qt::AlignVCenter);
        }
    }
    if (_dimmed) {
        // The effect covers the row together with its children, so the text, tag and button all
        // fade at once. The row owns the effect.
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(kDimmedOpacity);
        setGraphicsEffect(faded);
    }
}

}  // namespace tlv::tutor::today
