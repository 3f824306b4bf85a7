#pragma once

#include <optional>

#include <QString>

namespace tlv {

// 80 for http, 443 for https, -1 for anything else.
int defaultPort(const QString& scheme);

// Scheme, "://", host, and ":" with the port only when it is not the scheme's default. Nothing
// unless `url` is an absolute http or https URL with a host.
std::optional<QString> webOrigin(const QString& url);

}  // namespace tlv
