// The file system of a folder on Windows: the volume the folder is on
// (GetVolumePathNameW), the file system Windows names for it
// (GetVolumeInformationW) and the kind of drive (GetDriveTypeW).
//
// A card reader without a card makes the calls fail rather than ask the user
// to insert a disk. A network drive's file system is not asked for: a server
// that is gone keeps that call waiting for long, and a network drive is no
// card.
#include "file_system.h"

#include <cwchar>
#include <string>
#include <system_error>

#include <windows.h>

#include "file_system_type.h"

namespace {

// While it lives, a drive without its medium fails the calls of this thread
// instead of showing the user a box.
class NoErrorBoxes {
public:
    NoErrorBoxes() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_); }
    ~NoErrorBoxes() { SetThreadErrorMode(previous_, nullptr); }
    NoErrorBoxes(const NoErrorBoxes&) = delete;
    NoErrorBoxes& operator=(const NoErrorBoxes&) = delete;

private:
    DWORD previous_ = 0;
};

// UTF-8 of a name Windows gave; what is not UTF-16 becomes U+FFFD.
std::string Utf8OfWide(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int wide = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// "E:\", "\\server\share\" or "\\?\Volume{...}\" for a folder mounted from
// another volume; empty when Windows cannot tell.
std::wstring VolumeRootOf(const std::wstring& absolutePath)
{
    // The root is the start of the path, or a volume's name of 49 letters.
    std::wstring root(absolutePath.size() + MAX_PATH + 1, L'\0');
    if (!GetVolumePathNameW(absolutePath.c_str(), root.data(), static_cast<DWORD>(root.size())))
        return {};
    root.resize(std::wcslen(root.c_str()));
    return root;
}

} // namespace

FolderFileSystem FileSystemOf(const std::filesystem::path& folder)
{
    const NoErrorBoxes noErrorBoxes;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error || GetFileAttributesW(absolute.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    const std::wstring root = VolumeRootOf(absolute.native());
    if (root.empty())
        return {};
    FolderFileSystem fs;
    fs.device = Utf8OfWide(root);
    const UINT drive = GetDriveTypeW(root.c_str());
    fs.fixedDisk = drive == DRIVE_FIXED;
    if (drive == DRIVE_REMOTE) {
        fs.type = FileSystemKind::Other;
        return fs;
    }
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1))
        return fs;
    fs.name = Utf8OfWide(name);
    fs.type = TypeOfVolumeFileSystem(fs.name);
    return fs;
}
