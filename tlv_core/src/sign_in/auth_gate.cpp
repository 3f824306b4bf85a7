/*
 * Keeps one screen on display that matches the session. Each change notification runs follow,
 * which works out the state, returns early when the shown screen still fits, and otherwise builds
 * a new one for present to swap in. Both sign-in forms get a common frame from splitWith; the
 * signed-in content comes from the builder passed to the constructor.
 */
#include "sign_in/auth_gate.h"

#include "academy/session.h"
#include "sign_in/academy_code.h"
#include "sign_in/sign_in_form.h"
#include "sign_in/split.h"
#include "style/theme.h"
#include "widgets/spinner.h"

#include <QVBoxLayout>

namespace tlv {

AuthGate::AuthGate(Session& session, QString title, QString tagline,
                   std::function<QWidget*()> signedInBuilder, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _title(std::move(title)),
      _tagline(std::move(tagline)),
      _signedInBuilder(std::move(signedInBuilder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&_session, &Session::changed, this, &AuthGate::follow);
    follow();
}

void AuthGate::follow() {
    State next = State::signedOut;
    // The order matters: academy and user do not count until the session is ready, and a user
    // counts only once an academy is chosen.
    if (!_session.ready())
        next = State::starting;
    else if (!_session.academy())
        next = State::noAcademy;
    else if (_session.me())
        next = State::signedIn;
    const QString origin = _session.academy() ? _session.academy()->origin : QString();

    // A screen keeps its state (typed text, step, busy) across notifications that leave it shown.
    if (_built && next == _state && (next != State::signedOut || origin == _shownOrigin)) return;
    // Stored before the screen is built, so a notification raised during building finds the state
    // already current and does not build twice.
    _built = true;
    _state = next;
    _shownOrigin = origin;

    switch (next) {
        case State::starting: {
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            auto* centre = new QVBoxLayout(page);
            centre->addWidget(new Spinner(colors::teal), 0, Qt::AlignCenter);
            return present(page);
        }
        case State::noAcademy:
            return present(splitWith(new sign_in::AcademyCode(_session)));
        case State::signedOut:
            return present(splitWith(new sign_in::SignIn(_session)));
        case State::signedIn:
            return present(_signedInBuilder ? _signedInBuilder() : new QWidget);
    }
}

QWidget* AuthGate::splitWith(QWidget* form) {
    auto* split = new sign_in::Split(_title, _tagline, form, _session.academy());
    if (_fillBanner) _fillBanner(split->bannerSlot());
    return split;
}

void AuthGate::present(QWidget* screen) {
    if (_current) {
        // The change may have started in a handler of the old screen, so its deletion waits for
        // the event loop; hiding it now keeps the two from showing together.
        _current->hide();
        _current->deleteLater();
    }
    _current = screen;
    layout()->addWidget(screen);
    screen->show();
}

}  // namespace tlv
