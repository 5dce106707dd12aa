// The system calls of the track operations on Linux and other POSIX systems.
//
// Every name is resolved relative to the open folder, so that the folder's
// path is looked up once. A rename that must not replace a file looks first:
// renameat2's RENAME_NOREPLACE is missing on FAT cards mounted through FUSE,
// and a card is changed by one program at a time. A changed folder is synced
// with fsync on the folder itself, which is what puts a rename or a removal
// on the card.
#include "posix_io.h"
#include "card_folder.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

SystemError CurrentErrno()
{
    return static_cast<SystemError>(errno);
}

SystemError ResultOf(int result)
{
    return result == 0 ? 0 : CurrentErrno();
}

} // namespace

CardTrouble TroubleOf(SystemError error)
{
    switch (error) {
    case 0:
        return CardTrouble::None;
    case ENOSPC:
    case EDQUOT:
        return CardTrouble::NoRoom;
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE:
        return CardTrouble::Pulled;
    case EROFS:
    case EACCES:
    case EPERM:
        return CardTrouble::Refused;
    case EEXIST:
    case ENOTEMPTY:
        return CardTrouble::NameTaken;
    case ENAMETOOLONG:
        return CardTrouble::NameTooLong;
    default:
        return CardTrouble::Other;
    }
}

std::string SystemErrorText(SystemError error)
{
    return std::generic_category().message(static_cast<int>(error));
}

SystemError NameTakenError()
{
    return EEXIST;
}

bool IsNameTaken(SystemError error)
{
    return error == EEXIST;
}

bool IsNotFound(SystemError error)
{
    return error == ENOENT;
}

SystemError LastSystemError()
{
    return errno != 0 ? CurrentErrno() : EIO;
}

struct CardFolder::Native {
    int folder = -1;
};

CardFolder::CardFolder(const std::filesystem::path& folder)
    : path_(folder)
    , native_(std::make_unique<Native>())
{
    native_->folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (native_->folder < 0)
        openError_ = CurrentErrno();
}

CardFolder::~CardFolder()
{
    // Nothing was written through the descriptor itself: closing it cannot
    // undo a change that a sync confirmed.
    if (native_->folder >= 0)
        ::close(native_->folder);
}

MoveResult CardFolder::MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const int folder = native_->folder;
    if (::renameat(folder, from.c_str(), folder, to.c_str()) != 0)
        return { CurrentErrno(), false };
    return { 0, true };
}

MoveResult CardFolder::MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    struct stat status { };
    if (::fstatat(native_->folder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return { EEXIST, false };
    if (errno != ENOENT)
        return { CurrentErrno(), false };
    return MoveReplacing(from, to);
}

SystemError CardFolder::Remove(const std::filesystem::path& name)
{
    return ResultOf(::unlinkat(native_->folder, name.c_str(), 0));
}

SystemError CardFolder::MakeFolder(const std::filesystem::path& name)
{
    return ResultOf(::mkdirat(native_->folder, name.c_str(), 0777));
}

SystemError CardFolder::FolderAt(const std::filesystem::path& name)
{
    struct stat status { };
    if (::fstatat(native_->folder, name.c_str(), &status, 0) != 0)
        return CurrentErrno();
    return S_ISDIR(status.st_mode) ? 0 : EEXIST;
}

SystemError CardFolder::Sync()
{
    return ResultOf(::fsync(native_->folder));
}

struct NewCardFile::Native {
    int file = -1;
};

NewCardFile::NewCardFile(CardFolder& folder, const std::filesystem::path& name)
    : native_(std::make_unique<Native>())
{
    native_->file
        = ::openat(folder.native_->folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (native_->file < 0)
        createError_ = CurrentErrno();
}

NewCardFile::~NewCardFile()
{
    if (native_->file >= 0)
        ::close(native_->file);
}

SystemError NewCardFile::Write(const char* bytes, std::size_t size)
{
    return static_cast<SystemError>(WriteAll(native_->file, bytes, size));
}

SystemError NewCardFile::SyncData()
{
    return ResultOf(::fdatasync(native_->file));
}

SystemError NewCardFile::Close()
{
    if (native_->file < 0)
        return 0;
    const int result = ::close(native_->file);
    native_->file = -1;
    return ResultOf(result);
}

struct SourceFile::Native {
    int file = -1;
};

SourceFile::SourceFile(const std::filesystem::path& path)
    : native_(std::make_unique<Native>())
{
    // A pipe put in the file's place must not hold up the open; on a regular
    // file O_NONBLOCK changes nothing.
    native_->file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (native_->file < 0) {
        openError_ = CurrentErrno();
        return;
    }
    struct stat status { };
    if (::fstat(native_->file, &status) != 0) {
        openError_ = CurrentErrno();
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        openError_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return;
    }
    // Read-ahead for a file read once from start to end.
    (void)::posix_fadvise(native_->file, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SourceFile::~SourceFile()
{
    // Read only: its close has nothing to report.
    if (native_->file >= 0)
        ::close(native_->file);
}

SystemError SourceFile::Read(char* buffer, std::size_t capacity, std::size_t& read)
{
    const ssize_t got = ReadSome(native_->file, buffer, capacity);
    read = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got < 0 ? CurrentErrno() : 0;
}

FolderSpace FreeSpaceOf(const std::filesystem::path& folder)
{
    FolderSpace space;
    struct statvfs status { };
    if (::statvfs(folder.c_str(), &status) != 0) {
        space.error = CurrentErrno();
        return space;
    }
    if (status.f_blocks == 0)
        return space;
    space.freeBytes = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    space.clusterBytes = status.f_frsize;
    return space;
}
