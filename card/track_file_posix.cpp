/*
 * Opens a path read-only, keeps the descriptor only when fstat reports a regular file, and reads
 * from it by absolute offset. The descriptor is the one piece of state: the constructor sets it,
 * the other methods test it through IsOpen, and the destructor closes it. As pread leaves the file
 * position alone, blocks may be read in any order.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "track_file.h"

TrackFile::TrackFile(const std::filesystem::path& path)
{
    // Without O_NONBLOCK, opening a pipe named like a track would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat status { };
    // With O_NONBLOCK a pipe opens at once, so it is turned away only here. handle_ is still -1,
    // so the destructor would not close this descriptor.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return;
    }
    handle_ = fd;
}

TrackFile::~TrackFile()
{
    if (IsOpen())
        close(static_cast<int>(handle_));
}

bool TrackFile::IsOpen() const
{
    return handle_ >= 0;
}

std::optional<std::int64_t> TrackFile::Size()
{
    struct stat status { };
    if (!IsOpen() || fstat(static_cast<int>(handle_), &status) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(status.st_size);
}

std::optional<std::size_t> TrackFile::ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity)
{
    if (!IsOpen() || offset < 0)
        return std::nullopt;
    std::size_t read = 0;
    // pread may give less than asked. With 10 bytes wanted at offset 100 and 4 received, the next
    // call asks for 6 at 104.
    while (read < capacity) {
        const ssize_t got = pread(static_cast<int>(handle_), buffer + read, capacity - read,
            static_cast<off_t>(offset + static_cast<std::int64_t>(read)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    return read;
}
