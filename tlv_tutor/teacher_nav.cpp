/*
 * Defines the teacher app's sidebar and joins incoming messages to it. teacherEntries pairs each
 * label and icon with a function that makes the page, so listing the entries creates no page.
 * tellOfMessages then keeps the count on the Messages entry current and leads from a clicked
 * notification to the conversation. The two rely on the same position for Messages,
 * kMessagesEntry.
 */
#include "teacher_nav.h"

#include "call/devices/device_chooser.h"
#include "desktop/desktop.h"
#include "messages/message_watch.h"
#include "messages/messages_page.h"
#include "office_pages/class_rules_page.h"
#include "office_pages/complaints_page.h"
#include "office_pages/manual_page.h"
#include "office_pages/requests_page.h"
#include "pages/calls_page.h"
#include "pages/reports_page.h"
#include "pages/salary_page.h"
#include "pages/settings_page.h"
#include "pages/students_page.h"
#include "pages/timetable_page.h"
#include "platform/platform_services.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "today/today_page.h"

namespace tlv::tutor {

// The page functions keep references to the session and desktop, so both must outlive the returned
// list. The schedule and watch are copied as plain pointers: either may be null, but one that is
// given must stay alive for as long as pages can be made.
QList<NavItem> teacherEntries(Session& session, Desktop& desktop, TodaySchedule* schedule,
                              messages::MessageWatch* watch) {
    // The order is part of the contract: counting from 0, Messages comes sixth and so has index 5,
    // which is kMessagesEntry. An entry added, removed or moved above it means changing that
    // constant too. A group's name stands only on its first entry; the entries after it carry
    // nullopt.
    return {
        {QStringLiteral("Today"), Icon::calendarCheck,
         [&session, &desktop, schedule] {
             // With a shared schedule the page also takes the schedule's clock, so that both go by
             // the same time.
             return schedule ? new TodayPage(*schedule, session, desktop, schedule->clock())
                             : new TodayPage(session, desktop);
         },
         QStringLiteral("Teaching")},
        {QStringLiteral("Weekly timetable"), Icon::calendarRange,
         [&session] { return new TimetablePage(session); }, std::nullopt},
        {QStringLiteral("My students"), Icon::users, [&session] { return new StudentsPage(session); },
         std::nullopt},
        {QStringLiteral("Monthly reports"), Icon::fileText, [&session] { return new ReportsPage(session); },
         std::nullopt},
        {QStringLiteral("Call history"), Icon::phone, [&session] { return new CallsPage(session); },
         std::nullopt},
        {QStringLiteral("Messages"), Icon::messageSquare,
         [&session, watch] { return new messages::MessagesPage(session, watch); }, QStringLiteral("Office")},
        {QStringLiteral("My salary"), Icon::wallet, [&session] { return new SalaryPage(session); },
         std::nullopt},
        {QStringLiteral("Requests"), Icon::send, [&session] { return new RequestsPage(session); },
         std::nullopt},
        {QStringLiteral("Complaints"), Icon::flag, [&session] { return new ComplaintsPage(session); },
         std::nullopt},
        {QStringLiteral("Class rules"), Icon::scrollText, [&session] { return new ClassRulesPage(session); },
         QStringLiteral("Help")},
        {QStringLiteral("Teacher manual"), Icon::bookMarked, [&session] { return new ManualPage(session); },
         std::nullopt},
        {QStringLiteral("Settings"), Icon::settings,
         [&session, &desktop] {
             // The services are looked up when the Settings page is made, not when the list is
             // built.
             const PlatformServices& services = platformServices();
             return new SettingsPage(session, desktop, QStringLiteral("/teach/security"), {},
                                     {call::deviceChoicePanel(services.roomClient, services.preferences)});
         },
         std::nullopt},
    };
}

void tellOfMessages(AppShell& shell, messages::MessageWatch& watch, Desktop& desktop) {
    // The shell becomes the owner and deletes the watch with itself, so the watch must be created
    // with new and not be owned elsewhere.
    watch.setParent(&shell);
    // The signal reports only later changes, so the count already known is set once by hand.
    shell.sidebar()->setCount(kMessagesEntry, watch.unread());
    QObject::connect(&watch, &messages::MessageWatch::unreadChanged, &shell,
                     [&shell](long long unread) { shell.sidebar()->setCount(kMessagesEntry, unread); });
    QObject::connect(&watch, &messages::MessageWatch::newMessage, &shell,
                     [&shell, &desktop](const messages::NewMessage& message) {
                         // The desktop may run the click after the shell is gone, and the
                         // connection's context object does not guard that inner function. The
                         // QPointer turns null when the shell is destroyed, and the click then
                         // does nothing.
                         QPointer<AppShell> shown(&shell);
                         desktop.notify(message.title, message.body, [shown, open = message.open] {
                             if (!shown) return;
                             // The page shown keeps what is typed in it; another is made on Messages.
                             if (shown->index() != kMessagesEntry) shown->select(kMessagesEntry);
                             // Looked up only after the select above, since before it the page
                             // shown may be another one. If the page is not a MessagesPage, the
                             // cast gives null and no conversation is opened.
                             if (auto* page = qobject_cast<messages::MessagesPage*>(shown->page()))
                                 page->openConversation(open);
                         });
                     });
}

}  // namespace tlv::tutor
