#pragma once

#include <functional>
#include <utility>

#include <QObject>
#include <QPointer>

namespace tlv {

// A continuation tied to a receiver: it runs only while the receiver is alive, so an answer that
// arrives after its screen has gone is dropped by construction. This is the one way asynchronous
// results travel back to callers in the app.
template <typename... Args>
class Continuation {
public:
    Continuation() = default;
    Continuation(const QObject* receiver, std::function<void(Args...)> fn)
        : _receiver(receiver), _fn(std::move(fn)) {}

    void operator()(Args... args) const {
        if (_fn && _receiver) _fn(std::forward<Args>(args)...);
    }

    bool alive() const { return _fn && _receiver; }

private:
    QPointer<const QObject> _receiver;
    std::function<void(Args...)> _fn;
};

}  // namespace tlv
