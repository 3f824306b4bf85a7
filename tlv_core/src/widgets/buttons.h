#pragma once

#include "style/button_look.h"

#include <QPushButton>

namespace tlv {

// A button of the app's `kind` (see ButtonKind), drawn by AppStyle; "tlvKind" names the kind. Mark it
// "tlvSize" "small" (a filled button) before it is shown for the compact one.
QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent = nullptr);

}  // namespace tlv
