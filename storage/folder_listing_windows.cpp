// A folder's entries on Windows.
//
// FindFirstFileExW gives each name with its attributes and size, fetched in
// large blocks and without the short 8.3 names. Those describe the entry
// itself, so a reparse point (a symbolic link, a junction) is looked at
// through std::filesystem by its path instead, which resolves it as a stat
// does. Every other system call goes through the table of win32_calls.h.
#include "folder_listing.h"

#include <memory>
#include <system_error>
#include <type_traits>

#include <windows.h>

#include "win32_calls.h"

struct FolderEntry::Native {
    const std::filesystem::path& folder;
    const WIN32_FIND_DATAW& data;
};

namespace {

struct FindCloser {
    void operator()(HANDLE find) const { Win32().FindClose(find); }
};

bool HasAttribute(const WIN32_FIND_DATAW& data, DWORD attribute)
{
    return (data.dwFileAttributes & attribute) != 0;
}

std::filesystem::path EntryPath(const FolderEntry::Native& native)
{
    return native.folder / NativeName(native.data.cFileName);
}

bool IsFolderPath(const std::filesystem::path& path)
{
    const DWORD attributes = Win32().GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

NativeName FolderEntry::Name() const
{
    return native_.data.cFileName;
}

std::optional<std::uintmax_t> FolderEntry::RegularFileSize() const
{
    const WIN32_FIND_DATAW& data = native_.data;
    if (HasAttribute(data, FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::error_code error; // also for anything but a regular file
        const std::uintmax_t size = std::filesystem::file_size(EntryPath(native_), error);
        if (error)
            return std::nullopt;
        return size;
    }
    if (HasAttribute(data, FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (std::uintmax_t { data.nFileSizeHigh } << 32) | data.nFileSizeLow;
}

bool FolderEntry::IsFolder() const
{
    const WIN32_FIND_DATAW& data = native_.data;
    if (HasAttribute(data, FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::error_code error;
        return std::filesystem::is_directory(EntryPath(native_), error);
    }
    return HasAttribute(data, FILE_ATTRIBUTE_DIRECTORY);
}

bool ListFolder(const std::filesystem::path& folder, const FolderEntryVisit& visit)
{
    std::filesystem::path nativeFolder = folder;
    nativeFolder.make_preferred();
    const std::filesystem::path pattern = nativeFolder / L"*";
    WIN32_FIND_DATAW data;
    const HANDLE find = Win32().FindFirstFileExW(
        pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        // A drive's root folder has no "." and "..": when empty, it has
        // nothing to match.
        return GetLastError() == ERROR_FILE_NOT_FOUND && IsFolderPath(nativeFolder);
    }
    const std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser> closer(find);
    const FolderEntry::Native native { folder, data };
    do {
        const NativeName name = data.cFileName;
        if (name != L"." && name != L"..")
            visit(FolderEntry(native));
    } while (Win32().FindNextFileW(find, &data));
    return GetLastError() == ERROR_NO_MORE_FILES;
}
