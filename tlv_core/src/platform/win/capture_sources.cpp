/*
 * Lists monitors and windows with their ids, names and small pictures, and turns a chosen id back
 * into the text of a capture element. Each listing first collects its rectangles or handles
 * through a Win32 callback, then has takeThumbnail() shrink what a paint function draws.
 * captureElement() reads the same id forms and checks them against the monitors and windows
 * present at that moment, so the prefixes must stay alike in both places.
 */
#include "capture_sources.h"

#include <algorithm>
#include <cwchar>

#include <windows.h>

namespace tlv::win {
namespace {

// `source` (width × height) fitted inside the box, at least 1 × 1.
SIZE fitted(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0) return {0, 0};
    // The smaller ratio wins, so both sides fit: 1280 × 1440 in 320 × 180 gives min(0.25, 0.125)
    // and thus 160 × 180. A source smaller than the box is enlarged.
    const double scale = std::min(double(boxWidth) / width, double(boxHeight) / height);
    // A very flat source would otherwise round down to nothing: 4096 × 2 in 320 × 180 scales to
    // 320 × 0.16, which becomes 320 × 1.
    return {std::max(1L, LONG(width * scale)), std::max(1L, LONG(height * scale))};
}

// Shrinks what `paint` draws into a width × height device context down to a thumbnail.
template <typename Paint>
void takeThumbnail(CaptureTarget& target, int width, int height, int boxWidth, int boxHeight, Paint paint) {
    const SIZE size = fitted(width, height, boxWidth, boxHeight);
    // An empty source keeps an empty thumbnail, but the caller still lists it.
    if (size.cx == 0) return;
    HDC screen = GetDC(nullptr);
    HDC full = CreateCompatibleDC(screen);
    // Made to match the screen, because a new memory context holds a monochrome bitmap and would
    // give a monochrome copy.
    HBITMAP fullBitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldFull = SelectObject(full, fullBitmap);
    const bool painted = paint(full);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC small = CreateCompatibleDC(screen);
    HBITMAP smallBitmap = CreateDIBSection(small, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (painted && smallBitmap && bits) {
        HGDIOBJ oldSmall = SelectObject(small, smallBitmap);
        SetStretchBltMode(small, HALFTONE);
        // Windows asks for the brush origin to be set again after choosing HALFTONE, or the
        // pattern may be misaligned.
        SetBrushOrgEx(small, 0, 0, nullptr);
        if (StretchBlt(small, 0, 0, size.cx, size.cy, full, 0, 0, width, height, SRCCOPY)) {
            // GDI may batch its drawing, so it must finish before the pixels are read directly.
            GdiFlush();
            const auto* pixels = static_cast<const std::uint32_t*>(bits);
            // Rows of 32-bit pixels have no padding, so the picture is one unbroken run of width ×
            // height values.
            target.thumbnail.assign(pixels, pixels + std::size_t(size.cx) * std::size_t(size.cy));
            for (std::uint32_t& pixel : target.thumbnail) pixel |= 0xFF000000u;  // GDI leaves alpha at 0
            target.thumbnailWidth = size.cx;
            target.thumbnailHeight = size.cy;
        }
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first, here and for the full-size copy.
        SelectObject(small, oldSmall);
    }
    if (smallBitmap) DeleteObject(smallBitmap);
    DeleteDC(small);
    SelectObject(full, oldFull);
    DeleteObject(fullBitmap);
    DeleteDC(full);
    ReleaseDC(nullptr, screen);
}

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT area, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*area);
    // TRUE keeps the enumeration going.
    return TRUE;
}

struct WindowListing {
    std::vector<HWND> windows;
    bool ownToo = false;
};

bool cloaked(HWND window) {
    // DWMWA_CLOAKED, asked for without linking dwmapi: a cloaked window (another virtual desktop, a
    // suspended app) is not on screen. Where the call is missing, nothing is cloaked.
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    // Looked up on the first call and kept; the library is not unloaded, so the pointer stays
    // valid.
    static const auto get = [] {
        HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
        return dwm ? reinterpret_cast<GetAttribute>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : GetAttribute(nullptr);
    }();
    DWORD value = 0;
    constexpr DWORD kCloaked = 14;
    return get && SUCCEEDED(get(window, kCloaked, &value, sizeof value)) && value != 0;
}

BOOL CALLBACK addWindow(HWND window, LPARAM data) {
    auto* listing = reinterpret_cast<WindowListing*>(data);
    // Leaves out hidden and minimized windows and those owned by another window, such as dialogs.
    // Each rejection returns TRUE, because FALSE would end the whole enumeration.
    if (!IsWindowVisible(window) || IsIconic(window) || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return TRUE;
    if (GetWindowTextLengthW(window) == 0 || cloaked(window)) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!listing->ownToo && process == GetCurrentProcessId()) return TRUE;
    listing->windows.push_back(window);
    return TRUE;
}

std::wstring titleOf(HWND window) {
    // One extra character leaves room for the terminator, and the resize then cuts the text to the
    // length really copied. A window that closed in between gives an empty title.
    std::wstring title(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(std::size_t(GetWindowTextW(window, title.data(), int(title.size()))));
    return title;
}

// The whole number after `prefix` in `id` (digits only, nothing after them).
bool numberAfter(const std::wstring& id, const wchar_t* prefix, unsigned long long& number) {
    const std::size_t length = std::wcslen(prefix);
    // Refuses another prefix, a missing number and more than 20 digits.
    if (id.compare(0, length, prefix) != 0 || id.size() == length || id.size() > length + 20) return false;
    // Reset here because a failed parse can leave a partial value behind; "monitor:12" goes
    // through 0, 1 and 12.
    number = 0;
    for (std::size_t i = length; i < id.size(); ++i) {
        if (id[i] < L'0' || id[i] > L'9') return false;
        number = number * 10 + unsigned(id[i] - L'0');
    }
    return true;
}

}  // namespace

std::vector<CaptureTarget> captureMonitors(int thumbnailWidth, int thumbnailHeight) {
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&areas));
    std::vector<CaptureTarget> out;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        CaptureTarget target;
        // Ids count from 0 and names from 1, so "monitor:0" is shown as "Screen 1".
        target.id = L"monitor:" + std::to_wstring(i);
        target.name = L"Screen " + std::to_wstring(i + 1);
        const RECT area = areas[i];
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        takeThumbnail(target, width, height, thumbnailWidth, thumbnailHeight, [&](HDC into) {
            HDC screen = GetDC(nullptr);
            // The monitor's corner is the source offset, and it can be negative for a monitor left
            // of or above the primary one. CAPTUREBLT includes layered windows in the copy.
            const bool copied =
                BitBlt(into, 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
            ReleaseDC(nullptr, screen);
            return copied;
        });
        out.push_back(std::move(target));
    }
    return out;
}

std::vector<CaptureTarget> captureWindows(int thumbnailWidth, int thumbnailHeight, bool ownToo) {
    WindowListing listing;
    listing.ownToo = ownToo;
    EnumWindows(addWindow, reinterpret_cast<LPARAM>(&listing));
    std::vector<CaptureTarget> out;
    for (HWND window : listing.windows) {
        CaptureTarget target;
        // The handle is written as a decimal number, the form numberAfter() reads back.
        target.id = L"window:" + std::to_wstring(reinterpret_cast<std::uintptr_t>(window));
        target.name = titleOf(window);
        // Zeroed so that a window that has closed since the listing yields an empty size, and with
        // it no thumbnail.
        RECT area{};
        GetWindowRect(window, &area);
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        takeThumbnail(target, width, height, thumbnailWidth, thumbnailHeight, [&](HDC into) {
            constexpr UINT kRenderFullContent = 2;  // PW_RENDERFULLCONTENT: windows drawn by DirectX too
            return PrintWindow(window, into, kRenderFullContent) != FALSE;
        });
        out.push_back(std::move(target));
    }
    return out;
}

std::wstring captureElement(const std::wstring& id) {
    unsigned long long number = 0;
    if (numberAfter(id, L"monitor:", number)) {
        std::vector<RECT> areas;
        // Counted afresh, since a monitor may have been unplugged after the list was made.
        EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&areas));
        if (number >= areas.size()) return {};
        return L"d3d11screencapturesrc show-cursor=true monitor-index=" + std::to_wstring(number);
    }
    if (numberAfter(id, L"window:", number)) {
        HWND window = reinterpret_cast<HWND>(std::uintptr_t(number));
        // The window may have closed since it was listed; an empty result tells the caller there
        // is nothing to capture.
        if (number == 0 || !IsWindow(window)) return {};
        return L"d3d11screencapturesrc show-cursor=true capture-api=wgc window-handle=" +
               std::to_wstring(number);
    }
    return {};
}

}  // namespace tlv::win
