#pragma once

#include <chrono>
#include <functional>

class QObject;
class QWidget;

namespace tlv {

// A window that is shown but never paints (kept off every screen) stops holding work back after this.
inline constexpr std::chrono::milliseconds kFirstFrameLimit{2000};

// Runs `then` on the turn of the event loop after `window` first paints, so that what a start can
// leave until the teacher sees the window doesn't hold the window back; at once (on the next turn)
// when the window is not shown. Dropped when `context` or the window goes first.
void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> then);

}  // namespace tlv
