/*
 * Sets or clears the calling thread's lasting request against idle sleep.
 */
#include "awake.h"

#include <windows.h>

namespace tlv::win {

bool keepSystemAwake(bool on) {
    const EXECUTION_STATE state =
        on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : ES_CONTINUOUS;
    // The call returns the previous state, or zero on failure.
    return SetThreadExecutionState(state) != 0;
}

}  // namespace tlv::win
