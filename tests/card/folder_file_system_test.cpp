// FileSystemOf on the folders of the computer the tests run on: the test's
// own temporary folder (the computer's own disk, or what Wine makes of it),
// and folders that are not there.
#ifdef _WIN32
// First, as in the program's files that call Windows: <windows.h> names an
// enumerator FileSystemType, which the header's types must not meet.
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "file_system.h"
#include "file_system_printing.h"

namespace {

// A fresh folder in the system's temporary folder, removed again.
class TemporaryFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 random { std::random_device {}() };
        for (int tries = 0; tries < 100 && folder_.empty(); ++tries) {
            const auto candidate
                = std::filesystem::temp_directory_path() / ("card_tests." + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                folder_ = candidate;
        }
        ASSERT_FALSE(folder_.empty()) << "no fresh folder in " << std::filesystem::temp_directory_path();
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

void ExpectSame(const FolderFileSystem& actual, const FolderFileSystem& expected)
{
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.device, expected.device);
    EXPECT_EQ(actual.fixedDisk, expected.fixedDisk);
}

TEST_F(TemporaryFolderTest, IsNamedAndNoCard)
{
    const FolderFileSystem fs = FileSystemOf(folder_);
    SCOPED_TRACE(testing::PrintToString(fs));
    EXPECT_NE(fs.type, FileSystemKind::Unknown);
    EXPECT_FALSE(fs.name.empty());
    EXPECT_EQ(UnreadableFileSystem(fs), std::nullopt);
#ifdef _WIN32
    // The drive the folder is on, as "C:\".
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_FALSE(fs.device.empty());
    EXPECT_EQ(lower(folder_.string().substr(0, fs.device.size())), lower(fs.device));
    EXPECT_TRUE(fs.fixedDisk);
#endif
}

TEST_F(TemporaryFolderTest, IsThatOfItsFilesAndFolders)
{
    const FolderFileSystem fs = FileSystemOf(folder_);
    std::filesystem::create_directories(folder_ / "MP3" / "more");
    std::ofstream(folder_ / "config.txt") << "A=1\r\n";
    SCOPED_TRACE(testing::PrintToString(fs));
    ExpectSame(FileSystemOf(folder_ / "MP3" / "more"), fs);
    ExpectSame(FileSystemOf(folder_ / "config.txt"), fs);
    ExpectSame(FileSystemOf(folder_ / "MP3" / ".." / "MP3"), fs);
}

TEST_F(TemporaryFolderTest, OfTheWorkingFolderWhenRelativeOrEmpty)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directory(folder_ / "MP3");
    std::filesystem::current_path(folder_);
    const FolderFileSystem empty = FileSystemOf("");
    const FolderFileSystem relative = FileSystemOf("MP3");
    std::filesystem::current_path(previous);
    const FolderFileSystem fs = FileSystemOf(folder_);
    SCOPED_TRACE(testing::PrintToString(fs));
    ExpectSame(empty, fs);
    ExpectSame(relative, fs);
}

TEST_F(TemporaryFolderTest, UnknownWhereNothingIs)
{
    for (const auto& missing : { folder_ / "missing", folder_ / "missing" / "MP3" }) {
        const FolderFileSystem fs = FileSystemOf(missing);
        EXPECT_EQ(fs.type, FileSystemKind::Unknown) << missing;
        EXPECT_EQ(fs.name, "") << missing;
        EXPECT_EQ(UnreadableFileSystem(fs), std::nullopt) << missing;
    }
}

#ifdef __linux__
// The kernel's own file system for processes, which every Linux has, named
// so in the mount table; also through a link from elsewhere.
TEST_F(TemporaryFolderTest, ProcIsProc)
{
    std::filesystem::create_directory_symlink("/proc/self", folder_ / "link");
    for (const auto& path : { std::filesystem::path("/proc"), folder_ / "link" }) {
        const FolderFileSystem fs = FileSystemOf(path);
        EXPECT_EQ(fs.type, FileSystemKind::Other) << path;
        EXPECT_EQ(fs.name, "proc") << path;
        EXPECT_EQ(fs.device, "") << path;
    }
}
#endif

} // namespace
