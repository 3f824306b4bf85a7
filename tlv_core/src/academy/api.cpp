#include "academy/api.h"

#include "academy/origin.h"
#include "net/http_client.h"

#include <QPointer>
#include <QStringDecoder>

namespace tlv {
namespace {

QString& appIdStorage() {
    static QString appId;
    return appId;
}

ApiResult resultOf(net::HttpReply* reply) {
    const auto status = reply->status();
    if (!status) return {};
    const auto text = decodeBody(reply->readAll(), reply->header("Content-Type"));
    if (!text) return {};
    if (text->isEmpty()) return {*status, nullptr};
    const QByteArray utf8 = text->toUtf8();
    std::optional<Json> body = parseJson(std::string_view(utf8.constData(), size_t(utf8.size())));
    return {*status, body ? std::move(*body) : Json(nullptr)};
}

}  // namespace

Api::Api(QString base, std::optional<QString> token, QObject* parent)
    : Api(std::move(base), std::move(token), Limits{}, parent) {}

Api::Api(QString base, std::optional<QString> token, Limits limits, QObject* parent)
    : QObject(parent),
      _base(std::move(base)),
      _token(std::move(token)),
      _limits(limits),
      _client(new net::HttpClient(this)) {}

Api::~Api() = default;

void Api::setAppId(const QString& appId) {
    appIdStorage() = appId;
}
QString Api::appId() {
    return appIdStorage();
}

QUrl Api::urlFor(const QString& path) const {
    return QUrl(path.startsWith(QLatin1String("http")) ? path : _base + path);
}

Api::Target Api::targetFor(const QString& path) const {
    Target target{urlFor(path), {}};
    const QString host = target.url.host();
    if (host.endsWith(QLatin1String(".localhost"))) {
        QString header = host;
        const int port = target.url.port();
        if (port != -1 && port != defaultPort(target.url.scheme()))
            header += QLatin1Char(':') + QString::number(port);
        target.hostHeader = header.toUtf8();
        target.url.setHost(QStringLiteral("127.0.0.1"));
    }
    return target;
}

net::HttpRequest Api::requestFor(const QByteArray& method, const QString& path) const {
    const Target target = targetFor(path);
    net::HttpRequest request;
    request.method = method;
    request.url = target.url;
    // One request per call: a redirect is an answer like any other. Followed, it would carry every
    // header, the session token included, to wherever the answer points.
    request.followRedirects = false;
    request.headers = {{"Accept", "application/json"},
                       {"Content-Type", "application/json"},
                       {"X-TLV-App", appId().toUtf8()}};
    // A full URL elsewhere (a document host, say) never receives the academy's session token.
    // The origin is read from the very URL that is requested, parsed the same tolerant way.
    const auto academyOrigin = webOrigin(_base);
    if (_token && academyOrigin && webOrigin(urlFor(path)) == academyOrigin)
        request.headers.append({"X-Session-Token", _token->toUtf8()});
    if (!target.hostHeader.isEmpty()) request.headers.append({"Host", target.hostHeader});
    // The token header is the only credential: the network never keeps or sends cookies.
    return request;
}

void Api::send(const QByteArray& method, const QString& path, const std::optional<Json>& body, Done done) {
    net::HttpRequest request = requestFor(method, path);
    if (body) request.body = QByteArray::fromStdString(dumpJson(*body));
    request.bounds = {kMaxAnswerBytes, _limits.head, _limits.silence, _limits.deadline};
    net::HttpReply* reply = _client->send(request);
    const bool watchesSignOut = hasToken() && !path.startsWith(QLatin1String("/_allauth/"));
    connect(reply, &net::HttpReply::finished, this, [this, reply, done = std::move(done), watchesSignOut] {
        reply->deleteLater();
        const ApiResult result = resultOf(reply);
        const QPointer<Api> self(this);
        done(result);
        if (self && watchesSignOut && (result.status() == 401 || result.status() == 403) &&
            isSignedOutBody(result.body()))
            emit signedOut();
    });
}

void Api::get(const QString& path, const QObject* receiver, std::function<void(const ApiResult&)> done) {
    send("GET", path, std::nullopt, Done(receiver, std::move(done)));
}

void Api::post(const QString& path, const std::optional<Json>& body, const QObject* receiver,
               std::function<void(const ApiResult&)> done) {
    send("POST", path, body, Done(receiver, std::move(done)));
}

void Api::del(const QString& path, const QObject* receiver, std::function<void(const ApiResult&)> done) {
    send("DELETE", path, std::nullopt, Done(receiver, std::move(done)));
}

void Api::download(const QString& path, const QObject* receiver,
                   std::function<void(const std::optional<QByteArray>&)> done, qint64 maxBytes) {
    net::HttpRequest request = requestFor("GET", path);
    request.bounds = {maxBytes, _limits.downloadHead, _limits.silence, _limits.downloadDeadline};
    net::HttpReply* reply = _client->send(request);
    connect(reply, &net::HttpReply::finished, this, [reply, done = Downloaded(receiver, std::move(done))] {
        reply->deleteLater();
        // An answer cut off at a bound has failed: it has no status.
        if (reply->status() == 200)
            done(reply->readAll());
        else
            done(std::nullopt);
    });
}

bool isSignedOutBody(const Json& body) {
    const auto detail = textField(body, "detail");
    if (!detail) return false;
    const QString lower = detail->toLower();
    return lower.contains(QLatin1String("authentication credentials")) ||
           lower.contains(QLatin1String("not authenticated")) || lower.contains(QLatin1String("session"));
}

std::optional<QString> decodeBody(const QByteArray& bytes, const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        if (param.toLower().startsWith("charset=")) {
            charset = param.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }

    auto encoding = QStringConverter::Latin1;
    if (!charset.isEmpty()) {
        const auto named = QStringConverter::encodingForName(charset.constData());
        if (named && *named != QStringConverter::System) encoding = *named;
    } else if (mime == "application/json") {
        encoding = QStringConverter::Utf8;
    }

    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace tlv
