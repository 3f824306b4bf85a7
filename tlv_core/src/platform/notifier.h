#pragma once

#include <functional>

#include <QString>

namespace tlv {

// Desktop notifications. `clicked` runs on the UI thread when the teacher clicks the notification.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void show(const QString& title, const QString& body, std::function<void()> clicked) = 0;
    // Where to turn when this notifier cannot show anything (the tray's messages, say).
    virtual void setFallback(Notifier* fallback) { (void)fallback; }
};

}  // namespace tlv
