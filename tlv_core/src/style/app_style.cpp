/*
 * Draws tooltips, marked push buttons, thin vertical scroll bars and bare line editors in the
 * app's own look, and hands everything else to the platform's style. The look is worked out again
 * on each call from the widget and the style option, so nothing is remembered per widget.
 * Measuring and drawing go through the same helpers: one ButtonLook gives both a button's size and
 * the place of its label, and the scroll handle is painted at the rectangle that subControlRect
 * reports. A change to one side must keep the other in step.
 */
#include "style/app_style.h"

#include "style/button_look.h"
#include "style/thin_scroll_bar.h"

#include <optional>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

namespace tlv {
namespace {

// Both the painted panel and the window mask take their outline from here, so that the cut window
// and the fill inside it match.
QPainterPath tipShape(const QRect& rect) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), AppStyle::kTipRadius, AppStyle::kTipRadius);
    return path;
}

// The order of the tests decides: disabled beats pressed, and pressed beats hovered. A button held
// down under the pointer carries both State_Sunken and State_MouseOver and counts as pressed, and
// so does a checked button (State_On).
ButtonState buttonState(const QStyleOption& option) {
    if (!(option.state & QStyle::State_Enabled)) return ButtonState::disabled;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) return ButtonState::pressed;
    if (option.state & QStyle::State_MouseOver) return ButtonState::hovered;
    return ButtonState::normal;
}

ButtonLook lookOf(const QStyleOption& option, const QWidget* widget, ButtonKind kind) {
    return buttonLook(kind, isSmallButton(widget), buttonState(option));
}

// The look of a vertical bar the app made thin; nothing for any other scroll bar.
std::optional<ThinScrollBarLook> thinVerticalBar(const QStyleOption* option, const QWidget* widget) {
    // The cast gives null for a null option and for an option of another type, so callers may pass
    // whatever they were given. A horizontal bar also gets nothing and keeps the platform's
    // drawing.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || bar->orientation != Qt::Vertical) return std::nullopt;
    return thinScrollBarLookOf(widget);
}

// A widget without the property gives an invalid QVariant, which reads as false.
bool isBareEditor(const QWidget* widget) {
    return widget && widget->property("tlvBare").toBool();
}

void drawButtonShape(QPainter* painter, const QRect& rect, const ButtonLook& look) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (look.fill.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), look.radius, look.radius);
        painter->fillPath(shape, look.fill);
    }
    if (look.borderWidth > 0) {
        // A pen is centred on its path, so the path moves inward by half the border's width to
        // keep the whole line inside the button. With a border of 1 and a radius of 24 the path
        // lies 0.5 inside with a radius of 23.5, which puts the line's outer edge back on the
        // radius of 24.
        const qreal half = look.borderWidth / 2.0;
        painter->setPen(QPen(look.border, look.borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), look.radius - half,
                                 look.radius - half);
    }
    painter->restore();
}

}  // namespace

// The kind is read at the moment of polishing, so a button has to be marked before that for this
// to turn hover events on.
void AppStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // The app's buttons change colour under the pointer.
    if (buttonKindOf(widget)) widget->setAttribute(Qt::WA_Hover);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == PE_PanelTipLabel) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The shape is fill only: without this, the painter's current pen would also stroke its
        // edge.
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(QPalette::ToolTipBase));
        painter->drawPath(tipShape(option->rect));
        painter->restore();
        return;
    }
    // A bare editor draws no panel or frame: the field frame round it does.
    if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && isBareEditor(widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    const auto kind = element == CE_PushButton ? buttonKindOf(widget) : std::nullopt;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Both must hold before going on: the kind picks the look, and the cast proves that the
    // option, which is dereferenced below, is there and is a button's.
    if (!kind || !button) return QProxyStyle::drawControl(element, option, painter, widget);

    const ButtonLook look = lookOf(*option, widget, *kind);
    drawButtonShape(painter, option->rect, look);
    // The label keeps its place when the button is held down; no focus rectangle is drawn.
    QStyleOptionButton label(*button);
    label.rect = buttonLabelRect(look, option->rect);
    label.state &= ~(State_Sunken | State_On);
    // The look has already picked the text colour for the button's state, so all three groups get
    // the same one, and the label comes out right whichever group it is drawn with.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        label.palette.setColor(group, QPalette::ButtonText, look.text);
    _labels.drawControl(CE_PushButtonLabel, &label, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto look = control == CC_ScrollBar ? thinVerticalBar(option, widget) : std::nullopt;
    if (!look) return QProxyStyle::drawComplexControl(control, option, painter, widget);

    // The track is see-through: only the handle is drawn.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // Only the painted handle is narrowed: with an inset of 2, a slider 10 wide shows a handle 6
    // wide, while the rectangle reported for the slider stays 10 wide.
    const QRectF handle = QRectF(slider).adjusted(look->handleInset, 0, -look->handleInset, 0);
    if (handle.isEmpty()) return;
    // State_MouseOver covers the whole bar, so the active part is checked too; pointing at the
    // bare track does not light up the handle.
    const bool hovered =
        (option->state & State_MouseOver) && (option->activeSubControls & SC_ScrollBarSlider);
    // Corners that do not fit the handle are left square.
    const qreal radius = 2 * look->radius <= std::min(handle.width(), handle.height()) ? look->radius : 0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(handle, radius, radius);
    painter->fillPath(shape, hovered ? look->handleHovered : look->handle);
    painter->restore();
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl subControl, const QWidget* widget) const {
    const auto look = control == CC_ScrollBar ? thinVerticalBar(option, widget) : std::nullopt;
    if (!look) return QProxyStyle::subControlRect(control, option, subControl, widget);

    // This cast relies on thinVerticalBar having already found the option to be a slider's; a look
    // is only returned in that case.
    const auto* bar = static_cast<const QStyleOptionSlider*>(option);
    const QRect track = thinScrollBarTrack(option->rect, *look);
    const QRect slider = thinScrollBarSlider(option->rect, *look, bar->minimum, bar->maximum, bar->pageStep,
                                             bar->sliderPosition);
    // The two page areas fill what the slider leaves of the track. QRect's bottom() is the last
    // row inside, not the one after it: with a track from 4 to 103 and a slider from 30 to 59, the
    // upper area is 26 high (4 to 29) and the lower one starts at 60 and is 44 high (60 to 103).
    switch (subControl) {
        case SC_ScrollBarGroove:
            return track;
        case SC_ScrollBarSlider:
            return slider;
        case SC_ScrollBarSubPage:
            return QRect(track.left(), track.top(), track.width(), slider.top() - track.top());
        case SC_ScrollBarAddPage:
            return QRect(track.left(), slider.bottom() + 1, track.width(), track.bottom() - slider.bottom());
        default:  // no arrows
            return {};
    }
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                 const QWidget* widget) const {
    // The look needs the option's state, hence the null check. The state changes only colours, not
    // measures, so a button keeps its size when it is hovered, pressed or disabled.
    if (type == CT_PushButton && option) {
        if (const auto kind = buttonKindOf(widget))
            return buttonSize(lookOf(*option, widget, *kind), contents);
    }
    // The least length a thin bar asks for: its least handle, with room round it.
    if (type == CT_ScrollBar) {
        // With an extent of 10, a least handle of 32 and a margin of 2, this asks for 10 by 32 + 2
        // * (10 + 4) = 60.
        if (const auto look = thinVerticalBar(option, widget))
            return {look->extent, look->minHandle + 2 * (look->extent + 2 * look->margin)};
    }
    // No frame or padding round a bare editor's text.
    if (type == CT_LineEdit && isBareEditor(widget)) return contents;
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // The tooltip's margin is one more than this, on every side.
    if (metric == PM_ToolTipLabelFrameWidth) return kTipPadding - 1;
    // The option may be null here, so the widget alone decides, and the bar's orientation is not
    // looked at.
    if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin) {
        if (const auto look = thinScrollBarLookOf(widget))
            return metric == PM_ScrollBarExtent ? look->extent : look->minHandle;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_Mask && option) {
        // The window is cut to the rounded panel, so that its corners show what is behind.
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData))
            mask->region = QRegion(tipShape(option->rect).toFillPolygon().toPolygon());
        // A non-zero answer makes Qt's tooltip apply the region as its window's mask.
        return 1;
    }
    // Qt takes this hint's number as the code of the character shown in place of each typed one.
    if (hint == SH_LineEdit_PasswordCharacter) return kPasswordCharacter;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace tlv
