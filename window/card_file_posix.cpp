// The card's file operations on Linux and other POSIX systems.
//
// A new copy is made with O_TMPFILE where the file system has unnamed files
// (ext4, xfs, btrfs, tmpfs...): it gets a name only just before it is renamed
// over the target. FAT and exFAT cards have none; there the copy is a named
// file from the start, removed again on every failure. After the rename the
// folder is synced, since the rename is a change of the folder, not of the
// file.
#include "card_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileFailure FailureOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileFailure::Refused;
    case ENOSPC:
    case EDQUOT:
        return FileFailure::NoRoom;
    default:
        return FileFailure::Failed;
    }
}

FileFailure LastFailure()
{
    return FailureOf(errno);
}

FileFailure WriteAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastFailure();
        if (written == 0)
            return FileFailure::NoRoom;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return FileFailure::None;
}

FileFailure CloseFile(int& fd)
{
    const int result = ::close(fd);
    fd = -1;
    return result == 0 ? FileFailure::None : LastFailure();
}

std::string Encoded(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

struct NewCopy::Native {
    int folder = -1;
    int file = -1;
    std::string targetName;
    std::string copyName; // empty while the copy has no name
    bool replaced = false;

    // Gives the copy a free name of its own in the folder, by `make` (which
    // creates or links the file under a name and sets errno on failure).
    template <typename Make> FileFailure Name(Make make)
    {
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = Encoded(CopyName(QString::fromStdString(targetName)));
            if (make(name)) {
                copyName = name;
                return FileFailure::None;
            }
            if (errno != EEXIST)
                return LastFailure();
        }
        return FileFailure::Failed;
    }
};

NewCopy::NewCopy(const QString& target)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    const QFileInfo info(target);
    n.targetName = Encoded(info.fileName());
    n.folder = ::open(Encoded(info.path()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (n.folder < 0) {
        created_ = LastFailure();
        return;
    }

    // Linking an unnamed file needs its /proc entry.
    if (::access("/proc/self/fd", X_OK) == 0) {
        n.file = ::openat(n.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // EOPNOTSUPP: no unnamed files here; EISDIR: a kernel that predates them.
        if (n.file < 0 && errno != EOPNOTSUPP && errno != EISDIR) {
            created_ = LastFailure();
            return;
        }
    }
    if (n.file < 0) {
        created_ = n.Name([&n](const std::string& name) {
            n.file = ::openat(n.folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            return n.file >= 0;
        });
        if (created_ != FileFailure::None)
            return;
    }

    // The old file's permissions. A card without them refuses this, and the
    // copy does without.
    struct stat old { };
    if (::fstatat(n.folder, n.targetName.c_str(), &old, 0) == 0)
        (void)::fchmod(n.file, old.st_mode & 07777);
    created_ = FileFailure::None;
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

FileFailure NewCopy::Write(std::string_view bytes)
{
    return WriteAt(native_->file, bytes, 0);
}

FileFailure NewCopy::SyncData()
{
    return ::fdatasync(native_->file) == 0 ? FileFailure::None : LastFailure();
}

FileFailure NewCopy::ReplaceTarget()
{
    Native& n = *native_;
    if (n.copyName.empty()) {
        const std::string procPath = "/proc/self/fd/" + std::to_string(n.file);
        const FileFailure named = n.Name([&n, &procPath](const std::string& name) {
            return ::linkat(AT_FDCWD, procPath.c_str(), n.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
        if (named != FileFailure::None)
            return named;
    }
    if (const FileFailure closed = CloseFile(n.file); closed != FileFailure::None)
        return closed;
    if (::renameat(n.folder, n.copyName.c_str(), n.folder, n.targetName.c_str()) != 0)
        return LastFailure();
    n.replaced = true;
    return ::fsync(n.folder) == 0 ? FileFailure::None : FileFailure::Failed;
}

struct FileInPlace::Native {
    int file = -1;
};

FileInPlace::FileInPlace(const QString& path)
    : native_(std::make_unique<Native>())
{
    Native& n = *native_;
    n.file = ::open(Encoded(path).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (n.file < 0) {
        opened_ = LastFailure();
        return;
    }
    struct stat status { };
    if (::fstat(n.file, &status) != 0 || !S_ISREG(status.st_mode)) {
        opened_ = FileFailure::Failed;
        return;
    }
    opened_ = FileFailure::None;
}

FileInPlace::~FileInPlace()
{
    if (native_->file >= 0)
        ::close(native_->file);
}

FileFailure FileInPlace::ReadAll(std::string& bytes, std::size_t limit, bool& tooLarge)
{
    bytes.clear();
    tooLarge = false;
    char block[65536];
    for (;;) {
        const ssize_t read = ::pread(native_->file, block, sizeof block, static_cast<off_t>(bytes.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return LastFailure();
        if (read == 0)
            return FileFailure::None;
        if (bytes.size() + static_cast<std::size_t>(read) > limit) {
            tooLarge = true;
            return FileFailure::None;
        }
        bytes.append(block, static_cast<std::size_t>(read));
    }
}

FileFailure FileInPlace::WriteFromStart(std::string_view bytes)
{
    if (const FileFailure written = WriteAt(native_->file, bytes, 0); written != FileFailure::None)
        return written;
    return ::ftruncate(native_->file, static_cast<off_t>(bytes.size())) == 0 ? FileFailure::None
                                                                             : LastFailure();
}

FileFailure FileInPlace::SyncData()
{
    return ::fdatasync(native_->file) == 0 ? FileFailure::None : LastFailure();
}

FileFailure FileInPlace::Close()
{
    return CloseFile(native_->file);
}
