#include "desktop/desktop.h"
#include "desktop/updater.h"
#include "http_server.h"
#include "main.h"
#include "pages/api_view.h"
#include "platform/linux/xdg_autostart.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "shell_parts.h"
#include "signed_in.h"
#include "teacher_nav.h"
#include "wait.h"
#include "widgets/text_block.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// The dialog layer open in any window.
QWidget* openDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = top->findChild<QWidget*>(QStringLiteral("dialog")); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class ShellTest : public ::testing::Test {
protected:
    // The teacher's shell in a shown window, as the app holds it.
    AppShell* shownIn(QWidget& window) {
        auto* shell = new AppShell(*teacher.session, updater,
                                   tutor::teacherEntries(*teacher.session, desktop), &window);
        window.resize(1280, 820);
        window.show();
        return shell;
    }

    // Clicks the account block's sign-out button and returns the dialog it opens.
    static QWidget* askToSignOut(AppShell& shell) {
        shell.sidebar()->signOutButton()->click();
        QWidget* dialog = nullptr;
        test::waitFor([&] { return (dialog = openDialog()) != nullptr; });
        return dialog;
    }

    test::SignedIn teacher;
    test::ShellParts parts{teacher.preferences};
    Desktop& desktop = parts.desktop;
    Updater& updater = parts.updater;
};

TEST_F(ShellTest, TwelveEntriesInThreeGroups) {
    AppShell shell(*teacher.session, updater, tutor::teacherEntries(*teacher.session, desktop));
    shell.resize(1280, 820);
    shell.show();
    const auto& entries = shell.sidebar()->entries();
    QStringList labels;
    for (auto* entry : entries) labels << entry->text();
    EXPECT_EQ(labels, QStringList({"Today", "Weekly timetable", "My students", "Monthly reports",
                                   "Call history", "Messages", "My salary", "Requests", "Complaints",
                                   "Class rules", "Teacher manual", "Settings"}));

    const QList<TextBlock*> headings =
        shell.sidebar()->findChildren<TextBlock*>(QStringLiteral("groupHeading"));
    ASSERT_EQ(headings.size(), 3);
    const struct {
        const char* heading;
        int above;
    } groups[] = {{"Teaching", 0}, {"Office", 5}, {"Help", 9}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(headings[g]->text(), QString::fromLatin1(groups[g].heading));
        const QWidget* entry = entries[groups[g].above];
        EXPECT_LT(headings[g]->geometry().bottom(), entry->geometry().top());
        if (groups[g].above > 0) {
            EXPECT_GT(headings[g]->geometry().top(), entries[groups[g].above - 1]->geometry().bottom());
        }
    }
    EXPECT_TRUE(entries[0]->selected());
    EXPECT_EQ(shell.index(), 0);
}

TEST_F(ShellTest, ReopeningAnEntryLoadsItsPageAfresh) {
    // Entries whose pages load from the academy, counted at the server.
    auto loads = [this](const QString& label, const std::string& path) {
        return NavItem{label, Icon::wallet,
                       [this, path] {
                           return new ApiView(
                               *teacher.session, QString::fromStdString(path),
                               [](const ApiResult&, const std::function<void()>&) { return new QWidget; });
                       },
                       std::nullopt};
    };
    AppShell shell(*teacher.session, updater,
                   {loads(QStringLiteral("Today"), "/api/me/"),
                    loads(QStringLiteral("My salary"), "/media/noor-logo.png")});
    shell.show();
    ASSERT_TRUE(
        test::waitFor([&] { return teacher.server.requestsTo("/api/me/") == 2; }));  // sign-in + Today

    shell.sidebar()->entries()[1]->click();
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/media/noor-logo.png") == 1; }));
    shell.sidebar()->entries()[0]->click();
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/api/me/") == 3; }));
    shell.sidebar()->entries()[1]->click();
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/media/noor-logo.png") == 2; }));
    EXPECT_EQ(shell.index(), 1);
    EXPECT_TRUE(shell.sidebar()->entries()[1]->selected());
    EXPECT_FALSE(shell.sidebar()->entries()[0]->selected());
}

TEST_F(ShellTest, AccountBlockShowsNameAndRole) {
    AppShell shell(*teacher.session, updater, tutor::teacherEntries(*teacher.session, desktop));
    auto* name = shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountName"));
    auto* role = shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountRole"));
    ASSERT_TRUE(name && role);
    EXPECT_EQ(name->text(), QStringLiteral("Amina Rahman"));
    EXPECT_EQ(role->text(), QStringLiteral("Quran teacher"));
    EXPECT_EQ(shell.sidebar()->signOutButton()->toolTip(), QStringLiteral("Sign out"));
}

TEST_F(ShellTest, MissingRoleLabelLeavesAnEmptyLine) {
    // An academy whose user record has no "role_label".
    test::HttpServer academy;
    academy.routes().Get("/api/me/", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"full_name":"Bilal Ahmed","email":"bilal@huda.example","role":"teacher"})",
                      "application/json");
    });
    academy.start();
    test::RestoredSession restored(academy.origin());
    Session& session = *restored.session;
    ASSERT_TRUE(session.me().has_value());

    AppShell shell(session, updater, tutor::teacherEntries(session, desktop));
    EXPECT_EQ(shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountName"))->text(),
              QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountRole"))->text(), QString());
}

TEST_F(ShellTest, DismissingTheSignOutDialogKeepsTheTeacherSignedIn) {
    QWidget window;
    AppShell* shell = shownIn(window);
    QWidget* dialog = askToSignOut(*shell);
    ASSERT_NE(dialog, nullptr);
    // A click beside the box.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(test::waitFor([] { return openDialog() == nullptr; }));
    test::settle();
    EXPECT_TRUE(teacher.session->me().has_value());
    EXPECT_EQ(teacher.server.activeSessions("amina@noor.example"), 1);
}

TEST_F(ShellTest, ConfirmingTheSignOutDialogSignsOut) {
    QWidget window;
    AppShell* shell = shownIn(window);
    QWidget* dialog = askToSignOut(*shell);
    ASSERT_NE(dialog, nullptr);
    QPushButton* confirm = nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Sign out")) confirm = button;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(test::waitFor([&] { return !teacher.session->me().has_value(); }));
    // The server hears of it on the side, just after.
    EXPECT_TRUE(test::waitFor([&] { return teacher.server.activeSessions("amina@noor.example") == 0; }));
}

}  // namespace
}  // namespace tlv
