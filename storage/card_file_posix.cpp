// The file operations on Linux and other POSIX systems.
//
// A new copy is made with O_TMPFILE where the file system has unnamed files
// (ext4, xfs, btrfs, tmpfs...): it gets a name only just before it is renamed
// over the target. FAT and exFAT cards have none; there the copy is a named
// file from the start, removed again on every failure. After the rename the
// folder is synced, since the rename is a change of the folder, not of the
// file.
#include "posix_io.h"
#include "card_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failure to make or open a file.
SaveOutcome FailedToCreate(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
        return SaveOutcome::CreateRefused;
    default:
        return SaveOutcome::CreateFailed;
    }
}

// A failure of an operation on a file that is open.
SaveOutcome FailedToWrite(int error)
{
    return error == ENOSPC || error == EDQUOT ? SaveOutcome::WriteNoRoom : SaveOutcome::WriteFailed;
}

SaveOutcome WriteAt(int fd, std::string_view bytes, off_t offset)
{
    const int error = WriteAll(fd, bytes.data(), bytes.size(), offset);
    return error == 0 ? SaveOutcome::Done : FailedToWrite(error);
}

SaveOutcome SyncDataOf(int fd)
{
    return ::fdatasync(fd) == 0 ? SaveOutcome::Done : FailedToWrite(errno);
}

SaveOutcome CloseFile(int& fd)
{
    const int result = ::close(fd);
    fd = -1;
    return result == 0 ? SaveOutcome::Done : FailedToWrite(errno);
}

// The outcome of one try at a copy's name, by the call that tried it.
std::optional<SaveOutcome> NameTried(bool named, SaveOutcome (*failed)(int error))
{
    if (named)
        return SaveOutcome::Done;
    if (errno == EEXIST)
        return std::nullopt;
    return failed(errno);
}

} // namespace

struct NewCopy::Native {
    int folder = -1;
    int file = -1;
    std::string targetName;
    std::string copyName; // empty while the copy has no name
    bool replaced = false;
};

NewCopy::NewCopy(const std::filesystem::path& target)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    n.targetName = target.filename().native();
    const std::filesystem::path folder
        = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    n.folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (n.folder < 0) {
        created_ = FailedToCreate(errno);
        return;
    }

    // Linking an unnamed file needs its /proc entry.
    if (::access("/proc/self/fd", X_OK) == 0) {
        n.file = ::openat(n.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // EOPNOTSUPP: no unnamed files here; EISDIR: a kernel that predates them.
        if (n.file < 0 && errno != EOPNOTSUPP && errno != EISDIR) {
            created_ = FailedToCreate(errno);
            return;
        }
    }
    if (n.file < 0) {
        created_ = NameCopy(n.targetName, SaveOutcome::CreateFailed, [&n](const std::filesystem::path& name) {
            n.file = ::openat(n.folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (n.file >= 0)
                n.copyName = name.native();
            return NameTried(n.file >= 0, FailedToCreate);
        });
        if (created_ != SaveOutcome::Done)
            return;
    }

    // The old file's permissions. A card without them refuses this, and the
    // copy does without.
    struct stat old { };
    if (::fstatat(n.folder, n.targetName.c_str(), &old, 0) == 0)
        (void)::fchmod(n.file, old.st_mode & 07777);
    created_ = SaveOutcome::Done;
}

NewCopy::~NewCopy()
{
    Native& n = *native_;
    if (n.file >= 0)
        ::close(n.file);
    if (!n.copyName.empty() && !n.replaced)
        ::unlinkat(n.folder, n.copyName.c_str(), 0);
    // Nothing was written through the folder: closing it cannot fail the save.
    if (n.folder >= 0)
        ::close(n.folder);
}

SaveOutcome NewCopy::Write(std::string_view bytes)
{
    return WriteAt(native_->file, bytes, 0);
}

SaveOutcome NewCopy::SyncData()
{
    return SyncDataOf(native_->file);
}

SaveOutcome NewCopy::ReplaceTarget()
{
    Native& n = *native_;
    if (n.copyName.empty()) {
        const std::string procPath = "/proc/self/fd/" + std::to_string(n.file);
        const SaveOutcome named = NameCopy(
            n.targetName, SaveOutcome::WriteFailed, [&n, &procPath](const std::filesystem::path& name) {
                const bool linked
                    = ::linkat(AT_FDCWD, procPath.c_str(), n.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
                if (linked)
                    n.copyName = name.native();
                return NameTried(linked, FailedToWrite);
            });
        if (named != SaveOutcome::Done)
            return named;
    }
    if (const SaveOutcome closed = CloseFile(n.file); closed != SaveOutcome::Done)
        return closed;
    if (::renameat(n.folder, n.copyName.c_str(), n.folder, n.targetName.c_str()) != 0)
        return FailedToWrite(errno);
    n.replaced = true;
    return ::fsync(n.folder) == 0 ? SaveOutcome::Done : SaveOutcome::WriteFailed;
}

struct ExistingFile::Native {
    int file = -1;
};

ExistingFile::ExistingFile(const std::filesystem::path& path, Access access)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    // A pipe put in the file's place meanwhile must not hold up the open; on
    // a regular file O_NONBLOCK changes nothing.
    const int mode = access == Access::Read ? O_RDONLY | O_NONBLOCK : O_RDWR;
    n.file = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY);
    if (n.file < 0)
        return;
    struct stat status { };
    if (::fstat(n.file, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    opened_ = OpenOutcome::Opened;
}

ExistingFile::~ExistingFile()
{
    if (native_->file >= 0)
        ::close(native_->file);
}

FileReadOutcome ExistingFile::ReadSome(char* buffer, std::size_t capacity, std::size_t& read)
{
    const ssize_t got = ::ReadSome(native_->file, buffer, capacity);
    read = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got < 0 ? FileReadOutcome::Failed : FileReadOutcome::Read;
}

SaveOutcome ExistingFile::WriteFromStart(std::string_view bytes)
{
    if (const SaveOutcome written = WriteAt(native_->file, bytes, 0); written != SaveOutcome::Done)
        return written;
    return ::ftruncate(native_->file, static_cast<off_t>(bytes.size())) == 0 ? SaveOutcome::Done
                                                                             : FailedToWrite(errno);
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
    // AT_EACCESS: as this process's effective rights stand, without the
    // capabilities it has given up.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}
