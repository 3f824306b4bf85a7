#include "call/video_stage/video_view.h"

#include "call/room/room.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tlv::call {

VideoView::VideoView(Fit fit, QWidget* parent) : QWidget(parent), _fit(fit) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void VideoView::show(VideoTrack* track, bool mirrored) {
    if (track == _track && mirrored == _mirrored) return;
    disconnect(_frames);
    _track = track;
    _mirrored = mirrored;
    if (track) _frames = connect(track, &VideoTrack::frameReady, this, qOverload<>(&QWidget::update));
    update();
}

void VideoView::setFrame(qreal radius, const QColor& border) {
    _radius = radius;
    _border = border;
    update();
}

QRectF VideoView::placed(QSizeF picture, QRectF area, Fit fit) {
    if (picture.isEmpty() || area.isEmpty()) return area;
    const qreal scaleX = area.width() / picture.width();
    const qreal scaleY = area.height() / picture.height();
    const qreal scale = fit == Fit::contain ? std::min(scaleX, scaleY) : std::max(scaleX, scaleY);
    const QSizeF size = picture * scale;
    return {area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void VideoView::paintEvent(QPaintEvent*) {
    const QImage picture = _track ? _track->frame() : QImage();
    QPainter painter(this);
    const QRectF area = QRectF(rect());
    if (!picture.isNull()) {
        painter.save();
        // A path clip and smoothing cost on every picture: only rounded views clip to a path, and
        // only a picture drawn at another size is smoothed.
        const QRectF target = placed(picture.size(), area, _fit);
        if (_radius > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(area, _radius, _radius);
            painter.setClipPath(clip);
        } else {
            painter.setClipRect(area);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != QSizeF(picture.size()));
        if (_mirrored) {
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        painter.drawImage(target, picture);
        painter.restore();
    }
    if (_border.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
    }
}

void VideoView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tlv::call
