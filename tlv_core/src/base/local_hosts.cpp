/*
 * Decides from the text alone, with no lookup, whether a host is this computer and whether an
 * address may be used unencrypted.
 */
#include "base/local_hosts.h"

#include <QRegularExpression>

namespace tlv {

bool isLocalHost(const QString& host) {
    static const QRegularExpression loopback(
        QStringLiteral("^127(\\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])){3}$"));
    const QString name = host.toLower();
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")) ||
           name == QLatin1String("::1") || loopback.match(name).hasMatch();
}

bool isSecureOrLocal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) return true;
    return (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) && isLocalHost(url.host());
}

}  // namespace tlv
