#pragma once

#include <string_view>

#include "file_system.h"

// What each system calls the file systems that matter to the viewer.

// A type as a Unix mount table names it ("vfat", "msdos", "fuse.fusefat",
// "exfat", "ntfs3", "fuseblk.ntfs-3g", "ext4", "apfs"), or as libblkid and
// the udev database name what a device holds ("vfat", "exfat", "ntfs").
// "fuse" and "fuseblk" alone name no file system: Unknown, as is "".
FileSystemKind TypeOfMountType(std::string_view type);

// A file system's name as Windows gives it for a volume
// (GetVolumeInformationW): "FAT", "FAT32", "exFAT", "NTFS", "ReFS"... in any
// letter case. "" is Unknown.
FileSystemKind TypeOfVolumeFileSystem(std::string_view name);
