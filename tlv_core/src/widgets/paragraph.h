#pragma once

#include "theme.h"

#include <QLabel>

namespace tlv {

// Plain text that wraps, in `style`; `name` lets tests and style sheets find it.
QLabel* makeParagraph(const QString& text, const TextStyle& style, const QString& name = {});

}  // namespace tlv
