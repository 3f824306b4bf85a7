#include "platform/settings_preferences.h"

namespace tlv {

SettingsPreferences::SettingsPreferences()
    : _settings(std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Tilavo"),
                                            QStringLiteral("Tilavo Teacher"))) {}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : _settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::optional<QString> SettingsPreferences::read(const QString& key) {
    const QVariant value = _settings->value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

bool SettingsPreferences::write(const QString& key, const QString& value) {
    // Storing what is already stored is done: the file is left alone (a flush waits for the disk).
    const QVariant stored = _settings->value(key);
    if (stored.isValid() && stored.toString() == value && _settings->status() == QSettings::NoError)
        return true;
    _settings->setValue(key, value);
    return flushed();
}

bool SettingsPreferences::remove(const QString& key) {
    _settings->remove(key);
    return flushed();
}

bool SettingsPreferences::flushed() {
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

}  // namespace tlv
