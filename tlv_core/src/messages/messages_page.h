#pragma once

#include "base/clock.h"
#include "base/json.h"
#include "messages/contact_tile.h"
#include "messages/message_rules.h"
#include "widgets/on_screen_watch.h"

#include <chrono>
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace tlv {
class ApiResult;
class Session;
}  // namespace tlv

namespace tlv::messages {

class ContactTile;
class MessageWatch;
class Thread;

// The teacher's chat: the office and each person the academy lists as a partner on the left, the
// open conversation on the right. Both stay current by polling: the contacts every 10 seconds, the
// open conversation every 4.
class MessagesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReloadEvery{10000};
    static constexpr int kContactsWidth = 320;

    explicit MessagesPage(Session& session, Clock& clock = Clock::system(), QWidget* parent = nullptr);
    // Hands what it loads to `watch`, which keeps the unread count and checks the contacts itself
    // while the page is not on screen.
    MessagesPage(Session& session, MessageWatch* watch, Clock& clock = Clock::system(),
                 QWidget* parent = nullptr);
    ~MessagesPage() override;

    // The office summary, then the partners, one after the other.
    void load();
    // Opens the conversation with a person, asking the academy for one when there is none yet; an
    // answer that comes once the teacher has chosen another conversation opens nothing.
    void openPerson(const Json& person);
    void openConversation(const Open& open);

    const std::optional<Json>& mine() const { return _mine; }
    const Json& people() const { return _people; }
    bool peopleOn() const { return _peopleOn; }
    const std::optional<Open>& conversation() const { return _open; }
    Thread* thread() const;
    QList<ContactTile*> tiles() const;

private:
    void apply(const ApiResult& mine, const ApiResult& partners);
    void showContacts();
    void showThread();

    Session& _session;
    Clock& _clock;
    std::optional<Json> _mine;
    Json _people = Json::array();
    bool _peopleOn = false;
    std::optional<Open> _open;
    quint64 _choice = 0;  // counts the teacher's choices of a conversation
    // What the contact column was made from, to make it again only on change.
    ContactTile::Fields _shownOffice;
    QString _shownContacts;

    QVBoxLayout* _contacts;
    QPointer<QWidget> _contactList;
    QStackedLayout* _pane;
    QPointer<Thread> _thread;
    QPointer<MessageWatch> _watch;
    Ticker* _reload;
    // Last, so it goes first: it must not call back into this page once the page's own destructor
    // has run (hiding the widget on its way out sends it an event).
    std::unique_ptr<OnScreenWatch> _onScreenWatch;
};

}  // namespace tlv::messages
