#include "desktop/first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tlv {
namespace {

// Watches one window for its first paint; goes once it has passed `then` on.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(context), _window(window), _then(std::move(then)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &QObject::deleteLater);
        QTimer::singleShot(kFirstFrameLimit, this, [this] { release(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _window && event->type() == QEvent::Paint) release();
        return false;
    }

private:
    void release() {
        if (!_then) return;
        if (_window) _window->removeEventFilter(this);
        // After this turn: the frame is painted and put on screen within it.
        QTimer::singleShot(0, parent(), [window = _window, then = std::move(_then)] {
            if (window) then();
        });
        _then = nullptr;
        deleteLater();
    }

    QPointer<QWidget> _window;
    std::function<void()> _then;
};

}  // namespace

void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> then) {
    if (!window || !context || !then) return;
    if (!window->isVisible()) {
        QTimer::singleShot(0, context, [window = QPointer<QWidget>(window), then = std::move(then)] {
            if (window) then();
        });
        return;
    }
    new FirstFrameWatch(window, context, std::move(then));
}

}  // namespace tlv
