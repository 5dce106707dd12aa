// What a path names and its full form, from stat and getcwd, as libstdc++'s
// own status and absolute find them.
#include "path_status.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

PathKind KindAt(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Nothing : PathKind::Unknown;
    if (S_ISREG(status.st_mode))
        return PathKind::File;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

std::filesystem::path FullPathOf(const std::filesystem::path& path)
{
    if (path.empty() || path.is_absolute())
        return path;
    // With no buffer, getcwd allocates one as long as the folder's path needs.
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (!folder)
        return path;
    return std::filesystem::path(folder.get()) / path;
}
