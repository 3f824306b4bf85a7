/*
 * Declares the form that signs a user in to the chosen academy, with one submit for both of its
 * steps. The accessors hand out the inner widgets without giving up ownership, and the private
 * methods build the pages, switch between them and apply the session's result.
 */
#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tlv {
class CheckBox;
class Session;
class TextField;
// A forward declaration is enough here because results are passed by reference; the source file
// needs the full type.
struct SignInResult;
}  // namespace tlv

namespace tlv::sign_in {

class ErrorLine;

// "Welcome back": e-mail and password, then the two-step code when the account asks for it.
class SignIn : public QWidget {
    Q_OBJECT

public:
    explicit SignIn(Session& session, QWidget* parent = nullptr);

    TextField* emailField() const { return _email; }
    TextField* passwordField() const { return _password; }
    TextField* codeField() const { return _code; }
    QToolButton* revealButton() const { return _reveal; }
    CheckBox* rememberBox() const { return _remember; }
    QPushButton* signInButton() const { return _signIn; }
    QPushButton* continueButton() const { return _continue; }
    QPushButton* backButton() const { return _back; }
    QPushButton* changeAcademyButton() const { return _changeAcademy; }
    QPushButton* forgotButton() const { return _forgot; }
    ErrorLine* credentialsError() const { return _credentialsError; }
    ErrorLine* codeError() const { return _codeError; }
    // True while the code page is shown; it is read from the stack, not stored.
    bool codeStep() const;

    // Sends whichever step is shown and does nothing while a request is running.
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* credentialsStep();
    QWidget* codeStepPage();
    void setCodeStep(bool on);
    void setBusy(bool busy);
    void setError(const QString& error);
    void finished(const SignInResult& result);
    void toggleReveal();
    void showRevealState();

    // Held by reference, so the session must outlive the form.
    Session& _session;
    QStackedWidget* _steps;
    TextField* _email;
    TextField* _password;
    TextField* _code;
    QToolButton* _reveal;
    CheckBox* _remember;
    ErrorLine* _credentialsError;
    ErrorLine* _codeError;
    QPushButton* _signIn;
    QPushButton* _continue;
    QPushButton* _back;
    QPushButton* _changeAcademy;
    QPushButton* _forgot;
    QString _error;
    // True from submit until finished runs.
    bool _busy = false;
    // Set by the first show, after which showEvent leaves the focus alone.
    bool _focused = false;
};

}  // namespace tlv::sign_in
