/*
 * Draws a pill-shaped button whose width follows its label. set() stores the state and asks for a
 * new layout and repaint; sizeHint() and paintEvent() measure the label with the same font, so the
 * text fits the width asked for.
 */
#include "call/video_stage/stage_control.h"

#include "style/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace tlv::call {
namespace {

constexpr int kHeight = 40;
constexpr int kControlPadding = 16;
constexpr int kGlyph = 16;
constexpr int kControlGap = 8;

QFont labelFont() {
    return TLV::text(13, QFont::Bold);
}

}  // namespace

StageControl::StageControl(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fixed both ways, so a layout neither stretches nor squeezes the pill away from sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StageControl::set(bool active, Icon icon, const QString& label) {
    _active = active;
    _icon = icon;
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    // A new label changes sizeHint(), so the layout has to ask again; update() covers changes of
    // state or icon that leave the size alone.
    updateGeometry();
    update();
}

QSize StageControl::sizeHint() const {
    return {2 * kControlPadding + kGlyph + kControlGap + QFontMetrics(labelFont()).horizontalAdvance(text()),
            kHeight};
}

void StageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const QColor ink = _active ? colors::white : colors::ink;
    painter.setPen(_active ? Qt::NoPen : QPen(hasFocus() ? colors::teal : colors::fieldLine, 1));
    painter.setBrush(_active ? colors::ink : (underMouse() ? colors::hover : colors::white));
    painter.drawRoundedRect(box, radius, radius);

    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    // Centres icon and label as one group. At the hinted size, a label 90 wide gives a width of
    // 146 and a left edge of 16, exactly kControlPadding.
    const int left = (width() - (kGlyph + kControlGap + textWidth)) / 2;
    painter.setPen(ink);
    painter.setFont(iconFont(kGlyph));
    painter.drawText(QRect(left, 0, kGlyph, height()), Qt::AlignCenter, iconGlyph(_icon));
    painter.setFont(labelFont());
    painter.drawText(QRect(left + kGlyph + kControlGap, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tlv::call
