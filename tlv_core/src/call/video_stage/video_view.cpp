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

// Four squares of `side` device pixels: the coverage of a rounded rectangle's corners, in the order
// top left, top right, bottom left, bottom right of one image twice their side.
const QImage& VideoView::cornerMask(int side, qreal ratio) {
    if (_cornerMask.width() != 2 * side || _cornerMask.devicePixelRatio() != ratio) {
        _cornerMask = QImage(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
        _cornerMask.setDevicePixelRatio(ratio);
        _cornerMask.fill(Qt::transparent);
        QPainter mask(&_cornerMask);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        const qreal logical = side / ratio;
        mask.drawRoundedRect(QRectF(0, 0, 2 * logical, 2 * logical), _radius, _radius);
    }
    return _cornerMask;
}

// A path clip over the whole picture sends every pixel down the slow, clipped way. Instead, the
// picture's pixels are copied but for the four corners, and each corner is cut by the pre-rendered
// corner mask: the same pixels as the path clip. The pixels are the picture's own when it falls
// 1:1 on the device and fills the view (several times cheaper than the path clip); otherwise the
// picture is first drawn once, as placed, into a layer of the view's pixels (then it costs what
// scaling the picture costs, about as much as before).
void VideoView::drawRounded(QPainter& painter, const QImage& picture, const QRectF& target, qreal ratio) {
    const bool asItIs = ratio == 1 && !_mirrored && target == QRectF(rect()) && picture.size() == size();
    if (!asItIs) {
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (_layer.size() != pixels || _layer.devicePixelRatio() != ratio) {
            _layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            _layer.setDevicePixelRatio(ratio);
        }
        // A picture that covers the view leaves nothing of the last one to clear.
        if (!target.contains(QRectF(rect()))) _layer.fill(Qt::transparent);
        QPainter layer(&_layer);
        layer.setRenderHints(painter.renderHints());
        drawPicture(layer, picture, target);
    }
    const QImage& pixels = asItIs ? picture : _layer;
    const int side = int(std::ceil(_radius * ratio));  // device pixels
    const int w = pixels.width();
    const int h = pixels.height();
    auto logical = [ratio](const QRect& device) {
        return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                      device.height() / ratio);
    };
    for (const QRect band : {QRect(side, 0, w - 2 * side, h), QRect(0, side, side, h - 2 * side),
                             QRect(w - side, side, side, h - 2 * side)})
        painter.drawImage(logical(band), pixels, band);
    const QImage& mask = cornerMask(side, ratio);
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2 == 1;
        const bool bottom = i >= 2;
        const QRect box(right ? w - side : 0, bottom ? h - side : 0, side, side);
        QImage piece = pixels.copy(box).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter cut(&piece);
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(QPointF(0, 0), mask, QRectF(right ? side : 0, bottom ? side : 0, side, side));
        cut.end();
        piece.setDevicePixelRatio(ratio);
        painter.drawImage(logical(box).topLeft(), piece);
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
        } else if (const QTransform device = painter.deviceTransform();
                   device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() == device.m11() &&
                   2 * std::ceil(_radius * device.m11()) <
                       std::min(area.width(), area.height()) * device.m11()) {
            // Device pixels are the screen's: the corner pieces are made at its pixel ratio.
            painter.setRenderHint(QPainter::Antialiasing);
            drawRounded(painter, picture, target, device.m11());
        } else {
            // Too small for whole corners, or turned: the rounded rectangle's own path.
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
