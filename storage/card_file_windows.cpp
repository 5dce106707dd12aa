// The file operations on Windows.
//
// Windows has no unnamed files: the new copy is a named file beside the
// target from the start, removed again on every failure. FlushFileBuffers
// puts the copy's bytes on the disk before it replaces the target, and
// MoveFileExW with MOVEFILE_WRITE_THROUGH returns only once the move itself
// has been flushed to the disk: that is what makes the replacement reach the
// card before the save is done, as syncing the folder does elsewhere.
#include "card_file.h"

#include <windows.h>

namespace {

// A failure to make or open a file.
SaveOutcome FailedToCreate(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SaveOutcome::CreateRefused;
    default:
        return SaveOutcome::CreateFailed;
    }
}

// A failure of an operation on a file that is open.
SaveOutcome FailedToWrite(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? SaveOutcome::WriteNoRoom
                                                                       : SaveOutcome::WriteFailed;
}

// The largest block handed to one ReadFile or WriteFile, whose sizes are DWORDs.
constexpr std::size_t kLargestBlock = std::size_t { 1 } << 30;

SaveOutcome WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD block = static_cast<DWORD>(bytes.size() > kLargestBlock ? kLargestBlock : bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), block, &written, nullptr))
            return FailedToWrite(GetLastError());
        if (written == 0)
            return SaveOutcome::WriteNoRoom;
        bytes.remove_prefix(written);
    }
    return SaveOutcome::Done;
}

SaveOutcome SyncDataOf(HANDLE file)
{
    return FlushFileBuffers(file) ? SaveOutcome::Done : FailedToWrite(GetLastError());
}

SaveOutcome CloseFile(HANDLE& file)
{
    const BOOL closed = CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    return closed ? SaveOutcome::Done : FailedToWrite(GetLastError());
}

bool SeekToStart(HANDLE file)
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

// `path` with the system's own separators.
std::filesystem::path WithNativeSeparators(const std::filesystem::path& path)
{
    std::filesystem::path native = path;
    return native.make_preferred();
}

} // namespace

struct NewCopy::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path target;
    std::filesystem::path copy; // empty until the copy is made
    bool replaced = false;
};

NewCopy::NewCopy(const std::filesystem::path& target)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    n.target = WithNativeSeparators(target);
    const std::filesystem::path folder = n.target.parent_path();
    created_ = NameCopy(n.target.filename(), SaveOutcome::CreateFailed,
        [&n, &folder](const std::filesystem::path& name) -> std::optional<SaveOutcome> {
            const std::filesystem::path copy = folder / name;
            n.file = CreateFileW(
                copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (n.file != INVALID_HANDLE_VALUE) {
                n.copy = copy;
                return SaveOutcome::Done;
            }
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS)
                return std::nullopt;
            return FailedToCreate(error);
        });
}

NewCopy::~NewCopy()
{
    Native& n = *native_;
    if (n.file != INVALID_HANDLE_VALUE)
        CloseHandle(n.file);
    if (!n.copy.empty() && !n.replaced)
        DeleteFileW(n.copy.c_str());
}

SaveOutcome NewCopy::Write(std::string_view bytes)
{
    return WriteAll(native_->file, bytes);
}

SaveOutcome NewCopy::SyncData()
{
    return SyncDataOf(native_->file);
}

SaveOutcome NewCopy::ReplaceTarget()
{
    Native& n = *native_;
    if (const SaveOutcome closed = CloseFile(n.file); closed != SaveOutcome::Done)
        return closed;
    if (!MoveFileExW(n.copy.c_str(), n.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // The copy may have been moved and only the flush have failed.
        if (GetFileAttributesW(n.copy.c_str()) == INVALID_FILE_ATTRIBUTES) {
            n.replaced = true;
            return SaveOutcome::WriteFailed;
        }
        return FailedToWrite(error);
    }
    n.replaced = true;
    return SaveOutcome::Done;
}

struct ExistingFile::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
};

ExistingFile::ExistingFile(const std::filesystem::path& path, Access access)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    const bool reading = access == Access::Read;
    n.file = CreateFileW(WithNativeSeparators(path).c_str(),
        reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
        reading ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (n.file == INVALID_HANDLE_VALUE) {
        opened_ = FailedToCreate(GetLastError());
        return;
    }
    opened_ = GetFileType(n.file) == FILE_TYPE_DISK ? SaveOutcome::Done : SaveOutcome::CreateFailed;
}

ExistingFile::~ExistingFile()
{
    if (native_->file != INVALID_HANDLE_VALUE)
        CloseHandle(native_->file);
}

SaveOutcome ExistingFile::ReadSome(char* buffer, std::size_t capacity, std::size_t& read)
{
    DWORD got = 0;
    read = 0;
    if (!ReadFile(native_->file, buffer,
            static_cast<DWORD>(capacity > kLargestBlock ? kLargestBlock : capacity), &got, nullptr))
        return FailedToWrite(GetLastError());
    read = got;
    return SaveOutcome::Done;
}

SaveOutcome ExistingFile::WriteFromStart(std::string_view bytes)
{
    HANDLE file = native_->file;
    if (!SeekToStart(file))
        return FailedToWrite(GetLastError());
    if (const SaveOutcome written = WriteAll(file, bytes); written != SaveOutcome::Done)
        return written;
    // The file pointer stands just after the new bytes: cut the file there.
    return SetEndOfFile(file) ? SaveOutcome::Done : FailedToWrite(GetLastError());
}

SaveOutcome ExistingFile::SyncData()
{
    return SyncDataOf(native_->file);
}

SaveOutcome ExistingFile::Close()
{
    return CloseFile(native_->file);
}

bool IsWriteProtected(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(WithNativeSeparators(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}
