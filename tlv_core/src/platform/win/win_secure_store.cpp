/*
 * Reads, writes and removes secrets in the Credential Manager. Each operation does its work during
 * the call itself, and only the answer waits for the event loop.
 */
#include "platform/win/win_secure_store.h"

#include "platform/win/credential_store.h"

#include <type_traits>

#include <QTimer>

namespace tlv {

namespace {

// The Credential Manager answers at once; the answer still arrives later, as the interface promises,
// and only while its receiver lives.
template <typename Result>
void answerLater(const QObject* receiver, std::function<void(Result)> done,
                 std::remove_cvref_t<Result> result) {
    // Without a receiver or a callback the answer is dropped, though the store operation has
    // already happened.
    if (!receiver || !done) return;
    // The lambda owns its copy of the result, so a callback that takes a reference may use it only
    // during the call.
    QTimer::singleShot(0, receiver, [done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace

WinSecureStore::WinSecureStore(QString userName) : _userName(std::move(userName)) {}

void WinSecureStore::read(const QString& key, const QObject* receiver,
                          std::function<void(const ReadResult&)> done) {
    const win::CredentialRead found = win::readCredential(key.toStdWString());
    ReadResult result;
    // A key with no credential is still a successful read: ok is true and the value stays unset.
    result.ok = found.status != win::CredentialStatus::Failed;
    if (found.status == win::CredentialStatus::Found) result.value = QString::fromStdWString(found.secret);
    answerLater<const ReadResult&>(receiver, std::move(done), std::move(result));
}

void WinSecureStore::write(const QString& key, const QString& value, const QObject* receiver,
                           std::function<void(bool ok)> done) {
    const bool ok = win::writeCredential(key.toStdWString(), _userName.toStdWString(), value.toStdWString());
    answerLater<bool>(receiver, std::move(done), ok);
}

void WinSecureStore::remove(const QString& key, const QObject* receiver, std::function<void(bool ok)> done) {
    answerLater<bool>(receiver, std::move(done), win::deleteCredential(key.toStdWString()));
}

}  // namespace tlv
