#include "awake.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// What the thread's execution state is, read back without changing it for good.
EXECUTION_STATE currentState() {
    const EXECUTION_STATE state = SetThreadExecutionState(ES_CONTINUOUS);
    SetThreadExecutionState(state);
    return state;
}

TEST(Awake, TheSystemAndTheDisplayStayAwakeUntilReleased) {
    constexpr EXECUTION_STATE kAwake = ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
    ASSERT_TRUE(tlv::win::keepSystemAwake(true));
    EXPECT_EQ(currentState() & (ES_CONTINUOUS | kAwake), ES_CONTINUOUS | kAwake);
    ASSERT_TRUE(tlv::win::keepSystemAwake(false));
    EXPECT_EQ(currentState() & kAwake, 0u);
}

}  // namespace
