// The system calls of the track operations on Windows.
//
// A folder is named by its path; Windows has no handle to rename and remove
// by. Every move is made with MOVEFILE_WRITE_THROUGH, which returns only once
// the move is on the disk: that is what syncing the folder does elsewhere, so
// Sync has nothing left to do. A removal has no such flag; Windows writes
// the folders of a removable drive through at once. A move without
// MOVEFILE_REPLACE_EXISTING never replaces a file, and a name that differs
// from the file's own in letter case only is a rename of that file.
//
// Paths as long as MAX_PATH are given the \\?\ form, which lifts that limit:
// a track's name alone may take 255 characters.
//
// Every system call goes through the table of win32_calls.h.
#include "card_folder.h"

#include <string>

#include <windows.h>

#include "path_text.h"
#include "win32_calls.h"

namespace {

// The largest block handed to one ReadFile or WriteFile, whose sizes are DWORDs.
constexpr std::size_t kLargestTransfer = std::size_t { 1 } << 30;
// CreateDirectoryW's limit is 12 characters below MAX_PATH, to leave room for
// an 8.3 name in the folder.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

SystemError CurrentWin32Error()
{
    return GetLastError();
}

// `path` as the Win32 calls take it: with the system's separators and, when
// it is long, in the \\?\ form.
std::filesystem::path SystemPath(const std::filesystem::path& path)
{
    std::filesystem::path native = path;
    native.make_preferred();
    const std::wstring& text = native.native();
    if (text.size() < kShortPathLimit || !native.is_absolute() || text.starts_with(L"\\\\?\\"))
        return native;
    const std::wstring normal = native.lexically_normal().native();
    if (normal.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + normal.substr(2);
    return L"\\\\?\\" + normal;
}

// Whether the system says that nothing is at `path`, rather than that it
// cannot tell.
bool IsNoLongerThere(const std::filesystem::path& path)
{
    return Win32().GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
        && GetLastError() == ERROR_FILE_NOT_FOUND;
}

MoveResult MoveByName(const std::filesystem::path& from, const std::filesystem::path& to, DWORD flags)
{
    if (Win32().MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH))
        return { 0, true };
    const SystemError error = CurrentWin32Error();
    // The move may have taken place and only its flush have failed: the old
    // name is gone then.
    return { error, IsNoLongerThere(from) };
}

} // namespace

CardTrouble TroubleOf(SystemError error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return CardTrouble::None;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return CardTrouble::NoRoom;
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_INVALID:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_MEDIA_CHANGED:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
        return CardTrouble::Pulled;
    case ERROR_WRITE_PROTECT:
    case ERROR_ACCESS_DENIED:
        return CardTrouble::Refused;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
        return CardTrouble::NameTaken;
    case ERROR_FILENAME_EXCED_RANGE:
        return CardTrouble::NameTooLong;
    default:
        return CardTrouble::Other;
    }
}

std::string SystemErrorText(SystemError error)
{
    wchar_t text[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, text, static_cast<DWORD>(std::size(text)), nullptr);
    // The text ends in a full stop and a line break.
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' '))
        --length;
    if (length == 0)
        return "Windows error " + std::to_string(error);
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

SystemError NameTakenError()
{
    return ERROR_ALREADY_EXISTS;
}

bool IsNameTaken(SystemError error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

bool IsNotFound(SystemError error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

SystemError LastSystemError()
{
    const SystemError error = CurrentWin32Error();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

struct CardFolder::Native { };

CardFolder::CardFolder(const std::filesystem::path& folder)
    : path_(folder)
    , native_(std::make_unique<Native>())
{
    const DWORD attributes = Win32().GetFileAttributesW(SystemPath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        openError_ = CurrentWin32Error();
    else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        openError_ = ERROR_DIRECTORY;
}

CardFolder::~CardFolder() = default;

MoveResult CardFolder::MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveByName(SystemPath(PathOf(from)), SystemPath(PathOf(to)), MOVEFILE_REPLACE_EXISTING);
}

MoveResult CardFolder::MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveByName(SystemPath(PathOf(from)), SystemPath(PathOf(to)), 0);
}

SystemError CardFolder::Remove(const std::filesystem::path& name)
{
    return Win32().DeleteFileW(SystemPath(PathOf(name)).c_str()) ? 0 : CurrentWin32Error();
}

SystemError CardFolder::MakeFolder(const std::filesystem::path& name)
{
    return Win32().CreateDirectoryW(SystemPath(PathOf(name)).c_str(), nullptr) ? 0 : CurrentWin32Error();
}

SystemError CardFolder::FolderAt(const std::filesystem::path& name)
{
    const DWORD attributes = Win32().GetFileAttributesW(SystemPath(PathOf(name)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return CurrentWin32Error();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ERROR_ALREADY_EXISTS;
}

SystemError CardFolder::Sync()
{
    return 0;
}

struct NewCardFile::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

NewCardFile::NewCardFile(CardFolder& folder, const std::filesystem::path& name)
    : native_(std::make_unique<Native>())
{
    native_->file = Win32().CreateFileW(SystemPath(folder.PathOf(name)).c_str(), GENERIC_WRITE, 0, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (native_->file == INVALID_HANDLE_VALUE)
        createError_ = CurrentWin32Error();
}

NewCardFile::~NewCardFile()
{
    (void)Close();
}

SystemError NewCardFile::Write(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const DWORD block = static_cast<DWORD>(size > kLargestTransfer ? kLargestTransfer : size);
        DWORD written = 0;
        if (!Win32().WriteFile(native_->file, bytes, block, &written, nullptr))
            return CurrentWin32Error();
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes += written;
        size -= written;
    }
    return 0;
}

SystemError NewCardFile::SyncData()
{
    return Win32().FlushFileBuffers(native_->file) ? 0 : CurrentWin32Error();
}

SystemError NewCardFile::Close()
{
    if (native_->file == INVALID_HANDLE_VALUE)
        return 0;
    const BOOL closed = Win32().CloseHandle(native_->file);
    native_->file = INVALID_HANDLE_VALUE;
    return closed ? 0 : CurrentWin32Error();
}

struct SourceFile::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

SourceFile::SourceFile(const std::filesystem::path& path)
    : native_(std::make_unique<Native>())
{
    native_->file = Win32().CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (native_->file == INVALID_HANDLE_VALUE) {
        openError_ = CurrentWin32Error();
        return;
    }
    if (Win32().GetFileType(native_->file) != FILE_TYPE_DISK)
        openError_ = ERROR_INVALID_FUNCTION;
}

SourceFile::~SourceFile()
{
    // Read only: its close has nothing to report.
    if (native_->file != INVALID_HANDLE_VALUE)
        Win32().CloseHandle(native_->file);
}

SystemError SourceFile::Read(char* buffer, std::size_t capacity, std::size_t& read)
{
    DWORD got = 0;
    read = 0;
    if (!Win32().ReadFile(native_->file, buffer,
            static_cast<DWORD>(capacity > kLargestTransfer ? kLargestTransfer : capacity), &got, nullptr))
        return CurrentWin32Error();
    read = got;
    return 0;
}

FolderSpace FreeSpaceOf(const std::filesystem::path& folder)
{
    FolderSpace space;
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    if (!Win32().GetDiskFreeSpaceExW(SystemPath(folder).c_str(), &available, &total, nullptr)) {
        space.error = CurrentWin32Error();
        return space;
    }
    if (total.QuadPart != 0)
        space.freeBytes = available.QuadPart;
    return space;
}
