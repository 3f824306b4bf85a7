/*
 * Turns the timetable answer into a row of figures above seven day columns. TimetablePage hands
 * its static build to an ApiView; build asks isDayOff and slotsOn about each day and passes the
 * results to a DayColumn, which makes one chip for each class. The classes travel as pointers to
 * JSON objects rather than copies, and are read only while the widgets are being constructed. Days
 * are numbered from 0 for Monday throughout, and the names, days off and classes must all agree on
 * that.
 */
#include "pages/timetable_page.h"

#include "pages/api_view.h"
#include "pages/record_rules.h"
#include "style/theme.h"
#include "widgets/flow_layout.h"
#include "widgets/page_scaffold.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

constexpr int kDayGap = 10;

// The position in the list is the day number that build counts with, so the order must stay Monday
// to Sunday. The list is made once, on the first call, and shared from then on.
const QStringList& dayNames() {
    static const QStringList names{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                   "Friday", "Saturday", "Sunday"};
    return names;
}

// A whole number from a number or a numeric text; nothing otherwise.
std::optional<long long> wholeNumber(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The size limit keeps the cast within what long long can hold, as casting a larger double
        // would be undefined. So 90.0 gives 90, while 90.5, infinity and NaN give nothing.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return static_cast<long long>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        bool ok = false;
        // Spaces around the digits are allowed, so " 90 " gives 90. The text must be a plain whole
        // number: "90.0" or an empty text fails the conversion and falls through to nothing.
        const long long number = toQString(value.get_ref<const std::string&>()).trimmed().toLongLong(&ok);
        if (ok) return number;
    }
    return std::nullopt;
}

// A class as a teal chip: start and length, student, course.
class SlotChip : public QWidget {
public:
    // All texts are built here and the chip keeps no reference to the slot, so the answer need not
    // outlive it.
    explicit SlotChip(const Json& slot) {
        setObjectName(QStringLiteral("slotChip"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 9);
        column->setSpacing(2);
        const QString start = plainText(member(slot, "teacher_start"));
        const QString minutes = plainText(member(slot, "minutes"));
        auto* time = new TextBlock(start + QStringLiteral(" · ") + minutes + QStringLiteral("m"),
                                   {TLV::text(12, QFont::Bold), colors::white},
                                   {2, Qt::AlignLeft, true});  // wraps rather than cut
        time->setObjectName(QStringLiteral("slotTime"));
        column->addWidget(time);
        column->addWidget(new TextBlock(plainText(member(slot, "student")), {TLV::text(12), colors::white},
                                        {1, Qt::AlignLeft, true}));
        QColor faint = colors::white;
        faint.setAlphaF(0.78f);
        column->addWidget(new TextBlock(plainText(member(slot, "course")), {TLV::text(11), faint},
                                        {1, Qt::AlignLeft, true}));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen the chip is a plain filled shape; the default pen would draw a dark
        // outline around it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors::teal);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The counts are shown as the answer gives them, through plainText; only the week's minutes are
// converted, by taughtTime. The flow layout lets the tags move to a further line when the page is
// narrow.
QWidget* figures(const Json& answer) {
    const Json& taught = member(answer, "taught");
    const Json& week = member(taught, "week");
    const Json& month = member(taught, "month");
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(
        new Tag(plainText(member(answer, "classes_a_week")) + QStringLiteral(" classes a week"), Tone::teal));
    flow->addWidget(new Tag(QStringLiteral("This week ") + plainText(member(week, "classes")) +
                                QStringLiteral(" taught · ") +
                                TimetablePage::taughtTime(member(week, "minutes")),
                            Tone::blue));
    flow->addWidget(new Tag(
        QStringLiteral("This month ") + plainText(member(month, "classes")) + QStringLiteral(" taught"),
        Tone::violet));
    return row;
}

}  // namespace

// Reads the classes only while constructing, in the order given, so the caller must have sorted
// them. Of its arguments only the day-off flag is kept, for paintEvent to choose the fill.
DayColumn::DayColumn(const QString& day, bool off, const QList<const Json*>& classes, QWidget* parent)
    : QWidget(parent), _off(off) {
    setObjectName(QStringLiteral("dayColumn"));
    setMinimumHeight(kMinHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(8);
    auto* heading = new TextBlock(day, {TLV::text(13, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true});
    heading->setObjectName(QStringLiteral("dayName"));
    column->addWidget(heading);
    if (off) {
        auto* note = new TextBlock(QStringLiteral("Weekly off"), {TLV::text(12), colors::muted},
                                   {1, Qt::AlignLeft, true});
        note->setObjectName(QStringLiteral("weeklyOff"));
        column->addWidget(note);
    }
    // This runs for a day off as well, so classes that fall on one are still listed under the
    // note.
    for (const Json* slot : classes) column->addWidget(new SlotChip(*slot));
    // Takes up the spare height, so that the heading and chips stay at the top when the column is
    // taller than its content.
    column->addStretch(1);
}

void DayColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::line, 1));
    painter.setBrush(_off ? colors::offDay : colors::white);
    // A pen 1 wide is centred on its path, so a path along the widget's edge would lose half the
    // line. Moving it in by 0.5 on each side keeps the whole border inside.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// A negative total is raised to 0 before the split. 330 gives "5h 30m", 45 gives "0h 45m", and a
// missing or unreadable value gives "0h 0m".
QString TimetablePage::taughtTime(const Json& minutes) {
    const long long total = std::max(0LL, wholeNumber(minutes).value_or(0));
    return QString::number(total / 60) + QStringLiteral("h ") + QString::number(total % 60) +
           QStringLiteral("m");
}

// The returned pointers are not owned by the list, so it must be used while the answer is alive
// and unchanged. build does so by passing each list straight to a DayColumn.
QList<const Json*> TimetablePage::slotsOn(const Json& answer, int day) {
    QList<const Json*> classes;
    for (const Json* slot : objectsIn(answer, "classes")) {
        const Json& weekday = member(*slot, "teacher_weekday");
        // Only a JSON integer matches: a weekday sent as the text "0" or as 0.0 puts the class on
        // no day. This is stricter than wholeNumber, which accepts both forms for the minutes.
        if (weekday.is_number_integer() && weekday.get<long long>() == day) classes << slot;
    }
    // Start times are compared as the server wrote them ("09:30" before "14:00").
    std::stable_sort(classes.begin(), classes.end(), [](const Json* a, const Json* b) {
        // Comparing as text gives the order of the clock only while hours have two digits, because
        // "9:30" would sort after "14:00". The sort is stable, so classes with the same start keep
        // the order of the answer.
        return plainText(member(*a, "teacher_start")) < plainText(member(*b, "teacher_start"));
    });
    return classes;
}

bool TimetablePage::isDayOff(const Json& answer, int day) {
    const Json& off = member(answer, "off_days");
    // Without an array of days off, no day counts as off. Entries that are not integers are passed
    // over.
    if (!off.is_array()) return false;
    return std::any_of(off.begin(), off.end(), [day](const Json& index) {
        return index.is_number_integer() && index.get<long long>() == day;
    });
}

QWidget* TimetablePage::build(const Json& answer) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(figures(answer));

    auto* week = new QWidget;
    week->setObjectName(QStringLiteral("weekGrid"));
    auto* days = new QHBoxLayout(week);
    days->setContentsMargins(0, 0, 0, 0);
    days->setSpacing(kDayGap);
    // The same index picks the name, the day-off flag and the classes. The equal stretch of 1 asks
    // the layout to share the width evenly between the seven days.
    for (int day = 0; day < 7; ++day)
        days->addWidget(new DayColumn(dayNames()[day], isDayOff(answer, day), slotsOn(answer, day)), 1);
    column->addWidget(week);
    return content;
}

TimetablePage::TimetablePage(Session& session, QWidget* parent) : QWidget(parent) {
    // The callback captures nothing because build is static and works from the answer alone, so
    // each answer gives a fresh content widget.
    auto* view = new ApiView(
        session, QStringLiteral("/api/teach/timetable/"),
        [](const ApiResult& result, const std::function<void()>&) { return build(result.map()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(QStringLiteral("Weekly timetable"),
                                       QStringLiteral("Your regular classes each week, in your time."), {},
                                       {view}));
}

}  // namespace tlv::tutor
