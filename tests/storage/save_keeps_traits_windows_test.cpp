// Saving on Windows keeps what config.txt is beside its bytes: a hidden or
// system file stays one, a file with access rights of its own keeps them,
// and a read-only file is left alone, as on a write-protected card.
//
// Wine keeps the attributes as Windows does. It has no access rights of its
// own for files: it makes them from the Unix file's mode and back, so the
// rights given here are ones a mode can hold (the owner's, without everyone
// else's), and what is compared is what Wine gives back for them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include <sddl.h>

#include "config_file.h"
#include "fixture_file.h"
#include "work_folder.h"

namespace {

const std::string kTraitsConfig = "config.txt";

std::string TraitsConfigWithVolume(const std::string& volume)
{
    return ConfigWithValues(WrittenFixtureLines(volume));
}

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};

// The access rights (the DACL) of `file` in the text form of Windows
// (SDDL), or the error.
std::string AccessRightsOf(const std::filesystem::path& file)
{
    DWORD needed = 0;
    GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<unsigned char> descriptor(needed);
    if (!GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed))
        return "<error " + std::to_string(GetLastError()) + ">";
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return "<error " + std::to_string(GetLastError()) + ">";
    const std::unique_ptr<wchar_t, LocalFreer> freed(text);
    return std::filesystem::path(text).string();
}

// Access rights for `file` that give the user of this process and the system
// everything, and nobody else anything.
bool GiveOwnAccessRights(const std::filesystem::path& file)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    std::vector<unsigned char> user(256);
    DWORD needed = 0;
    const bool queried = GetTokenInformation(token, TokenUser, user.data(), 256, &needed);
    CloseHandle(token);
    if (!queried)
        return false;
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
        return false;
    const std::unique_ptr<wchar_t, LocalFreer> freedSid(sid);
    const std::wstring rights = L"D:P(A;;FA;;;SY)(A;;FA;;;" + std::wstring(sid) + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            rights.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    const std::unique_ptr<void, LocalFreer> freedDescriptor(descriptor);
    return SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor);
}

// The attributes that a file is not made with: those the system gives any
// file it writes (archive) or that show nothing of its kind.
constexpr DWORD kIgnoredAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;

struct TraitsCase {
    const char* name;
    DWORD attributes; // given to config.txt before the save
    bool ownAccessRights; // config.txt is given rights of its own
    bool saved; // or refused, as "Unable to create file"
};

void PrintTo(const TraitsCase& c, std::ostream* os)
{
    *os << c.name;
}

const TraitsCase kTraits[] = {
    { "Hidden", FILE_ATTRIBUTE_HIDDEN, false, true },
    { "System", FILE_ATTRIBUTE_SYSTEM, false, true },
    { "HiddenAndSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false, true },
    { "OwnAccessRights", FILE_ATTRIBUTE_NORMAL, true, true },
    { "HiddenWithOwnAccessRights", FILE_ATTRIBUTE_HIDDEN, true, true },
    { "ReadOnly", FILE_ATTRIBUTE_READONLY, false, false },
};

class SaveKeepsTraitsTest : public WorkFolderTest, public ::testing::WithParamInterface<TraitsCase> { };

TEST_P(SaveKeepsTraitsTest, TheSavedFileIsTheOldOneWithNewBytes)
{
    const TraitsCase& c = GetParam();
    const std::filesystem::path config = Folder() / kTraitsConfig;
    PutFile(kTraitsConfig, TraitsConfigWithVolume("30"));
    const std::string plainRights = AccessRightsOf(config);
    if (c.ownAccessRights) {
        ASSERT_TRUE(GiveOwnAccessRights(config)) << GetLastError();
        // Else the case would show nothing.
        ASSERT_NE(AccessRightsOf(config), plainRights);
    }
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), c.attributes)) << GetLastError();
    const DWORD attributes = GetFileAttributesW(config.c_str()) & ~kIgnoredAttributes;
    const std::string rights = AccessRightsOf(config);

    const SaveOutcome outcome = WriteConfigFile(kTraitsConfig, TraitsConfigWithVolume("5"));

    EXPECT_EQ(outcome, c.saved ? SaveOutcome::Done : SaveOutcome::CreateFailed);
    EXPECT_EQ(GetFileAttributesW(config.c_str()) & ~kIgnoredAttributes, attributes);
    EXPECT_EQ(AccessRightsOf(config), rights);
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFile(kTraitsConfig), TraitsConfigWithVolume(c.saved ? "5" : "30"));
    EXPECT_EQ(Files(), std::vector { kTraitsConfig });
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveKeepsTraitsTest, ::testing::ValuesIn(kTraits),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
