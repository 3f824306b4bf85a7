#pragma once

#include <QProxyStyle>

namespace tlv {

// The platform's style with the app's tooltips: ink panels with rounded corners. Everything else is
// the platform style's own, or drawn by the widgets themselves and their sheets.
class AppStyle : public QProxyStyle {
public:
    static constexpr qreal kTipRadius = 8;
    static constexpr int kTipPadding = 8;  // inside the panel's edge, round the text

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace tlv
