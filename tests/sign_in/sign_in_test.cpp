/*
 * Walks the screens before the shell, from academy code to credentials to an optional second step,
 * against a local demo server. The fixture puts a real Session and AuthGate on in-memory stores;
 * the gate swaps its current screen as the session's state changes, and the tests press the same
 * buttons and keys a teacher would. Requests are answered through the event loop, so the busy
 * state is checked right after a click and the outcome after a wait. A change of screen replaces
 * the form, which is why the forms are looked up again instead of being kept. The last two tests
 * need no session and check the logo address and the split layout alone.
 */
#include "academy/session.h"
#include "demo_academy.h"
#include "platform/memory_stores.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "recorders.h"
#include "sign_in/academy_code.h"
#include "sign_in/auth_gate.h"
#include "sign_in/error_line.h"
#include "sign_in/mark.h"
#include "sign_in/sign_in_form.h"
#include "sign_in/split.h"
#include "wait.h"
#include "widgets/check_box.h"
#include "widgets/side_sheet.h"
#include "widgets/text_field.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

class SignInScreens : public ::testing::Test {
protected:
    // The server starts first because its lookup address goes into the session's config. The gate
    // exists and is shown before the restore, so it follows the session from its starting state.
    // With both stores empty, the restore ends on the academy code screen, where each test begins.
    void SetUp() override {
        server.start();
        registerPlatformServices({&preferences, &secrets, &urls});
        Session::Config config;
        config.lookupOrigin = QString::fromStdString(server.lookupOrigin());
        session = std::make_unique<Session>(config, preferences, secrets);
        gate = std::make_unique<AuthGate>(*session, QStringLiteral("Tilavo Teacher for Windows"),
                                          QStringLiteral("Tagline"), [] {
                                              // A plain label with an object name takes the place
                                              // of the real shell, so a test can recognise the
                                              // signed-in state without building the app's pages.
                                              auto* shell = new QLabel(QStringLiteral("the shell"));
                                              shell->setObjectName(QStringLiteral("shell"));
                                              return shell;
                                          });
        gate->resize(1280, 720);
        gate->show();
        ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->restore(r, done); }));
        test::settle();
    }

    // Gives the first widget of the type under the gate, or null when its screen is not showing;
    // the waits use that null to notice a change of screen.
    template <typename T>
    T* find() const {
        return gate->findChild<T*>();
    }

    // An ASSERT in a helper leaves only the helper, so after a failure here the calling test still
    // carries on.
    void chooseDemo() {
        auto* form = find<sign_in::AcademyCode>();
        ASSERT_NE(form, nullptr);
        form->codeField()->edit()->setText(QStringLiteral("DEMO"));
        form->continueButton()->click();
        ASSERT_TRUE(test::waitFor([&] { return find<sign_in::SignIn>() != nullptr; }));
        test::settle();
    }

    sign_in::SignIn* signInForm() const { return find<sign_in::SignIn>(); }

    // Returns as soon as the button is pressed. The answer comes later, which lets a caller look
    // at the busy state first.
    void submitCredentials(const char* email, const char* password) {
        auto* form = signInForm();
        form->emailField()->edit()->setText(QString::fromUtf8(email));
        form->passwordField()->edit()->setText(QString::fromUtf8(password));
        form->signInButton()->click();
    }

    // True once an attempt has ended with the form still there, which is how a failed one is
    // awaited. After a successful sign-in the form may be gone, and then this is false, so those
    // tests wait on the gate's state instead.
    bool idle() const {
        auto* form = signInForm();
        return form && form->signInButton()->isEnabled() && form->continueButton()->isEnabled();
    }

    // The order matters on teardown: the gate goes first, then the session it refers to, then the
    // stores the session uses.
    demo::DemoAcademy server;
    MemoryPreferences preferences;
    MemorySecureStore secrets;
    test::RecordingUrls urls;
    std::unique_ptr<Session> session;
    std::unique_ptr<AuthGate> gate;
};

// The sheet engine costs the first frame several milliseconds: the first screen is drawn without it.
TEST_F(SignInScreens, TheAcademyCodeScreenIsDrawnWithoutStyleSheets) {
    ASSERT_NE(find<sign_in::AcademyCode>(), nullptr);
    const QList<QWidget*> widgets = gate->findChildren<QWidget*>();
    // Without this the loop would also pass on a screen that had no widgets.
    ASSERT_GT(widgets.size(), 10);
    for (const QWidget* widget : widgets) {
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->metaObject()->className();
        // A widget's own sheet can be empty while one set further up still applies. Qt then gives
        // it this wrapping style, so the class name catches inherited sheets too.
        EXPECT_STRNE(widget->style()->metaObject()->className(), "QStyleSheetStyle")
            << widget->metaObject()->className();
    }
}

TEST_F(SignInScreens, BlankAcademyCodeAsksForItWithoutARequest) {
    auto* form = find<sign_in::AcademyCode>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->codeField()->edit()->hasFocus());
    // Spaces only, so the code must be trimmed before it is tested for being empty.
    form->codeField()->edit()->setText(QStringLiteral("   "));
    QTest::keyClick(form->codeField()->edit(), Qt::Key_Return);
    EXPECT_TRUE(form->errorLine()->isVisible());
    EXPECT_EQ(form->errorLine()->text(), QStringLiteral("Enter the academy code your academy gave you."));
    // A request sent by mistake gets time to reach the server before the count is read.
    test::settle();
    EXPECT_EQ(server.requestsTo("/api/academy/verify-code/"), 0);
}

TEST_F(SignInScreens, LookupIsBusyThenOpensTheSignInScreen) {
    auto* form = find<sign_in::AcademyCode>();
    // Lower case with spaces around it must find the same academy as "DEMO" does elsewhere.
    form->codeField()->edit()->setText(QStringLiteral(" demo "));
    form->continueButton()->click();
    // Read before the event loop runs again, so the answer cannot have arrived and the busy state
    // is certain to be seen.
    EXPECT_FALSE(form->continueButton()->isEnabled());
    EXPECT_EQ(form->continueButton()->text(), QStringLiteral("Looking it up…"));
    ASSERT_TRUE(test::waitFor([&] { return signInForm() != nullptr; }));
    EXPECT_EQ(gate->state(), AuthGate::State::signedOut);
    EXPECT_TRUE(signInForm()->emailField()->edit()->hasFocus());
}

TEST_F(SignInScreens, UnknownCodeShowsTheLookupsText) {
    auto* form = find<sign_in::AcademyCode>();
    form->codeField()->edit()->setText(QStringLiteral("NOPE"));
    form->continueButton()->click();
    // The button is enabled again when the lookup has ended, so the error text is final by then.
    ASSERT_TRUE(test::waitFor([&] { return form->continueButton()->isEnabled(); }));
    EXPECT_EQ(form->errorLine()->text(), QStringLiteral("No academy uses that code."));
    EXPECT_EQ(form->continueButton()->text(), QStringLiteral("Continue"));
}

TEST_F(SignInScreens, SignInIsBusyAndShowsTheServersMessage) {
    chooseDemo();
    submitCredentials("amina@noor.example", "wrong");
    EXPECT_FALSE(signInForm()->signInButton()->isEnabled());
    EXPECT_EQ(signInForm()->signInButton()->text(), QStringLiteral("Signing in…"));
    // Waits for the end of the attempt and not for the error line, so a missing message fails the
    // checks below instead of timing out.
    ASSERT_TRUE(test::waitFor([&] { return idle(); }));
    EXPECT_TRUE(signInForm()->credentialsError()->isVisible());
    EXPECT_EQ(signInForm()->credentialsError()->text(),
              QStringLiteral("The email address and/or password you specified are not correct."));
}

TEST_F(SignInScreens, EnterInThePasswordFieldSignsIn) {
    chooseDemo();
    auto* form = signInForm();
    form->emailField()->edit()->setText(QStringLiteral("amina@noor.example"));
    form->passwordField()->edit()->setText(QStringLiteral("bismillah"));
    QTest::keyClick(form->passwordField()->edit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return gate->state() == AuthGate::State::signedIn; }));
    EXPECT_EQ(gate->current()->objectName(), QStringLiteral("shell"));
}

TEST_F(SignInScreens, BackFromAFailedCodeKeepsItsError) {
    chooseDemo();
    // The password is right for this account, but it has a second step, so the form asks for a
    // code instead of signing in.
    submitCredentials("yusuf@noor.example", "bismillah");
    ASSERT_TRUE(test::waitFor([&] { return signInForm()->codeStep(); }));
    EXPECT_TRUE(signInForm()->codeField()->edit()->hasFocus());
    signInForm()->codeField()->edit()->setText(QStringLiteral("111 111"));
    QTest::keyClick(signInForm()->codeField()->edit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return idle(); }));
    // The error belongs to the code step for now. Going back must carry it over to the credentials
    // step, where it would otherwise be out of sight.
    EXPECT_EQ(signInForm()->codeError()->text(), QStringLiteral("Incorrect code."));

    signInForm()->backButton()->click();
    EXPECT_FALSE(signInForm()->codeStep());
    EXPECT_TRUE(signInForm()->credentialsError()->isVisible());
    EXPECT_EQ(signInForm()->credentialsError()->text(), QStringLiteral("Incorrect code."));
    EXPECT_EQ(signInForm()->emailField()->text(), QStringLiteral("yusuf@noor.example"));
    // Both steps live in one form, so what was typed in either field survives the move between
    // them.
    EXPECT_EQ(signInForm()->codeField()->text(), QStringLiteral("111 111"));
}

TEST_F(SignInScreens, TwoStepCodeSignsIn) {
    chooseDemo();
    submitCredentials("yusuf@noor.example", "bismillah");
    ASSERT_TRUE(test::waitFor([&] { return signInForm()->codeStep(); }));
    // The space in the middle must not count against the code: people type it the way it is often
    // shown, in two groups.
    signInForm()->codeField()->edit()->setText(QStringLiteral("123 456"));
    signInForm()->continueButton()->click();
    EXPECT_EQ(signInForm()->continueButton()->text(), QStringLiteral("Checking…"));
    ASSERT_TRUE(test::waitFor([&] { return gate->state() == AuthGate::State::signedIn; }));
}

TEST_F(SignInScreens, UntickedRememberLeavesNoStoredToken) {
    chooseDemo();
    auto* remember = signInForm()->rememberBox();
    EXPECT_TRUE(remember->isChecked());
    // Clicked once from the ticked default, and checked, so the empty store below comes from the
    // choice and not from a default.
    remember->click();
    EXPECT_FALSE(remember->isChecked());
    submitCredentials("amina@noor.example", "bismillah");
    ASSERT_TRUE(test::waitFor([&] { return gate->state() == AuthGate::State::signedIn; }));
    // The secure store works through the event loop, so a token written by mistake might arrive
    // just after the sign-in.
    test::settle();
    EXPECT_TRUE(secrets.entries.empty());
}

TEST_F(SignInScreens, SigningOutShowsAFreshSignInScreen) {
    chooseDemo();
    // Unticked to mark this form: a box that is ticked again after signing out shows that the form
    // is a new one and not the old one brought back.
    signInForm()->rememberBox()->click();
    submitCredentials("amina@noor.example", "bismillah");
    ASSERT_TRUE(test::waitFor([&] { return gate->state() == AuthGate::State::signedIn; }));
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->signOut(r, done); }));
    test::settle();
    ASSERT_NE(signInForm(), nullptr);
    EXPECT_FALSE(signInForm()->codeStep());
    EXPECT_TRUE(signInForm()->rememberBox()->isChecked());
    EXPECT_TRUE(signInForm()->emailField()->text().isEmpty());
}

// A sheet open over the shell goes with the shell when the session ends: it never stands over the
// sign-in screen.
TEST_F(SignInScreens, AnOpenSheetClosesOnSignOut) {
    chooseDemo();
    submitCredentials("amina@noor.example", "bismillah");
    ASSERT_TRUE(test::waitFor([&] { return gate->state() == AuthGate::State::signedIn; }));
    auto* shell = find<QLabel>();
    ASSERT_NE(shell, nullptr);
    // The pointer turns null when the widget is deleted, so the wait below proves that the sheet
    // is gone and not merely hidden.
    QPointer<QWidget> sheet =
        showModalSideSheet(shell, QStringLiteral("Send a request"),
                           [](const SideSheetControls&) { return new QWidget; }, shell, {});
    ASSERT_TRUE(sheet && sheet->isVisible());
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->signOut(r, done); }));
    ASSERT_TRUE(test::waitFor([&] { return sheet.isNull(); }));
    EXPECT_NE(signInForm(), nullptr);
}

TEST_F(SignInScreens, RevealButtonTogglesThePassword) {
    chooseDemo();
    auto* form = signInForm();
    EXPECT_EQ(form->passwordField()->edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->revealButton()->toolTip(), QStringLiteral("Show what you typed"));
    // The tooltip names what the next click will do, so it must change together with the echo
    // mode.
    form->revealButton()->click();
    EXPECT_EQ(form->passwordField()->edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->revealButton()->toolTip(), QStringLiteral("Hide what you typed"));
}

TEST_F(SignInScreens, ForgotPasswordOpensTheAcademysPage) {
    chooseDemo();
    signInForm()->forgotButton()->click();
    // Stops the test if nothing was opened, as the next line reads the first element.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0].toString(),
              QString::fromStdString(server.academyOrigin("noor")) + QStringLiteral("/forgot-password"));
}

TEST_F(SignInScreens, ChangeAcademyReturnsToTheCodeScreen) {
    chooseDemo();
    signInForm()->changeAcademyButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return find<sign_in::AcademyCode>() != nullptr; }));
    EXPECT_EQ(gate->state(), AuthGate::State::noAcademy);
    // The stored academy must go along with the screen, or it would still be there for a later
    // restore to find.
    EXPECT_EQ(preferences.entries.count(QStringLiteral("tlv_academy")), 0u);
}

TEST_F(SignInScreens, AcademyLogoLoadsOrTheCrescentStays) {
    chooseDemo();
    // The logo is fetched after the screen opens, so it is not there at once.
    ASSERT_TRUE(test::waitFor([&] { return find<sign_in::Mark>()->showsLogo(); }));

    signInForm()->changeAcademyButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return find<sign_in::AcademyCode>() != nullptr; }));
    find<sign_in::AcademyCode>()->codeField()->edit()->setText(QStringLiteral("HUDA"));
    find<sign_in::AcademyCode>()->submit();
    ASSERT_TRUE(test::waitFor([&] { return signInForm() != nullptr; }));
    // Waits until the logo has been asked for. Otherwise the missing logo below could simply mean
    // that the request had not been made yet.
    ASSERT_TRUE(test::waitFor([&] { return server.requestsTo("/media/huda-logo.png") == 1; }));
    // Lets the answer be handled, since the count above rises when the request arrives and not
    // when the form has dealt with the reply.
    test::settle();
    EXPECT_FALSE(find<sign_in::Mark>()->showsLogo());
    EXPECT_TRUE(find<sign_in::Crescent>()->isVisible());
}

TEST(SignInMark, LogoUrlIsAFullUrlOrAPathOnTheAcademy) {
    Academy academy{
        QStringLiteral("Noor"), QStringLiteral("https://noor.example"), QStringLiteral("/media/l.png"), {}};
    EXPECT_EQ(sign_in::Mark::logoUrl(academy), QStringLiteral("https://noor.example/media/l.png"));
    academy.logo = QStringLiteral("https://cdn.example/l.png");
    EXPECT_EQ(sign_in::Mark::logoUrl(academy), QStringLiteral("https://cdn.example/l.png"));
}

TEST(SignInSplit, BrandPanelOnlyWiderThan860) {
    sign_in::Split split(QStringLiteral("Title"), QStringLiteral("Tagline"), new QWidget, std::nullopt);
    split.show();
    // 860 and 861 pin the limit to the pixel. The step from 1280 down to 700 checks that a panel
    // already showing is hidden again when the window shrinks.
    for (const auto& [width, visible] : {std::pair{860, false}, {861, true}, {1280, true}, {700, false}}) {
        split.resize(width, 700);
        // The panel reacts to the resize event, which may still be waiting in the event loop.
        test::settle();
        EXPECT_EQ(split.brandPanel()->isVisible(), visible) << width;
    }
}

}  // namespace
}  // namespace tlv
