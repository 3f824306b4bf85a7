#pragma once

namespace tlv::win {

// On: the system and the display do not go to sleep for idleness, for as long as this thread
// keeps it so (the UI thread); off: they may again. False when Windows refuses.
bool keepSystemAwake(bool on);

}  // namespace tlv::win
