#pragma once

#include "style/icons.h"

#include <QColor>
#include <QToolButton>

namespace tlv {

// A round, borderless button holding one icon, with a tooltip that also names it for assistive
// tools. `hover` is the circle shown under the pointer.
QToolButton* makeIconButton(Icon icon, const QString& tooltip, const QColor& color, const QColor& hover,
                            int side = 36, int glyph = 18);

// Changes the icon and tooltip of such a button.
void setIconButton(QToolButton* button, Icon icon, const QString& tooltip);

}  // namespace tlv
