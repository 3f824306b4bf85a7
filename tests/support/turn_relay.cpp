/*
 * Runs coturn as a child process and follows it through its log file. start() makes a random
 * password, launches the server with its database, pid file and log in a temporary folder, and
 * returns once the log names both listeners. allocations() counts lines of the same log. The
 * destructor ends the process before the folder is removed.
 */
#include "turn_relay.h"

#include "wait.h"

#include <QFile>
#include <QRandomGenerator>

namespace tlv::test {

TurnRelay::~TurnRelay() {
    if (_process.state() != QProcess::NotRunning) {
        // terminate() lets coturn shut down by itself; kill() follows after five seconds without
        // an exit. The last wait returns at once when the process is already gone.
        _process.terminate();
        if (!_process.waitForFinished(5000)) _process.kill();
        _process.waitForFinished(5000);
    }
}

bool TurnRelay::start(Auth auth) {
    if (!_dir.isValid()) return false;
    // With characters that must be percent-encoded on their way to webrtcbin.
    _password = QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("+/=@%");
    _process.setProgram(QStringLiteral("turnserver"));
    QStringList arguments{
        QStringLiteral("-n"),  // no configuration file
        QStringLiteral("--no-cli"),
        QStringLiteral("--no-tls"),
        QStringLiteral("--no-dtls"),
        QStringLiteral("--listening-ip=127.0.0.1"),
        QStringLiteral("--listening-port=%1").arg(kPort),
        QStringLiteral("--relay-ip=127.0.0.2"),
        QStringLiteral("--min-port=%1").arg(kFirstRelayPort),
        QStringLiteral("--max-port=%1").arg(kLastRelayPort),
        // The room service is on this computer: coturn refuses loopback peers unless told.
        QStringLiteral("--allow-loopback-peers"),
        QStringLiteral("--lt-cred-mech"),
        QStringLiteral("--realm=tilavo.test"),
        QStringLiteral("--userdb=%1").arg(_dir.filePath(QStringLiteral("turndb"))),
        QStringLiteral("--pidfile=%1").arg(_dir.filePath(QStringLiteral("turnserver.pid"))),
        QStringLiteral("--log-file=%1").arg(_dir.filePath(QStringLiteral("turn.log"))),
        QStringLiteral("--simple-log"),
        QStringLiteral("--no-stdout-log"),
        QStringLiteral("--verbose"),
    };
    // One random string serves as the user's password or as the shared secret, so password() and
    // secret() return the same value.
    if (auth == Auth::user)
        arguments << QStringLiteral("--user=%1:%2").arg(_username, _password);
    else
        arguments << QStringLiteral("--use-auth-secret")
                  << QStringLiteral("--static-auth-secret=%1").arg(_password);
    _process.setArguments(arguments);
    _process.start();
    if (!_process.waitForStarted(5000)) return false;
    // A started process may not listen yet. If coturn exits early, this polls on until waitFor's
    // ten seconds are over and then gives false.
    return waitFor([this] {
        return _process.state() == QProcess::Running &&
               log().contains(QStringLiteral("UDP listener opened")) &&
               log().contains(QStringLiteral("TCP listener opened"));
    });
}

int TurnRelay::allocations() const {
    return int(log().count(QStringLiteral("ALLOCATE processed, success")));
}

QString TurnRelay::log() const {
    QFile file(_dir.filePath(QStringLiteral("turn.log")));
    // No log yet reads as empty text, so start() keeps waiting and allocations() gives 0.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace tlv::test
