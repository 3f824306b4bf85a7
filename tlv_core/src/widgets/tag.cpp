/*
 * Draws a short label in a pill coloured by its tone, and shortens the label when the width runs
 * out. Size hints, the drawn text and the tooltip all measure with the widget's font and the same
 * side padding, so they agree on when the label fits. The tooltip is refreshed on a resize or a
 * new label, the two events that can change this.
 */
#include "widgets/tag.h"

#include "widgets/tool_tip.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace tlv {
namespace {

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 4;

}  // namespace

Tag::Tag(const QString& label, Tone tone, QWidget* parent) : QWidget(parent), _label(label), _tone(tone) {
    setFont(TLV::text(12, QFont::Bold));
    // Maximum lets a layout squeeze the tag below its hint but not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

void Tag::setLabel(const QString& label) {
    if (label == _label) return;
    _label = label;
    setAccessibleName(label);
    // A new label may leave the width as it is and so bring no resize event; the tooltip has to be
    // updated here too.
    setToolTip(shownLabel() == _label ? QString() : plainToolTip(_label));
    updateGeometry();
    update();
}

QSize Tag::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    // A label narrower than "W…" needs only its own width, so the minimum never exceeds what the
    // text takes.
    const int shortest =
        std::min(metrics.horizontalAdvance(_label), metrics.horizontalAdvance(QStringLiteral("W…")));
    return {shortest + 2 * kPaddingX, metrics.height() + 2 * kPaddingY};
}

QString Tag::shownLabel() const {
    const QFontMetrics metrics(font());
    // Below 20 px the padding alone fills the tag, and the room stays at 0 instead of going
    // negative.
    const int room = std::max(0, width() - 2 * kPaddingX);
    // Measured as the size hint measures it, so a tag given its whole width never elides.
    if (metrics.horizontalAdvance(_label) <= room) return _label;
    return metrics.elidedText(_label, Qt::ElideRight, room);
}

void Tag::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setToolTip(shownLabel() == _label ? QString() : plainToolTip(_label));
}

void Tag::setTone(Tone tone) {
    // The tone affects colours only, so a repaint is enough and the layout is left alone.
    _tone = tone;
    update();
}

QSize Tag::sizeHint() const {
    // The line height, not the ink, sets the height, so an empty tag is as tall as a full one.
    const QFontMetrics metrics(font());
    // A label 300 wide would want 320 and gets 260, which leaves 240 for the text, so it is
    // elided.
    const int width = std::min(metrics.horizontalAdvance(_label) + 2 * kPaddingX, kWidest);
    return {width, metrics.height() + 2 * kPaddingY};
}

void Tag::paintEvent(QPaintEvent*) {
    const ToneColors colors = toneColors(_tone);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.background);
    const QRectF box = rect();
    const qreal radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(colors.foreground);
    painter.setFont(font());
    painter.drawText(rect().adjusted(kPaddingX, 0, -kPaddingX, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     shownLabel());
}

}  // namespace tlv
