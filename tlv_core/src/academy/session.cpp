#include "academy/session.h"

#include "academy/origin.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSession, "tlv.session")

namespace tlv {
namespace {

const QString kLoginPath = QStringLiteral("/_allauth/app/v1/auth/login");
const QString kCodePath = QStringLiteral("/_allauth/app/v1/auth/2fa/authenticate");
const QString kSessionPath = QStringLiteral("/_allauth/app/v1/auth/session");
const QString kMePath = QStringLiteral("/api/me/");

const QString kNoAcademyText =
    QStringLiteral("We couldn't find an academy with that code. Check it and try again.");
const QString kUnusableAcademyText =
    QStringLiteral("This academy isn't set up for the app yet. Ask your academy office for help.");
const QString kWrongPasswordText = QStringLiteral("The email or password is not right.");
const QString kWrongCodeText = QStringLiteral("That code didn't work. Try the newest code.");
const QString kTooManyAttemptsText =
    QStringLiteral("Too many sign-in attempts. Wait a moment and try again.");
const QString kNoAcademyChosenText = QStringLiteral("Choose your academy first.");

std::optional<QString> sessionToken(const Json& body) {
    const Json* meta = field(body, "meta");
    return meta ? textField(*meta, "session_token") : std::nullopt;
}

// The account asks for the two-step code when a flow "mfa_authenticate" is pending.
bool awaitsCode(const Json& body) {
    const Json* data = field(body, "data");
    const Json* flows = data ? field(*data, "flows") : nullptr;
    if (!flows || !flows->is_array()) return false;
    for (const Json& flow : *flows) {
        const Json* pending = field(flow, "is_pending");
        if (textField(flow, "id") == QStringLiteral("mfa_authenticate") && pending && pending->is_boolean() &&
            pending->get<bool>())
            return true;
    }
    return false;
}

// Why a sign-in step failed. An account server that limits attempts answers 429, usually without a
// message; the email, password or code may well be right then.
QString failureText(const ApiResult& result, const QString& fallback) {
    return result.error(result.status() == 429 ? kTooManyAttemptsText : fallback);
}

QString withoutSpaces(const QString& code) {
    QString out;
    out.reserve(code.size());
    for (const QChar c : code)
        if (!c.isSpace()) out += c;
    return out;
}

}  // namespace

const QString Session::kInstallKey = QStringLiteral("tlv_install");
const QString Session::kAcademyKey = QStringLiteral("tlv_academy");
const QString Session::kTokenKeyPrefix = QStringLiteral("tlv_token_");

QString lookupPath(const QString& code) {
    QByteArray encoded = QUrl::toPercentEncoding(code.trimmed(), " ");
    encoded.replace(' ', '+');
    return QStringLiteral("/api/academy/verify-code/?code=") + QString::fromLatin1(encoded);
}

Session::Session(Config config, PreferencesStore& preferences, SecureStore& secrets, QObject* parent)
    : QObject(parent), _config(std::move(config)), _preferences(preferences), _secrets(secrets) {}

Session::~Session() = default;

QString userRole(const Json& me) {
    return textField(me, "role").value_or(QString());
}

QString userName(const Json& me) {
    if (const auto fullName = textField(me, "full_name"); fullName && !fullName->trimmed().isEmpty())
        return *fullName;
    return textField(me, "email").value_or(QString());
}

QString Session::role() const {
    return _me ? userRole(*_me) : QString();
}

QString Session::name() const {
    return _me ? userName(*_me) : QString();
}

QString Session::newInstallId() {
    static constexpr char kHex[] = "0123456789abcdef";
    QString id = QStringLiteral("win-");
    for (int i = 0; i < 8; ++i) id += QLatin1Char(kHex[QRandomGenerator::system()->bounded(16)]);
    return id;
}

void Session::restore(const QObject* receiver, std::function<void()> done) {
    _installId = _preferences.read(kInstallKey).value_or(newInstallId());
    if (!_preferences.write(kInstallKey, _installId))
        qCWarning(lcSession) << "could not store the install identifier";

    if (const auto stored = _preferences.read(kAcademyKey)) {
        const auto json = parseJson(toStdString(*stored));
        _academy = json ? Academy::fromJson(*json) : std::nullopt;
        if (!_academy) qCWarning(lcSession) << "ignoring stored academy data that does not decode";
        // Checked again: an origin stored by an older version, or by someone else, may be cleartext.
        if (_academy && academyOrigin(_academy->origin) != _academy->origin) {
            qCWarning(lcSession) << "ignoring a stored academy that is not reached over https";
            _academy.reset();
        }
    }

    auto finished = [this, done = Continuation<>(receiver, std::move(done))] {
        _ready = true;
        emit changed();
        done();
    };
    if (!_academy) return finished();

    _secrets.read(tokenKey(), this, [this, finished](const SecureStore::ReadResult& stored) {
        if (!stored.ok) qCWarning(lcSession) << "could not read the secure store; signing in afresh";
        if (!stored.value || stored.value->isEmpty()) return finished();
        useApi(*stored.value);
        _api->get(kMePath, this, [this, finished](const ApiResult& result) {
            if (result.ok() && allowedRole(result.body())) _me = result.body();
            finished();
        });
    });
}

void Session::chooseAcademy(const QString& code, const QObject* receiver,
                            std::function<void(const std::optional<QString>&)> done) {
    Api* lookup = shortLivedApi(_config.lookupOrigin, std::nullopt);
    lookup->get(
        lookupPath(code), this,
        [this, lookup, done = Continuation<const std::optional<QString>&>(receiver, std::move(done))](
            const ApiResult& result) {
            lookup->deleteLater();
            if (!result.ok()) return done(result.error(kNoAcademyText));
            const Json& body = result.body();
            const auto name = textField(body, "name");
            const auto loginUrl = textField(body, "login_url");
            const auto origin = loginUrl ? academyOrigin(*loginUrl) : std::nullopt;
            if (!name || !origin) {
                qCWarning(lcSession) << "academy lookup answered without a usable name or login_url";
                return done(kUnusableAcademyText);
            }
            _academy = Academy{*name, *origin, textField(body, "logo"), textField(body, "brand_color")};
            storeAcademy();
            emit changed();
            done(std::nullopt);
        });
}

void Session::forgetAcademy(const QObject* receiver, std::function<void()> done) {
    signOut(this, [this, done = Continuation<>(receiver, std::move(done))] {
        _academy.reset();
        if (!_preferences.remove(kAcademyKey)) qCWarning(lcSession) << "could not remove the stored academy";
        emit changed();
        done();
    });
}

void Session::signIn(const QString& email, const QString& password, bool remember, const QObject* receiver,
                     std::function<void(const SignInResult&)> done) {
    Finished finished(receiver, std::move(done));
    _remember = remember;
    if (!_academy) return finished(SignInResult::failed(kNoAcademyChosenText));

    const QString origin = _academy->origin;
    Api* login = shortLivedApi(origin, std::nullopt);
    const Json body = {{"email", toStdString(email.trimmed())}, {"password", toStdString(password)}};
    login->post(kLoginPath, body, this, [this, login, origin, finished](const ApiResult& result) {
        login->deleteLater();
        // The academy was changed while the request ran: this answer no longer applies.
        if (!_academy || _academy->origin != origin)
            return finished(SignInResult::failed(kNoAcademyChosenText));
        const auto token = sessionToken(result.body());
        if (result.status() == 200 && token) return finish(*token, finished);
        if (result.status() == 401 && token && awaitsCode(result.body())) {
            _pendingToken = *token;
            return finished(SignInResult::needsCode());
        }
        finished(SignInResult::failed(failureText(result, kWrongPasswordText)));
    });
}

void Session::enterCode(const QString& code, const QObject* receiver,
                        std::function<void(const SignInResult&)> done) {
    Finished finished(receiver, std::move(done));
    if (!_academy) return finished(SignInResult::failed(kNoAcademyChosenText));

    const QString origin = _academy->origin;
    Api* confirm = shortLivedApi(origin, _pendingToken);
    const Json body = {{"code", toStdString(withoutSpaces(code))}};
    confirm->post(kCodePath, body, this, [this, confirm, origin, finished](const ApiResult& result) {
        confirm->deleteLater();
        if (!_academy || _academy->origin != origin)
            return finished(SignInResult::failed(kNoAcademyChosenText));
        const QString token = sessionToken(result.body()).value_or(_pendingToken);
        if (result.status() == 200) return finish(token, finished);
        finished(SignInResult::failed(failureText(result, kWrongCodeText)));
    });
}

void Session::finish(const QString& token, Finished done) {
    useApi(token);
    const QPointer<Api> api = _api;
    api->get(kMePath, this, [this, api, token, done](const ApiResult& result) {
        if (_api != api) return done(SignInResult::failed(ApiResult::kDefaultFallback));
        if (!result.ok()) return done(SignInResult::failed(result.error()));

        if (allowedRole(result.body())) {
            _me = result.body();
            if (_remember) {
                _secrets.write(tokenKey(), token, this, [](bool ok) {
                    if (!ok)
                        qCWarning(lcSession)
                            << "could not store the session token; it lasts for this run only";
                });
            } else {
                // A token remembered earlier must not sign this PC in on the next start.
                _secrets.remove(tokenKey(), this, [](bool) {});
            }
            emit changed();
            return done(SignInResult::done());
        }

        // Another role: end the server session at once; nothing is stored or notified.
        const QString message = QStringLiteral("This is the ") + _config.appLabel +
                                QStringLiteral(" app. Your account at ") + _academy->name +
                                QStringLiteral(" can't sign in here.");
        Api* refused = _api;
        disconnect(refused, nullptr, this, nullptr);
        _api = nullptr;
        refused->del(kSessionPath, this, [refused](const ApiResult&) { refused->deleteLater(); });
        done(SignInResult::failed(message));
    });
}

void Session::signOut(const QObject* receiver, std::function<void()> done) {
    Continuation<> finished(receiver, std::move(done));
    if (!_api) {
        clear();
        return finished();
    }
    // Signed out here at once; the server is told on the side through an Api of its own, and its
    // answer is ignored. Waiting for it would leave the token stored for as long as a slow or
    // unreachable server takes.
    Api* farewell = shortLivedApi(_api->base(), _api->token());
    farewell->del(kSessionPath, farewell, [farewell](const ApiResult&) { farewell->deleteLater(); });
    clear();
    finished();
}

void Session::useApi(const QString& token) {
    dropApi();
    _api = new Api(_academy->origin, token, _config.limits, this);
    connect(_api, &Api::signedOut, this, &Session::clear);
}

void Session::dropApi() {
    if (!_api) return;
    disconnect(_api, nullptr, this, nullptr);
    // Later, not now: the api may be in the middle of delivering the answer that led here.
    _api->deleteLater();
    _api = nullptr;
}

void Session::clear() {
    if (_academy) {
        _secrets.remove(tokenKey(), this, [](bool ok) {
            if (!ok) qCWarning(lcSession) << "could not delete the stored session token";
        });
    }
    _me.reset();
    dropApi();
    emit changed();
}

void Session::storeAcademy() {
    if (!_preferences.write(kAcademyKey, toQString(dumpJson(_academy->toJson()))))
        qCWarning(lcSession) << "could not store the academy; it lasts for this run only";
}

Api* Session::shortLivedApi(const QString& base, const std::optional<QString>& token) {
    return new Api(base, token, _config.limits, this);
}

bool Session::allowedRole(const Json& user) const {
    const auto role = textField(user, "role");
    return user.is_object() && role && _config.roles.contains(*role);
}

QString Session::tokenKey() const {
    return kTokenKeyPrefix + _academy->origin;
}

}  // namespace tlv
