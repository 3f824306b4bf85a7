#pragma once

#include <QString>

namespace tlv {

// True for the names Windows keeps for devices ("NUL", "com1.pdf", "Aux.txt", "CONIN$", "LPT¹"):
// a file so named is not a file in its folder at all.
bool isWindowsDeviceName(const QString& name);

// `name` as Windows stores it, without the dots and spaces it ends in ("rules.exe. " is "rules.exe").
QString withoutTrailingDotsAndSpaces(QString name);

// `text` without the bidirectional controls (U+202A–U+202E, U+2066–U+2069) with which a name such
// as "report" + U+202E + "fdp.exe" can show its extension backwards.
QString withoutBidiControls(QString text);

}  // namespace tlv
