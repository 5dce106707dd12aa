// Stand-in until the file system reader lands.
#include "file_system.h"

FolderFileSystem FileSystemOf(const std::filesystem::path&)
{
    return {};
}

std::optional<std::string> UnreadableFileSystem(const FolderFileSystem& fs)
{
    if (fs.type == FileSystemType::ExFat)
        return "exFAT";
    if (fs.type == FileSystemType::Ntfs && !fs.fixedDisk)
        return "NTFS";
    return std::nullopt;
}
