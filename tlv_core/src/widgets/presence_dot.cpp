/*
 * Paints a ringed dot and can pin it to the corner of an avatar in a fixed box.
 */
#include "widgets/presence_dot.h"

#include "style/theme.h"

#include <QPainter>

namespace tlv {

PresenceDot::PresenceDot(int size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("onlineDot"));
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Online"));
}

void PresenceDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = width() >= 12 ? 2 : 1.5;
    painter.setPen(QPen(colors::white, ring));
    painter.setBrush(colors::online);
    // The pen straddles the outline, so insetting by half the ring keeps the stroke inside the
    // widget: a 12 px dot has a 2 px ring and a 1 px inset.
    painter.drawEllipse(QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

QWidget* withPresenceDot(QWidget* avatar, int side, int dot, bool online) {
    auto* box = new QWidget;
    box->setFixedSize(side, side);
    avatar->setParent(box);
    if (online) {
        // Created after the avatar joins the box, so it stacks on top. With side 40 and dot 12 it
        // sits at (28, 28).
        auto* presence = new PresenceDot(dot, box);
        presence->move(side - dot, side - dot);
    }
    return box;
}

}  // namespace tlv
