/*
 * Keeps preferences and secrets in plain maps that a caller can fill, inspect or set to fail. The
 * preferences answer directly, while the secure store touches its map at once and posts just the
 * answer to the event loop through later().
 */
#include "platform/memory_stores.h"

#include <QTimer>

namespace tlv {

std::optional<QString> MemoryPreferences::read(const QString& key) {
    // A failing store and a missing key look the same to the caller here.
    if (failing) return std::nullopt;
    const auto it = entries.find(key);
    return it == entries.end() ? std::nullopt : std::optional(it->second);
}

bool MemoryPreferences::write(const QString& key, const QString& value) {
    if (failing) return false;
    entries[key] = value;
    return true;
}

bool MemoryPreferences::remove(const QString& key) {
    if (failing) return false;
    entries.erase(key);
    return true;
}

namespace {

// Without a receiver the answer is dropped; with one, Qt cancels it if the receiver is destroyed
// first.
template <typename Fn>
void later(const QObject* receiver, Fn fn) {
    if (receiver) QTimer::singleShot(0, receiver, std::move(fn));
}

}  // namespace

void MemorySecureStore::read(const QString& key, const QObject* receiver,
                             std::function<void(const ReadResult&)> done) {
    // The answer is fixed now, so changes made before it is delivered do not show in it.
    ReadResult result{!failing, std::nullopt};
    if (!failing) {
        if (const auto it = entries.find(key); it != entries.end()) result.value = it->second;
    }
    later(receiver, [done = std::move(done), result] {
        if (done) done(result);
    });
}

void MemorySecureStore::write(const QString& key, const QString& value, const QObject* receiver,
                              std::function<void(bool ok)> done) {
    if (!failing) entries[key] = value;
    // `ok` is copied now, so flipping `failing` afterwards does not alter this answer.
    later(receiver, [done = std::move(done), ok = !failing] {
        if (done) done(ok);
    });
}

void MemorySecureStore::remove(const QString& key, const QObject* receiver,
                               std::function<void(bool ok)> done) {
    if (!failing) entries.erase(key);
    later(receiver, [done = std::move(done), ok = !failing] {
        if (done) done(ok);
    });
}

}  // namespace tlv
