#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <objbase.h>

namespace tlv::win {

// Keeps the calling thread in a single-threaded COM apartment while it lives, as the shell's
// dialogs, drag and drop and the clipboard expect of the UI thread. Every successful entry, also
// S_FALSE for a thread that was already in one, is balanced on destruction; a thread already in a
// multi-threaded apartment (RPC_E_CHANGED_MODE) is left as it was.
class ComApartment {
public:
    ComApartment() : _result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (entered()) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool entered() const { return SUCCEEDED(_result); }
    HRESULT result() const { return _result; }

private:
    HRESULT _result;
};

}  // namespace tlv::win
