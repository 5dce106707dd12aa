// The file system of a folder on macOS and the BSDs: statfs names it
// ("msdos", "exfat", "ntfs", "apfs"...) and the device it is mounted from.
#include "file_system.h"

#include <sys/mount.h>
#include <sys/param.h>

#include "file_system_type.h"

FolderFileSystem FileSystemOf(const std::filesystem::path& folder)
{
    struct statfs status { };
    if (::statfs((folder.empty() ? std::filesystem::path(".") : folder).c_str(), &status) != 0)
        return {};
    FolderFileSystem fs;
    fs.name = status.f_fstypename;
    fs.type = TypeOfMountType(fs.name);
    if (status.f_mntfromname[0] == '/')
        fs.device = status.f_mntfromname;
    return fs;
}
