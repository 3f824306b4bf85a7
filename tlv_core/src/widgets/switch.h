#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace tlv {

// An on/off switch: a white thumb sliding along a teal (on) or grey (off) track.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 150;

    explicit Switch(QWidget* parent = nullptr);

    // The track is 52 x 32; the 2 px around it are for the keyboard focus ring.
    QSize sizeHint() const override { return {56, 36}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the thumb is drawn: 0 fully off, 1 fully on; between the two while it moves.
    qreal thumbPosition() const { return _position; }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveThumb(bool checked);

    qreal _position = 0;
    bool _keyboardFocus = false;
    QVariantAnimation* _animation;
};

}  // namespace tlv
