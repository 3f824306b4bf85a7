#pragma once

#include "messages/contact_tile.h"
#include "messages/messages_page.h"

namespace tlv::messages {

// The page's tile of that name (the office's title, or a person's name); none when not shown.
inline ContactTile* tileNamed(const MessagesPage& page, const QString& name) {
    for (ContactTile* tile : page.tiles())
        if (tile->fields().name == name) return tile;
    return nullptr;
}

}  // namespace tlv::messages
