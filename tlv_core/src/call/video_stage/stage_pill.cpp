#include "call/video_stage/stage_pill.h"

#include "style/theme.h"
#include "widgets/surface.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace tlv::call {

StagePill::StagePill(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFont(TLV::text(12, QFont::DemiBold));
}

void StagePill::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    setAccessibleName(text);
    _drawn = {};
    updateGeometry();
    update();
}

int StagePill::naturalWidth() const {
    // Whole pixels up: an advance rounded down would cut the last letter short.
    return qCeil(QFontMetricsF(font()).horizontalAdvance(_text)) + 2 * kPadding;
}

QString StagePill::shownText() const {
    return QFontMetricsF(font()).elidedText(_text, Qt::ElideRight, width() - 2 * kPadding);
}

void StagePill::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (_drawn.isNull() || _drawn.deviceIndependentSize() != QSizeF(size()) ||
        _drawn.devicePixelRatio() != ratio) {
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
