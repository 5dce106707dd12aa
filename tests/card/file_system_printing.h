/*
 * Lets GoogleTest show file system kinds and whole FolderFileSystem values readably in failure
 * messages; the second overload uses the first for the kind.
 */
#pragma once

#include <ostream>

#include "file_system.h"

// The file system as the tests' messages show it.

inline void PrintTo(FileSystemKind type, std::ostream* os)
{
    // Each named kind returns, so only a value outside them reaches the number printed at the end.
    switch (type) {
    case FileSystemKind::Fat:
        *os << "Fat";
        return;
    case FileSystemKind::ExFat:
        *os << "ExFat";
        return;
    case FileSystemKind::Ntfs:
        *os << "Ntfs";
        return;
    case FileSystemKind::Other:
        *os << "Other";
        return;
    case FileSystemKind::Unknown:
        *os << "Unknown";
        return;
    }
    *os << "FileSystemKind(" << static_cast<int>(type) << ")";
}

inline void PrintTo(const FolderFileSystem& fs, std::ostream* os)
{
    PrintTo(fs.type, os);
    *os << " \"" << fs.name << "\" on \"" << fs.device << "\"" << (fs.fixedDisk ? ", fixed disk" : "");
}
