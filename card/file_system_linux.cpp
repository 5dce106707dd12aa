// The file system of a folder on Linux, from the mount table.
//
// stat() gives the folder's device, and the device's line in
// /proc/self/mountinfo the type and the source. A FUSE mount of type fuseblk
// (as exfat-fuse and ntfs-3g mount) names only its device. Its file system
// then comes from the udev database, which notes what udev found on each
// device, or, where no udev runs, from the device's superblock through
// libblkid, which needs the right to read the device (root, or the disk
// group), loaded only then. No program is run, and a device is opened only
// while it is the one the mount is on.
#include "file_system.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "card_file.h"
#include "file_system_type.h"
#include "mount_info.h"
#include "shared_library.h"
#include "system_file.h"
#include "udev_record.h"

namespace {

std::optional<MountInfoLine> MountOf(dev_t device, const std::string& canonicalPath)
{
    MountChoice choice(major(device), minor(device), canonicalPath);
    // The kernel writes a line of at most a few kB (two paths and options).
    SystemFileLines table("/proc/self/mountinfo", 64 * 1024);
    while (const std::optional<std::string_view> line = table.Next()) {
        if (auto mount = ParseMountInfoLine(*line))
            choice.Consider(std::move(*mount));
    }
    return choice.Chosen();
}

// A udev record is a few hundred bytes; no more than about this is read.
constexpr std::size_t kLongestUdevRecord = 64 * 1024;

std::optional<std::string> TypeNotedByUdev(const MountInfoLine& mount)
{
    ExistingFile file(
        "/run/udev/data/b" + std::to_string(mount.major) + ":" + std::to_string(mount.minor), ExistingFile::Access::Read);
    std::string record;
    bool tooLarge = false; // what was read still counts
    if (file.Opened() != OpenOutcome::Opened
        || file.ReadAll(record, kLongestUdevRecord, tooLarge) != FileReadOutcome::Read)
        return std::nullopt;
    return FileSystemTypeInUdevRecord(record);
}

// The libblkid functions the probe calls.
struct Blkid {
    SharedLibrary library { "libblkid.so.1" };
    decltype(&blkid_new_probe_from_filename) newProbeFromFilename = nullptr;
    decltype(&blkid_free_probe) freeProbe = nullptr;
    decltype(&blkid_probe_enable_partitions) enablePartitions = nullptr;
    decltype(&blkid_probe_enable_superblocks) enableSuperblocks = nullptr;
    decltype(&blkid_probe_set_superblocks_flags) setSuperblocksFlags = nullptr;
    decltype(&blkid_do_safeprobe) doSafeprobe = nullptr;
    decltype(&blkid_probe_lookup_value) lookupValue = nullptr;

    bool FindFunctions()
    {
        return library.Find(newProbeFromFilename, "blkid_new_probe_from_filename")
            && library.Find(freeProbe, "blkid_free_probe")
            && library.Find(enablePartitions, "blkid_probe_enable_partitions")
            && library.Find(enableSuperblocks, "blkid_probe_enable_superblocks")
            && library.Find(setSuperblocksFlags, "blkid_probe_set_superblocks_flags")
            && library.Find(doSafeprobe, "blkid_do_safeprobe")
            && library.Find(lookupValue, "blkid_probe_lookup_value");
    }
};

std::optional<std::string> TypeProbedOnDevice(const MountInfoLine& mount)
{
    // The source names the device as it was at mount time; the name may
    // stand for another device by now.
    struct stat status { };
    if (!mount.source.starts_with('/') || ::stat(mount.source.c_str(), &status) != 0
        || !S_ISBLK(status.st_mode) || status.st_rdev != makedev(mount.major, mount.minor))
        return std::nullopt;
    Blkid blkid;
    if (!blkid.FindFunctions())
        return std::nullopt;
    const std::unique_ptr<std::remove_pointer_t<blkid_probe>, decltype(blkid.freeProbe)> probe(
        blkid.newProbeFromFilename(mount.source.c_str()), blkid.freeProbe);
    if (!probe)
        return std::nullopt;
    // The file system's own superblock, not a partition table around it.
    blkid.enablePartitions(probe.get(), 0);
    blkid.enableSuperblocks(probe.get(), 1);
    blkid.setSuperblocksFlags(probe.get(), BLKID_SUBLKS_TYPE);
    if (blkid.doSafeprobe(probe.get()) != 0)
        return std::nullopt;
    const char* type = nullptr;
    if (blkid.lookupValue(probe.get(), "TYPE", &type, nullptr) != 0 || !type || !*type)
        return std::nullopt;
    return std::string(type);
}

} // namespace

FolderFileSystem FileSystemOf(const std::filesystem::path& folder)
{
    // The folder's path as the mount table has it: full, every link and "."
    // and ".." resolved. realpath itself: std::filesystem::canonical, which
    // asks it too, would read in 64 KiB of libstdc++ that nothing else in a
    // start runs (path_status.h).
    const std::unique_ptr<char, decltype(&std::free)> canonical(
        ::realpath(folder.empty() ? "." : folder.c_str(), nullptr), &std::free);
    struct stat status { };
    if (!canonical || ::stat(canonical.get(), &status) != 0)
        return {};
    const std::optional<MountInfoLine> mount = MountOf(status.st_dev, canonical.get());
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
