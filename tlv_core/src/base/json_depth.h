#pragma once

#include <cstddef>
#include <string_view>

namespace tlv {

// True when the lists and objects in JSON `text` nest no deeper than `limit`, counted without
// recursion (brackets inside strings do not count). Copying and destroying a parsed value recurse
// once per level, so anything that parses outside input checks this first.
inline bool jsonNestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace tlv
