/*
 * Keeps the list of items, which it owns, and leaves the placing to `arrange`: adding or taking an
 * item invalidates the layout, and a new geometry runs `arrange` with `apply` true.
 */
#include "widgets/arranged_layout.h"

namespace tlv {

ArrangedLayout::ArrangedLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

ArrangedLayout::~ArrangedLayout() {
    qDeleteAll(_items);
}

void ArrangedLayout::addItem(QLayoutItem* item) {
    _items.append(item);
    invalidate();
}

QLayoutItem* ArrangedLayout::itemAt(int index) const {
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* ArrangedLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    // From here the caller owns the item, as the destructor no longer sees it.
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

void ArrangedLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

}  // namespace tlv
