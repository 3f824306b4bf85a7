/*
 * Shows the contacts on the left and one open conversation on the right, and keeps the contacts
 * current by polling. load asks for the office summary and then the partners; apply merges what
 * succeeded, opens the office when nothing is open yet, and refreshes both sides. A chosen contact
 * goes through openConversation, which refreshes the same two sides. Each side is rebuilt only on
 * a difference, so a poll that brings nothing new leaves the widgets alone.
 */
#include "messages/messages_page.h"

#include "academy/api.h"
#include "academy/session.h"
#include "messages/contact_tile.h"
#include "messages/message_watch.h"
#include "messages/thread.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/divider.h"
#include "widgets/on_screen_watch.h"
#include "widgets/panel.h"
#include "widgets/scroll_area.h"
#include "widgets/spinner.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tlv::messages {

// A page without a watch is valid: each use of _watch tests it for null first.
MessagesPage::MessagesPage(Session& session, Clock& clock, QWidget* parent)
    : MessagesPage(session, nullptr, clock, parent) {}

MessagesPage::MessagesPage(Session& session, MessageWatch* watch, Clock& clock, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _clock(clock),
      _contacts(new QVBoxLayout),
      _pane(new QStackedLayout),
      _watch(watch),
      _reload(clock.ticker(kReloadEvery, this)) {
    setObjectName(QStringLiteral("messagesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(20);
    column->addWidget(
        makeText(QStringLiteral("Messages"), TLV::display(34), {1}, QStringLiteral("pageTitle")));

    auto* inside = new QWidget;
    auto* row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* contactScroll = new QScrollArea;
    contactScroll->setObjectName(QStringLiteral("contacts"));
    contactScroll->setWidgetResizable(true);
    contactScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contactScroll->setFixedWidth(kContactsWidth);
    auto* contactColumn = new QWidget;
    contactColumn->setLayout(_contacts);
    _contacts->setContentsMargins(0, 6, 0, 6);
    _contacts->setSpacing(0);
    // showContacts inserts the list at index 0, before this stretch, which keeps the tiles at the
    // top.
    _contacts->addStretch(1);
    contactScroll->setWidget(contactColumn);
    styleScrollArea(contactScroll);
    row->addWidget(contactScroll);
    row->addWidget(new Divider(Qt::Vertical));
    auto* paneHost = new QWidget;
    paneHost->setLayout(_pane);
    // The spinner must stay at index 0, where showThread turns while nothing is open; threads are
    // added after it.
    _pane->addWidget(centredSpinner());
    row->addWidget(paneHost, 1);
    column->addWidget(new Panel(inside, 1), 1);

    connect(_reload, &Ticker::ticked, this, &MessagesPage::load);
    _reload->start();
    load();
    // Nobody reads the contacts while the app waits hidden: the polls stop, and the list is loaded
    // again as soon as it can be seen.
    _onScreenWatch = std::make_unique<OnScreenWatch>(this, [this](bool onScreen) {
        // Passed on before the early returns, so that the watch hears of both changes and takes
        // over the polling when the page goes off screen.
        if (_watch) _watch->setPageOnScreen(onScreen);
        if (!onScreen) return _reload->stop();
        // The constructor has already loaded and started the ticker, so a first showing must not
        // load again; only a return after a stop goes further.
        if (_reload->active()) return;
        load();
        _reload->start();
    });
}

MessagesPage::~MessagesPage() {
    // Hands the polling back: a page destroyed while on screen would otherwise leave the watch
    // stopped.
    if (_watch) _watch->setPageOnScreen(false);
}

void MessagesPage::load() {
    Api* api = _session.api();
    // Without an Api, apply still runs, so the office conversation opens instead of the spinner
    // staying for good.
    if (!api) return apply(ApiResult(), ApiResult());
    api->get(QStringLiteral("/api/chat/mine/"), this, [this](const ApiResult& mine) {
        // Asked for again, since the session may have lost its Api while the first request was
        // under way.
        Api* now = _session.api();
        if (!now) return apply(mine, ApiResult());
        now->get(QStringLiteral("/api/chat/partners/"), this,
                 [this, mine](const ApiResult& partners) { apply(mine, partners); });
    });
}

void MessagesPage::apply(const ApiResult& mine, const ApiResult& partners) {
    if (_watch) _watch->take(mine, partners);
    // A failed request keeps what the earlier one brought, and says nothing.
    if (mine.ok()) _mine = mine.map();
    if (partners.ok()) {
        const Json& answer = partners.map();
        // The list is kept whatever the flag says; showContacts looks at _peopleOn before it shows
        // anybody.
        _peopleOn = isTrue(answer, "on");
        const Json& people = member(answer, "people");
        _people = people.is_array() ? people : Json::array();
    }
    const Json summary = _mine.value_or(Json::object());
    if (!_open) {
        _open = Open::officeOf(summary);
    } else if (_open->office) {
        _open->name = officeTitle(summary);  // the academy's name may have come since
    }
    showContacts();
    showThread();
}

void MessagesPage::openConversation(const Open& open) {
    // Counted even when the same conversation is chosen again, so an openPerson request still
    // waiting opens nothing when it is answered.
    ++_choice;
    _open = open;
    showContacts();
    showThread();
}

void MessagesPage::openPerson(const Json& person) {
    const QString name = plainText(member(person, "name"));
    if (const auto id = integerOf(member(person, "conversation")))
        return openConversation(Open::person(name, *id));
    Api* api = _session.api();
    if (!api) return;
    // With two quick taps the first request holds 1 and the second 2; _choice is then 2, so only
    // the second answer may open its conversation. Polls leave the count alone.
    const quint64 choice = ++_choice;
    api->post(QStringLiteral("/api/chat/with/"), Json{{"membership", member(person, "membership")}}, this,
              [this, name, choice](const ApiResult& result) {
                  // Refused: nothing opens; the teacher may tap again. Someone chosen since keeps
                  // the pane, and what is typed there.
                  if (!result.ok() || choice != _choice) return;
                  if (const auto id = integerOf(member(result.map(), "id")))
                      openConversation(Open::person(name, *id));
              });
}

Thread* MessagesPage::thread() const {
    return _thread;
}

QList<ContactTile*> MessagesPage::tiles() const {
    // Only the current list is searched, so tiles of a replaced list still waiting for deletion
    // are not returned.
    return _contactList ? _contactList->findChildren<ContactTile*>() : QList<ContactTile*>{};
}

void MessagesPage::showContacts() {
    const Json summary = _mine.value_or(Json::object());
    const bool officeOpen = _open && _open->office;
    const ContactTile::Fields office{officeTitle(summary), officeLine(summary),
                                     unreadOf(summary),    isTrue(summary, "office_online"),
                                     officeOpen,           Icon::building};
    // The office's tile, not its whole conversation (the summary carries it, and writing it out on
    // every poll cost more than the column); the people as listed, since a tap uses what they hold.
    const QString state = toQString(_people.dump()) + QString::number(_peopleOn) +
                          (_open ? _open->path + _open->name : QString()) + _session.role();
    // These two values together must cover all that the tiles show or hand on. Anything new on a
    // tile has to go into one of them, or a change in it stays unseen until something else
    // changes.
    if (_contactList && office == _shownOffice && state == _shownContacts) return;
    _shownOffice = office;
    _shownContacts = state;

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new ContactTile(office, [this, summary] { openConversation(Open::officeOf(summary)); }));
    if (_peopleOn) {
        if (!_people.empty()) {
            column->addWidget(new Divider);
            auto* heading =
                makeText(peopleHeading(_session.role()), {TLV::text(12, QFont::Bold), colors::muted}, {1},
                         QStringLiteral("peopleHeading"));
            heading->setContentsMargins(16, 14, 16, 6);
            column->addWidget(heading);
        }
        for (const Json& person : _people) {
            if (!person.is_object()) continue;
            const QString name = plainText(member(person, "name"));
            column->addWidget(new Divider);
            // The person is captured by value: a later load replaces _people, and when its content
            // is the same the old tiles stay, so a reference would point at a destroyed element.
            column->addWidget(
                new ContactTile({name, personLine(person), unreadOf(person), isTrue(person, "online"),
                                 _open && !_open->office && _open->name == name, std::nullopt},
                                [this, person] { openPerson(person); }));
        }
    }
    if (_contactList) {
        // Deletion waits for the event loop because this can run inside a tap on one of the old
        // tiles, whose callback must finish first. Hiding at once keeps the old list from showing
        // beside the new one.
        _contactList->hide();
        _contactList->deleteLater();
    }
    _contactList = list;
    _contacts->insertWidget(0, list);
}

void MessagesPage::showThread() {
    if (!_open) return _pane->setCurrentIndex(0);
    // The same conversation keeps its thread, messages and typed text; another gets a new one.
    if (_thread && _thread->conversation().path == _open->path) {
        // The name can change while the path stays, as when "The office" gets its academy's name.
        _thread->setTitle(_open->name);
        return;
    }
    // The thread calls load once its read request has been answered, so the unread count on the
    // tile is refreshed without waiting for the next tick.
    auto* thread = new Thread(
        _session, *_open, [this] { load(); }, _clock);
    if (_thread) {
        _thread->hide();
        _thread->deleteLater();
    }
    _thread = thread;
    _pane->addWidget(thread);
    _pane->setCurrentWidget(thread);
}

}  // namespace tlv::messages
