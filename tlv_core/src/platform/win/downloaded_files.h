#pragma once

#include <string>

namespace tlv::win {

// Writes the "Zone.Identifier" stream that browsers give their downloads (zone 3, the internet),
// so that Windows warns before running anything the file holds. False when it cannot be written
// (a file system without streams, say).
bool markFromInternet(const std::wstring& path);

// The zone a file's "Zone.Identifier" stream names, or -1 when it has none that can be read.
int zoneOf(const std::wstring& path);

// Gives `folder` one access rule, full rights for the user this process runs as, inherited by what
// is made in it, and none from the folders above: no other account (nor an administrator's
// process running as another user) can read, put or swap a file there. False when it cannot.
bool keepToCurrentUser(const std::wstring& folder);

// An open handle on `path` that lets others read it but not change, rename or delete it, for as long
// as it is open; null when the file cannot be opened so.
void* holdAgainstChanges(const std::wstring& path);
void releaseHold(void* hold);

}  // namespace tlv::win
