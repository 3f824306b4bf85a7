/*
 * Checks how ComApartment enters and leaves a thread's COM apartment by asking COM itself, through
 * current(), before, during and after the guard's life. The cases are a fresh thread, a guard
 * inside another, and a thread already in a multithreaded apartment. Guards live in inner blocks,
 * so the checks after a closing brace see the state their destructors leave behind.
 */
#include "com_apartment.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using tlv::win::ComApartment;

struct Apartment {
    HRESULT status;
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
};

Apartment current() {
    Apartment apartment{};
    apartment.status = CoGetApartmentType(&apartment.type, &apartment.qualifier);
    return apartment;
}

// Each case runs on a thread of its own, so that no other test's COM state is involved.
template <typename Body>
void onNewThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(ComApartment, EntersASingleThreadedApartmentAndLeavesIt) {
    onNewThread([] {
        ASSERT_EQ(current().status, CO_E_NOTINITIALIZED);
        {
            const ComApartment com;
            EXPECT_EQ(com.result(), S_OK);
            EXPECT_TRUE(com.entered());
            const Apartment inside = current();
            ASSERT_EQ(inside.status, S_OK);
            // The first STA in a process is reported as APTTYPE_MAINSTA and later ones as
            // APTTYPE_STA, so the answer depends on what other threads have done.
            EXPECT_TRUE(inside.type == APTTYPE_STA || inside.type == APTTYPE_MAINSTA) << inside.type;
        }
        EXPECT_EQ(current().status, CO_E_NOTINITIALIZED);
    });
}

TEST(ComApartment, BalancesAnEntryIntoTheApartmentTheThreadIsIn) {
    onNewThread([] {
        {
            const ComApartment outer;
            ASSERT_EQ(outer.result(), S_OK);
            {
                const ComApartment inner;
                // S_FALSE is a success that COM counts, so it needs its own CoUninitialize.
                EXPECT_EQ(inner.result(), S_FALSE);
                EXPECT_TRUE(inner.entered());
            }
            EXPECT_EQ(current().status, S_OK);
        }
        EXPECT_EQ(current().status, CO_E_NOTINITIALIZED);
    });
}

TEST(ComApartment, LeavesAMultiThreadedApartmentAlone) {
    onNewThread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            const ComApartment com;
            EXPECT_EQ(com.result(), RPC_E_CHANGED_MODE);
            EXPECT_FALSE(com.entered());
        }
        const Apartment after = current();
        EXPECT_EQ(after.status, S_OK);
        EXPECT_EQ(after.type, APTTYPE_MTA);
        EXPECT_EQ(after.qualifier, APTTYPEQUALIFIER_NONE);
        // Balances this thread's own CoInitializeEx; the refused entry added nothing to undo.
        CoUninitialize();
    });
}

}  // namespace
