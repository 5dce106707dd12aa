#pragma once

#include <filesystem>
#include <optional>
#include <string>

enum class FileSystemType { Fat, ExFat, Ntfs, Other, Unknown }; // Fat: FAT12/16/32

struct FolderFileSystem {
    FileSystemType type = FileSystemType::Unknown;
    bool fixedDisk = false; // the computer's own disk, where the system can tell
    std::string name; // as the system names it
    std::string device; // when known
};

FolderFileSystem FileSystemOf(const std::filesystem::path& folder);

// "exFAT" or "NTFS" for a file system the viewer cannot read, or none.
std::optional<std::string> UnreadableFileSystem(const FolderFileSystem& fs);
