#include "file_system.h"

std::optional<std::string> UnreadableFileSystem(const FolderFileSystem& fs)
{
    switch (fs.type) {
    case FileSystemKind::ExFat:
        return "exFAT";
    case FileSystemKind::Ntfs:
        // Only Windows tells the computer's own disks from the others. On
        // other systems NTFS is the file system of disks carried from a
        // Windows computer, as a card is.
        if (fs.fixedDisk)
            return std::nullopt;
        return "NTFS";
    case FileSystemKind::Fat:
    case FileSystemKind::Other:
    case FileSystemKind::Unknown:
        return std::nullopt;
    }
    return std::nullopt;
}
