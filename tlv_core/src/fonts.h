#pragma once

#include <QStringList>

namespace tlv {

// Registers the bundled typefaces and the icon font once; later calls do nothing. Returns the
// families that loaded (a missing file is logged and the toolkit's fallback face is used).
QStringList loadAppFonts();

}  // namespace tlv
