/*
 * Builds the hero panel for one class, or the message that the day is done, and settles that
 * choice once, in the constructor. Afterwards only the countdown text moves, through setNow; the
 * start button and the live wording stay as built. The owner therefore compares the string from
 * state with an earlier one and makes a new panel when it differs.
 */
#include "today/next_class.h"

#include "style/icons.h"
#include "style/theme.h"
#include "today/today_rules.h"
#include "widgets/buttons.h"
#include "widgets/icon_box.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor::today {
namespace {

QWidget* allDone() {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    row->addWidget(new IconBox(Icon::coffee, 54, metrics::noticeRadius, colors::navyRaised, colors::gold, 26),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(makeText(QStringLiteral("All done for today"), TLV::display(26, colors::white), {},
                              QStringLiteral("heroTitle")));
    texts->addWidget(
        makeText(QStringLiteral("No more classes today. Remember to log any lesson you have not logged yet."),
                 {TLV::text(14), colors::onNavy, 1.45}));
    row->addLayout(texts, 1);
    return body;
}

// The family's time comes ready as text from the item; nothing is converted here. `live` changes
// only the heading above the student's name.
QWidget* leftColumn(const Json& item, bool live) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const Json& student = member(item, "student");
    layout->addWidget(makeText(live ? QStringLiteral("In class now") : QStringLiteral("Your next class"),
                               {TLV::text(13, QFont::Bold), colors::gold}, {1},
                               QStringLiteral("heroKicker")));
    layout->addWidget(makeText(plainText(member(student, "name")), TLV::display(40, colors::white), {2},
                               QStringLiteral("heroStudent")));
    layout->addWidget(makeText(
        plainText(member(student, "course")) + QStringLiteral(" · ") + plainText(member(item, "minutes")) +
            QStringLiteral(" min ") + plainText(member(item, "kind_label")).toLower() +
            QStringLiteral(" · ") + plainText(member(item, "time")) + QStringLiteral(" your time"),
        {TLV::text(14, QFont::DemiBold), colors::onNavy}, {}, QStringLiteral("heroLine")));
    layout->addWidget(makeText(QStringLiteral("Family time ") + plainText(member(item, "family_time")) +
                                   QStringLiteral(" (") + zoneName(plainText(member(item, "family_tz"))) +
                                   u')',
                               {TLV::text(13), colors::onNavyMuted}, {}, QStringLiteral("heroFamilyTime")));
    layout->addStretch(1);
    return column;
}

}  // namespace

// Joins what decides the constructor's branches: which class, whether its call is live, whether it
// can be started. Class 12 gives "12" ten minutes ahead, "12 startable" a second later, and "12
// live startable" once its call is live, since a live call counts as startable. A changed name or
// time does not show in this string.
QString NextClass::state(const Json* upcoming, const QDateTime& now) {
    if (!upcoming) return QStringLiteral("none");
    return plainText(member(*upcoming, "id")) + (callLive(*upcoming) ? QStringLiteral(" live") : QString()) +
           (heroStartable(*upcoming, now) ? QStringLiteral(" startable") : QString());
}

NextClass::NextClass(const Json* upcoming, const QDateTime& now, std::optional<long long> starting,
                     std::function<void(const Json&)> onStart, QWidget* parent)
    : HeroPanel(new QWidget, parent) {
    setObjectName(QStringLiteral("nextClass"));
    auto* row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    if (!upcoming) {
        row->addWidget(allDone(), 1);
        return;
    }
    // setNow needs the class long after the constructor returns, while `upcoming` points into data
    // that the next load may replace, so the panel keeps its own copy.
    _class = *upcoming;
    const bool live = callLive(*upcoming);
    row->addWidget(leftColumn(*upcoming, live), 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    // A live class gets no countdown: _countdownText stays null and later calls of setNow do
    // nothing.
    if (!live) {
        right->addWidget(makeText(QStringLiteral("Starts in"),
                                  {TLV::text(13, QFont::DemiBold), colors::onNavyMuted},
                                  {1, Qt::AlignRight}));
        _countdownText = makeText({}, TLV::display(44, colors::gold), {1, Qt::AlignRight},
                                  QStringLiteral("heroCountdown"));
        right->addWidget(_countdownText);
        // Fills the text that was made empty above. It has to follow the setting of both _class
        // and _countdownText, which setNow reads.
        setNow(now);
    }
    right->addSpacing(8);
    if (heroStartable(*upcoming, now)) {
        QPushButton* start = makeButton(startLabel(*upcoming, starting, QStringLiteral("Back to the class")),
                                        ButtonKind::gold);
        start->setObjectName(QStringLiteral("heroStart"));
        // A start on its way for another class disables this button too, while the label turns to
        // "Starting…" only for the class being started.
        start->setEnabled(!starting);
        start->setIcon(iconImage(live ? Icon::video : Icon::play, 16, colors::ink));
        // The click comes later, so the handler holds a copy of the class and not the pointer.
        const Json item = *upcoming;
        connect(start, &QPushButton::clicked, this, [onStart, item] {
            if (onStart) onStart(item);
        });
        right->addWidget(start, 0, Qt::AlignRight);
    } else {
        right->addWidget(makeText(QStringLiteral("Start class opens 10 minutes before."),
                                  {TLV::text(13), colors::onNavyMuted}, {2, Qt::AlignRight},
                                  QStringLiteral("heroOpensLater")));
    }
    right->addStretch(1);
    row->addLayout(right);
}

// The difference is negative once the start has passed, which _countdown shows as "now".
void NextClass::setNow(const QDateTime& now) {
    if (_countdownText)
        _countdownText->setText(_countdown(std::chrono::milliseconds(now.msecsTo(startOf(_class)))));
}

}  // namespace tlv::tutor::today
