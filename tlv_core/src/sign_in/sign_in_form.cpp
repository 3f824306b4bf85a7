/*
 * Runs the sign-in dialogue as two pages of one stack, credentials first and the two-step code
 * second. Return and the main button of either page call submit, which picks the session call by
 * the page shown, and both calls report back to finished. There the result opens the code page,
 * shows an error or changes nothing more. The busy flag and the error text are shared by both
 * pages. Leaving the form after a successful sign-in is up to the owner, which watches the
 * session.
 */
#include "sign_in/sign_in_form.h"

#include "academy/session.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "sign_in/error_line.h"
#include "sign_in/form_parts.h"
#include "widgets/buttons.h"
#include "widgets/check_box.h"
#include "widgets/icon_button.h"
#include "widgets/text_field.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tlv::sign_in {
namespace {

// With margins and spacing at zero, the gaps on a page are just those added by addSpacing and the
// widgets themselves.
QVBoxLayout* stepColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

}  // namespace

SignIn::SignIn(Session& session, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _steps(new QStackedWidget),
      _email(new TextField(QStringLiteral("Email"))),
      _password(new TextField(QStringLiteral("Password"))),
      _code(new TextField(QStringLiteral("Code"))),
      _reveal(makeIconButton(Icon::eye, {}, colors::muted, toneColors(Tone::grey).background)),
      _remember(new CheckBox(QStringLiteral("Remember me on this PC"))),
      _credentialsError(new ErrorLine(8)),
      _codeError(new ErrorLine(12)),
      _signIn(makeButton(QStringLiteral("Sign in"), ButtonKind::gold)),
      _continue(makeButton(QStringLiteral("Continue"), ButtonKind::filled)),
      _back(makeButton(QStringLiteral("Back"), ButtonKind::text)),
      _changeAcademy(makeButton(QStringLiteral("Change academy"), ButtonKind::text)),
      _forgot(makeButton(QStringLiteral("Forgot password?"), ButtonKind::text)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_steps);
    // The order fixes the page numbers that codeStep and setCodeStep rely on: 0 for credentials, 1
    // for the code.
    _steps->addWidget(credentialsStep());
    _steps->addWidget(codeStepPage());
    // The stack is as tall as the shown step, not the taller of the two.
    connect(_steps, &QStackedWidget::currentChanged, this, [this](int index) {
        // A page with the Ignored policy adds nothing to the stack's size hint, so the policies
        // must be swapped before the size is worked out again.
        for (int i = 0; i < _steps->count(); ++i)
            _steps->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                             i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        _steps->adjustSize();
        updateGeometry();
    });
    // Page 0 became current when it was added, before the connection above, so the signal is sent
    // by hand to set the first policies.
    Q_EMIT _steps->currentChanged(0);
}

QWidget* SignIn::credentialsStep() {
    auto* page = new QWidget;
    auto* column = stepColumn(page);
    column->addWidget(formTitle(QStringLiteral("Welcome back"), 38));
    column->addSpacing(8);
    // Read once while building, so the lead does not follow a later change of academy; a different
    // academy needs a new form.
    const QString academyName = _session.academy() ? _session.academy()->name : QString();
    column->addWidget(formLead(QStringLiteral("Sign in to ") + academyName + QStringLiteral(".")));
    // TextField::kTop counts as part of the 26 px gap, so only the remainder is added.
    column->addSpacing(26 - TextField::kTop);

    // Qt has no platform password autofill: the fields carry accessible names and input hints so
    // that assistive tools and password managers working through accessibility can find them.
    _email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    _email->setLeadingIcon(Icon::mail);
    column->addWidget(_email);
    column->addSpacing(14 - TextField::kTop);

    _password->edit()->setEchoMode(QLineEdit::Password);
    _password->edit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                           Qt::ImhNoPredictiveText);
    _password->setLeadingIcon(Icon::lock);
    _reveal->setObjectName(QStringLiteral("revealPassword"));
    // The button can be reached with Tab, but a click on it leaves the focus and the cursor in the
    // password field.
    _reveal->setFocusPolicy(Qt::TabFocus);
    connect(_reveal, &QToolButton::clicked, this, &SignIn::toggleReveal);
    _password->addTrailing(_reveal);
    // Needs the echo mode set above, since the icon and its label are derived from it.
    showRevealState();
    connect(_password->edit(), &QLineEdit::returnPressed, this, &SignIn::submit);
    column->addWidget(_password);
    column->addSpacing(10);

    _remember->setChecked(true);
    column->addWidget(_remember);
    column->addWidget(_credentialsError);
    column->addSpacing(18);
    connect(_signIn, &QPushButton::clicked, this, &SignIn::submit);
    column->addWidget(_signIn);
    column->addSpacing(14);

    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(_changeAcademy);
    links->addStretch(1);
    links->addWidget(_forgot);
    column->addLayout(links);
    column->addStretch(1);

    // No result is handled here: the form is replaced when the session reports that the academy is
    // gone.
    connect(_changeAcademy, &QPushButton::clicked, this, [this] { _session.forgetAcademy(this, {}); });
    connect(_forgot, &QPushButton::clicked, this, [this] {
        UrlLauncher* urls = platformServices().urls;
        // Without a launcher or an academy there is no page to open, and the click does nothing.
        if (urls && _session.academy())
            urls->open(QUrl(_session.academy()->origin + QStringLiteral("/forgot-password")));
    });
    return page;
}

QWidget* SignIn::codeStepPage() {
    auto* page = new QWidget;
    auto* column = stepColumn(page);
    column->addWidget(formTitle(QStringLiteral("Two-step sign-in"), 34));
    column->addSpacing(8);
    column->addWidget(formLead(QStringLiteral(
        "Enter the 6-digit code from your authenticator app, or one of your recovery codes.")));
    column->addSpacing(24 - TextField::kTop);
    _code->setLeadingIcon(Icon::keyRound);
    _code->edit()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(_code->edit(), &QLineEdit::returnPressed, this, &SignIn::submit);
    column->addWidget(_code);
    column->addWidget(_codeError);
    column->addSpacing(20);
    connect(_continue, &QPushButton::clicked, this, &SignIn::submit);
    column->addWidget(_continue);
    column->addSpacing(8);
    auto* backRow = new QHBoxLayout;
    backRow->addWidget(_back);
    backRow->addStretch(1);
    column->addLayout(backRow);
    column->addStretch(1);
    // Only the page changes; the e-mail and password stay filled in for another try.
    connect(_back, &QPushButton::clicked, this, [this] { setCodeStep(false); });
    return page;
}

bool SignIn::codeStep() const {
    return _steps->currentIndex() == 1;
}

void SignIn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Happens once, so a later show does not take the focus away from the password or code field.
    if (!_focused) {
        _focused = true;
        _email->edit()->setFocus(Qt::OtherFocusReason);
    }
}

void SignIn::toggleReveal() {
    // The field's echo mode is the only record of whether the password is readable, so there is no
    // separate flag to keep in step.
    const bool shown = _password->edit()->echoMode() == QLineEdit::Normal;
    _password->edit()->setEchoMode(shown ? QLineEdit::Password : QLineEdit::Normal);
    showRevealState();
}

void SignIn::showRevealState() {
    const bool show = _password->edit()->echoMode() == QLineEdit::Normal;
    setIconButton(_reveal, show ? Icon::eyeOff : Icon::eye,
                  show ? QStringLiteral("Hide what you typed") : QStringLiteral("Show what you typed"));
}

// Going back lands in the password field rather than the e-mail, which was already entered. The
// page is switched first because a field on a hidden page cannot take the focus right away.
void SignIn::setCodeStep(bool on) {
    _steps->setCurrentIndex(on ? 1 : 0);
    (on ? _code : _password)->edit()->setFocus(Qt::OtherFocusReason);
}

// Covers the buttons of both pages, because a request can start on one page and its result can
// open the other.
void SignIn::setBusy(bool busy) {
    _busy = busy;
    _signIn->setEnabled(!busy);
    _signIn->setText(busy ? QStringLiteral("Signing in…") : QStringLiteral("Sign in"));
    _continue->setEnabled(!busy);
    _continue->setText(busy ? QStringLiteral("Checking…") : QStringLiteral("Continue"));
}

void SignIn::setError(const QString& error) {
    // One error for both steps: "Back" keeps showing the code's error until the next submit.
    _error = error;
    _credentialsError->setMessage(error);
    _codeError->setMessage(error);
}

void SignIn::submit() {
    // Disabling the buttons does not stop Return in a field, so a second request is refused here.
    if (_busy) return;
    // Busy is set and the old error cleared before the session is called; a result delivered
    // within the call would otherwise be overwritten.
    setBusy(true);
    setError({});
    auto done = [this](const SignInResult& result) { finished(result); };
    // The page shown decides the request. Empty fields are not caught here, so the session gets
    // the texts as they stand.
    if (codeStep())
        _session.enterCode(_code->text(), this, done);
    else
        _session.signIn(_email->text(), _password->text(), _remember->isChecked(), this, done);
}

void SignIn::finished(const SignInResult& result) {
    // Unlocks the form for every result, so a failed try can be repeated at once.
    setBusy(false);
    if (result.step == SignInStep::needsCode) setCodeStep(true);
    // The page stays as it is: a refused code leaves the user on the code page and a refused
    // password on the first one.
    if (result.step == SignInStep::failed) setError(result.message);
}

}  // namespace tlv::sign_in
