#include "call/video_stage/video_view.h"

#include "call/room/room.h"

#include <algorithm>
#include <cmath>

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
    _cornerMask = QImage();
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

// The picture as placed, mirrored when asked; the painter's clip decides what of it is drawn.
void VideoView::drawPicture(QPainter& painter, const QImage& picture, const QRectF& target) const {
    painter.save();
    // Smoothing costs on every picture: only a picture drawn at another size is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != QSizeF(picture.size()));
    if (_mirrored) {
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(target, picture);
    painter.restore();
}

// Four squares of `side` pixels: the coverage of a rounded rectangle's corners, in the order top
// left, top right, bottom left, bottom right of one image twice their side.
const QImage& VideoView::cornerMask(int side) {
    if (_cornerMask.width() != 2 * side) {
        _cornerMask = QImage(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
        _cornerMask.fill(Qt::transparent);
        QPainter mask(&_cornerMask);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        mask.drawRoundedRect(QRectF(0, 0, 2 * side, 2 * side), _radius, _radius);
    }
    return _cornerMask;
}

// A picture that falls 1:1 on the screen's pixels and fills the view: its pixels are copied but for
// the four corners, and each corner is cut by the pre-rendered corner mask. The same pixels as a
// path clip at a third to a quarter of its cost (a path clip sends every pixel down the slow,
// clipped way).
void VideoView::drawRounded(QPainter& painter, const QImage& picture) {
    const int side = int(std::ceil(_radius));
    const int w = picture.width();
    const int h = picture.height();
    for (const QRect band : {QRect(side, 0, w - 2 * side, h), QRect(0, side, side, h - 2 * side),
                             QRect(w - side, side, side, h - 2 * side)})
        painter.drawImage(band, picture, band);
    const QImage& mask = cornerMask(side);
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2 == 1;
        const bool bottom = i >= 2;
        const QRect box(right ? w - side : 0, bottom ? h - side : 0, side, side);
        QImage piece = picture.copy(box).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter cut(&piece);
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(QPointF(0, 0), mask, QRectF(right ? side : 0, bottom ? side : 0, side, side));
        cut.end();
        painter.drawImage(box.topLeft(), piece);
    }
}

void VideoView::paintEvent(QPaintEvent*) {
    const QImage picture = _track ? _track->frame() : QImage();
    QPainter painter(this);
    const QRectF area = QRectF(rect());
    if (!picture.isNull()) {
        const QRectF target = placed(picture.size(), area, _fit);
        if (_radius <= 0) {
            painter.setClipRect(area);
            drawPicture(painter, picture, target);
        } else if (painter.deviceTransform().type() <= QTransform::TxTranslate && !_mirrored &&
                   target == area && picture.size() == size() &&
                   2 * std::ceil(_radius) < std::min(width(), height())) {
            painter.setRenderHint(QPainter::Antialiasing);
            drawRounded(painter, picture);
        } else {
            // Scaled, mirrored or on a screen of another pixel ratio: drawn under the rounded
            // rectangle's path. Scaling costs most then, and a path clip the least on top of it: the
            // picture drawn once into a layer and its corners cut from there measured a fifth more.
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(area, _radius, _radius);
            painter.setClipPath(clip);
            drawPicture(painter, picture, target);
        }
        painter.setClipping(false);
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
