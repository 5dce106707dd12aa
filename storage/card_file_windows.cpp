// The file operations on Windows.
//
// Windows has no unnamed files: the new copy is a named file beside the
// target from the start, removed again on every failure. It is made with the
// target's attributes (hidden, system...) and given the target's access
// rights, so that what takes the target's place differs from it only in its
// bytes. FlushFileBuffers puts the copy's bytes on the disk before it
// replaces the target, and MoveFileExW with MOVEFILE_WRITE_THROUGH returns
// only once the move itself has been flushed to the disk: that is what makes
// the replacement reach the card before the save is done, as syncing the
// folder does elsewhere.
//
// ReplaceFileW would carry the attributes and access rights over by itself,
// but it cannot wait for the replacement to reach the disk (its flag for that
// is documented as unsupported), one of its failures leaves no file under the
// target's name, and Wine's carries nothing over.
//
// Every system call goes through the table of win32_calls.h.
#include "card_file.h"

#include <vector>

#include <windows.h>

#include "win32_calls.h"

namespace {

// A failure to make a new file.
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

// A failure of a save's operation on a file that is open.
SaveOutcome FailedToWrite(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? SaveOutcome::WriteNoRoom
                                                                       : SaveOutcome::WriteFailed;
}

// The largest block handed to one ReadFile or WriteFile, whose sizes are DWORDs.
constexpr std::size_t kLargestBlock = std::size_t { 1 } << 30;

// The attributes a new copy takes over from the file it replaces. Read-only
// is not among them: a read-only file is never replaced.
constexpr DWORD kKeptAttributes
    = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Room for the access rights of a file as Windows gives them; larger ones
// take a second call.
constexpr DWORD kAccessRightsGuess = 512;

SaveOutcome WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD block = static_cast<DWORD>(bytes.size() > kLargestBlock ? kLargestBlock : bytes.size());
        DWORD written = 0;
        if (!Win32().WriteFile(file, bytes.data(), block, &written, nullptr))
            return FailedToWrite(GetLastError());
        if (written == 0)
            return SaveOutcome::WriteNoRoom;
        bytes.remove_prefix(written);
    }
    return SaveOutcome::Done;
}

SaveOutcome SyncDataOf(HANDLE file)
{
    return Win32().FlushFileBuffers(file) ? SaveOutcome::Done : FailedToWrite(GetLastError());
}

SaveOutcome CloseFile(HANDLE& file)
{
    const BOOL closed = Win32().CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    return closed ? SaveOutcome::Done : FailedToWrite(GetLastError());
}

bool SeekToStart(HANDLE file)
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return Win32().SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

// `path` with the system's own separators.
std::filesystem::path WithNativeSeparators(const std::filesystem::path& path)
{
    std::filesystem::path native = path;
    return native.make_preferred();
}

// Whether the system says that nothing is at `path`, rather than that it
// cannot tell.
bool IsGone(const std::filesystem::path& path)
{
    return Win32().GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
        && GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The access rights (the DACL) of `file`, in a security descriptor; none
// when they cannot be read.
std::vector<unsigned char> AccessRightsOf(const std::filesystem::path& file)
{
    std::vector<unsigned char> descriptor(kAccessRightsGuess);
    for (int tries = 0; tries < 2; ++tries) {
        DWORD needed = 0;
        if (Win32().GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(),
                static_cast<DWORD>(descriptor.size()), &needed))
            return descriptor;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= descriptor.size())
            break;
        descriptor.resize(needed);
    }
    return {};
}

// What a new copy takes over from the file it is to replace.
struct Traits {
    // What the copy is made with: FILE_ATTRIBUTE_NORMAL, or those of
    // kKeptAttributes that the file has.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    // A security descriptor that holds the file's access rights, or none.
    std::vector<unsigned char> accessRights;
};

// A file that is not there yet, or that cannot be looked at, has no traits
// to take over: the copy is made as any new file in its folder.
Traits TraitsOf(const std::filesystem::path& target)
{
    Traits traits;
    const DWORD attributes = Win32().GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return traits;
    if ((attributes & kKeptAttributes) != 0)
        traits.attributes = attributes & kKeptAttributes;
    traits.accessRights = AccessRightsOf(target);
    return traits;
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
    Traits traits = TraitsOf(n.target);
    // Only a copy that is to be given access rights asks for the right to
    // change them.
    const DWORD access = traits.accessRights.empty() ? GENERIC_WRITE : GENERIC_WRITE | WRITE_DAC;
    created_ = NameCopy(n.target.filename(), SaveOutcome::CreateFailed,
        [&n, &folder, &traits, access](const std::filesystem::path& name) -> std::optional<SaveOutcome> {
            const std::filesystem::path copy = folder / name;
            n.file = Win32().CreateFileW(
                copy.c_str(), access, 0, nullptr, CREATE_NEW, traits.attributes, nullptr);
            if (n.file != INVALID_HANDLE_VALUE) {
                n.copy = copy;
                return SaveOutcome::Done;
            }
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS)
                return std::nullopt;
            return FailedToCreate(error);
        });
    // A card without access rights refuses them, and the copy does without.
    if (created_ == SaveOutcome::Done && !traits.accessRights.empty())
        (void)Win32().SetKernelObjectSecurity(n.file, DACL_SECURITY_INFORMATION, traits.accessRights.data());
}

NewCopy::~NewCopy()
{
    Native& n = *native_;
    if (n.file != INVALID_HANDLE_VALUE)
        Win32().CloseHandle(n.file);
    if (!n.copy.empty() && !n.replaced)
        Win32().DeleteFileW(n.copy.c_str());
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
    if (!Win32().MoveFileExW(
            n.copy.c_str(), n.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // The move may have taken place and only its flush have failed: the
        // copy's name is gone then, and the target holds the new bytes. A
        // copy the card cannot tell about (a card pulled) is taken as not
        // moved, and removed.
        if (IsGone(n.copy)) {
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
    n.file = Win32().CreateFileW(WithNativeSeparators(path).c_str(),
        reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
        reading ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (n.file != INVALID_HANDLE_VALUE && Win32().GetFileType(n.file) == FILE_TYPE_DISK)
        opened_ = OpenOutcome::Opened;
}

ExistingFile::~ExistingFile()
{
    if (native_->file != INVALID_HANDLE_VALUE)
        Win32().CloseHandle(native_->file);
}

FileReadOutcome ExistingFile::ReadSome(char* buffer, std::size_t capacity, std::size_t& read)
{
    DWORD got = 0;
    read = 0;
    if (!Win32().ReadFile(native_->file, buffer,
            static_cast<DWORD>(capacity > kLargestBlock ? kLargestBlock : capacity), &got, nullptr))
        return FileReadOutcome::Failed;
    read = got;
    return FileReadOutcome::Read;
}

SaveOutcome ExistingFile::WriteFromStart(std::string_view bytes)
{
    HANDLE file = native_->file;
    if (!SeekToStart(file))
        return FailedToWrite(GetLastError());
    if (const SaveOutcome written = WriteAll(file, bytes); written != SaveOutcome::Done)
        return written;
    // The file pointer stands just after the new bytes: cut the file there.
    return Win32().SetEndOfFile(file) ? SaveOutcome::Done : FailedToWrite(GetLastError());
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
    const DWORD attributes = Win32().GetFileAttributesW(WithNativeSeparators(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}
