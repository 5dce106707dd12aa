#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <windows.h>

// A test harness that makes the storage's Win32 calls on one folder fail, or
// ends the process at one of them, as a failing or pulled card would: the
// Windows twin of file_faults.h. While a Win32Faults object lives, it stands
// in for the entries of the storage's table of Win32 calls
// (storage/win32_calls.h), passes every call on to the system, and only looks
// at calls on the watched folder, the files and folders in it, and the
// handles opened on them.

// The calls, by kind.
enum class Win32Op {
    GetAttributes, // GetFileAttributesW
    GetSecurity, // GetFileSecurityW
    Create, // CreateFileW that may make a new file
    Open, // CreateFileW of an existing file (OPEN_EXISTING, TRUNCATE_EXISTING)
    SetSecurity, // SetKernelObjectSecurity
    FileType, // GetFileType
    Read, // ReadFile
    Write, // WriteFile
    Seek, // SetFilePointerEx
    SetEnd, // SetEndOfFile
    Flush, // FlushFileBuffers
    Close, // CloseHandle
    Move, // MoveFileExW: the move itself
    MoveFlush, // MoveFileExW with MOVEFILE_WRITE_THROUGH: the flush, once moved
    Delete, // DeleteFileW
    FindFirst, // FindFirstFileExW
    FindNext, // FindNextFileW
    FindClose, // FindClose
    MakeFolder, // CreateDirectoryW
    FreeSpace, // GetDiskFreeSpaceExW
    Any, // in a fault: a call of any kind
};

const char* NameOf(Win32Op op);

// The `nth` call of kind `op` since the harness was armed (counting from 1)
// fails with `error`, a Win32 error code, without taking place; with
// kTerminate, the process ends just before it, as TerminateProcess ends it,
// with the exit code kTerminatedExitCode. With `lasting`, every later call of
// that kind fails too: a card once pulled stays pulled. A failing CloseHandle
// or FindClose closes the handle all the same, and a failing MoveFlush comes
// after the move, as on Windows.
struct Win32Fault {
    Win32Op op;
    int nth;
    DWORD error;
    bool lasting = false;
};

constexpr DWORD kTerminate = 0xFFFFFFFF;
constexpr UINT kTerminatedExitCode = 137;

class Win32Faults {
public:
    // Arms the harness for `folder`; `seen` is called before each watched
    // call, before any fault or end.
    Win32Faults(const std::filesystem::path& folder, std::vector<Win32Fault> faults,
        std::function<void(Win32Op)> seen = nullptr);
    ~Win32Faults();
    Win32Faults(const Win32Faults&) = delete;
    Win32Faults& operator=(const Win32Faults&) = delete;

    // The watched calls so far, in order.
    std::vector<Win32Op> Seen() const;
};
