/*
 * Keeps the pill's finished look in a pixmap and copies that to the screen on each paint. A new
 * text or font empties the pixmap, and paintEvent() draws it again when it is empty or no longer
 * matches the widget's size or pixel ratio.
 */
#include "call/video_stage/stage_pill.h"

#include "style/theme.h"
#include "widgets/surface.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

namespace tlv::call {

StagePill::StagePill(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFont(TLV::text(12, QFont::DemiBold));
}

void StagePill::setText(const QString& text) {
    // An unchanged text keeps the drawn pixmap, so callers may pass the text again on every
    // refresh.
    if (text == _text) return;
    _text = text;
    setAccessibleName(text);
    _drawn = {};
    updateGeometry();
    update();
}

int StagePill::naturalWidth() const {
    return fontMetrics().horizontalAdvance(_text) + 2 * kPadding;
}

QString StagePill::shownText() const {
    // A pill narrower than its padding has no room rather than a negative one: 15 wide gives 15 -
    // 20 = -5, taken as 0.
    const int room = std::max(0, width() - 2 * kPadding);
    // Measured as the natural width measures it, so a pill given that width never cuts its text.
    if (fontMetrics().horizontalAdvance(_text) <= room) return _text;
    return fontMetrics().elidedText(_text, Qt::ElideRight, room);
}

void StagePill::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (_drawn.isNull() || _drawn.deviceIndependentSize() != QSizeF(size()) ||
        _drawn.devicePixelRatio() != ratio) {
        // The pixmap is sized in device pixels, so text stays sharp on scaled screens: 100 by 26
        // at ratio 1.5 makes 150 by 39. Setting the ratio on it lets the painter go on working in
        // widget coordinates.
        _drawn = QPixmap((QSizeF(size()) * ratio).toSize());
        _drawn.setDevicePixelRatio(ratio);
        _drawn.fill(Qt::transparent);
        QPainter painter(&_drawn);
        paintRoundedBox(painter, QRectF(rect()), colors::stagePill, kHeight / 2.0, {});
        painter.setFont(font());
        painter.setPen(colors::white);
        const QRect area = rect().adjusted(kPadding, 0, -kPadding, 0);
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shownText());
        ++_drawings;
    }
    QPainter(this).drawPixmap(0, 0, _drawn);
}

void StagePill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) _drawn = {};
    QWidget::changeEvent(event);
}

}  // namespace tlv::call
