// FileSystemOf on real FAT and exFAT cards: file systems made in image files
// and mounted through FUSE (MountedCard), as root. The viewer reads the FAT
// ones; the exFAT one is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "file_system.h"
#include "file_system_printing.h"
#include "mounted_card.h"

namespace {

struct CardCase {
    CardFormat format;
    FileSystemKind type;
    std::string name;
    std::string device; // a regular expression
    std::optional<std::string> unreadable;
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << FormatName(c.format);
}

class CardImageFileSystemTest : public testing::TestWithParam<CardCase> {
protected:
    void SetUp() override { MountCardOrSkip(card_, GetParam().format); }

    void ExpectTheCards(const std::filesystem::path& folder) const
    {
        const FolderFileSystem fs = FileSystemOf(folder);
        SCOPED_TRACE(folder.string() + ": " + testing::PrintToString(fs));
        EXPECT_EQ(fs.type, GetParam().type);
        EXPECT_EQ(fs.name, GetParam().name);
        EXPECT_TRUE(std::regex_match(fs.device, std::regex(GetParam().device)));
        EXPECT_FALSE(fs.fixedDisk);
        EXPECT_EQ(UnreadableFileSystem(fs), GetParam().unreadable);
    }

    MountedCard card_;
};

TEST_P(CardImageFileSystemTest, FoldersOnTheCard)
{
    std::filesystem::create_directories(card_.Root() / "MP3");
    ExpectTheCards(card_.Root());
    ExpectTheCards(card_.Root() / "MP3");
    ExpectTheCards(card_.Root() / "MP3" / "..");
}

// The card's folder reached through a link on the computer's own disk is on
// the card.
TEST_P(CardImageFileSystemTest, ThroughALink)
{
    std::filesystem::create_directories(card_.Root() / "MP3");
    const std::filesystem::path link = card_.Image().parent_path() / "link";
    std::filesystem::create_directory_symlink(card_.Root() / "MP3", link);
    ExpectTheCards(link);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardImageFileSystemTest,
    testing::Values(
        // fusefat's mount names no device: its source is "fusefat".
        CardCase { CardFormat::Fat32, FileSystemKind::Fat, "fuse.fusefat", "", std::nullopt },
        CardCase { CardFormat::Fat16, FileSystemKind::Fat, "fuse.fusefat", "", std::nullopt },
        // exfat-fuse's mount names only its device; libblkid, or udev where it runs, says what it holds.
        CardCase { CardFormat::ExFat, FileSystemKind::ExFat, "fuseblk (exfat)", "/dev/loop[0-9]+", "exFAT" }),
    [](const testing::TestParamInfo<CardCase>& info) { return std::string(FormatName(info.param.format)); });

} // namespace
