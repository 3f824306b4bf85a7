#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

namespace tlv {

// The operating system's credential store. Its operations are asynchronous; each continuation runs
// on the UI thread and only while its receiver is alive.
class SecureStore {
public:
    struct ReadResult {
        bool ok = false;               // false when the store could not be read
        std::optional<QString> value;  // nothing when no entry exists
    };

    virtual ~SecureStore() = default;
    virtual void read(const QString& key, const QObject* receiver,
                      std::function<void(const ReadResult&)> done) = 0;
    virtual void write(const QString& key, const QString& value, const QObject* receiver,
                       std::function<void(bool ok)> done) = 0;
    // Removing an entry that does not exist succeeds.
    virtual void remove(const QString& key, const QObject* receiver, std::function<void(bool ok)> done) = 0;
};

}  // namespace tlv
