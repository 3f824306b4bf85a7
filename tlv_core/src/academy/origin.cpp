#include "academy/origin.h"

#include "base/local_hosts.h"

#include <QUrl>

namespace tlv {

int defaultPort(const QString& scheme) {
    if (scheme == QLatin1String("http")) return 80;
    if (scheme == QLatin1String("https")) return 443;
    return -1;
}

std::optional<QString> webOrigin(const QString& text) {
    return webOrigin(QUrl(text, QUrl::StrictMode));
}

std::optional<QString> webOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || defaultPort(scheme) == -1 || url.host().isEmpty()) return std::nullopt;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    if (url.port() != -1 && url.port() != defaultPort(scheme)) origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

std::optional<QString> academyOrigin(const QString& url) {
    const auto origin = webOrigin(url);
    if (!origin || !isSecureOrLocal(QUrl(*origin))) return std::nullopt;
    return origin;
}

}  // namespace tlv
