/*
 * Breaks items into lines and stacks the lines from the top. arrange() both measures and places:
 * it returns the height needed for a width, and sets geometries when `apply` is true, so both uses
 * break lines identically. Items collect in `line` until the next one would overflow, and flush()
 * then closes the line.
 */
#include "widgets/flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace tlv {
namespace {

struct Placed {
    QLayoutItem* item;
    int width;
    int height;
};

// Asks for the height at the width the item is really given, so wrapped text counts with its full
// height.
int itemHeight(const QLayoutItem* item, int width) {
    if (item->hasHeightForWidth()) return item->heightForWidth(width);
    return item->sizeHint().height();
}

}  // namespace

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : ArrangedLayout(parent), _hSpacing(horizontalSpacing), _vSpacing(verticalSpacing) {}

void FlowLayout::setJustify(Justify justify) {
    _justify = justify;
    invalidate();
}

void FlowLayout::setLineAlignment(Qt::Alignment alignment) {
    // Horizontal flags are dropped. If no vertical flag is left, arrange() puts items at the top
    // of their line.
    _lineAlignment = alignment & Qt::AlignVertical_Mask;
    invalidate();
}

QSize FlowLayout::minimumSize() const {
    // The widest item alone on its line; heights come from heightForWidth.
    QSize size;
    for (const QLayoutItem* item : items())
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++visible;
    }
    // There is one gap fewer than items: three items at spacing 8 add 16. The check keeps an empty
    // layout from adding minus one gap.
    if (visible > 1) width += (visible - 1) * _hSpacing;
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int available = std::max(0, area.width());
    int y = area.y();
    bool anyLine = false;
    QList<Placed> line;
    int lineWidth = 0;

    // Spacing goes before a line, and not before the first, so none trails at the bottom. `y`
    // advances even when nothing is placed, which is what makes measuring work.
    const auto flush = [&] {
        if (line.isEmpty()) return;
        int lineHeight = 0;
        for (const Placed& placed : line) lineHeight = std::max(lineHeight, placed.height);
        if (anyLine) y += _vSpacing;
        if (apply) {
            // With spaceBetween the free width goes into the gaps, so the last item ends flush right.
            const int extra =
                _justify == Justify::spaceBetween && line.size() > 1 ? available - lineWidth : 0;
            // At least 1, as a line with one item would otherwise divide by zero below.
            const int gaps = std::max(1, int(line.size()) - 1);
            int x = area.x() + (_justify == Justify::center ? std::max(0, available - lineWidth) / 2 : 0);
            for (int i = 0; i < line.size(); ++i) {
                const Placed& placed = line.at(i);
                int top = y;
                if (_lineAlignment & Qt::AlignBottom)
                    top = y + lineHeight - placed.height;
                else if (_lineAlignment & Qt::AlignVCenter)
                    top = y + (lineHeight - placed.height) / 2;
                // Multiplying before dividing keeps rounding from piling up: 10 extra pixels over
                // 3 gaps shift four items by 0, 3, 6 and 10.
                placed.item->setGeometry(QRect(x + extra * i / gaps, top, placed.width, placed.height));
                x += placed.width + _hSpacing;
            }
        }
        y += lineHeight;
        anyLine = true;
        line.clear();
        lineWidth = 0;
    };

    for (QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        // An item wider than the line gets the line's width (and its height for that width).
        const int width =
            std::min(std::max(item->sizeHint().width(), item->minimumSize().width()), available);
        // An exact fit stays on the line: with 100 available and spacing 10, widths 60 and 30
        // share it, while 60 and 31 do not.
        const int needed = line.isEmpty() ? width : lineWidth + _hSpacing + width;
        if (!line.isEmpty() && needed > available) flush();
        // Worked out again because flush() may have emptied the line, and a first item has no gap
        // before it.
        lineWidth = line.isEmpty() ? width : lineWidth + _hSpacing + width;
        line.append({item, width, itemHeight(item, width)});
    }
    flush();
    const QMargins margins = contentsMargins();
    // `y` started below the top margin, so that margin is already counted and just the bottom one
    // is added.
    return y - rect.y() + margins.bottom();
}

}  // namespace tlv
