#pragma once

#include "platform/stay_awake.h"

#include <functional>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QObject>

namespace tlv {

// Asks the session's screen saver (org.freedesktop.ScreenSaver, which the desktops also read as
// "do not suspend for idleness") to hold off. Calls never wait on the bus: a release that comes
// before the screen saver's answer is sent once the answer is there.
class DBusStayAwake : public QObject, public StayAwake {
    Q_OBJECT

public:
    using BusOpener = std::function<QDBusConnection()>;
    explicit DBusStayAwake(QString appName, BusOpener openBus = &QDBusConnection::sessionBus,
                           QObject* parent = nullptr);
    ~DBusStayAwake() override;

    void hold(const QString& reason) override;
    void release() override;

    bool held() const { return _state->wanted; }

private:
    // Shared with an answer still on its way, which may come after this object has gone.
    struct State {
        BusOpener openBus;
        bool wanted = false;
        bool asking = false;
        std::optional<uint> cookie;
    };
    static void uninhibit(const State& state, uint cookie);

    QString _appName;
    std::shared_ptr<State> _state;
};

}  // namespace tlv
