#include "test_files.h"
#include "version_info.h"

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The program's resources, compiled from host/win into a stand-in program beside the tests.
const std::wstring kSubject = besideTestExecutable(L"host_subject.exe");

class VersionBlock {
public:
    // A failure at either step leaves _data empty, and loaded() reports just that. Tests assert it
    // before they query the block.
    explicit VersionBlock(const std::wstring& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        if (size == 0) return;
        _data.resize(size);
        if (!GetFileVersionInfoW(path.c_str(), 0, size, _data.data())) _data.clear();
    }

    bool loaded() const { return !_data.empty(); }

    std::optional<std::wstring> text(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        // The table's key is the language and code page in hexadecimal: 0409, then 04B0, which is
        // 1200 in decimal. The Translation value has to name the same pair, since readers commonly
        // build this path from it.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(_data.data(), query.c_str(), &value, &length) || !value) return std::nullopt;
        return std::wstring(static_cast<const wchar_t*>(value));
    }

    // For these binary values the length is in bytes, so 4 bytes read as a Translation of two
    // WORDs give one item, and a remainder smaller than T is dropped. T must be trivially
    // copyable, as the bytes are copied straight into it.
    template <typename T>
    std::vector<T> table(const wchar_t* query) const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(_data.data(), query, &value, &length) || !value) return {};
        std::vector<T> items(length / sizeof(T));
        std::memcpy(items.data(), value, items.size() * sizeof(T));
        return items;
    }

private:
    std::vector<BYTE> _data;
};

TEST(HostResources, VersionNamesTheProgram) {
    const VersionBlock version(kSubject);
    ASSERT_TRUE(version.loaded());
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"CompanyName", L"Tilavo"},
        {L"FileDescription", L"Tilavo Teacher"},
        {L"ProductName", L"Tilavo Teacher"},
        {L"InternalName", L"TilavoTeacher"},
        {L"OriginalFilename", L"TilavoTeacher.exe"},
        {L"FileVersion", L"" TLV_EXPECTED_VERSION},
        {L"ProductVersion", L"" TLV_EXPECTED_VERSION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(version.text(c.name), std::wstring(c.value));
    }
    // What the updater reads as the installed version.
    EXPECT_EQ(tlv::win::productVersion(kSubject), std::wstring(L"" TLV_EXPECTED_VERSION));

    struct Translation {
        WORD language;
        WORD codePage;
    };
    const auto translations = version.table<Translation>(L"\\VarFileInfo\\Translation");
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0].language, 0x0409);
    EXPECT_EQ(translations[0].codePage, 1200);
}

TEST(HostResources, NumericVersionMatchesTheText) {
    const VersionBlock version(kSubject);
    const auto fixed = version.table<VS_FIXEDFILEINFO>(L"\\");
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0].dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(TLV_EXPECTED_VERSION_MINOR, TLV_EXPECTED_VERSION_MAJOR);
    const DWORD low = MAKELONG(TLV_EXPECTED_VERSION_BUILD, TLV_EXPECTED_VERSION_PATCH);
    EXPECT_EQ(fixed[0].dwFileVersionMS, high);
    EXPECT_EQ(fixed[0].dwFileVersionLS, low);
    EXPECT_EQ(fixed[0].dwProductVersionMS, high);
    EXPECT_EQ(fixed[0].dwProductVersionLS, low);
    EXPECT_EQ(fixed[0].dwFileType, static_cast<DWORD>(VFT_APP));
}

// The program's file loaded for its resources only.
class HostResourcesModule : public testing::Test {
protected:
    void SetUp() override {
        // Loaded as data, the file runs none of its code and needs none of its DLLs, but its
        // resources can still be found through the handle.
        _module = LoadLibraryExW(kSubject.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(_module, nullptr) << GetLastError();
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, and the handle is null then.
        if (_module) FreeLibrary(_module);
    }

    // Gives nullopt when the resource is absent or cannot be loaded. The bytes are copied, so the
    // result does not depend on the module staying loaded; a locked resource needs no unlocking.
    std::optional<std::vector<BYTE>> resource(const wchar_t* type, WORD id) const {
        HRSRC found = FindResourceW(_module, MAKEINTRESOURCEW(id), type);
        if (!found) return std::nullopt;
        HGLOBAL loaded = LoadResource(_module, found);
        const DWORD size = SizeofResource(_module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data) return std::nullopt;
        const auto* bytes = static_cast<const BYTE*>(data);
        return std::vector<BYTE>(bytes, bytes + size);
    }

    HMODULE _module = nullptr;
};

#pragma pack(push, 2)
// Packing to 2 bytes gives the 14 bytes an entry has in the resource (4 + 2 + 2 + 4 + 2); with
// default alignment the struct would be padded to 16, and each entry after the first would be read
// from the wrong place. The id names an RT_ICON resource, where an .ico file has an offset.
struct IconDirectoryEntry {
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(HostResourcesModule, Icon101HoldsEverySizeInFullColour) {
    const auto group = resource(RT_GROUP_ICON, 101);
    ASSERT_TRUE(group.has_value());
    ASSERT_GE(group->size(), 6u);
    WORD header[3];
    std::memcpy(header, group->data(), sizeof header);
    EXPECT_EQ(header[0], 0);  // reserved
    EXPECT_EQ(header[1], 1);  // an icon, not a cursor
    const WORD count = header[2];
    // For seven images this is 6 + 7 * 14 = 104 bytes. It also keeps the copies in the loop inside
    // the group, whatever count the header claims.
    ASSERT_EQ(group->size(), 6 + count * sizeof(IconDirectoryEntry));

    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        IconDirectoryEntry entry;
        std::memcpy(&entry, group->data() + 6 + i * sizeof entry, sizeof entry);
        const int width = entry.width == 0 ? 256 : entry.width;
        const int height = entry.height == 0 ? 256 : entry.height;
        SCOPED_TRACE(width);
        EXPECT_EQ(width, height);
        EXPECT_EQ(entry.bitsPerPixel, 32);
        EXPECT_EQ(entry.planes, 1);
        sizes.insert(width);
        // Each image is there, as large as the group says.
        const auto image = resource(RT_ICON, entry.id);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), entry.bytes);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST_F(HostResourcesModule, ManifestAsksForTheUsersRightsAndPerMonitorScaling) {
    // Windows looks for a program's own manifest under id 1.
    const auto manifest = resource(RT_MANIFEST, 1);
    ASSERT_TRUE(manifest.has_value());
    const std::string text(manifest->begin(), manifest->end());
    // The parts are matched letter for letter, so a change of spacing or attribute order in the
    // manifest fails here. The last two start at the closing bracket of the tag, which leaves room
    // for attributes such as xmlns.
    for (const char* part : {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
                             ">PerMonitorV2</dpiAwareness>", ">true/pm</dpiAware>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
