/*
 * Paints the small square that stands for the academy or the app. Mark starts with a Crescent
 * child covering it and, when the academy has a logo, downloads that in the background. A logo
 * that decodes is scaled once, kept as a pixmap and revealed by hiding the crescent.
 */
#include "sign_in/mark.h"

#include "academy/api.h"
#include "style/icons.h"
#include "style/theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tlv::sign_in {

Crescent::Crescent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("crescent"));
    setFixedSize(kSize, kSize);
}

void Crescent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 px outline wholly inside the widget: the 44 px box
    // runs from 0.5 to 43.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors::navyLine, 1));
    painter.setBrush(colors::navyRaised);
    painter.drawRoundedRect(box, 12, 12);
    painter.setFont(iconFont(22));
    painter.setPen(colors::gold);
    painter.drawText(rect(), Qt::AlignCenter, iconGlyph(Icon::moon));
}

QString Mark::logoUrl(const Academy& academy) {
    // The caller must have checked that a logo is set.
    const QString& logo = *academy.logo;
    return logo.startsWith(QLatin1String("http")) ? logo : academy.origin + logo;
}

Mark::Mark(const std::optional<Academy>& academy, QWidget* parent)
    : QWidget(parent), _crescent(new Crescent(this)) {
    setFixedSize(Crescent::kSize, Crescent::kSize);
    if (!academy || !academy->logo || academy->logo->isEmpty()) return;

    // The crescent stands in while the logo loads and stays when it cannot be loaded.
    auto* loader = new Api(academy->origin, std::nullopt, this);
    loader->download(
        logoUrl(*academy), this,
        [this, loader](const std::optional<QByteArray>& bytes) {
            // Comes before the early return so that the one-use loader is freed after a failure
            // too.
            loader->deleteLater();
            QImage image;
            if (!bytes || !image.loadFromData(*bytes)) return;
            const qreal ratio = devicePixelRatioF();
            // Scaled in device pixels to cover the square: at ratio 1.5 the target is 66 x 66, so
            // a 200 x 100 image becomes 132 x 66, which is 88 x 44 once the ratio is set.
            _logo = QPixmap::fromImage(image.scaled(
                QSize(width(), height()) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            _logo.setDevicePixelRatio(ratio);
            _crescent->hide();
            update();
        },
        kMaxLogoBytes);
}

void Mark::paintEvent(QPaintEvent*) {
    if (_logo.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    painter.setClipPath(clip);
    const QSizeF size = _logo.deviceIndependentSize();
    // What overhangs the square is split evenly and clipped: an 88 px wide logo starts at x = -22.
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), _logo);
}

}  // namespace tlv::sign_in
