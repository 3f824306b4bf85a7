/*
 * Stores preferences through QSettings and flushes each change, unless writes are being held. Held
 * changes collect in _held, where read() looks first, and releaseWrites() moves them into the
 * settings object and flushes once.
 */
#include "platform/settings_preferences.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "tlv.preferences")

namespace tlv {

SettingsPreferences::SettingsPreferences()
    : _settings(std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Tilavo"),
                                            QStringLiteral("Tilavo Teacher"))) {}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : _settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// Runs before the members are destroyed, so held changes still have a settings object to go to.
SettingsPreferences::~SettingsPreferences() {
    releaseWrites();
}

std::optional<QString> SettingsPreferences::read(const QString& key) {
    // A held removal is an entry without a value, so it reads as missing even if the settings
    // still have the key.
    if (const auto held = _held.find(key); held != _held.end()) return held->second;
    const QVariant value = _settings->value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

bool SettingsPreferences::write(const QString& key, const QString& value) {
    // Storing what is already stored is done: the file is left alone (a flush waits for the disk).
    if (read(key) == value && _settings->status() == QSettings::NoError) return true;
    // Kept aside, not in the settings object, which would flush itself on the event loop's next turn.
    if (_holding) {
        _held[key] = value;
        return true;
    }
    _settings->setValue(key, value);
    return flushed();
}

bool SettingsPreferences::remove(const QString& key) {
    if (_holding) {
        // Recorded rather than erased from _held, since the release must still delete the stored
        // key.
        _held[key] = std::nullopt;
        return true;
    }
    _settings->remove(key);
    return flushed();
}

void SettingsPreferences::holdWrites() {
    _holding = true;
}

void SettingsPreferences::releaseWrites() {
    if (!_holding) return;
    // Holds do not nest: one release ends the holding however often holdWrites() was called.
    _holding = false;
    if (_held.empty()) return;
    for (const auto& [key, value] : _held) {
        if (value)
            _settings->setValue(key, *value);
        else
            _settings->remove(key);
    }
    _held.clear();
    if (!flushed()) qCWarning(lcPreferences) << "could not store the preferences in" << _settings->fileName();
}

bool SettingsPreferences::flushed() {
    // sync() writes pending changes out, so the status read after it covers this write.
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

}  // namespace tlv
