#include "file_system_type.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The name of a file system in a FUSE mount's type: "fusefat" in
// "fuse.fusefat", "ntfs-3g" in "fuseblk.ntfs-3g" (the kernel joins the
// subtype a FUSE program gives to "fuse" or "fuseblk" with a dot).
std::string_view FuseSubtype(std::string_view type)
{
    for (const std::string_view prefix : { std::string_view("fuse."), std::string_view("fuseblk.") }) {
        if (type.starts_with(prefix))
            return type.substr(prefix.size());
    }
    return type;
}

} // namespace

FileSystemKind TypeOfMountType(std::string_view type)
{
    if (type.empty() || type == "fuse" || type == "fuseblk")
        return FileSystemKind::Unknown;
    const std::string_view name = FuseSubtype(type);
    // vfat and msdos: Linux's kernel drivers (msdos for names in 8.3 only),
    // msdos also macOS's; fusefat: FAT through FUSE.
    if (IsOneOf(name, { "vfat", "msdos", "fusefat" }))
        return FileSystemKind::Fat;
    if (name == "exfat")
        return FileSystemKind::ExFat;
    // ntfs and ntfs3: Linux's older and newer kernel drivers; ntfs-3g and
    // lowntfs-3g: the FUSE ones; ntfs also macOS's.
    if (IsOneOf(name, { "ntfs", "ntfs3", "ntfs-3g", "lowntfs-3g" }))
        return FileSystemKind::Ntfs;
    return FileSystemKind::Other;
}

FileSystemKind TypeOfVolumeFileSystem(std::string_view name)
{
    if (name.empty())
        return FileSystemKind::Unknown;
    for (const std::string_view fat : { "FAT", "FAT12", "FAT16", "FAT32" }) {
        if (EqualIgnoringCase(name, fat))
            return FileSystemKind::Fat;
    }
    if (EqualIgnoringCase(name, "exFAT"))
        return FileSystemKind::ExFat;
    if (EqualIgnoringCase(name, "NTFS"))
        return FileSystemKind::Ntfs;
    return FileSystemKind::Other;
}
