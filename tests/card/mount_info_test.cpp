// The Linux mount table's lines as the kernel writes them, and the choice of
// the line a folder is on. Pure functions: no file system is needed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mount_info.h"

namespace {

struct LineCase {
    const char* name;
    std::string line;
    unsigned major;
    unsigned minor;
    std::string mountPoint;
    std::string type;
    std::string source;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class MountInfoLineTest : public testing::TestWithParam<LineCase> { };

TEST_P(MountInfoLineTest, GivesItsFields)
{
    const LineCase& c = GetParam();
    const std::optional<MountInfoLine> mount = ParseMountInfoLine(c.line);
    ASSERT_TRUE(mount) << c.line;
    EXPECT_EQ(mount->major, c.major);
    EXPECT_EQ(mount->minor, c.minor);
    EXPECT_EQ(mount->mountPoint, c.mountPoint);
    EXPECT_EQ(mount->type, c.type);
    EXPECT_EQ(mount->source, c.source);
}

// Lines as this machine's kernel and desktops' kernels write them.
INSTANTIATE_TEST_SUITE_P(Cards, MountInfoLineTest,
    testing::Values(
        LineCase { "FuseFatOfTheTests",
            "45 27 0:40 / /tmp/card_image.Ab12Cd/card rw,nosuid,nodev,relatime - fuse.fusefat fusefat "
            "rw,user_id=0,group_id=0",
            0, 40, "/tmp/card_image.Ab12Cd/card", "fuse.fusefat", "fusefat" },
        LineCase { "ExFatFuseNamesOnlyItsLoopDevice",
            "47 27 7:0 / /tmp/card_image.Ef34Gh/card rw,nosuid,nodev,relatime - fuseblk /dev/loop0 "
            "rw,user_id=0,group_id=0,default_permissions,allow_other,blksize=4096",
            7, 0, "/tmp/card_image.Ef34Gh/card", "fuseblk", "/dev/loop0" },
        LineCase { "DesktopVfatCardWithASpaceInItsLabel",
            "612 29 179:1 / /media/anna/SLIDES\\040CARD rw,nosuid,nodev,relatime shared:334 - vfat "
            "/dev/mmcblk0p1 rw,uid=1000,gid=1000,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,"
            "shortname=mixed,showexec,utf8,flush,errors=remount-ro",
            179, 1, "/media/anna/SLIDES CARD", "vfat", "/dev/mmcblk0p1" },
        LineCase { "DesktopExFatCardInAUsbReader",
            "640 29 8:17 / /media/anna/3D\\040VIEWER rw,nosuid,nodev,relatime shared:351 - exfat /dev/sdb1 "
            "rw,uid=1000,gid=1000,fmask=0022,dmask=0022,iocharset=utf8,errors=remount-ro",
            8, 17, "/media/anna/3D VIEWER", "exfat", "/dev/sdb1" },
        LineCase { "Ntfs3",
            "700 29 8:33 / /media/anna/Backup rw,nosuid,nodev,relatime shared:380 - ntfs3 /dev/sdc1 "
            "rw,uid=1000,gid=1000,windows_names,iocharset=utf8",
            8, 33, "/media/anna/Backup", "ntfs3", "/dev/sdc1" },
        LineCase { "Ntfs3gNamesOnlyItsDevice",
            "701 29 8:49 / /media/anna/Data rw,nosuid,nodev,relatime shared:381 - fuseblk /dev/sdd1 "
            "rw,user_id=0,group_id=0,default_permissions,allow_other,blksize=4096",
            8, 49, "/media/anna/Data", "fuseblk", "/dev/sdd1" },
        LineCase { "MsdosWithEveryKindOfOptionalField",
            "614 29 179:1 / /mnt/card rw,relatime shared:334 master:12 propagate_from:2 unbindable - msdos "
            "/dev/mmcblk0p1 rw",
            179, 1, "/mnt/card", "msdos", "/dev/mmcblk0p1" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(TheComputersOwn, MountInfoLineTest,
    testing::Values(
        LineCase { "RootOfAVirtualMachine", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard", 254, 0,
            "/", "ext4", "/dev/vda" },
        LineCase { "BtrfsSubvolume",
            "35 1 0:32 /@home /home rw,relatime shared:2 - btrfs /dev/nvme0n1p2 "
            "rw,ssd,space_cache=v2,subvolid=257,subvol=/@home",
            0, 32, "/home", "btrfs", "/dev/nvme0n1p2" },
        LineCase { "ContainersOverlay",
            "1200 1100 0:52 / / rw,relatime master:1 - overlay overlay "
            "rw,lowerdir=/var/lib/docker/overlay2/l/ABC:/var/lib/docker/overlay2/l/DEF,"
            "upperdir=/var/lib/docker/overlay2/1a/diff,workdir=/var/lib/docker/overlay2/1a/work",
            0, 52, "/", "overlay", "overlay" },
        LineCase { "Tmpfs",
            "26 24 0:22 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs "
            "rw,size=1623664k,mode=755",
            0, 22, "/run", "tmpfs", "tmpfs" },
        LineCase { "SshfsWhoseSourceHasASpace",
            "91 29 0:60 / /mnt/share rw,relatime - fuse.sshfs anna@host:/my\\040files rw,user_id=1000", 0, 60,
            "/mnt/share", "fuse.sshfs", "anna@host:/my files" },
        LineCase { "LineWithItsNewline", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n", 254, 0, "/",
            "ext4", "/dev/vda" }),
    [](const auto& info) { return std::string(info.param.name); });

// The kernel escapes a space, tab, newline and backslash; other backslashes
// are the path's own.
INSTANTIATE_TEST_SUITE_P(Escapes, MountInfoLineTest,
    testing::Values(
        LineCase { "TabNewlineBackslash", "90 29 8:1 / /mnt/a\\011b\\012c\\134d rw - vfat /dev/sda1 rw", 8, 1,
            "/mnt/a\tb\nc\\d", "vfat", "/dev/sda1" },
        LineCase { "BackslashesThatAreNoEscapes", "90 29 8:1 / /mnt/\\x41\\400\\9\\04 rw - vfat /dev/sda1 rw",
            8, 1, "/mnt/\\x41\\400\\9\\04", "vfat", "/dev/sda1" },
        LineCase { "EscapeAtTheEnd", "90 29 8:1 / /mnt/end\\040 rw - vfat /dev/sda1 rw", 8, 1, "/mnt/end ",
            "vfat", "/dev/sda1" }),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    const char* line;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class MalformedMountInfoLineTest : public testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedMountInfoLineTest, GivesNothing)
{
    EXPECT_FALSE(ParseMountInfoLine(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedMountInfoLineTest,
    testing::Values(MalformedCase { "Empty", "" }, MalformedCase { "OnlyANewline", "\n" },
        MalformedCase { "TooFewFields", "27 1 254:0" },
        MalformedCase { "NoSeparator", "27 1 254:0 / / rw,relatime ext4 /dev/vda rw" },
        MalformedCase { "NoType", "27 1 254:0 / / rw,relatime -" },
        MalformedCase { "NoSource", "27 1 254:0 / / rw,relatime - ext4" },
        MalformedCase { "EmptyType", "27 1 254:0 / / rw -  /dev/vda rw" },
        MalformedCase { "EmptyMountPoint", "27 1 254:0 /  rw - ext4 /dev/vda rw" },
        MalformedCase { "DeviceWithoutColon", "27 1 254 / / rw - ext4 /dev/vda rw" },
        MalformedCase { "DeviceWithoutMinor", "27 1 254: / / rw - ext4 /dev/vda rw" },
        MalformedCase { "DeviceNotANumber", "27 1 a:b / / rw - ext4 /dev/vda rw" },
        MalformedCase { "DeviceNegative", "27 1 -1:0 / / rw - ext4 /dev/vda rw" },
        MalformedCase { "DeviceTooLarge", "27 1 99999999999:0 / / rw - ext4 /dev/vda rw" }),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

struct HoldsCase {
    const char* name;
    const char* mountPoint;
    const char* path;
    bool holds;
};

void PrintTo(const HoldsCase& c, std::ostream* os)
{
    *os << c.name;
}

class MountPointHoldsTest : public testing::TestWithParam<HoldsCase> { };

TEST_P(MountPointHoldsTest, ByWholeFolderNames)
{
    EXPECT_EQ(MountPointHolds(GetParam().mountPoint, GetParam().path), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Table, MountPointHoldsTest,
    testing::Values(HoldsCase { "RootItself", "/", "/", true },
        HoldsCase { "RootAll", "/", "/media/card", true },
        HoldsCase { "Itself", "/media/card", "/media/card", true },
        HoldsCase { "Subfolder", "/media/card", "/media/card/MP3", true },
        HoldsCase { "NotANameStartingAlike", "/media/card", "/media/cards", false },
        HoldsCase { "NotItsParent", "/media/card", "/media", false },
        HoldsCase { "NotAnother", "/media/card", "/other", false }),
    [](const testing::TestParamInfo<HoldsCase>& info) { return std::string(info.param.name); });

// A mount table as short lines: "major:minor mount point".
struct ChoiceCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> table;
    std::string device; // the folder's
    std::string path;
    int chosen; // the index of the line chosen; -1 for none
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MountChoiceTest : public testing::TestWithParam<ChoiceCase> { };

TEST_P(MountChoiceTest, ChoosesTheFoldersLine)
{
    const ChoiceCase& c = GetParam();
    const std::size_t colon = c.device.find(':');
    MountChoice choice(static_cast<unsigned>(std::stoul(c.device.substr(0, colon))),
        static_cast<unsigned>(std::stoul(c.device.substr(colon + 1))), c.path);
    for (std::size_t i = 0; i < c.table.size(); ++i) {
        // The line's number in its source, to tell lines with the same mount point apart.
        const std::string line = std::to_string(i) + " 1 " + c.table[i].first + " / " + c.table[i].second
            + " rw - ext4 line" + std::to_string(i) + " rw";
        const auto mount = ParseMountInfoLine(line);
        ASSERT_TRUE(mount) << line;
        choice.Consider(*mount);
    }
    if (c.chosen < 0) {
        EXPECT_FALSE(choice.Chosen()) << choice.Chosen()->source;
        return;
    }
    ASSERT_TRUE(choice.Chosen());
    EXPECT_EQ(choice.Chosen()->source, "line" + std::to_string(c.chosen));
}

const std::vector<std::pair<std::string, std::string>> kDesktop {
    { "254:0", "/" },
    { "0:22", "/run" },
    { "179:1", "/media/anna/card" },
    { "8:17", "/media/anna/cards" },
};

INSTANTIATE_TEST_SUITE_P(Table, MountChoiceTest,
    testing::Values(ChoiceCase { "CardsFolder", kDesktop, "179:1", "/media/anna/card/MP3", 2 },
        ChoiceCase { "CardsTopFolder", kDesktop, "179:1", "/media/anna/card", 2 },
        ChoiceCase { "ComputersDisk", kDesktop, "254:0", "/home/anna", 0 },
        ChoiceCase { "CardWhoseNameStartsLikeAnothers", kDesktop, "8:17", "/media/anna/cards/x", 3 },
        ChoiceCase { "BindMountsTheOneThePathIsUnder",
            { { "254:0", "/" }, { "8:17", "/media/anna/card" }, { "8:17", "/srv/card" },
                { "8:17", "/srv/card/MP3" } },
            "8:17", "/srv/card/MP3/0001.mp3", 3 },
        ChoiceCase { "BindMountsTheDeviceBeforeThePath",
            { { "254:0", "/" }, { "8:17", "/media/anna/card" }, { "0:99", "/media/anna/card/MP3" } }, "8:17",
            "/media/anna/card/MP3", 1 },
        ChoiceCase { "TheDeviceWhereNoMountPointHoldsThePath", // another root
            { { "254:0", "/" }, { "8:17", "/elsewhere" } }, "8:17", "/media/card", 1 },
        ChoiceCase { "BtrfsSubvolumeOfNoLinesDevice", // the closest mount point
            { { "0:32", "/" }, { "0:33", "/home" }, { "0:22", "/run" } }, "0:50", "/home/anna/subvolume", 1 },
        ChoiceCase { "NoDeviceAndANameStartingLikeAMountPoint",
            { { "0:32", "/" }, { "8:17", "/media/card" } }, "0:50", "/media/cards", 0 },
        ChoiceCase { "TwoMountsOnOnePointTheDevice", { { "8:1", "/mnt/card" }, { "8:17", "/mnt/card" } },
            "8:1", "/mnt/card", 0 },
        ChoiceCase { "TwoMountsOnOnePointNeitherTheDevice", // the one on top
            { { "8:1", "/mnt/card" }, { "8:17", "/mnt/card" } }, "0:50", "/mnt/card", 1 },
        ChoiceCase { "NothingHoldsThePath", { { "8:1", "/mnt/card" } }, "0:50", "/home", -1 },
        ChoiceCase { "EmptyTable", {}, "8:1", "/", -1 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
