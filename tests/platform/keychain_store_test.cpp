// Runs against a real Secret Service (see support/with_keyring.sh).
#include "platform/keychain_secure_store.h"
#include "wait.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

// A read that never answers fails the test here and comes back as a default ReadResult, so the
// caller's own checks still run instead of opening an empty optional.
SecureStore::ReadResult readBack(KeychainSecureStore& store, const QString& key) {
    const auto read =
        test::await<SecureStore::ReadResult>([&](QObject* r, auto done) { store.read(key, r, done); });
    EXPECT_TRUE(read.has_value());
    return read.value_or(SecureStore::ReadResult{});
}

// No answer counts as a failed write, so the caller has a single bool to check.
bool written(KeychainSecureStore& store, const QString& key, const QString& value) {
    return test::await<bool>([&](QObject* r, auto done) { store.write(key, value, r, done); })
        .value_or(false);
}

bool removed(KeychainSecureStore& store, const QString& key) {
    return test::await<bool>([&](QObject* r, auto done) { store.remove(key, r, done); }).value_or(false);
}

TEST(KeychainSecureStore, WritesReadsAndRemovesATokenByOrigin) {
    KeychainSecureStore store(QStringLiteral("Tilavo Teacher (tests)"));
    const QString key = QStringLiteral("tlv_token_http://noor.localhost:8000");

    // An absent key is a successful read without a value: `ok` separates that from a store that
    // could not be read.
    const auto missing = readBack(store, key);
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.value.has_value());

    ASSERT_TRUE(written(store, key, QStringLiteral("4ek02abc")));
    EXPECT_EQ(readBack(store, key).value, QStringLiteral("4ek02abc"));
    // Shares the "tlv_token_" prefix with the stored key but differs in origin, so a lookup that
    // matched loosely would show up here.
    EXPECT_FALSE(readBack(store, QStringLiteral("tlv_token_https://other.example")).value.has_value());

    EXPECT_TRUE(removed(store, key));
    EXPECT_FALSE(readBack(store, key).value.has_value());
    EXPECT_TRUE(removed(store, key));  // removing what is not there succeeds
}

}  // namespace
}  // namespace tlv
