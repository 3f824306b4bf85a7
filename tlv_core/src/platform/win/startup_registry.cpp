#include "startup_registry.h"

#include <array>
#include <cstring>
#include <vector>

#include <windows.h>

namespace tlv::win {
namespace {

// The approval record: the first byte tells the state (even: enabled, odd: turned off), then a
// FILETIME of when it was turned off, zero while enabled.
constexpr DWORD kApprovalSize = 12;
constexpr BYTE kApprovalEnabled = 0x02;

struct Value {
    LONG status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

Value readValue(HKEY root, const wchar_t* subKey, const std::wstring& name) {
    Value value;
    DWORD size = 0;
    value.status =
        RegGetValueW(root, subKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size);
    // The value may grow between asking for its size and reading it.
    while (value.status == ERROR_SUCCESS || value.status == ERROR_MORE_DATA) {
        value.data.resize(size);
        value.status = RegGetValueW(root, subKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                                    value.data.empty() ? nullptr : value.data.data(), &size);
        if (value.status == ERROR_SUCCESS) {
            value.data.resize(size);
            break;
        }
    }
    return value;
}

std::wstring stringData(const std::vector<BYTE>& data) {
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

bool writeValue(HKEY root, const wchar_t* subKey, const std::wstring& name, DWORD type, const void* data,
                size_t size) {
    if (size > MAXDWORD) return false;
    HKEY key = nullptr;
    // The approval key does not exist until something has been turned off once.
    if (RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG status =
        RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool deleteValue(HKEY root, const wchar_t* subKey, const std::wstring& name) {
    const LONG status = RegDeleteKeyValueW(root, subKey, name.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool startupEnabled(const std::wstring& appName, const std::wstring& command) {
    return startupEnabled(appName, command, HKEY_CURRENT_USER);
}

bool startupEnabled(const std::wstring& appName, const std::wstring& command, HKEY root) {
    if (appName.empty()) return false;
    const Value run = readValue(root, kRunKey, appName);
    if (run.status != ERROR_SUCCESS || run.type != REG_SZ || stringData(run.data) != command) return false;
    const Value approval = readValue(root, kStartupApprovedKey, appName);
    if (approval.status == ERROR_FILE_NOT_FOUND) return true;
    if (approval.status != ERROR_SUCCESS) return false;
    return approval.data.empty() || (approval.data.front() & 1) == 0;
}

bool enableStartup(const std::wstring& appName, const std::wstring& command) {
    return enableStartup(appName, command, HKEY_CURRENT_USER);
}

bool enableStartup(const std::wstring& appName, const std::wstring& command, HKEY root) {
    if (appName.empty()) return false;
    // Approval first: a Run value alone already starts the app, so if the second write fails
    // what is left behind is inert.
    std::array<BYTE, kApprovalSize> approval{};
    approval[0] = kApprovalEnabled;
    if (!writeValue(root, kStartupApprovedKey, appName, REG_BINARY, approval.data(), approval.size())) {
        return false;
    }
    return writeValue(root, kRunKey, appName, REG_SZ, command.c_str(),
                      (command.size() + 1) * sizeof(wchar_t));
}

bool disableStartup(const std::wstring& appName) {
    return disableStartup(appName, HKEY_CURRENT_USER);
}

bool disableStartup(const std::wstring& appName, HKEY root) {
    if (appName.empty()) return false;
    // The Run value is what starts the app: remove it even if the approval record cannot be.
    const bool runRemoved = deleteValue(root, kRunKey, appName);
    const bool approvalRemoved = deleteValue(root, kStartupApprovedKey, appName);
    return runRemoved && approvalRemoved;
}

}  // namespace tlv::win
