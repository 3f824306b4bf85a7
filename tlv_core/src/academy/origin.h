#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace tlv {

// 80 for http, 443 for https, -1 for anything else.
int defaultPort(const QString& scheme);

// Scheme, "://", host, and ":" with the port only when it is not the scheme's default. Nothing
// unless `url` is an absolute http or https URL with a host.
std::optional<QString> webOrigin(const QString& url);
// The same for a URL already parsed.
std::optional<QString> webOrigin(const QUrl& url);

// The origin of an academy at `url`: https, or plain http on this computer only (the demo, tests),
// since the password and the session token travel to it.
std::optional<QString> academyOrigin(const QString& url);

}  // namespace tlv
