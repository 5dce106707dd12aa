// Saving config.txt on a card that works: the bytes exactly, a file made
// anew, a link followed, the file's mode kept, names beyond ASCII, and what is
// never replaced: something that is no regular file, a write-protected file.
// Every failure of the card is in save_fault_matrix_test.cpp.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifdef __linux__
#include "file_modes_bind_root.h"
#endif

#include "config_file.h"
#include "fixture_file.h"
#include "in_place_rewrite.h"
#include "utf8_path.h"
#include "work_folder.h"

namespace {

const std::string kConfig = "config.txt";

std::string WithVolume(const std::string& volume)
{
    return ConfigWithValues(WrittenFixtureLines(volume));
}

class SaveTest : public WorkFolderTest { };

TEST_F(SaveTest, ReplacesTheFileWithTheBytesExactly)
{
    PutFile(kConfig, WithVolume("30") + "\r\n\n\x1a trailing bytes\r");
    // Bytes that text mode would change on Windows.
    const std::string bytes = WithVolume("5") + "\n\r\x1a";

    EXPECT_EQ(WriteConfigFile(kConfig, bytes), SaveOutcome::Done);

    EXPECT_EQ(ReadFile(kConfig), bytes);
    EXPECT_EQ(Files(), std::vector { kConfig });
}

// "New config.txt" names a file that is not there yet.
TEST_F(SaveTest, MakesAFileThatIsNotThereYet)
{
    EXPECT_EQ(WriteConfigFile(kConfig, WithVolume("5")), SaveOutcome::Done);

    EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
    EXPECT_EQ(Files(), std::vector { kConfig });
}

// A file too large to be rewritten in place is no problem for a new copy.
TEST_F(SaveTest, ReplacesAFileLargerThanTheInPlaceLimit)
{
    PutFile(kConfig, std::string(kInPlaceLimit + 1, '#') + WithVolume("30"));

    EXPECT_EQ(WriteConfigFile(kConfig, WithVolume("5")), SaveOutcome::Done);

    EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
    EXPECT_EQ(Files(), std::vector { kConfig });
}

// A folder and its file named beyond ASCII, as the window hands over its
// UTF-8 text: the names on disk are those letters, not their bytes taken as
// some other code page.
TEST_F(SaveTest, NamesBeyondAsciiReachTheSystemAsTheyAre)
{
    const std::string folder = Utf8(u8"Schaukasten Größe Ω 日本");
    const std::string file = Utf8(u8"Karte é.txt");
    ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
    const std::filesystem::path path = PathFromUtf8(folder + "/" + file);

    EXPECT_FALSE(NamesExistingFile(path));
    EXPECT_EQ(WriteConfigFile(path, WithVolume("5")), SaveOutcome::Done);
    EXPECT_TRUE(NamesExistingFile(path));
    EXPECT_EQ(WriteConfigFile(path, WithVolume("12")), SaveOutcome::Done);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        names.push_back(Utf8(entry.path().filename().u8string()));
    EXPECT_EQ(names, std::vector { folder });
    names.clear();
    for (const auto& entry : std::filesystem::directory_iterator(Folder() / PathFromUtf8(folder)))
        names.push_back(Utf8(entry.path().filename().u8string()));
    EXPECT_EQ(names, std::vector { file });
    const ConfigFileRead read = ReadConfigFile(path);
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    ASSERT_EQ(read.valueLines.size(), 7u);
    EXPECT_EQ(read.valueLines.back().key, 'H');
    EXPECT_EQ(read.valueLines.back().text, "12");
}

TEST(Utf8PathTest, TextThatIsNotUtf8)
{
    const std::filesystem::path path = PathFromUtf8("card\xff.txt");
#ifdef _WIN32
    // Names nothing: UTF-16 has no letter for it.
    EXPECT_TRUE(path.empty());
#else
    // Paths are bytes here: the bytes as they are.
    EXPECT_EQ(path.native(), "card\xff.txt");
#endif
}

// What is there in config.txt's place and is no regular file is never
// replaced, and no copy is made beside it: after "New config.txt", with a
// folder of that name in the working directory, say.
struct NoFileCase {
    const char* name;
    void (*make)();
};

void PrintTo(const NoFileCase& c, std::ostream* os)
{
    *os << c.name;
}

const NoFileCase kNoFiles[] = {
    { "AFolder", [] { std::filesystem::create_directory(kConfig); } },
#ifndef _WIN32
    { "APipe", [] { ASSERT_EQ(mkfifo(kConfig.c_str(), 0644), 0); } },
    { "ALinkToAFolder",
        [] {
            std::filesystem::create_directory("card");
            std::filesystem::create_directory_symlink("card", kConfig);
        } },
#endif
};

class NoFileTest : public SaveTest, public ::testing::WithParamInterface<NoFileCase> { };

TEST_P(NoFileTest, IsLeftAloneAndNothingIsMade)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().make());
    const std::vector<std::string> before = Files();
    const std::filesystem::file_type type = std::filesystem::symlink_status(kConfig).type();

    EXPECT_EQ(WriteConfigFile(kConfig, WithVolume("5")), SaveOutcome::CreateFailed);

    EXPECT_EQ(Files(), before);
    EXPECT_EQ(std::filesystem::symlink_status(kConfig).type(), type);
    if (std::filesystem::is_directory(kConfig)) {
        EXPECT_TRUE(std::filesystem::is_empty(kConfig));
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, NoFileTest, ::testing::ValuesIn(kNoFiles),
    [](const auto& info) { return std::string(info.param.name); });

// A larger file than the limit is not rewritten in place: its old bytes could
// not be held to be put back.
struct InPlaceCase {
    const char* name;
    std::size_t oldBytes;
    bool rewritten;
};

void PrintTo(const InPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const InPlaceCase kInPlace[] = {
    { "ExactlyTheLimit", kInPlaceLimit, true },
    { "OneByteOverTheLimit", kInPlaceLimit + 1, false },
};

class InPlaceTest : public SaveTest, public ::testing::WithParamInterface<InPlaceCase> { };

TEST_P(InPlaceTest, RewritesOnlyFilesUpToTheLimit)
{
    const std::string old(GetParam().oldBytes, '#');
    PutFile(kConfig, old);

    const std::optional<SaveOutcome> outcome = RewriteInPlace(kConfig, WithVolume("5"));

    if (GetParam().rewritten) {
        EXPECT_EQ(outcome, SaveOutcome::Done);
        EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
    } else {
        EXPECT_EQ(outcome, std::nullopt);
        EXPECT_EQ(ReadFile(kConfig), old);
    }
    EXPECT_EQ(Files(), std::vector { kConfig });
}

INSTANTIATE_TEST_SUITE_P(Storage, InPlaceTest, ::testing::ValuesIn(kInPlace),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A link is followed: the file it names takes the new bytes, and the link
// stays a link.
TEST_F(SaveTest, ALinkIsFollowedToTheFileItNames)
{
    PutFile("card.txt", WithVolume("30"));
    std::filesystem::create_symlink("card.txt", kConfig);

    EXPECT_EQ(WriteConfigFile(kConfig, WithVolume("5")), SaveOutcome::Done);

    EXPECT_EQ(ReadFile("card.txt"), WithVolume("5"));
    EXPECT_TRUE(std::filesystem::is_symlink(kConfig));
    EXPECT_EQ(Files(), (std::vector<std::string> { "card.txt", kConfig }));
}

TEST_F(SaveTest, TheFileKeepsItsMode)
{
    PutFile(kConfig, WithVolume("30"));
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
        | std::filesystem::perms::group_read;
    std::filesystem::permissions(kConfig, mode);

    EXPECT_EQ(WriteConfigFile(kConfig, WithVolume("5")), SaveOutcome::Done);

    EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
    EXPECT_EQ(std::filesystem::status(kConfig).permissions(), mode);
}
#endif

// A write-protected config.txt in a folder that would take a new copy: the
// copy would take the file's place and its protection with it. The file is
// left as it is, with the same outcome as on a write-protected card.
TEST_F(SaveTest, AWriteProtectedFileKeepsItsProtection)
{
    PutFile(kConfig, WithVolume("30"));
    // On Windows: the read-only attribute.
    std::filesystem::permissions(kConfig, std::filesystem::perms::owner_read);
    SaveOutcome outcome {};
    {
#ifdef __linux__
        FileModesBindRoot bound;
#endif
        outcome = WriteConfigFile(kConfig, WithVolume("5"));
    }
    std::filesystem::permissions(
        kConfig, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    EXPECT_EQ(outcome, SaveOutcome::CreateFailed);
    EXPECT_EQ(ReadFile(kConfig), WithVolume("30"));
    EXPECT_EQ(Files(), std::vector { kConfig });
}

} // namespace
