#pragma once

#include <QStringList>

namespace tlv {

// Registers the bundled text faces and the icon font once; later calls do nothing. Returns the
// families that loaded (a missing file is logged and the toolkit's fallback face is used).
QStringList loadAppFonts();

// Registers the Quran face once, for the Mushaf, the only screen that uses it (most starts never
// show it). Returns whether it loaded.
bool loadQuranFont();

}  // namespace tlv
