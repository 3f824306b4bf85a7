#pragma once

#include "platform/preferences_store.h"

#include <map>
#include <memory>

#include <QSettings>

namespace tlv {

// Preferences kept with QSettings (the registry on Windows, an ini-style file on Linux).
class SettingsPreferences : public PreferencesStore {
public:
    SettingsPreferences();                                 // the app's own user-scope settings
    explicit SettingsPreferences(const QString& iniPath);  // a given file, for tests and tools
    ~SettingsPreferences() override;                       // stores what is still held

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    void holdWrites() override;
    void releaseWrites() override;

private:
    bool flushed();
    std::unique_ptr<QSettings> _settings;
    bool _holding = false;
    std::map<QString, std::optional<QString>> _held;  // changes made while holding; none: removed
};

}  // namespace tlv
