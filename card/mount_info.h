#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Linux mount table as /proc/self/mountinfo gives it (proc(5)): a line
// for each mount, such as
//   36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue
// (mount id, parent id, major:minor, root within the file system, mount
// point, mount options, optional fields up to "-", type, source, the file
// system's own options).

struct MountInfoLine {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint;
    std::string type; // "ext4", "vfat", "fuse.fusefat", "fuseblk"...
    std::string source; // "/dev/sdb1", "tmpfs", "fusefat"...
};

// One line's fields, with the kernel's escapes (\040 for a space, \011,
// \012, \134) undone. None when the line is not of that form.
std::optional<MountInfoLine> ParseMountInfoLine(std::string_view line);

// Whether `mountPoint` holds `path`: it is the path or one of the folders
// it lies in ("/media/card" holds "/media/card/MP3", not "/media/cards").
bool MountPointHolds(std::string_view mountPoint, std::string_view path);

// The mount a folder is on, chosen from the table's lines one by one. The
// folder's device (major:minor, from stat) says which lines are its file
// system; several lines can be (bind mounts), and then the one whose mount
// point holds the folder's canonical path most closely is the one. Where no
// line has the device (a btrfs subvolume has a device of its own), the
// mount point that holds the path most closely decides; among equal ones the
// later line, the mount on top.
class MountChoice {
public:
    MountChoice(unsigned major, unsigned minor, std::string canonicalPath);

    void Consider(MountInfoLine line);
    const std::optional<MountInfoLine>& Chosen() const { return chosen_; }

private:
    // Higher is closer: the device first, then the length of the mount
    // point that holds the path.
    struct Rank {
        bool sameDevice = false;
        long long heldBy = -1; // the mount point's length, -1 when it does not hold the path
        auto operator<=>(const Rank&) const = default;
    };

    unsigned major_;
    unsigned minor_;
    std::string path_;
    std::optional<MountInfoLine> chosen_;
    Rank chosenRank_;
};
