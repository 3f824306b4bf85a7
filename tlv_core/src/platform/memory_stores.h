#pragma once

#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <map>

#include <QObject>

namespace tlv {

// In-memory stores for tests and tools. `failing` makes every operation report a store failure.
class MemoryPreferences : public PreferencesStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

    std::map<QString, QString> entries;
    bool failing = false;
};

// Answers on the next turn of the event loop, as a real credential store does.
class MemorySecureStore : public SecureStore {
public:
    void read(const QString& key, const QObject* receiver,
              std::function<void(const ReadResult&)> done) override;
    void write(const QString& key, const QString& value, const QObject* receiver,
               std::function<void(bool ok)> done) override;
    void remove(const QString& key, const QObject* receiver, std::function<void(bool ok)> done) override;

    std::map<QString, QString> entries;
    bool failing = false;
};

}  // namespace tlv
