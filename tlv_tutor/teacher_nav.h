#pragma once

#include "shell/nav_item.h"

#include <QList>

namespace tlv {
class Desktop;
class Session;
}  // namespace tlv

namespace tlv::tutor {

class TodaySchedule;

// The teacher app's twelve sidebar entries in their three groups. "Today" shows `schedule`, which
// lives as long as the shell; without one, each Today page loads (and reminds) for itself.
QList<NavItem> teacherEntries(Session& session, Desktop& desktop, TodaySchedule* schedule = nullptr);

}  // namespace tlv::tutor
