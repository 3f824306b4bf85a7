#pragma once

#include "base/clock.h"
#include "messages/message_rules.h"

#include <chrono>

#include <QObject>

namespace tlv {
class ApiResult;
class Session;
}  // namespace tlv

namespace tlv::messages {

// Keeps the unread count of all conversations for as long as the signed-in shell lives, and tells
// of each new message the teacher cannot see. While the Messages page is on screen it polls the
// contacts itself and hands its answers here; otherwise (another page, the window in the tray) the
// watch checks the contacts at its own slower period.
class MessageWatch : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCheckEvery{30'000};

    explicit MessageWatch(Session& session, Clock& clock = Clock::system(), QObject* parent = nullptr);

    // The office summary, then the partners, one after the other.
    void check();
    // The contacts as the Messages page loaded them; what failed keeps what came before.
    void take(const ApiResult& mine, const ApiResult& partners);
    // Whether the Messages page is on screen: it is then the page that keeps the contacts current.
    void setPageOnScreen(bool onScreen);

    const Contacts& contacts() const { return _contacts; }
    long long unread() const { return unreadTotal(_contacts); }
    bool checking() const { return _check->active(); }

signals:
    void unreadChanged(long long unread);
    // A conversation has more unread messages than before while the page was not on screen.
    void newMessage(const tlv::messages::NewMessage& message);

private:
    void apply(const ApiResult& mine, const ApiResult& partners, bool seen);

    Session& _session;
    Ticker* _check;
    Contacts _contacts;
    bool _pageOnScreen = false;
    quint64 _asked = 0;    // counts the loads begun, the page's included
    quint64 _applied = 0;  // the newest load applied: an older answer never replaces it
};

}  // namespace tlv::messages
