#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace tlv::call {

class VideoTrack;

// Draws a video track inside its area: whole and centred (contain) or filling it and cut (cover),
// mirrored when asked (the teacher's own camera). Repaints as pictures arrive.
class VideoView : public QWidget {
    Q_OBJECT

public:
    enum class Fit { contain, cover };

    explicit VideoView(Fit fit, QWidget* parent = nullptr);

    void show(VideoTrack* track, bool mirrored);
    VideoTrack* track() const { return _track; }
    bool mirrored() const { return _mirrored; }

    // Rounded corners, and a border drawn over the picture's edge (none when invalid).
    void setFrame(qreal radius, const QColor& border = {});

    // Where a picture of `picture` size is drawn in `area`.
    static QRectF placed(QSizeF picture, QRectF area, Fit fit);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawPicture(QPainter& painter, const QImage& picture, const QRectF& target) const;
    void drawRounded(QPainter& painter, const QImage& picture);
    const QImage& cornerMask(int side);

    Fit _fit;
    QPointer<VideoTrack> _track;
    bool _mirrored = false;
    qreal _radius = 0;
    QColor _border;
    QMetaObject::Connection _frames;
    QImage _cornerMask;  // the rounded corners' coverage, made once per radius
};

}  // namespace tlv::call
