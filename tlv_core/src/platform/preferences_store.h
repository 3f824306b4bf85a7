#pragma once

#include <optional>

#include <QString>

namespace tlv {

// The key–value store for plain preferences (academy, install identifier, window placement).
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual std::optional<QString> read(const QString& key) = 0;
    // Both return false when the store could not be written.
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;
};

}  // namespace tlv
