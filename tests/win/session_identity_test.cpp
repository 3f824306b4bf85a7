/*
 * Checks the form of the session key, which is a security identifier beginning with S-1-, then a
 * last dot followed by decimal digits only, and that asking again gives an equal key.
 */
#include "session_identity.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionIdentity, NamesTheUserAndTheSession) {
    const std::wstring key = tlv::win::userSessionKey();
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key.rfind(L"S-1-", 0), 0u) << "starts with the user's security identifier";
    const std::size_t dot = key.rfind(L'.');
    ASSERT_NE(dot, std::wstring::npos);
    EXPECT_GT(key.size(), dot + 1) << "ends with the session number";
    for (std::size_t i = dot + 1; i < key.size(); ++i) EXPECT_TRUE(key[i] >= L'0' && key[i] <= L'9');
    // The same process, the same key.
    EXPECT_EQ(tlv::win::userSessionKey(), key);
}

}  // namespace
