#include "teacher_nav.h"

#include "office_pages/manual_page.h"
#include "pages/calls_page.h"
#include "pages/settings_page.h"
#include "pages/students_page.h"
#include "pending_page.h"

namespace tlv::tutor {
namespace {

NavItem pending(const QString& label, Icon icon, std::optional<QString> group = std::nullopt) {
    return {label, icon, [label] { return new PendingPage(label); }, std::move(group)};
}

}  // namespace

QList<NavItem> teacherEntries(Session& session, Desktop& desktop) {
    return {
        pending(QStringLiteral("Today"), Icon::calendarCheck, QStringLiteral("Teaching")),
        pending(QStringLiteral("Weekly timetable"), Icon::calendarRange),
        {QStringLiteral("My students"), Icon::users, [&session] { return new StudentsPage(session); },
         std::nullopt},
        pending(QStringLiteral("Monthly reports"), Icon::fileText),
        {QStringLiteral("Call history"), Icon::phone, [&session] { return new CallsPage(session); },
         std::nullopt},
        pending(QStringLiteral("Messages"), Icon::messageSquare, QStringLiteral("Office")),
        pending(QStringLiteral("My salary"), Icon::wallet),
        pending(QStringLiteral("Requests"), Icon::send),
        pending(QStringLiteral("Complaints"), Icon::flag),
        pending(QStringLiteral("Class rules"), Icon::scrollText, QStringLiteral("Help")),
        {QStringLiteral("Teacher manual"), Icon::bookMarked, [&session] { return new ManualPage(session); },
         std::nullopt},
        {QStringLiteral("Settings"), Icon::settings,
         [&session, &desktop] {
             return new SettingsPage(session, desktop, QStringLiteral("/teach/security"));
         },
         std::nullopt},
    };
}

}  // namespace tlv::tutor
