#pragma once

#include <ostream>

#include "file_system.h"

// The file system as the tests' messages show it.

inline void PrintTo(enum FileSystemType type, std::ostream* os)
{
    switch (type) {
    case FileSystemType::Fat:
        *os << "Fat";
        return;
    case FileSystemType::ExFat:
        *os << "ExFat";
        return;
    case FileSystemType::Ntfs:
        *os << "Ntfs";
        return;
    case FileSystemType::Other:
        *os << "Other";
        return;
    case FileSystemType::Unknown:
        *os << "Unknown";
        return;
    }
    *os << "FileSystemType(" << static_cast<int>(type) << ")";
}

inline void PrintTo(const FolderFileSystem& fs, std::ostream* os)
{
    PrintTo(fs.type, os);
    *os << " \"" << fs.name << "\" on \"" << fs.device << "\"" << (fs.fixedDisk ? ", fixed disk" : "");
}
