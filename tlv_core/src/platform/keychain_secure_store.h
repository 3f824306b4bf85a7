#pragma once

#include "platform/secure_store.h"

namespace tlv {

// The secure store on QtKeychain: Windows Credential Manager, or the Secret Service on Linux.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Tilavo Teacher"));

    void read(const QString& key, const QObject* receiver,
              std::function<void(const ReadResult&)> done) override;
    void write(const QString& key, const QString& value, const QObject* receiver,
               std::function<void(bool ok)> done) override;
    void remove(const QString& key, const QObject* receiver, std::function<void(bool ok)> done) override;

private:
    QString _service;
};

}  // namespace tlv
