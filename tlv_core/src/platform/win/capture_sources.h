#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlv::win {

// A monitor or window that can be shared, with a thumbnail fitted into the size asked for.
struct CaptureTarget {
    std::wstring id;  // "monitor:<index>" or "window:<handle in decimal>"
    std::wstring name;
    int thumbnailWidth = 0;  // 0 when there is no thumbnail
    int thumbnailHeight = 0;
    std::vector<std::uint32_t> thumbnail;  // 0xAARRGGBB, top row first
};

// The monitors, in the system's order, named "Screen 1", "Screen 2"…
std::vector<CaptureTarget> captureMonitors(int thumbnailWidth, int thumbnailHeight);

// The windows a user would call windows: top level, visible, not cloaked, not tool windows, with a
// title; this process's own windows left out when `ownToo` is false.
std::vector<CaptureTarget> captureWindows(int thumbnailWidth, int thumbnailHeight, bool ownToo = false);

// The GStreamer element that captures the target with this id (Direct3D 11 capture; windows through
// Windows Graphics Capture); empty for an id that names nothing.
std::wstring captureElement(const std::wstring& id);

}  // namespace tlv::win
