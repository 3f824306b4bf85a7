#include "platform/linux/dbus_stay_awake.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStayAwake, "tlv.stayawake")

namespace tlv {
namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

}  // namespace

DBusStayAwake::DBusStayAwake(QString appName, BusOpener openBus, QObject* parent)
    : QObject(parent), _appName(std::move(appName)), _state(std::make_shared<State>()) {
    _state->openBus = std::move(openBus);
}

DBusStayAwake::~DBusStayAwake() {
    // The bus also lets go of a process's holds when it ends; this covers a class room that goes
    // while the app runs on, even before the screen saver has answered.
    release();
}

void DBusStayAwake::hold(const QString& reason) {
    _state->wanted = true;
    if (_state->cookie || _state->asking) return;
    _state->asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverInterface, QStringLiteral("Inhibit"));
    call << _appName << reason;
    // Not a child: the answer is taken care of even when it comes after this object has gone.
    auto* watcher = new QDBusPendingCallWatcher(_state->openBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [state = _state](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         state->asking = false;
                         const QDBusPendingReply<uint> reply = *answered;
                         if (reply.isError()) {
                             qCWarning(lcStayAwake)
                                 << "the screen saver can't be held off:" << reply.error().message();
                             return;
                         }
                         if (state->wanted)
                             state->cookie = reply.value();
                         else
                             uninhibit(*state, reply.value());
                     });
}

void DBusStayAwake::release() {
    _state->wanted = false;
    if (_state->cookie) uninhibit(*_state, *std::exchange(_state->cookie, std::nullopt));
}

void DBusStayAwake::uninhibit(const State& state, uint cookie) {
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    state.openBus().asyncCall(call);
}

}  // namespace tlv
