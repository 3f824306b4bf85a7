#pragma once

#include <QPushButton>

namespace tlv {

// The app's button looks, styled by the application style sheet through "tlvKind": filled teal,
// filled gold, outlined, text, filled error red (ending things), and outlined in white on navy.
enum class ButtonKind { filled, gold, outlined, text, danger, outlinedOnNavy };

QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent = nullptr);

}  // namespace tlv
