#pragma once

#include "academy/academy.h"
#include "academy/api.h"
#include "academy/sign_in_result.h"
#include "base/json.h"

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace tlv {

class PreferencesStore;
class SecureStore;

// The app's one record of where and as whom it is signed in. It notifies through `changed` after
// every change the screens must see.
class Session : public QObject {
    Q_OBJECT

public:
    struct Config {
        QString lookupOrigin;                          // the maker's academy-code lookup service
        QStringList roles{QStringLiteral("teacher")};  // roles that may sign in
        QString appLabel{QStringLiteral("Teacher")};   // the app's word in the refusal message
        Api::Limits limits{};
    };

    static const QString kInstallKey;
    static const QString kAcademyKey;
    static const QString kTokenKeyPrefix;

    Session(Config config, PreferencesStore& preferences, SecureStore& secrets, QObject* parent = nullptr);
    ~Session() override;

    const std::optional<Academy>& academy() const { return _academy; }
    Api* api() const { return _api; }
    const std::optional<Json>& me() const { return _me; }
    bool ready() const { return _ready; }
    const QString& installId() const { return _installId; }
    bool remember() const { return _remember; }
    const QString& pendingToken() const { return _pendingToken; }
    QString role() const;
    QString name() const;

    // Each operation finishes asynchronously; `done` runs only while `receiver` is alive.
    void restore(const QObject* receiver, std::function<void()> done);
    // `done` gets nothing on success, otherwise the error text to show.
    void chooseAcademy(const QString& code, const QObject* receiver,
                       std::function<void(const std::optional<QString>&)> done);
    void forgetAcademy(const QObject* receiver, std::function<void()> done);
    void signIn(const QString& email, const QString& password, bool remember, const QObject* receiver,
                std::function<void(const SignInResult&)> done);
    void enterCode(const QString& code, const QObject* receiver,
                   std::function<void(const SignInResult&)> done);
    void signOut(const QObject* receiver, std::function<void()> done);

    static QString newInstallId();

signals:
    void changed();

private:
    using Finished = Continuation<const SignInResult&>;

    void finish(const QString& token, Finished done);
    void useApi(const QString& token);
    void dropApi();
    void clear();
    void storeAcademy();
    Api* shortLivedApi(const QString& base, const std::optional<QString>& token);
    bool allowedRole(const Json& user) const;
    QString tokenKey() const;

    Config _config;
    PreferencesStore& _preferences;
    SecureStore& _secrets;

    std::optional<Academy> _academy;
    QPointer<Api> _api;
    std::optional<Json> _me;
    bool _ready = false;
    QString _installId;
    bool _remember = true;
    QString _pendingToken;
};

// What a user record ("/api/me/") says: its "role" text, and the name to show ("full_name" unless
// blank, else "email"); "" when absent.
QString userRole(const Json& me);
QString userName(const Json& me);

// The academy-code lookup path for a code as typed: trimmed and encoded as a query component.
QString lookupPath(const QString& code);

}  // namespace tlv
