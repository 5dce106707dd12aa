// The file system of a folder on Linux, from the mount table.
//
// stat() gives the folder's device, and the device's line in
// /proc/self/mountinfo the type and the source. A FUSE mount of type fuseblk
// (as exfat-fuse and ntfs-3g mount) names only its device. Its file system
// then comes from the udev database, which notes what udev found on each
// device, or, where no udev runs, from the device's superblock through
// libblkid, which needs the right to read the device (root, or the disk
// group). No program is run, and a device is opened only while it is the
// one the mount is on.
#include "file_system.h"

#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "file_system_type.h"
#include "mount_info.h"
#include "udev_record.h"

namespace {

std::optional<MountInfoLine> MountOf(dev_t device, const std::string& canonicalPath)
{
    MountChoice choice(major(device), minor(device), canonicalPath);
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        if (auto mount = ParseMountInfoLine(line))
            choice.Consider(std::move(*mount));
    }
    return choice.Chosen();
}

// A udev record is a few hundred bytes; no more than this is read.
constexpr std::streamsize kLongestUdevRecord = 64 * 1024;

std::optional<std::string> TypeNotedByUdev(const MountInfoLine& mount)
{
    std::ifstream file("/run/udev/data/b" + std::to_string(mount.major) + ":" + std::to_string(mount.minor),
        std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string record(kLongestUdevRecord, '\0');
    file.read(record.data(), kLongestUdevRecord);
    record.resize(static_cast<std::size_t>(file.gcount()));
    return FileSystemTypeInUdevRecord(record);
}

struct ProbeFreer {
    void operator()(blkid_probe probe) const { blkid_free_probe(probe); }
};

std::optional<std::string> TypeProbedOnDevice(const MountInfoLine& mount)
{
    // The source names the device as it was at mount time; the name may
    // stand for another device by now.
    struct stat status { };
    if (!mount.source.starts_with('/') || ::stat(mount.source.c_str(), &status) != 0
        || !S_ISBLK(status.st_mode) || status.st_rdev != makedev(mount.major, mount.minor))
        return std::nullopt;
    const std::unique_ptr<std::remove_pointer_t<blkid_probe>, ProbeFreer> probe(
        blkid_new_probe_from_filename(mount.source.c_str()));
    if (!probe)
        return std::nullopt;
    // The file system's own superblock, not a partition table around it.
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    const char* type = nullptr;
    if (blkid_probe_lookup_value(probe.get(), "TYPE", &type, nullptr) != 0 || !type || !*type)
        return std::nullopt;
    return std::string(type);
}

} // namespace

FolderFileSystem FileSystemOf(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(folder.empty() ? "." : folder, error);
    struct stat status { };
    if (error || ::stat(canonical.c_str(), &status) != 0)
        return {};
    const std::optional<MountInfoLine> mount = MountOf(status.st_dev, canonical.native());
    if (!mount)
        return {};
    FolderFileSystem fs;
    fs.type = TypeOfMountType(mount->type);
    fs.name = mount->type;
    if (mount->source.starts_with('/'))
        fs.device = mount->source;
    if (mount->type == "fuseblk") {
        std::optional<std::string> held = TypeNotedByUdev(*mount);
        if (!held)
            held = TypeProbedOnDevice(*mount);
        if (held) {
            fs.type = TypeOfMountType(*held);
            fs.name += " (" + *held + ")";
        }
    }
    return fs;
}
