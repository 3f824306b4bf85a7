#pragma once

#include "net/http.h"

#include <QObject>

namespace tlv::net {

// Sends requests through a pool of connections of its own, made from the registered network on the
// first request (so making a client loads nothing). What it sent goes with it.
class HttpClient : public QObject {
    Q_OBJECT

public:
    explicit HttpClient(QObject* parent = nullptr);

    HttpReply* send(const HttpRequest& request);
    HttpReply* get(const QUrl& url, const HttpBounds& bounds, bool followRedirects = false);

private:
    HttpPool* _pool = nullptr;
};

}  // namespace tlv::net
