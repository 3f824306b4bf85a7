/*
 * Lays figures out in rows of equal shares and fills them from the summary answer. One routine
 * both measures and places: with `apply` false it only returns the height the rows need, with it
 * true it also sets the geometries, so the two can't drift apart. monthFigures hangs its figures
 * on that layout in a widget without a parent, which the caller has to place.
 */
#include "today/month_figures.h"

#include "today/today_rules.h"
#include "widgets/figure.h"

#include <algorithm>

namespace tlv::tutor::today {

int FigureRows::arrange(const QRect& rect, bool apply) const {
    const int n = perRow(rect.width());
    // A width of 901 gives four figures of (901 - 3 * 14) / 4 = 214; the 3 left over by the
    // division stay free at the right. The max keeps a rect narrower than its gaps from giving a
    // negative width.
    const int width = std::max(0, (rect.width() - (n - 1) * kGap) / n);
    int y = 0;
    for (qsizetype start = 0; start < items().size(); start += n) {
        int rowHeight = 0;
        for (qsizetype i = start; i < std::min(items().size(), start + n); ++i) {
            QLayoutItem* item = items()[i];
            const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            // The tallest figure sets the height for its whole row, so neighbours line up.
            rowHeight = std::max({rowHeight, h, item->minimumSize().height()});
        }
        for (qsizetype i = start; apply && i < std::min(items().size(), start + n); ++i)
            items()[i]->setGeometry(
                QRect(rect.x() + int(i - start) * (width + kGap), rect.y() + y, width, rowHeight));
        y += rowHeight + kGap;
    }
    // The loop adds a gap after the last row too, so it comes off here; without the test an empty
    // layout would answer -14.
    return items().isEmpty() ? 0 : y - kGap;
}

QWidget* monthFigures(const Json& summary) {
    const Json& month = member(summary, "month");
    // Used for the tone alone: a count that is missing reads as 0 and gives green.
    const long long toWrite = integerOf(member(member(summary, "reports"), "to_write")).value_or(0);
    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("monthFigures"));
    auto* rows = new FigureRows(figures);
    rows->addWidget(
        new Figure(QStringLiteral("Classes taught in ") + plainText(member(summary, "month_label")),
                   plainText(member(month, "held")), Icon::graduationCap, Tone::teal));
    rows->addWidget(new Figure(QStringLiteral("Time teaching"), teachingTime(member(month, "minutes")),
                               Icon::clock, Tone::blue));
    rows->addWidget(new Figure(QStringLiteral("Classes left this month"), plainText(member(month, "left")),
                               Icon::calendarRange, Tone::violet));
    rows->addWidget(new Figure(QStringLiteral("Reports to write"),
                               plainText(member(member(summary, "reports"), "to_write")), Icon::fileText,
                               toWrite < 1 ? Tone::green : Tone::amber));
    return figures;
}

}  // namespace tlv::tutor::today
