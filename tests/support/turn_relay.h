#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tlv::test {

// A TURN relay of the test's own (Debian's coturn) on 127.0.0.1, relaying from 127.0.0.2 to the room
// service in the same network namespace: with one user whose password it makes, or with passwords
// derived from a secret it shares (coturn's use-auth-secret, as an academy hands them out).
class TurnRelay {
public:
    static constexpr int kPort = 3479;
    // The relay's own ports, kept apart from the room service's.
    static constexpr int kFirstRelayPort = 40000;
    static constexpr int kLastRelayPort = 40100;

    ~TurnRelay();
    enum class Auth { user, sharedSecret };
    // Starts the relay and waits until it listens; false when it cannot.
    bool start(Auth auth = Auth::user);
    const QString& username() const { return _username; }
    const QString& password() const { return _password; }
    const QString& secret() const { return _password; }
    // How many allocations it has made so far.
    int allocations() const;

private:
    QString log() const;

    QTemporaryDir _dir;
    QProcess _process;
    QString _username = QStringLiteral("teacher");
    QString _password;
};

}  // namespace tlv::test
