/*
 * Opens a path through the Win32 API, keeps the handle only when it belongs to a disk file, and
 * reads blocks at explicit offsets. The handle is kept as an integer and turned back by Native for
 * each call. The constructor sets it, the other methods check it through IsOpen first, and the
 * destructor closes it.
 */
#include <windows.h>

#include "track_file.h"

namespace {

HANDLE Native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The largest block handed to one ReadFile, whose sizes are DWORDs.
constexpr std::size_t kLargestBlock = std::size_t { 1 } << 30;

} // namespace

TrackFile::TrackFile(const std::filesystem::path& path)
{
    std::filesystem::path native = path;
    native.make_preferred();
    // Sharing read and write lets the open succeed while another program has the file open for
    // writing. Without FILE_FLAG_BACKUP_SEMANTICS, CreateFileW does not open a folder.
    const HANDLE file = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

TrackFile::~TrackFile()
{
    if (IsOpen())
        CloseHandle(Native(handle_));
}

bool TrackFile::IsOpen() const
{
    // Compared with -1, the value of INVALID_HANDLE_VALUE, and not by sign, because a HANDLE is an
    // opaque value.
    return handle_ != -1;
}

std::optional<std::int64_t> TrackFile::Size()
{
    LARGE_INTEGER size;
    if (!IsOpen() || !GetFileSizeEx(Native(handle_), &size))
        return std::nullopt;
    return static_cast<std::int64_t>(size.QuadPart);
}

std::optional<std::size_t> TrackFile::ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity)
{
    if (!IsOpen() || offset < 0)
        return std::nullopt;
    std::size_t read = 0;
    while (read < capacity) {
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + read;
        // The 64-bit offset travels in two halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
        OVERLAPPED position {};
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const std::size_t left = capacity - read;
        DWORD got = 0;
        if (!ReadFile(Native(handle_), buffer + read,
                static_cast<DWORD>(left > kLargestBlock ? kLargestBlock : left), &got, &position)) {
            // With an OVERLAPPED position, a read that starts at the end fails with this error
            // instead of giving 0 bytes. It ends the loop, and what was read so far is returned.
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return std::nullopt;
        }
        if (got == 0)
            break;
        read += got;
    }
    return read;
}
