/*
 * Lists monitors and windows as capture targets and turns their ids into GStreamer source
 * descriptions. The tests open real windows of their own, so they know which ids should be listed,
 * which should be left out and what a thumbnail should show. An id links the two halves: the
 * listing hands it out, and captureElement accepts it only while its monitor or window exists,
 * answering with an empty string otherwise.
 */
#include "capture_sources.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using tlv::win::captureElement;
using tlv::win::captureMonitors;
using tlv::win::CaptureTarget;
using tlv::win::captureWindows;

// A top-level window of the test's own, shown, with a title and a filled client area.
class OwnWindow {
public:
    explicit OwnWindow(const wchar_t* title, DWORD exStyle = 0, bool show = true) {
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        type.lpszClassName = L"TlvCaptureTest";
        // From the second window on this fails because the class is already registered, which does
        // no harm: creating the window needs only the class name.
        RegisterClassW(&type);
        _window = CreateWindowExW(exStyle, L"TlvCaptureTest", title, WS_OVERLAPPEDWINDOW, 10, 10, 400, 300,
                                  nullptr, nullptr, type.hInstance, nullptr);
        if (_window && show) ShowWindow(_window, SW_SHOWNORMAL);
    }
    ~OwnWindow() {
        // Windows lets only the thread that created a window destroy it, so the object has to end
        // on the thread it began on.
        if (_window) DestroyWindow(_window);
    }
    HWND handle() const { return _window; }
    std::wstring id() const {
        // The handle is written in decimal, the same form the listing uses and captureElement
        // parses.
        return L"window:" + std::to_wstring(reinterpret_cast<std::uintptr_t>(_window));
    }

private:
    HWND _window = nullptr;
};

// The result points into the vector, so it is valid only while that vector lives and is unchanged.
// A call on a temporary list may only be compared with null.
const CaptureTarget* find(const std::vector<CaptureTarget>& targets, const std::wstring& id) {
    const auto it =
        std::find_if(targets.begin(), targets.end(), [&](const CaptureTarget& t) { return t.id == id; });
    return it == targets.end() ? nullptr : &*it;
}

// A screen that cannot be read (as under a headless Wine) leaves a monitor without a thumbnail.
TEST(CaptureSources, MonitorsAreNumberedWithThumbnailsInsideTheBox) {
    const std::vector<CaptureTarget> monitors = captureMonitors(320, 180);
    ASSERT_FALSE(monitors.empty());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const CaptureTarget& monitor = monitors[i];
        EXPECT_EQ(monitor.id, L"monitor:" + std::to_wstring(i));
        EXPECT_EQ(monitor.name, L"Screen " + std::to_wstring(i + 1));
        if (monitor.thumbnailWidth == 0) {
            EXPECT_TRUE(monitor.thumbnail.empty());
            continue;
        }
        EXPECT_LE(monitor.thumbnailWidth, 320);
        EXPECT_LE(monitor.thumbnailHeight, 180);
        // Scaling stops at the first side to fill the box: a 1280 × 1024 screen becomes 225 × 180,
        // touching only the height.
        EXPECT_TRUE(monitor.thumbnailWidth == 320 ||
                    monitor.thumbnailHeight == 180);  // fitted, not stretched
        EXPECT_EQ(monitor.thumbnail.size(),
                  std::size_t(monitor.thumbnailWidth) * std::size_t(monitor.thumbnailHeight));
        // The top byte is alpha, so this asks for fully opaque pixels.
        EXPECT_TRUE(std::all_of(monitor.thumbnail.begin(), monitor.thumbnail.end(),
                                [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; }));
    }
}

TEST(CaptureSources, WindowsAreThoseAUserWouldShare) {
    const OwnWindow shown(L"Tajweed slides \u0645");
    const OwnWindow untitled(L"");
    const OwnWindow tool(L"A palette", WS_EX_TOOLWINDOW);
    const OwnWindow hidden(L"Hidden", 0, false);
    ASSERT_NE(shown.handle(), nullptr);

    // The windows belong to this very process, so the last argument has to be true for them to be
    // considered at all.
    const std::vector<CaptureTarget> windows = captureWindows(320, 180, true);
    const CaptureTarget* listed = find(windows, shown.id());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->name, L"Tajweed slides \u0645");
    // 400 × 300 fitted into 320 × 180, drawn by the window itself.
    EXPECT_EQ(listed->thumbnailWidth, 240);
    // The smaller scale wins: 180 / 300 = 0.6 against 320 / 400 = 0.8, and 400 × 0.6 gives the
    // width of 240.
    EXPECT_EQ(listed->thumbnailHeight, 180);
    ASSERT_EQ(listed->thumbnail.size(), 240u * 180u);
    // Row 120, column 120 in rows of 240. Scaled back by 0.6 that is point (200, 200) of the
    // window, well below the title bar.
    EXPECT_EQ(listed->thumbnail[120 * 240 + 120], 0xFFFFFFFFu);  // the white client area
    EXPECT_EQ(find(windows, untitled.id()), nullptr);
    EXPECT_EQ(find(windows, tool.id()), nullptr);
    EXPECT_EQ(find(windows, hidden.id()), nullptr);
    // The app's own windows are not offered unless asked for.
    EXPECT_EQ(find(captureWindows(320, 180), shown.id()), nullptr);
}

TEST(CaptureSources, ElementsOnlyForWhatExists) {
    const OwnWindow shown(L"Lesson notes");
    const std::wstring handle = std::to_wstring(reinterpret_cast<std::uintptr_t>(shown.handle()));
    EXPECT_EQ(captureElement(L"monitor:0"), L"d3d11screencapturesrc show-cursor=true monitor-index=0");
    EXPECT_EQ(captureElement(shown.id()),
              L"d3d11screencapturesrc show-cursor=true capture-api=wgc window-handle=" + handle);
    // These cover a monitor that does not exist, missing, negative or overlong numbers, trailing
    // characters, a null handle and an unknown prefix. The number must be the whole rest of the
    // id: in a pipeline description "!" links a further element, so text after it must not pass
    // through.
    for (const wchar_t* refused :
         {L"monitor:99", L"monitor:", L"monitor:-1", L"monitor:1x", L"monitor:0 ! filesink", L"window:0",
          L"window:", L"window:12a", L"screen:0", L"", L"monitor:000000000000000000001"})
        EXPECT_EQ(captureElement(refused), L"") << std::wstring(refused).size();
    // The id is built before the window is destroyed at the end of the lambda, so it is well
    // formed but names a window that no longer exists.
    const std::wstring gone = [] {
        const OwnWindow brief(L"Gone soon");
        return brief.id();
    }();
    EXPECT_EQ(captureElement(gone), L"");
}

}  // namespace
