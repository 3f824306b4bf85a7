#pragma once

#include "base/json.h"

#include <string_view>

namespace tlv {

// A JSON value written out in a test, as a server would send it; a typo fails loudly.
inline Json j(std::string_view text) {
    return Json::parse(text);
}

}  // namespace tlv
