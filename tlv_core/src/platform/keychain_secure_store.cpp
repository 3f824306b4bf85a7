/*
 * Runs each read, write and removal as a QtKeychain job of its own that answers later through its
 * finished signal. The caller's callback is wrapped in a Continuation with its receiver, and the
 * job's error code is reduced to the result that the callback gets. The jobs delete themselves and
 * their handlers don't use the store, so the store may go while a job is still running.
 */
#include "platform/keychain_secure_store.h"

#include "base/async.h"

#include <qt6keychain/keychain.h>

namespace tlv {

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

void KeychainSecureStore::read(const QString& key, const QObject* receiver,
                               std::function<void(const ReadResult&)> done) {
    auto* job = new QKeychain::ReadPasswordJob(_service);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = Continuation<const ReadResult&>(receiver, std::move(done))] {
                         // A key that isn't there is a successful read without a value, so callers
                         // can tell "nothing stored" from a keychain that failed, which gives
                         // false.
                         if (job->error() == QKeychain::NoError)
                             done({true, job->textData()});
                         else if (job->error() == QKeychain::EntryNotFound)
                             done({true, std::nullopt});
                         else
                             done({false, std::nullopt});
                     });
    job->start();
}

void KeychainSecureStore::write(const QString& key, const QString& value, const QObject* receiver,
                                std::function<void(bool ok)> done) {
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = Continuation<bool>(receiver, std::move(done))] {
                         done(job->error() == QKeychain::NoError);
                     });
    job->start();
}

void KeychainSecureStore::remove(const QString& key, const QObject* receiver,
                                 std::function<void(bool ok)> done) {
    auto* job = new QKeychain::DeletePasswordJob(_service);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = Continuation<bool>(receiver, std::move(done))] {
                         // Removing a key that isn't there counts as success, since the wanted
                         // state already holds.
                         done(job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
                     });
    job->start();
}

}  // namespace tlv
