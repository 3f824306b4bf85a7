/*
 * Polls the office summary and the partners while the page is off screen, merges the answers into
 * _contacts and signals rises and a changed total. The watch's own loads and those handed over by
 * the page both end in apply, and one counter keeps them in order.
 */
#include "messages/message_watch.h"

#include "academy/api.h"
#include "academy/session.h"

namespace tlv::messages {

MessageWatch::MessageWatch(Session& session, Clock& clock, QObject* parent)
    : QObject(parent), _session(session), _check(clock.ticker(kCheckEvery, this)) {
    connect(_check, &Ticker::ticked, this, &MessageWatch::check);
    _check->start();
    check();
}

void MessageWatch::check() {
    Api* api = _session.api();
    if (!api) return;
    const quint64 asked = ++_asked;
    api->get(QStringLiteral("/api/chat/mine/"), this, [this, asked](const ApiResult& mine) {
        Api* now = _session.api();
        if (!now) return;
        now->get(QStringLiteral("/api/chat/partners/"), this, [this, asked, mine](const ApiResult& partners) {
            // When loads 4 and 5 overlap and 5 is applied first, 4 is dropped here.
            if (asked < _applied) return;
            _applied = asked;
            // An answer that comes once the page is on screen is seen there.
            apply(mine, partners, _pageOnScreen);
        });
    });
}

void MessageWatch::take(const ApiResult& mine, const ApiResult& partners) {
    // Numbered as the newest load, so checks still under way are dropped when answered.
    _applied = ++_asked;
    apply(mine, partners, true);
}

void MessageWatch::setPageOnScreen(bool onScreen) {
    _pageOnScreen = onScreen;
    if (onScreen) return _check->stop();
    if (!_check->active()) _check->start();
}

void MessageWatch::apply(const ApiResult& mine, const ApiResult& partners, bool seen) {
    // Copied before the merge, since both comparisons below need the old state.
    const Contacts before = _contacts;
    if (mine.ok()) _contacts.mine = mine.map();
    if (partners.ok()) _contacts.people = peopleListed(partners.map());
    if (!seen)
        for (const NewMessage& message : newMessages(before, _contacts)) emit newMessage(message);
    if (unreadTotal(before) != unreadTotal(_contacts)) emit unreadChanged(unread());
}

}  // namespace tlv::messages
