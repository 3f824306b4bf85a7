/*
 * Stores unsent text and sends under way by conversation path, in one object that is found, or
 * made on first use, as a direct child of the session's Api.
 */
#include "messages/drafts.h"

#include "academy/api.h"
#include "academy/session.h"
#include "messages/message_rules.h"

namespace tlv::messages {

Drafts* Drafts::of(const Session& session) {
    Api* api = session.api();
    if (!api) return nullptr;
    if (auto* drafts = api->findChild<Drafts*>(QString(), Qt::FindDirectChildrenOnly)) return drafts;
    return new Drafts(api);
}

void Drafts::keep(const QString& path, const QString& text) {
    if (text.isEmpty())
        _texts.remove(path);
    else
        _texts.insert(path, text);
}

void Drafts::endSend(const QString& path) {
    _sending.remove(path);
    emit sendEnded(path);
}

void Drafts::removeSent(const QString& path, const QString& typed) {
    // Stored before the signal, so a slot that reads text() gets the remainder.
    keep(path, unsentRest(text(path), typed));
    emit sent(path, typed);
}

}  // namespace tlv::messages
