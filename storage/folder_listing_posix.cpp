// A folder's entries on Linux and other POSIX systems.
//
// readdir gives each name with its type where the file system keeps one.
// An entry is looked at with fstatat relative to the open folder, so the
// system resolves its name alone rather than the folder's path again. The
// type from readdir is that of the entry itself: a folder or another
// non-file needs no fstatat, but a link, or an entry of no known type, does,
// since what counts is what it names.
#include "folder_listing.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

struct FolderEntry::Native {
    int folder;
    const dirent& entry;
};

namespace {

struct FolderCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

bool IsLinkOrUnknown(unsigned char type)
{
    return type == DT_LNK || type == DT_UNKNOWN;
}

// The status of what the entry names, links followed; false when there is
// nothing there.
bool StatusOf(const FolderEntry::Native& native, struct stat& status)
{
    int result = 0;
    do
        result = ::fstatat(native.folder, native.entry.d_name, &status, 0);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

NativeName FolderEntry::Name() const
{
    return native_.entry.d_name;
}

std::optional<std::uintmax_t> FolderEntry::RegularFileSize() const
{
    const unsigned char type = native_.entry.d_type;
    if (type != DT_REG && !IsLinkOrUnknown(type))
        return std::nullopt;
    struct stat status { };
    if (!StatusOf(native_, status) || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uintmax_t>(status.st_size);
}

bool FolderEntry::IsFolder() const
{
    const unsigned char type = native_.entry.d_type;
    if (!IsLinkOrUnknown(type))
        return type == DT_DIR;
    struct stat status { };
    return StatusOf(native_, status) && S_ISDIR(status.st_mode);
}

bool ListFolder(const std::filesystem::path& folder, const FolderEntryVisit& visit)
{
    DIR* opened = nullptr;
    do
        opened = ::opendir(folder.c_str());
    while (!opened && errno == EINTR);
    if (!opened)
        return false;
    const std::unique_ptr<DIR, FolderCloser> listing(opened);
    const int folderFd = ::dirfd(opened);
    if (folderFd < 0)
        return false;
    for (;;) {
        // readdir tells its end from a failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(opened);
        if (!entry) {
            if (errno == EINTR)
                continue;
            return errno == 0;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        visit(FolderEntry(FolderEntry::Native { folderFd, *entry }));
    }
}
