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
    FileSystemKind type;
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
        RuleCase { FileSystemKind::ExFat, false, "exFAT" }, RuleCase { FileSystemKind::ExFat, true, "exFAT" },
        // NTFS on a card, a USB disk, or wherever the system cannot tell; not on the computer's own disk.
        RuleCase { FileSystemKind::Ntfs, false, "NTFS" },
        RuleCase { FileSystemKind::Ntfs, true, std::nullopt },
        RuleCase { FileSystemKind::Fat, false, std::nullopt },
        RuleCase { FileSystemKind::Fat, true, std::nullopt },
        // The computer's own file systems and unnamed ones: a file may be prepared there.
        RuleCase { FileSystemKind::Other, false, std::nullopt },
        RuleCase { FileSystemKind::Other, true, std::nullopt },
        RuleCase { FileSystemKind::Unknown, false, std::nullopt },
        RuleCase { FileSystemKind::Unknown, true, std::nullopt }),
    [](const testing::TestParamInfo<RuleCase>& info) { return NameOf(info.param); });

struct NameCase {
    const char* name;
    FileSystemKind type;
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
    testing::Values(NameCase { "vfat", FileSystemKind::Fat }, NameCase { "msdos", FileSystemKind::Fat },
        NameCase { "fuse.fusefat", FileSystemKind::Fat }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(ExFat, MountTypeTest,
    testing::Values(NameCase { "exfat", FileSystemKind::ExFat },
        NameCase { "fuse.exfat", FileSystemKind::ExFat },
        NameCase { "fuseblk.exfat", FileSystemKind::ExFat }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(Ntfs, MountTypeTest,
    testing::Values(NameCase { "ntfs", FileSystemKind::Ntfs }, NameCase { "ntfs3", FileSystemKind::Ntfs },
        NameCase { "fuse.ntfs-3g", FileSystemKind::Ntfs },
        NameCase { "fuseblk.ntfs-3g", FileSystemKind::Ntfs },
        NameCase { "fuse.lowntfs-3g", FileSystemKind::Ntfs }),
    TestNameOf);
INSTANTIATE_TEST_SUITE_P(TheComputersOwn, MountTypeTest,
    testing::Values(NameCase { "ext4", FileSystemKind::Other }, NameCase { "btrfs", FileSystemKind::Other },
        NameCase { "xfs", FileSystemKind::Other }, NameCase { "tmpfs", FileSystemKind::Other },
        NameCase { "overlay", FileSystemKind::Other }, NameCase { "apfs", FileSystemKind::Other },
        NameCase { "fuse.sshfs", FileSystemKind::Other },
        // Not FAT, though the name starts so.
        NameCase { "fuse.fatty", FileSystemKind::Other }),
    TestNameOf);
// FUSE mounts without a subtype name only FUSE; the device says what it holds.
INSTANTIATE_TEST_SUITE_P(NotNamed, MountTypeTest,
    testing::Values(NameCase { "fuseblk", FileSystemKind::Unknown },
        NameCase { "fuse", FileSystemKind::Unknown }, NameCase { "", FileSystemKind::Unknown }),
    TestNameOf);

class VolumeFileSystemTest : public testing::TestWithParam<NameCase> { };

TEST_P(VolumeFileSystemTest, IsTheFileSystemItNames)
{
    EXPECT_EQ(TypeOfVolumeFileSystem(GetParam().name), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeFileSystemTest,
    testing::Values(NameCase { "FAT", FileSystemKind::Fat }, NameCase { "FAT12", FileSystemKind::Fat },
        NameCase { "FAT16", FileSystemKind::Fat }, NameCase { "FAT32", FileSystemKind::Fat },
        NameCase { "fat32", FileSystemKind::Fat }, NameCase { "exFAT", FileSystemKind::ExFat },
        NameCase { "EXFAT", FileSystemKind::ExFat }, NameCase { "NTFS", FileSystemKind::Ntfs },
        NameCase { "ReFS", FileSystemKind::Other }, NameCase { "UDF", FileSystemKind::Other },
        NameCase { "CDFS", FileSystemKind::Other }, NameCase { "FAT64", FileSystemKind::Other },
        NameCase { "", FileSystemKind::Unknown }),
    TestNameOf);

} // namespace
