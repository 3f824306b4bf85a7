#pragma once

#include <optional>

#include <QColor>
#include <QRect>
#include <QSize>

class QWidget;

namespace tlv {

// The app's button looks: filled teal, filled gold, outlined, text, filled error red (ending
// things), and outlined in white on navy.
enum class ButtonKind { filled, gold, outlined, text, danger, outlinedOnNavy };

enum class ButtonState { normal, hovered, pressed, disabled };

// How one kind of button is drawn in one state: a pill (or rounded box) round its label.
struct ButtonLook {
    QColor fill;  // transparent: the ground shows through
    QColor text;
    QColor border;  // drawn only when borderWidth > 0
    int borderWidth = 0;
    qreal radius = 0;
    int paddingX = 0;  // between the border and the label, each side
    int paddingY = 0;
    int minLabelHeight = 0;

    bool operator==(const ButtonLook&) const = default;
};

// `small` is the compact filled button ("tlvSize" "small"); the other kinds have one size.
ButtonLook buttonLook(ButtonKind kind, bool small, ButtonState state);
// The button's size round a label (text and icon) of `label`, and where the label lies in a button
// drawn over `button`.
QSize buttonSize(const ButtonLook& look, QSize label);
QRect buttonLabelRect(const ButtonLook& look, const QRect& button);

// What makeButton marks on a button: "tlvKind" names the kind, "tlvSize" "small" the compact one.
const char* buttonKindName(ButtonKind kind);
std::optional<ButtonKind> buttonKindOf(const QWidget* widget);
bool isSmallButton(const QWidget* widget);

}  // namespace tlv
