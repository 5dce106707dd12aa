// What the tests of other rooms rely on when they hold a MountedCard: a card
// of the format asked for, written through its mount point, and, once
// unmounted, an image whose file system is clean and holds what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mounted_card.h"

namespace {

struct FormatCase {
    CardFormat format;
    const char* mountType; // in the mount table
    const char* fsck; // checks the image without changing it
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << FormatName(c.format);
}

// The mount table's type of the mount on `point`; "" when nothing is mounted there.
std::string MountTypeOn(const std::filesystem::path& point)
{
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        const std::string field = " " + point.string() + " ";
        const std::size_t at = line.find(field);
        const std::size_t dash = line.find(" - ");
        if (at != std::string::npos && dash != std::string::npos && at < dash) {
            const std::size_t type = dash + 3;
            return line.substr(type, line.find(' ', type) - type);
        }
    }
    return "";
}

// Whether the file at `path` holds `text` anywhere, read block by block.
bool FileHolds(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    std::string window;
    std::string block(1 << 20, '\0');
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0) {
        window.append(block.data(), static_cast<std::size_t>(file.gcount()));
        if (window.find(text) != std::string::npos)
            return true;
        // What may be the start of `text`, cut off by the block's end.
        window.erase(0, window.size() - std::min(window.size(), text.size() - 1));
    }
    return false;
}

class MountedCardTest : public testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { MountCardOrSkip(card_, GetParam().format); }

    MountedCard card_;
};

TEST_P(MountedCardTest, WrittenThroughItsMountPointIntoACleanImage)
{
    EXPECT_EQ(MountTypeOn(card_.Root()), GetParam().mountType);
    std::filesystem::create_directory(card_.Root() / "MP3");
    {
        std::ofstream config(card_.Root() / "config.txt", std::ios::binary);
        config << "A=12\r\n";
    }

    card_.Unmount();
    EXPECT_EQ(MountTypeOn(card_.Root()), "");
    EXPECT_FALSE(std::filesystem::exists(card_.Root() / "config.txt"));
    const std::string fsck = std::string("PATH=$PATH:/usr/sbin:/sbin ") + GetParam().fsck + " '"
        + card_.Image().string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(fsck.c_str()), 0) << fsck;
    EXPECT_TRUE(FileHolds(card_.Image(), "A=12\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Formats, MountedCardTest,
    testing::Values(FormatCase { CardFormat::Fat32, "fuse.fusefat", "fsck.vfat -n" },
        FormatCase { CardFormat::Fat16, "fuse.fusefat", "fsck.vfat -n" },
        FormatCase { CardFormat::ExFat, "fuseblk", "fsck.exfat -n" }),
    [](const testing::TestParamInfo<FormatCase>& info) {
        return std::string(FormatName(info.param.format));
    });

} // namespace
