/*
 * Lays out a single item in a column of limited width. The height answer and the real placing both
 * go through `childWidth` and `childHeight`, so the height a parent reserves matches what
 * `setGeometry` uses. The widget at the end only installs the layout and adds its child to it.
 */
#include "widgets/centred_column.h"

#include <algorithm>
#include <utility>

namespace tlv {

CentredColumnLayout::CentredColumnLayout(QWidget* parent, int maxWidth, int padding, bool centreVertically)
    : QLayout(parent), _maxWidth(maxWidth), _padding(padding), _centreVertically(centreVertically) {
    setContentsMargins(0, 0, 0, 0);
}

CentredColumnLayout::~CentredColumnLayout() {
    delete _item;
}

void CentredColumnLayout::addItem(QLayoutItem* item) {
    // A second item replaces the first. Deleting a QWidgetItem leaves its widget alive.
    delete _item;
    _item = item;
}

int CentredColumnLayout::count() const {
    return _item ? 1 : 0;
}

QLayoutItem* CentredColumnLayout::itemAt(int index) const {
    return index == 0 ? _item : nullptr;
}

QLayoutItem* CentredColumnLayout::takeAt(int index) {
    if (index != 0) return nullptr;
    return std::exchange(_item, nullptr);
}

int CentredColumnLayout::childWidth(int width) const {
    // With a maximum of 600 and padding 20, a width of 500 gives 460 and 1000 gives 600.
    return std::max(0, std::min(_maxWidth, width - 2 * _padding));
}

int CentredColumnLayout::childHeight(int width) const {
    if (!_item) return 0;
    const int column = childWidth(width);
    return _item->hasHeightForWidth() ? _item->heightForWidth(column) : _item->sizeHint().height();
}

int CentredColumnLayout::heightForWidth(int width) const {
    return childHeight(width) + 2 * _padding;
}

QSize CentredColumnLayout::minimumSize() const {
    return {0, 0};
}

QSize CentredColumnLayout::sizeHint() const {
    if (!_item) return {};
    const int width = std::min(_maxWidth, _item->sizeHint().width()) + 2 * _padding;
    return {width, heightForWidth(width)};
}

void CentredColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!_item) return;
    const int width = childWidth(rect.width());
    const int height = childHeight(rect.width());
    // A child 300 high in a space of 400 starts at 50; one higher than the space starts at the
    // padding, not above the edge.
    const int top = _centreVertically ? std::max(_padding, (rect.height() - height) / 2) : _padding;
    _item->setGeometry(QRect(rect.x() + (rect.width() - width) / 2, rect.y() + top, width, height));
}

CentredColumn::CentredColumn(QWidget* child, int maxWidth, int padding, bool centreVertically,
                             QWidget* parent)
    : QWidget(parent) {
    auto* layout = new CentredColumnLayout(this, maxWidth, padding, centreVertically);
    layout->addWidget(child);
}

}  // namespace tlv
