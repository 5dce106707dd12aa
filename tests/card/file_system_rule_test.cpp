// The rule of which file systems the viewer cannot read, and the names each
// system gives the file systems it decides on.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "file_system.h"
#include "file_system_printing.h"
#include "file_system_type.h"

namespace {

struct RuleCase {
    FileSystemType type;
    bool fixedDisk;
    std::optional<std::string> unreadable;
};

std::string NameOf(const RuleCase& c)
{
    return testing::PrintToString(c.type) + (c.fixedDisk ? "OnAFixedDisk" : "");
}

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << NameOf(c);
}

class UnreadableFileSystemTest : public testing::TestWithParam<RuleCase> { };

TEST_P(UnreadableFileSystemTest, NamesWhatTheViewerCannotRead)
{
    FolderFileSystem fs;
    fs.type = GetParam().type;
    fs.fixedDisk = GetParam().fixedDisk;
    EXPECT_EQ(UnreadableFileSystem(fs), GetParam().unreadable);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFileSystemTest,
    testing::Values(
        // exFAT anywhere: even the computer's own disk may be a card in a slot Windows counts as fixed.
        RuleCase { FileSystemType::ExFat, false, "exFAT" }, RuleCase { FileSystemType::ExFat, true, "exFAT" },
        // NTFS on a card, a USB disk, or wherever the system cannot tell; not on the computer's own disk.
        RuleCase { FileSystemType::Ntfs, false, "NTFS" },
        RuleCase { FileSystemType::Ntfs, true, std::nullopt },
        RuleCase { FileSystemType::Fat, false, std::nullopt },
        RuleCase { FileSystemType::Fat, true, std::nullopt },
        // The computer's own file systems and unnamed ones: a file may be prepared there.
        RuleCase { FileSystemType::Other, false, std::nullopt },
        RuleCase { FileSystemType::Other, true, std::nullopt },
        RuleCase { FileSystemType::Unknown, false, std::nullopt },
        RuleCase { FileSystemType::Unknown, true, std::nullopt }),
    [](const testing::TestParamInfo<RuleCase>& info) { return NameOf(info.param); });

struct NameCase {
    const char* name;
    FileSystemType type;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << c.name << "\" -> ";
    PrintTo(c.type, os);
}

// The name as a test's name may have it: letters and digits, "_" for the rest.
std::string TestNameOf(const testing::TestParamInfo<NameCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name.empty() ? "Empty" : name;
}

class MountTypeTest : public testing::TestWithParam<NameCase> { };

TEST_P(MountTypeTest, IsTheFileSystemItNames)
{
    EXPECT_EQ(TypeOfMountType(GetParam().name), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Fat, MountTypeTest,
    testing::Values(NameCase { "vfat", FileSystemType::Fat }, NameCase { "msdos", FileSystemType::Fat },
        NameCase { "fuse.fusefat", FileSystemType::Fat }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(ExFat, MountTypeTest,
    testing::Values(NameCase { "exfat", FileSystemType::ExFat },
        NameCase { "fuse.exfat", FileSystemType::ExFat },
        NameCase { "fuseblk.exfat", FileSystemType::ExFat }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(Ntfs, MountTypeTest,
    testing::Values(NameCase { "ntfs", FileSystemType::Ntfs }, NameCase { "ntfs3", FileSystemType::Ntfs },
        NameCase { "fuse.ntfs-3g", FileSystemType::Ntfs },
        NameCase { "fuseblk.ntfs-3g", FileSystemType::Ntfs },
        NameCase { "fuse.lowntfs-3g", FileSystemType::Ntfs }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(TheComputersOwn, MountTypeTest,
    testing::Values(NameCase { "ext4", FileSystemType::Other }, NameCase { "btrfs", FileSystemType::Other },
        NameCase { "xfs", FileSystemType::Other }, NameCase { "tmpfs", FileSystemType::Other },
        NameCase { "overlay", FileSystemType::Other }, NameCase { "apfs", FileSystemType::Other },
        NameCase { "fuse.sshfs", FileSystemType::Other },
        // Not FAT, though the name starts so.
        NameCase { "fuse.fatty", FileSystemType::Other }),
    TestNameOf);
// FUSE mounts without a subtype name only FUSE; the device says what it holds.
INSTANTIATE_TEST_SUITE_P(NotNamed, MountTypeTest,
    testing::Values(NameCase { "fuseblk", FileSystemType::Unknown },
        NameCase { "fuse", FileSystemType::Unknown }, NameCase { "", FileSystemType::Unknown }),
    TestNameOf);

class VolumeFileSystemTest : public testing::TestWithParam<NameCase> { };

TEST_P(VolumeFileSystemTest, IsTheFileSystemItNames)
{
    EXPECT_EQ(TypeOfVolumeFileSystem(GetParam().name), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeFileSystemTest,
    testing::Values(NameCase { "FAT", FileSystemType::Fat }, NameCase { "FAT12", FileSystemType::Fat },
        NameCase { "FAT16", FileSystemType::Fat }, NameCase { "FAT32", FileSystemType::Fat },
        NameCase { "fat32", FileSystemType::Fat }, NameCase { "exFAT", FileSystemType::ExFat },
        NameCase { "EXFAT", FileSystemType::ExFat }, NameCase { "NTFS", FileSystemType::Ntfs },
        NameCase { "ReFS", FileSystemType::Other }, NameCase { "UDF", FileSystemType::Other },
        NameCase { "CDFS", FileSystemType::Other }, NameCase { "FAT64", FileSystemType::Other },
        NameCase { "", FileSystemType::Unknown }),
    TestNameOf);

} // namespace
