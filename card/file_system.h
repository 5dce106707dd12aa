#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Which file system a folder is on, for the card check: the viewer's
// controller and its MP3 player read only FAT16 and FAT32 cards, while cards
// larger than 32 GB come formatted exFAT and computers often format cards so.
// Each operating system finds it in its own way (file_system_linux.cpp,
// file_system_windows.cpp, file_system_statfs.cpp). None of them throws
// anything but std::bad_alloc, runs another program, or waits for a device
// that is gone.

enum class FileSystemKind { Fat, ExFat, Ntfs, Other, Unknown }; // Fat: FAT12/16/32 (vfat, msdos, fusefat...)

struct FolderFileSystem {
    FileSystemKind type = FileSystemKind::Unknown;
    bool fixedDisk = false; // the computer's own disk, where the system can tell (Windows: DRIVE_FIXED)
    std::string name; // as the system names it: "vfat", "exfat", "fuseblk (exfat)", "FAT32", "NTFS"...
    std::string device; // "/dev/sdb1", "E:\" ... when known
};

// The file system of `folder` (or of the folder a file is in; empty: the
// working folder). Unknown for a folder that is not there, or a file system
// the system does not name.
FolderFileSystem FileSystemOf(const std::filesystem::path& folder);

// The rule: the name to put in "The card is formatted NAME; the viewer reads FAT32 or FAT16" ("exFAT" or
// "NTFS"), or none. exFAT anywhere; NTFS except on a fixed disk on Windows. FAT, the computer's own file
// systems (ext4, btrfs, xfs, APFS, tmpfs...) and anything unknown give none: the user may prepare a file
// on the computer's own disk.
std::optional<std::string> UnreadableFileSystem(const FolderFileSystem& fs);
