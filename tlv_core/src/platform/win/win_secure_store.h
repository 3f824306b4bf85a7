#pragma once

#include "platform/secure_store.h"

namespace tlv {

// The secure store on Windows: the current user's Credential Manager, one generic credential per
// key, named by the key itself.
class WinSecureStore : public SecureStore {
public:
    explicit WinSecureStore(QString userName = QStringLiteral("Tilavo Teacher"));

    void read(const QString& key, const QObject* receiver,
              std::function<void(const ReadResult&)> done) override;
    void write(const QString& key, const QString& value, const QObject* receiver,
               std::function<void(bool ok)> done) override;
    void remove(const QString& key, const QObject* receiver, std::function<void(bool ok)> done) override;

private:
    QString _userName;
};

}  // namespace tlv
