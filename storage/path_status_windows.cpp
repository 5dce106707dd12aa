// What a path names and its full form, from the library's own status and
// absolute, which cost nothing apart on Windows.
#include "path_status.h"

#include <system_error>

PathKind KindAt(const std::filesystem::path& path)
{
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::not_found:
        return PathKind::Nothing;
    case std::filesystem::file_type::none:
        return PathKind::Unknown;
    case std::filesystem::file_type::regular:
        return PathKind::File;
    case std::filesystem::file_type::directory:
        return PathKind::Folder;
    default:
        return PathKind::Other;
    }
}

std::filesystem::path FullPathOf(const std::filesystem::path& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full;
}
