/*
 * Builds one clickable row from a Fields value and runs a callback when it is chosen. Mouse
 * release and the keyboard both end in tap(), which other code can call too. The child widgets are
 * made once in the constructor, so showing changed fields takes a new tile; only the hover state
 * changes afterwards, and the paint handler reads it for the background.
 */
#include "messages/contact_tile.h"

#include "style/theme.h"
#include "widgets/count_pill.h"
#include "widgets/icon_box.h"
#include "widgets/initial.h"
#include "widgets/presence_dot.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tlv::messages {
namespace {

constexpr int kAvatar = 40;
constexpr int kDot = 12;

}  // namespace

ContactTile::ContactTile(Fields fields, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _fields(std::move(fields)), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("contactTile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(_fields.name);
    setAccessibleDescription(_fields.last);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    // The cast gives both branches of the conditional one type; two unrelated widget classes would
    // not compile here.
    QWidget* avatar = _fields.icon
                          ? static_cast<QWidget*>(new IconBox(*_fields.icon, kAvatar, metrics::iconBoxRadius,
                                                              colors::ink, colors::gold, 20))
                          : new Initial(_fields.name, kAvatar);
    row->addWidget(withPresenceDot(avatar, kAvatar, kDot, _fields.online), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(makeText(_fields.name, {TLV::text(14, QFont::Bold), colors::ink},
                              {1, Qt::AlignLeft, true}, QStringLiteral("tileName")));
    lines->addWidget(makeText(_fields.last, {TLV::text(12), colors::muted}, {1, Qt::AlignLeft, true},
                              QStringLiteral("tileLine")));
    row->addLayout(lines, 1);
    if (_fields.unread > 0) row->addWidget(new CountPill(_fields.unread), 0, Qt::AlignVCenter);
}

void ContactTile::tap() {
    if (_onTap) _onTap();
}

void ContactTile::paintEvent(QPaintEvent*) {
    // Neither selected nor under the pointer, the tile paints nothing and what lies behind it
    // shows through.
    if (!_fields.selected && !_hovered) return;
    QPainter painter(this);
    painter.fillRect(rect(), _fields.selected ? colors::paleTeal : colors::hover);
}

void ContactTile::mouseReleaseEvent(QMouseEvent* event) {
    // While a button is held Qt keeps sending mouse events to the widget that was pressed, so a
    // release can arrive from outside the tile; dragging off before letting go thus cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) return tap();
    QWidget::mouseReleaseEvent(event);
}

void ContactTile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        return tap();
    QWidget::keyPressEvent(event);
}

void ContactTile::enterEvent(QEnterEvent* event) {
    _hovered = true;
    // Setting the flag repaints nothing by itself.
    update();
    QWidget::enterEvent(event);
}

void ContactTile::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace tlv::messages
