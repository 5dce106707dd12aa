/*
 * Puts functions with the C library's own names in front of the library, so that a test can watch
 * file operations in one folder and make chosen ones fail or kill the process. A FileFaults object
 * arms the harness for the thread that makes it and disarms it when destroyed. Each replaced
 * function checks whether its path or descriptor is watched, lets Happens record the operation and
 * pick an error, and then either fails with that error or calls the library's function.
 * Descriptors join the watched set in OpenAt and leave it in close.
 */
#include "file_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// What one FileFaults object set up and has seen so far. Only the arming thread touches it, so it
// needs no lock.
struct Armed {
    // Absolute and with links resolved, because it is compared as text with paths that PathOfFd
    // gets from the system.
    std::string folder;
    std::vector<FileFault> faults;
    std::function<void(FileOp)> seen;
    // The operations in order, failed ones included; its size is also the running number for
    // faults on FileOp::Any.
    std::vector<FileOp> ops;
    std::map<FileOp, int> counts;
    // Descriptors opened through OpenAt inside the folder and not closed since. Operations on
    // other descriptors pass untouched.
    std::set<int> fds;
    bool busy = false; // inside `seen`: its own file calls pass untouched
};

// Null while no FileFaults object exists. Test Watching() before using it.
Armed* armed = nullptr;
// The thread that armed the harness. Calls from other threads (a check that
// the window runs in the background) pass untouched, and never look at
// `armed` while it is made or deleted.
std::atomic<std::thread::id> armedThread;

// The next definition of a C library function after this program's own.
template <typename Function> Function* Next(const char* name)
{
    // RTLD_NEXT skips this program's own definition; an ordinary lookup could find the replacement
    // again and call it without end. Callers keep the result in a static, so the search is done
    // once for each function.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

std::string PathOfFd(int fd)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no closing zero byte, so the string is built from the returned length. A
    // failure gives an empty path, which matches no watched folder.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// `path` as seen from `dirfd`, made absolute; a trailing "/." is dropped.
std::string Absolute(int dirfd, const char* path)
{
    // The parts are joined as text, without resolving links or "..". With a descriptor on /tmp/w,
    // "a.txt" becomes /tmp/w/a.txt and "." becomes /tmp/w/. and then /tmp/w, which is how the
    // folder itself is recognised.
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        std::string base;
        if (dirfd == AT_FDCWD) {
            char cwd[PATH_MAX];
            base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
        } else {
            base = PathOfFd(dirfd);
        }
        full = base + "/" + full;
    }
    while (full.size() > 2 && full.compare(full.size() - 2, 2, "/.") == 0)
        full.resize(full.size() - 2);
    return full;
}

bool Watching()
{
    // The thread is compared first, and && stops there for other threads and while nothing is
    // armed, so `armed` is not read when it may be null or on its way out. The empty thread id of
    // the disarmed state equals that of no running thread.
    return armedThread.load() == std::this_thread::get_id() && !armed->busy;
}

bool WatchedPath(int dirfd, const char* path)
{
    if (!Watching() || !path)
        return false;
    const std::string full = Absolute(dirfd, path);
    // The added slash keeps a neighbour out: with /tmp/w watched, /tmp/w/a matches but /tmp/work
    // does not.
    return full == armed->folder || full.rfind(armed->folder + "/", 0) == 0;
}

bool WatchedFolderListing(DIR* listing)
{
    if (!Watching())
        return false;
    // A listing is recognised by the path behind its descriptor and not through `fds`, so it
    // counts however its descriptor was opened.
    const std::string folder = PathOfFd(::dirfd(listing));
    return folder == armed->folder || folder.rfind(armed->folder + "/", 0) == 0;
}

bool WatchedFd(int fd)
{
    return Watching() && armed->fds.count(fd) > 0;
}

bool Hits(const FileFault& fault, int nth)
{
    // 0 means every time. Otherwise `nth` counts from 1: with 3 only the third operation is hit,
    // and with `lasting` the third and those after it.
    return fault.nth == 0 || nth == fault.nth || (fault.lasting && nth > fault.nth);
}

// Notes a watched operation and returns the error it is to fail with, or 0.
// Kills the process when it is to die here.
int Happens(FileOp op)
{
    // Counted before any fault is looked at, so an operation that fails still moves the numbers
    // on. After Open, Write, Write and Sync, the Sync is number 1 of its kind and number 4 for
    // FileOp::Any.
    armed->ops.push_back(op);
    const int nth = ++armed->counts[op];
    const int nthOfAny = static_cast<int>(armed->ops.size());
    // Called before the operation itself runs, so the callback sees the folder as it was left by
    // the operations before.
    if (armed->seen) {
        armed->busy = true;
        armed->seen(op);
        armed->busy = false;
    }
    // The first fault in the list that hits decides, and later ones are not looked at. If its
    // error is 0, the operation goes ahead.
    for (const FileFault& fault : armed->faults) {
        const bool hits
            = fault.op == FileOp::Any ? Hits(fault, nthOfAny) : fault.op == op && Hits(fault, nth);
        if (!hits)
            continue;
        if (fault.error == kKill) {
            ::kill(::getpid(), SIGKILL);
            // SIGKILL cannot be caught, so no destructor or exit handler runs. The loop keeps this
            // thread from going on to the operation before the signal takes effect.
            for (;;)
                ::pause();
        }
        return fault.error;
    }
    return 0;
}

int Fail(int error)
{
    // The C library's way of reporting an error: the code in errno and -1 as the result.
    errno = error;
    return -1;
}

int OpenAt(int dirfd, const char* path, int flags, mode_t mode)
{
    static auto* next = Next<int(int, const char*, int, ...)>("openat");
    if (!WatchedPath(dirfd, path))
        return next(dirfd, path, flags, mode);
    // The order of the tests matters. O_TMPFILE consists of several bits, one of them shared with
    // O_DIRECTORY, so all of them are compared; and since such an open names a folder, it must be
    // told apart before the test for OpenFolder. A folder below the watched one counts as plain
    // Open.
    FileOp op = FileOp::Open;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        op = FileOp::CreateUnnamed;
    else if (flags & O_CREAT)
        op = FileOp::CreateNamed;
    else if (Absolute(dirfd, path) == armed->folder)
        op = FileOp::OpenFolder;
    if (const int error = Happens(op))
        return Fail(error);
    const int fd = next(dirfd, path, flags, mode);
    // Only a descriptor that was really opened is watched; from here on its reads, writes and
    // syncs are counted.
    if (fd >= 0)
        armed->fds.insert(fd);
    return fd;
}

mode_t ModeArgument(int flags, va_list arguments)
{
    // The caller passes a mode only with O_CREAT or O_TMPFILE, and reading an argument that was
    // not passed is undefined.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

// An operation on a descriptor: `call` runs it unless it is to fail.
template <typename Call> auto OnFd(int fd, FileOp op, Call call) -> decltype(call())
{
    // Passing calls go straight on without being counted. For a watched descriptor a fault means
    // `call` does not run at all, so a failed write leaves the file as it was.
    if (!WatchedFd(fd))
        return call();
    if (const int error = Happens(op))
        return Fail(error);
    return call();
}

} // namespace

const char* NameOf(FileOp op)
{
    // Without a default case, compilers that check switches over an enum can point out an
    // operation missing here.
    switch (op) {
    case FileOp::OpenFolder:
        return "OpenFolder";
    case FileOp::CreateUnnamed:
        return "CreateUnnamed";
    case FileOp::CreateNamed:
        return "CreateNamed";
    case FileOp::Open:
        return "Open";
    case FileOp::Chmod:
        return "Chmod";
    case FileOp::Read:
        return "Read";
    case FileOp::Write:
        return "Write";
    case FileOp::Truncate:
        return "Truncate";
    case FileOp::DataSync:
        return "DataSync";
    case FileOp::Sync:
        return "Sync";
    case FileOp::Link:
        return "Link";
    case FileOp::Rename:
        return "Rename";
    case FileOp::Unlink:
        return "Unlink";
    case FileOp::Close:
        return "Close";
    case FileOp::ReadFolder:
        return "ReadFolder";
    case FileOp::Stat:
        return "Stat";
    case FileOp::MakeFolder:
        return "MakeFolder";
    case FileOp::FreeSpace:
        return "FreeSpace";
    case FileOp::Any:
        return "Any";
    }
    return "?";
}

FileFaults::FileFaults(
    const std::filesystem::path& folder, std::vector<FileFault> faults, std::function<void(FileOp)> seen)
{
    EXPECT_EQ(armed, nullptr) << "the file fault harness is armed twice";
    // Throws if the folder does not exist, and does so before anything is allocated or armed.
    const std::string watched = std::filesystem::canonical(folder).native();
    armed = new Armed;
    armed->folder = watched;
    armed->faults = std::move(faults);
    armed->seen = std::move(seen);
    // Set last: until then Watching() is false, so the setting up is not recorded and no
    // half-filled record is used.
    armedThread = std::this_thread::get_id();
}

FileFaults::~FileFaults()
{
    // The reverse of arming: the watching stops first, so a file call made during the deletion
    // does not reach the record.
    armedThread = std::thread::id();
    delete armed;
    armed = nullptr;
}

std::vector<FileOp> FileFaults::Seen() const
{
    // A copy of the operations so far; later ones do not change it.
    return armed->ops;
}

// The C library's functions, as this program sees them.
extern "C" {

// Goes through openat with the current folder as the base, which means the same, so that the four
// open functions share OpenAt.
int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(AT_FDCWD, path, flags, mode);
}

// Code built for 64-bit file offsets calls the names ending in 64, so these need a replacement
// too, or its calls would slip past.
int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(dirfd, path, flags, mode);
}

// Here and in the functions below, OnFd runs the lambda before it returns, so capturing the
// arguments by reference is enough.
ssize_t read(int fd, void* buffer, size_t count)
{
    static auto* next = Next<ssize_t(int, void*, size_t)>("read");
    return OnFd(fd, FileOp::Read, [&] { return next(fd, buffer, count); });
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    static auto* next = Next<ssize_t(int, void*, size_t, off_t)>("pread");
    return OnFd(fd, FileOp::Read, [&] { return next(fd, buffer, count, offset); });
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    static auto* next = Next<ssize_t(int, void*, size_t, off64_t)>("pread64");
    return OnFd(fd, FileOp::Read, [&] { return next(fd, buffer, count, offset); });
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static auto* next = Next<ssize_t(int, const void*, size_t)>("write");
    return OnFd(fd, FileOp::Write, [&] { return next(fd, buffer, count); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static auto* next = Next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return OnFd(fd, FileOp::Write, [&] { return next(fd, buffer, count, offset); });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static auto* next = Next<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
    return OnFd(fd, FileOp::Write, [&] { return next(fd, buffer, count, offset); });
}

// The noexcept follows the C library's declaration. An exception thrown by `seen` inside such a
// function would end the program.
int ftruncate(int fd, off_t length) noexcept
{
    static auto* next = Next<int(int, off_t)>("ftruncate");
    return OnFd(fd, FileOp::Truncate, [&] { return next(fd, length); });
}

int ftruncate64(int fd, off64_t length) noexcept
{
    static auto* next = Next<int(int, off64_t)>("ftruncate64");
    return OnFd(fd, FileOp::Truncate, [&] { return next(fd, length); });
}

// Counted apart from fsync, so a fault can be aimed at either of the two.
int fdatasync(int fd)
{
    static auto* next = Next<int(int)>("fdatasync");
    return OnFd(fd, FileOp::DataSync, [&] { return next(fd); });
}

int fsync(int fd)
{
    static auto* next = Next<int(int)>("fsync");
    return OnFd(fd, FileOp::Sync, [&] { return next(fd); });
}

int fchmod(int fd, mode_t mode) noexcept
{
    static auto* next = Next<int(int, mode_t)>("fchmod");
    return OnFd(fd, FileOp::Chmod, [&] { return next(fd, mode); });
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) noexcept
{
    static auto* next = Next<int(int, const char*, int, const char*, int)>("linkat");
    // Only the new name decides. The old one may lie outside the folder, as /proc/self/fd/N does
    // when an unnamed file is given its name.
    if (!WatchedPath(newdirfd, newpath))
        return next(olddirfd, oldpath, newdirfd, newpath, flags);
    if (const int error = Happens(FileOp::Link))
        return Fail(error);
    return next(olddirfd, oldpath, newdirfd, newpath, flags);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) noexcept
{
    static auto* next = Next<int(int, const char*, int, const char*)>("renameat");
    // Judged by the target: a file moved into the folder, or within it, counts as a Rename, while
    // one moved out of it passes uncounted.
    if (!WatchedPath(newdirfd, newpath))
        return next(olddirfd, oldpath, newdirfd, newpath);
    if (const int error = Happens(FileOp::Rename))
        return Fail(error);
    return next(olddirfd, oldpath, newdirfd, newpath);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    static auto* next = Next<int(int, const char*, int)>("unlinkat");
    // Also covers folders removed with AT_REMOVEDIR; they count as Unlink like files.
    if (!WatchedPath(dirfd, path))
        return next(dirfd, path, flags);
    if (const int error = Happens(FileOp::Unlink))
        return Fail(error);
    return next(dirfd, path, flags);
}

int close(int fd)
{
    static auto* next = Next<int(int)>("close");
    if (!WatchedFd(fd))
        return next(fd);
    // Taken out of the set first, because the system may give the same number to the next file
    // opened, which need not be in the folder.
    armed->fds.erase(fd);
    const int error = Happens(FileOp::Close);
    // The descriptor is closed even when an error is to be reported, as Linux does too, so a fault
    // here leaks none. Fail comes afterwards, so that the real close cannot overwrite errno.
    const int result = next(fd);
    return error ? Fail(error) : result;
}

int fstatat(int dirfd, const char* path, struct stat* status, int flags) noexcept
{
    static auto* next = Next<int(int, const char*, struct stat*, int)>("fstatat");
    if (!WatchedPath(dirfd, path))
        return next(dirfd, path, status, flags);
    // On a fault `status` is left unfilled, as the real call is not made.
    if (const int error = Happens(FileOp::Stat))
        return Fail(error);
    return next(dirfd, path, status, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* status, int flags) noexcept
{
    static auto* next = Next<int(int, const char*, struct stat64*, int)>("fstatat64");
    if (!WatchedPath(dirfd, path))
        return next(dirfd, path, status, flags);
    if (const int error = Happens(FileOp::Stat))
        return Fail(error);
    return next(dirfd, path, status, flags);
}

int mkdirat(int dirfd, const char* path, mode_t mode) noexcept
{
    static auto* next = Next<int(int, const char*, mode_t)>("mkdirat");
    if (!WatchedPath(dirfd, path))
        return next(dirfd, path, mode);
    if (const int error = Happens(FileOp::MakeFolder))
        return Fail(error);
    return next(dirfd, path, mode);
}

// Has its own call to the library but counts as the same operation as mkdirat.
int mkdir(const char* path, mode_t mode) noexcept
{
    static auto* next = Next<int(const char*, mode_t)>("mkdir");
    if (!WatchedPath(AT_FDCWD, path))
        return next(path, mode);
    if (const int error = Happens(FileOp::MakeFolder))
        return Fail(error);
    return next(path, mode);
}

int statvfs(const char* path, struct statvfs* status) noexcept
{
    static auto* next = Next<int(const char*, struct statvfs*)>("statvfs");
    if (!WatchedPath(AT_FDCWD, path))
        return next(path, status);
    // Lets a test make the question for free space fail without filling a disk.
    if (const int error = Happens(FileOp::FreeSpace))
        return Fail(error);
    return next(path, status);
}

int statvfs64(const char* path, struct statvfs64* status) noexcept
{
    static auto* next = Next<int(const char*, struct statvfs64*)>("statvfs64");
    if (!WatchedPath(AT_FDCWD, path))
        return next(path, status);
    if (const int error = Happens(FileOp::FreeSpace))
        return Fail(error);
    return next(path, status);
}

// A failing readdir() returns no entry and sets errno; the entries it would
// have returned come with the next call.
struct dirent* readdir(DIR* listing)
{
    static auto* next = Next<struct dirent*(DIR*)>("readdir");
    // Each call counts, the last one that finds nothing more included: a listing of four entries
    // makes five ReadFolder operations.
    if (WatchedFolderListing(listing))
        if (const int error = Happens(FileOp::ReadFolder)) {
            // A null result alone would look like the end of the folder; errno is what tells the
            // caller it was a failure.
            errno = error;
            return nullptr;
        }
    return next(listing);
}

struct dirent64* readdir64(DIR* listing)
{
    static auto* next = Next<struct dirent64*(DIR*)>("readdir64");
    if (WatchedFolderListing(listing))
        if (const int error = Happens(FileOp::ReadFolder)) {
            errno = error;
            return nullptr;
        }
    return next(listing);
}

} // extern "C"
