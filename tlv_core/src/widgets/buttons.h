#pragma once

#include <QPushButton>

namespace tlv {

// The app's four button looks, styled by the application style sheet through "tlvKind".
enum class ButtonKind { filled, gold, outlined, text };

QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent = nullptr);

}  // namespace tlv
