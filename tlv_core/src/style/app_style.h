#pragma once

#include <QCommonStyle>
#include <QProxyStyle>

namespace tlv {

// The platform's style with the app's own looks drawn in: tooltips as ink panels with rounded
// corners, the app's buttons (widgets/button_look.h), thin scroll bars (widgets/thin_scroll_bar.h)
// and see-through editors inside field frames ("tlvBare"). Drawn here rather than by style sheets:
// the sheet engine made building the first screen several milliseconds slower.
class AppStyle : public QProxyStyle {
public:
    static constexpr qreal kTipRadius = 8;
    static constexpr int kTipPadding = 8;  // inside the panel's edge, round the text
    static constexpr char16_t kPasswordCharacter = u'\u2022';

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    // Lays out a button's icon and text the same on every platform.
    QCommonStyle _labels;
};

}  // namespace tlv
