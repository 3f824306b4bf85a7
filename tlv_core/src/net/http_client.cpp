/*
 * get() only fills in a request and hands it to send(), which passes everything on to one pool.
 */
#include "net/http_client.h"

#include "net/network.h"

namespace tlv::net {

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

HttpReply* HttpClient::send(const HttpRequest& request) {
    // The first pool made is kept, even if another network is registered later.
    if (!_pool) _pool = network().newPool(this);
    return _pool->send(request);
}

HttpReply* HttpClient::get(const QUrl& url, const HttpBounds& bounds, bool followRedirects) {
    HttpRequest request;
    request.url = url;
    request.followRedirects = followRedirects;
    request.bounds = bounds;
    return send(request);
}

}  // namespace tlv::net
