#pragma once

#include <filesystem>
#include <functional>
#include <vector>

// A test harness that makes the file operations in one folder fail, or kills
// the process at one of them, as a failing or pulled card would. It replaces
// the C library's file functions in the test program that links it (the
// program's own definitions come first), passes every call on to the next
// definition (the sanitizers' and then the C library's), and only looks at
// calls on the watched folder, its files and the descriptors opened on them,
// made by the thread that armed it, while a FileFaults object lives.

// The operations, by kind.
enum class FileOp {
    OpenFolder, // open() of the folder itself
    CreateUnnamed, // open() with O_TMPFILE
    CreateNamed, // open() with O_CREAT
    Open, // any other open()
    Chmod,
    Read,
    Write,
    Truncate,
    DataSync,
    Sync,
    Link,
    Rename,
    Unlink,
    Close,
    ReadFolder, // readdir() of the folder or of one below it
    Stat, // fstatat()
    MakeFolder, // mkdir() or mkdirat()
    FreeSpace, // statvfs()
    Any, // in a fault: an operation of any kind
};

const char* NameOf(FileOp op);

// The `nth` operation of kind `op` since the harness was armed (0: every one)
// fails with `error` (an errno value) without taking place, or, with kKill,
// the process is killed with SIGKILL just before it. With `lasting`, every
// later operation of that kind fails too, and with Any every later operation:
// a card once pulled stays pulled. A failing close() closes the descriptor all
// the same, as Linux does.
struct FileFault {
    FileOp op;
    int nth;
    int error;
    bool lasting = false;
};
constexpr int kKill = -1;

class FileFaults {
public:
    // Arms the harness for `folder`; `seen` is called before each watched
    // operation, before any fault or kill.
    FileFaults(const std::filesystem::path& folder, std::vector<FileFault> faults,
        std::function<void(FileOp)> seen = nullptr);
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The watched operations so far, in order.
    std::vector<FileOp> Seen() const;
};
