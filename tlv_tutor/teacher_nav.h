#pragma once

#include "shell/nav_item.h"

#include <QList>

namespace tlv {
class Desktop;
class Session;
}  // namespace tlv

namespace tlv::tutor {

// The teacher app's twelve sidebar entries in their three groups.
QList<NavItem> teacherEntries(Session& session, Desktop& desktop);

}  // namespace tlv::tutor
