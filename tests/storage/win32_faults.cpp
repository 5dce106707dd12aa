/*
 * Swaps the entries of the storage's Win32 call table for wrappers that can fail a chosen call or
 * end the process at it. A wrapper first asks whether its path or handle is watched; if so, the
 * call is recorded, counted, shown to the observer and matched against the faults, and it reaches
 * the saved system entry unless a fault stops it. Handles opened on watched paths go into a shared
 * set, so that later calls on them are recognised until they are closed. This state hangs off one
 * global pointer, which the constructor sets and the destructor clears.
 */
#include "win32_faults.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "win32_calls.h"

namespace {

// The state of the harness in force. No lock guards it, so calls through the table have to come
// from one thread at a time while it is armed.
struct Armed {
    std::wstring folder; // full path, without a separator at its end but a drive's
    std::vector<Win32Fault> faults;
    std::function<void(Win32Op)> seen;
    // Watched calls of all kinds; the size is also the running number that faults on Any are
    // matched against.
    std::vector<Win32Op> ops;
    std::map<Win32Op, int> counts;
    // File and search handles share this set, so FindNextFileW and FindClose find theirs just as
    // ReadFile and CloseHandle do.
    std::set<HANDLE> handles;
    // The table as it was before: the system's own calls.
    Win32Calls system;
};

// Null while no harness lives. The wrappers use it without a check to reach the system's calls, so
// they may be in the table only while it is set.
Armed* armed = nullptr;

// `path` made absolute, with the system's separators.
std::wstring FullPath(const wchar_t* path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return std::wstring();
        // On success the length leaves out the terminating null and so is below the buffer's size;
        // otherwise it is the size needed, null included. A full path of 300 characters first
        // gives 301, the buffer grows to that, and the second round returns 300.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

// Windows compares names without regard to case.
bool SameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(
               a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// Only the text of the path is compared, so a file that does not exist yet is watched too.
bool WatchedPath(const wchar_t* path)
{
    if (!armed || !path)
        return false;
    const std::wstring full = FullPath(path);
    const std::wstring& folder = armed->folder;
    // A common prefix is not enough: with the folder C:\card, the path C:\cards\x agrees in its
    // first 7 characters, but an "s" follows where a separator has to be, so it is not watched.
    if (full.size() < folder.size() || !SameName(std::wstring_view(full).substr(0, folder.size()), folder))
        return false;
    // A drive's root folder ends in a separator.
    return full.size() == folder.size() || folder.back() == L'\\' || full[folder.size()] == L'\\';
}

// A handle opened before the harness was armed is not in the set, so calls on it pass unseen.
bool WatchedHandle(HANDLE handle)
{
    return armed && armed->handles.count(handle) > 0;
}

// With nth 3, a plain fault hits call 3 alone; a lasting one hits 3, 4, 5 and so on.
bool Hits(const Win32Fault& fault, int nth)
{
    return nth == fault.nth || (fault.lasting && nth > fault.nth);
}

// Notes a watched call and returns the error it is to fail with, or
// ERROR_SUCCESS. Ends the process when it is to end here.
DWORD Happens(Win32Op op)
{
    // The call is noted before the observer and the faults, so a call that fails is in the list
    // and the counts as well. After Create, Write, Write, the last call is number 2 of its kind
    // and number 3 of any, so a fault on either number hits it.
    armed->ops.push_back(op);
    const int nth = ++armed->counts[op];
    const int nthOfAny = static_cast<int>(armed->ops.size());
    if (armed->seen)
        armed->seen(op);
    // The first fault in the list that hits decides; later ones are not looked at.
    for (const Win32Fault& fault : armed->faults) {
        const bool hits = fault.op == Win32Op::Any ? Hits(fault, nthOfAny) : fault.op == op && Hits(fault, nth);
        if (!hits)
            continue;
        if (fault.error == kTerminate) {
            // No destructors run and no stream buffers are written out, as when the program is
            // killed. The loop keeps this thread from going on to make the call.
            TerminateProcess(GetCurrentProcess(), kTerminatedExitCode);
            for (;;)
                Sleep(INFINITE);
        }
        return fault.error;
    }
    return ERROR_SUCCESS;
}

// Whether a watched call of kind `op` is to fail; its error is then the
// thread's last error.
bool Fails(Win32Op op)
{
    // Happens uses the armed state without a check, so callers first make sure that the path or
    // handle is watched.
    const DWORD error = Happens(op);
    if (error)
        SetLastError(error);
    return error != ERROR_SUCCESS;
}

// A call on a handle: `call` makes it unless it is to fail, when `failed` is
// returned instead.
template <typename Call, typename Result> Result OnHandle(HANDLE handle, Win32Op op, Result failed, Call call)
{
    // The order matters: asking Fails first would count calls that have nothing to do with the
    // watched folder.
    if (WatchedHandle(handle) && Fails(op))
        return failed;
    return call();
}

// A call on a path, likewise.
template <typename Call, typename Result> Result OnPath(const wchar_t* path, Win32Op op, Result failed, Call call)
{
    if (WatchedPath(path) && Fails(op))
        return failed;
    return call();
}

// A call that opens a handle on a path, likewise; the handle is watched
// until it is closed when the path is.
template <typename Call> HANDLE Opening(const wchar_t* path, Win32Op op, Call open)
{
    if (!WatchedPath(path))
        return open();
    if (Fails(op))
        return INVALID_HANDLE_VALUE;
    const HANDLE handle = open();
    // A failed open gives no handle to follow, though the call has been counted.
    if (handle != INVALID_HANDLE_VALUE)
        armed->handles.insert(handle);
    return handle;
}

HANDLE WINAPI CreateFileFaulty(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
    DWORD disposition, DWORD flags, HANDLE model)
{
    // The disposition decides, not whether the file is there: OPEN_ALWAYS and CREATE_ALWAYS count
    // as Create even on an existing file.
    const bool opens = disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
    return Opening(path, opens ? Win32Op::Open : Win32Op::Create,
        [&] { return armed->system.CreateFileW(path, access, sharing, security, disposition, flags, model); });
}

DWORD WINAPI GetFileTypeFaulty(HANDLE file)
{
    // FILE_TYPE_UNKNOWN can also be a true answer; the last error set by Fails is what marks it as
    // a failure.
    return OnHandle(file, Win32Op::FileType, DWORD { FILE_TYPE_UNKNOWN },
        [&] { return armed->system.GetFileType(file); });
}

BOOL WINAPI ReadFileFaulty(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped)
{
    // A call that is made to fail never reaches the system, so the count is cleared here;
    // otherwise the caller would see whatever it held before.
    if (read && WatchedHandle(file))
        *read = 0;
    return OnHandle(file, Win32Op::Read, FALSE,
        [&] { return armed->system.ReadFile(file, buffer, size, read, overlapped); });
}

BOOL WINAPI WriteFileFaulty(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (written && WatchedHandle(file))
        *written = 0;
    return OnHandle(file, Win32Op::Write, FALSE,
        [&] { return armed->system.WriteFile(file, buffer, size, written, overlapped); });
}

BOOL WINAPI SetFilePointerExFaulty(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method)
{
    return OnHandle(file, Win32Op::Seek, FALSE,
        [&] { return armed->system.SetFilePointerEx(file, distance, position, method); });
}

BOOL WINAPI SetEndOfFileFaulty(HANDLE file)
{
    return OnHandle(file, Win32Op::SetEnd, FALSE, [&] { return armed->system.SetEndOfFile(file); });
}

BOOL WINAPI FlushFileBuffersFaulty(HANDLE file)
{
    return OnHandle(file, Win32Op::Flush, FALSE, [&] { return armed->system.FlushFileBuffers(file); });
}

// Closed even when it fails, as Windows does.
template <typename Close> BOOL Closing(HANDLE handle, Win32Op op, Close close)
{
    if (!WatchedHandle(handle))
        return close();
    // The system may give the same value to a new handle once this one is closed, so it leaves the
    // set whether or not the close is to fail.
    armed->handles.erase(handle);
    const bool fails = Fails(op);
    // The real close may change the thread's last error, so the injected one is kept and put back
    // after it.
    const DWORD error = GetLastError();
    const BOOL closed = close();
    if (fails) {
        SetLastError(error);
        return FALSE;
    }
    return closed;
}

BOOL WINAPI CloseHandleFaulty(HANDLE handle)
{
    return Closing(handle, Win32Op::Close, [&] { return armed->system.CloseHandle(handle); });
}

BOOL WINAPI MoveFileExFaulty(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    // The destination alone decides: a move out of the watched folder to elsewhere is neither
    // counted nor failed.
    if (!WatchedPath(to))
        return armed->system.MoveFileExW(from, to, flags);
    // A move that the system itself refuses counts as a Move, keeps the system's error and has no
    // MoveFlush after it.
    if (Fails(Win32Op::Move) || !armed->system.MoveFileExW(from, to, flags))
        return FALSE;
    // The file already has its new name here, so a failure from this point on leaves the move
    // done. A successful move with MOVEFILE_WRITE_THROUGH takes up two numbers in the count of
    // Any.
    return (flags & MOVEFILE_WRITE_THROUGH) && Fails(Win32Op::MoveFlush) ? FALSE : TRUE;
}

BOOL WINAPI DeleteFileFaulty(LPCWSTR path)
{
    return OnPath(path, Win32Op::Delete, FALSE, [&] { return armed->system.DeleteFileW(path); });
}

DWORD WINAPI GetFileAttributesFaulty(LPCWSTR path)
{
    return OnPath(path, Win32Op::GetAttributes, DWORD { INVALID_FILE_ATTRIBUTES },
        [&] { return armed->system.GetFileAttributesW(path); });
}

BOOL WINAPI GetFileSecurityFaulty(LPCWSTR path, SECURITY_INFORMATION wanted, PSECURITY_DESCRIPTOR descriptor,
    DWORD size, LPDWORD needed)
{
    // Asking for the size needed is a call of its own in the count. An injected failure leaves
    // `needed` untouched.
    return OnPath(path, Win32Op::GetSecurity, FALSE,
        [&] { return armed->system.GetFileSecurityW(path, wanted, descriptor, size, needed); });
}

BOOL WINAPI SetKernelObjectSecurityFaulty(
    HANDLE handle, SECURITY_INFORMATION given, PSECURITY_DESCRIPTOR descriptor)
{
    return OnHandle(handle, Win32Op::SetSecurity, FALSE,
        [&] { return armed->system.SetKernelObjectSecurity(handle, given, descriptor); });
}

HANDLE WINAPI FindFirstFileExFaulty(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
    FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags)
{
    // A pattern such as C:\card\* lies in the folder by its text, so the search handle is watched
    // like a file's.
    return Opening(pattern, Win32Op::FindFirst,
        [&] { return armed->system.FindFirstFileExW(pattern, level, data, search, filter, flags); });
}

// A failing FindNextFileW gives no entry; the one it would have given comes
// with the next call.
BOOL WINAPI FindNextFileFaulty(HANDLE find, LPWIN32_FIND_DATAW data)
{
    return OnHandle(find, Win32Op::FindNext, FALSE, [&] { return armed->system.FindNextFileW(find, data); });
}

BOOL WINAPI FindCloseFaulty(HANDLE find)
{
    return Closing(find, Win32Op::FindClose, [&] { return armed->system.FindClose(find); });
}

BOOL WINAPI CreateDirectoryFaulty(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    return OnPath(
        path, Win32Op::MakeFolder, FALSE, [&] { return armed->system.CreateDirectoryW(path, security); });
}

BOOL WINAPI GetDiskFreeSpaceExFaulty(
    LPCWSTR path, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    return OnPath(path, Win32Op::FreeSpace, FALSE,
        [&] { return armed->system.GetDiskFreeSpaceExW(path, available, total, free); });
}

} // namespace

const char* NameOf(Win32Op op)
{
    switch (op) {
    case Win32Op::GetAttributes:
        return "GetAttributes";
    case Win32Op::GetSecurity:
        return "GetSecurity";
    case Win32Op::Create:
        return "Create";
    case Win32Op::Open:
        return "Open";
    case Win32Op::SetSecurity:
        return "SetSecurity";
    case Win32Op::FileType:
        return "FileType";
    case Win32Op::Read:
        return "Read";
    case Win32Op::Write:
        return "Write";
    case Win32Op::Seek:
        return "Seek";
    case Win32Op::SetEnd:
        return "SetEnd";
    case Win32Op::Flush:
        return "Flush";
    case Win32Op::Close:
        return "Close";
    case Win32Op::Move:
        return "Move";
    case Win32Op::MoveFlush:
        return "MoveFlush";
    case Win32Op::Delete:
        return "Delete";
    case Win32Op::FindFirst:
        return "FindFirst";
    case Win32Op::FindNext:
        return "FindNext";
    case Win32Op::FindClose:
        return "FindClose";
    case Win32Op::MakeFolder:
        return "MakeFolder";
    case Win32Op::FreeSpace:
        return "FreeSpace";
    case Win32Op::Any:
        return "Any";
    }
    return "?";
}

Win32Faults::Win32Faults(
    const std::filesystem::path& folder, std::vector<Win32Fault> faults, std::function<void(Win32Op)> seen)
{
    EXPECT_EQ(armed, nullptr) << "the Win32 fault harness is armed twice";
    std::wstring watched = FullPath(folder.c_str());
    while (watched.size() > 3 && watched.back() == L'\\')
        watched.pop_back();
    armed = new Armed;
    armed->folder = std::move(watched);
    armed->faults = std::move(faults);
    armed->seen = std::move(seen);
    // The table has to be copied before its entries are replaced, or the wrappers would call
    // themselves without end.
    armed->system = Win32();

    Win32Calls& calls = Win32();
    calls.CreateFileW = CreateFileFaulty;
    calls.GetFileType = GetFileTypeFaulty;
    calls.ReadFile = ReadFileFaulty;
    calls.WriteFile = WriteFileFaulty;
    calls.SetFilePointerEx = SetFilePointerExFaulty;
    calls.SetEndOfFile = SetEndOfFileFaulty;
    calls.FlushFileBuffers = FlushFileBuffersFaulty;
    calls.CloseHandle = CloseHandleFaulty;
    calls.MoveFileExW = MoveFileExFaulty;
    calls.DeleteFileW = DeleteFileFaulty;
    calls.GetFileAttributesW = GetFileAttributesFaulty;
    calls.GetFileSecurityW = GetFileSecurityFaulty;
    calls.SetKernelObjectSecurity = SetKernelObjectSecurityFaulty;
    calls.FindFirstFileExW = FindFirstFileExFaulty;
    calls.FindNextFileW = FindNextFileFaulty;
    calls.FindClose = FindCloseFaulty;
    calls.CreateDirectoryW = CreateDirectoryFaulty;
    calls.GetDiskFreeSpaceExW = GetDiskFreeSpaceExFaulty;
}

Win32Faults::~Win32Faults()
{
    // The table goes back first, since even an unwatched call through a wrapper needs the armed
    // state that is deleted next.
    Win32() = armed->system;
    delete armed;
    armed = nullptr;
}

std::vector<Win32Op> Win32Faults::Seen() const
{
    // A copy, so it stays valid after the harness is gone.
    return armed->ops;
}
