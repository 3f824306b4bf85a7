#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tlv {

class Session;

// The root screen: a progress indicator while the session restores, the academy code screen, the
// sign-in screen of the chosen academy, or the signed-in content the app builds.
class AuthGate : public QWidget {
    Q_OBJECT

public:
    enum class State { starting, noAcademy, signedOut, signedIn };

    AuthGate(Session& session, QString title, QString tagline, std::function<QWidget*()> signedInBuilder,
             QWidget* parent = nullptr);

    State state() const { return _state; }
    QWidget* current() const { return _current; }

    // Called with each new sign-in frame's banner strip (the update banner fills it).
    void setBannerFiller(std::function<void(QVBoxLayout*)> filler) { _fillBanner = std::move(filler); }

private:
    void follow();
    void present(QWidget* screen);
    QWidget* splitWith(QWidget* form);

    Session& _session;
    QString _title;
    QString _tagline;
    std::function<QWidget*()> _signedInBuilder;
    std::function<void(QVBoxLayout*)> _fillBanner;
    State _state = State::starting;
    QString _shownOrigin;  // the academy whose sign-in screen is shown
    QPointer<QWidget> _current;
    bool _built = false;
};

}  // namespace tlv
