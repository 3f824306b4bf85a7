#pragma once

#include <QString>

namespace tlv {

// The installed product version ("1.0.2+3"): the running executable's version record on Windows,
// the build's version elsewhere.
QString installedProductVersion();

}  // namespace tlv
