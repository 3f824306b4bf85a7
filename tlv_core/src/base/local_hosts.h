#pragma once

#include <QString>
#include <QUrl>

namespace tlv {

// True for names of this computer itself: "localhost" and its subdomains ("noor.localhost"),
// 127.0.0.0/8 and ::1.
bool isLocalHost(const QString& host);

// True for https and wss addresses, and for plain http and ws ones only on this computer (the demo
// and tests): anything sent elsewhere goes encrypted.
bool isSecureOrLocal(const QUrl& url);

}  // namespace tlv
