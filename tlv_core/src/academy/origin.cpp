#include "academy/origin.h"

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

}  // namespace tlv
