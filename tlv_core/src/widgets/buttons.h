#pragma once

#include "sheets.h"

#include <QPushButton>

namespace tlv {

// A button of the app's `kind` (see ButtonKind), styled by its own sheet; "tlvKind" names the kind.
QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent = nullptr);

}  // namespace tlv
