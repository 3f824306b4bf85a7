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

    // While held, changes are kept in memory (reads see them) and reach the disk together on release:
    // a start holds them until its window is on screen, so that a first start (which stores a new
    // install identifier) does not wait for the disk first. Changes made while held report only that
    // they were taken; a release that cannot store them says so in the log.
    virtual void holdWrites() {}
    virtual void releaseWrites() {}
};

}  // namespace tlv
