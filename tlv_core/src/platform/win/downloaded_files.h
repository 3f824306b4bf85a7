#pragma once

#include <string>

namespace tlv::win {

// Writes the "Zone.Identifier" stream that browsers give their downloads (zone 3, the internet),
// so that Windows warns before running anything the file holds. False when it cannot be written
// (a file system without streams, say).
bool markFromInternet(const std::wstring& path);

// The zone a file's "Zone.Identifier" stream names, or -1 when it has none that can be read.
int zoneOf(const std::wstring& path);

// An open handle on `path` that lets others read it but not change, rename or delete it, for as long
// as it is open; null when the file cannot be opened so.
void* holdAgainstChanges(const std::wstring& path);
void releaseHold(void* hold);

}  // namespace tlv::win
