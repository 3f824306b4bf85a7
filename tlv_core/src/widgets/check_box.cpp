/*
 * Paints the box, tick, focus ring and label itself, while QCheckBox keeps the state and the input
 * handling. The size hint uses the same box and gap constants as the painting, so the two must
 * change together.
 */
#include "widgets/check_box.h"

#include "style/icons.h"
#include "style/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tlv {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setFont(TLV::text(14, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
}

QSize CheckBox::sizeHint() const {
    const QFontMetrics metrics(font());
    // The text starts at 29 (1 + 18 + 10), so the extra 4 leaves it 3 pixels more than its
    // advance.
    return {kBox + kGap + metrics.horizontalAdvance(text()) + 4, qMax(kBox + 6, metrics.height() + 6)};
}

void CheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, (height() - kBox) / 2.0, kBox, kBox);
    QPainterPath shape;
    shape.addRoundedRect(box, 5, 5);
    const bool enabled = isEnabled();
    if (isChecked()) {
        painter.fillPath(shape, enabled ? colors::teal : colors::fieldLine);
        painter.setFont(iconFont(14));
        painter.setPen(colors::white);
        painter.drawText(box, Qt::AlignCenter, iconGlyph(Icon::check));
    } else {
        painter.setPen(QPen(enabled ? colors::muted : colors::fieldLine, 2));
        // A 2 pixel pen straddles its path, so the inset of 1 keeps the stroke inside the box.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors::focusRing, 2));
        painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 7, 7);
    }
    painter.setFont(font());
    painter.setPen(enabled ? colors::ink : colors::muted);
    painter.drawText(QRectF(box.right() + kGap, 0, width() - box.right() - kGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tlv
