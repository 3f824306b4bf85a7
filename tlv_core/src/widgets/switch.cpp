/*
 * An on/off button whose look follows one number, the thumb position between 0 and 1. A change of
 * the checked state starts an animation that moves this number, and each step asks for a repaint;
 * painting derives both the track colour and the thumb's place from it. A separate flag remembers
 * whether focus came from the keyboard, which decides if a focus ring is drawn.
 */
#include "widgets/switch.h"

#include "style/theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace tlv {
namespace {

constexpr qreal kThumbInset = 4;
constexpr qreal kDisabledOpacity = 0.38;

// Blends each channel in a straight line: t = 0 gives `from`, t = 1 gives `to`. Alpha is not
// carried over, so the result is opaque.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

Switch::Switch(QWidget* parent) : QAbstractButton(parent), _animation(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _animation->setDuration(kAnimationMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _position = value.toReal();
        update();
    });
    // The toggled signal covers clicks, keys and setChecked() alike, so the thumb follows however
    // the state changes.
    connect(this, &QAbstractButton::toggled, this, &Switch::moveThumb);
}

bool Switch::isAnimating() const {
    return _animation->state() == QAbstractAnimation::Running;
}

void Switch::moveThumb(bool checked) {
    // Kept as a qreal like _position, because QVariantAnimation needs start and end values of the
    // same type.
    const qreal target = checked ? 1 : 0;
    _animation->stop();
    // Nobody sees a hidden switch move; it just takes its place.
    if (!isVisible()) {
        _position = target;
        update();
        return;
    }
    // Starting from the current position lets a switch flipped back in mid-move turn round where
    // it is, without a jump.
    _animation->setStartValue(_position);
    _animation->setEndValue(target);
    _animation->start();
}

void Switch::focusInEvent(QFocusEvent* event) {
    // A mouse click gives focus with another reason, so it shows no ring.
    _keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void Switch::focusOutEvent(QFocusEvent* event) {
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);

    const QSizeF size(52, 32);
    const QRectF track((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                       size.height());
    const qreal radius = track.height() / 2;
    if (_keyboardFocus && hasFocus()) {
        QColor ring = colors::teal;
        ring.setAlpha(0x55);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // Moved out by 1 with a pen 2 wide, the ring covers the 2 px just outside the track.
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    // Clears the ring's pen, which would otherwise outline the track and thumb.
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(colors::fieldLine, colors::teal, _position));
    painter.drawRoundedRect(track, radius, radius);

    const qreal diameter = track.height() - 2 * kThumbInset;
    // With a track of 52 x 32 the thumb is 24 across and travels 52 - 8 - 24 = 20, so its left
    // edge goes from 4 to 24 and leaves 4 px free at either end.
    const qreal travel = track.width() - 2 * kThumbInset - diameter;
    const QRectF thumb(track.left() + kThumbInset + travel * _position, track.top() + kThumbInset, diameter,
                       diameter);
    painter.setBrush(colors::white);
    painter.drawEllipse(thumb);
}

}  // namespace tlv
