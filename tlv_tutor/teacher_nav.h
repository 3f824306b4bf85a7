#pragma once

#include "shell/nav_item.h"

#include <QList>

namespace tlv {
class AppShell;
class Desktop;
class Session;
}  // namespace tlv

namespace tlv::messages {
class MessageWatch;
}

namespace tlv::tutor {

class TodaySchedule;

inline constexpr int kMessagesEntry = 5;

// The teacher app's twelve sidebar entries in their three groups. "Today" shows `schedule`, which
// lives as long as the shell; without one, each Today page loads (and reminds) for itself. The
// Messages page hands what it loads to `watch`, when there is one.
QList<NavItem> teacherEntries(Session& session, Desktop& desktop, TodaySchedule* schedule = nullptr,
                              messages::MessageWatch* watch = nullptr);

// Gives `watch` to `shell` for the shell's life: the Messages entry shows the unread count, and each
// new message the teacher cannot see raises a desktop notification whose click opens its conversation.
void tellOfMessages(AppShell& shell, messages::MessageWatch& watch, Desktop& desktop);

}  // namespace tlv::tutor
