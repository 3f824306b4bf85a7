/*
 * Holds the colours and measures of the app's buttons and reads a button's kind and size from its
 * widget's properties. buttonLook turns kind, size and state into one ButtonLook, from which
 * buttonSize adds the edges round a label and buttonLabelRect takes the same edges off again.
 * Kinds are marked on widgets as text, so buttonKindOf finds a kind by comparing the mark with the
 * names from buttonKindName.
 */
#include "style/button_look.h"

#include "style/theme.h"

#include <algorithm>

#include <QMargins>
#include <QVariant>
#include <QWidget>

namespace tlv {
namespace {

// buttonKindOf tries only the kinds in this list: a new kind must be added here as well as to the
// switches below, or its mark is not recognised.
constexpr ButtonKind kKinds[] = {ButtonKind::filled, ButtonKind::gold,   ButtonKind::outlined,
                                 ButtonKind::text,   ButtonKind::danger, ButtonKind::outlinedOnNavy};

// The solid buttons: one colour each for resting, under the pointer and held down.
ButtonLook solid(const QColor& normal, const QColor& hovered, const QColor& pressed, const QColor& text,
                 ButtonState state) {
    // The values follow the order of ButtonLook's fields: no border, radius 25, padding 22 by 15,
    // label at least 20 high. The least height is 20 + 2 * 15 = 50, twice the radius, which makes
    // the ends half circles.
    ButtonLook look{normal, text, {}, 0, 25, 22, 15, 20};
    if (state == ButtonState::hovered) look.fill = hovered;
    if (state == ButtonState::pressed) look.fill = pressed;
    if (state == ButtonState::disabled) {
        look.fill = colors::disabledFill;
        look.text = colors::disabledText;
    }
    return look;
}

}  // namespace

ButtonLook buttonLook(ButtonKind kind, bool small, ButtonState state) {
    const bool under = state == ButtonState::hovered || state == ButtonState::pressed;
    switch (kind) {
        case ButtonKind::filled: {
            ButtonLook look = solid(colors::teal, colors::tealHover, colors::deepTeal, colors::white, state);
            if (small) {
                // Only measures change, so the colours chosen for the state stay. The least height
                // is 16 + 2 * 9 = 34; Qt limits a radius to half the side, so 18 still gives round
                // ends.
                look.radius = 18;
                look.paddingX = 18;
                look.paddingY = 9;
                look.minLabelHeight = 16;
            }
            return look;
        }
        case ButtonKind::gold:
            return solid(colors::gold, colors::goldHover, colors::goldPressed, colors::ink, state);
        case ButtonKind::danger:
            return solid(colors::error, colors::errorHover, colors::errorHover, colors::white, state);
        case ButtonKind::outlined: {
            ButtonLook look{Qt::transparent, colors::ink, colors::fieldLine, 1, 24, 20, 14, 18};
            if (under) look.fill = colors::hover;
            if (state == ButtonState::disabled) {
                look.text = colors::disabledText;
                look.border = colors::line;
            }
            return look;
        }
        case ButtonKind::outlinedOnNavy: {
            ButtonLook look{Qt::transparent, colors::white, colors::onNavyMuted, 1, 24, 20, 14, 18};
            if (under) look.fill = colors::navyRaised;
            return look;
        }
        case ButtonKind::text: {
            // With no least label height, the label's own height decides: one 16 high gives a
            // button of 16 + 2 * 8 = 32, just twice the radius.
            ButtonLook look{Qt::transparent, colors::teal, {}, 0, 16, 12, 8, 0};
            if (under) look.fill = colors::paleTeal;
            if (state == ButtonState::disabled) look.text = colors::disabledText;
            return look;
        }
    }
    // Every kind returns above, so only a value outside the enum gets here.
    return {};
}

namespace {

// Between the button's edge and its label: the border and the padding.
QMargins edges(const ButtonLook& look) {
    const int x = look.paddingX + look.borderWidth;
    const int y = look.paddingY + look.borderWidth;
    return {x, y, x, y};
}

}  // namespace

// The least height is applied before the edges are added. An outlined button with a label of 60 by
// 16 raises it to 60 by 18, then adds 21 left and right and 15 above and below: 102 by 48.
QSize buttonSize(const ButtonLook& look, QSize label) {
    label.setHeight(std::max(label.height(), look.minLabelHeight));
    return label.grownBy(edges(look));
}

QRect buttonLabelRect(const ButtonLook& look, const QRect& button) {
    return button.marginsRemoved(edges(look));
}

const char* buttonKindName(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::filled:
            return "filled";
        case ButtonKind::gold:
            return "gold";
        case ButtonKind::outlined:
            return "outlined";
        case ButtonKind::text:
            return "text";
        case ButtonKind::danger:
            return "danger";
        case ButtonKind::outlinedOnNavy:
            return "outlinedOnNavy";
    }
    return "filled";
}

// A null widget, a missing mark and an unknown name all give nothing, and AppStyle then leaves the
// button to the platform's style. Names must match exactly, capitals included.
std::optional<ButtonKind> buttonKindOf(const QWidget* widget) {
    if (!widget) return std::nullopt;
    const QVariant kind = widget->property("tlvKind");
    if (!kind.isValid()) return std::nullopt;
    const QString name = kind.toString();
    for (ButtonKind candidate : kKinds)
        if (name == QLatin1String(buttonKindName(candidate))) return candidate;
    return std::nullopt;
}

bool isSmallButton(const QWidget* widget) {
    return widget && widget->property("tlvSize").toString() == QLatin1String("small");
}

}  // namespace tlv
