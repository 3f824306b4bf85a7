#include "app_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace tlv {
namespace {

QPainterPath tipShape(const QRect& rect) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), AppStyle::kTipRadius, AppStyle::kTipRadius);
    return path;
}

}  // namespace

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element != PE_PanelTipLabel) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->palette.color(QPalette::ToolTipBase));
    painter->drawPath(tipShape(option->rect));
    painter->restore();
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // The tooltip's margin is one more than this, on every side.
    if (metric == PM_ToolTipLabelFrameWidth) return kTipPadding - 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_Mask && option) {
        // The window is cut to the rounded panel, so that its corners show what is behind.
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData))
            mask->region = QRegion(tipShape(option->rect).toFillPolygon().toPolygon());
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace tlv
