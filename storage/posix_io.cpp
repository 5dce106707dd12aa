/*
 * Wraps the POSIX read and write calls so that a signal's interruption never reaches the caller.
 */
#include "posix_io.h"

#include <unistd.h>

#include <cerrno>

ssize_t ReadSome(int fd, char* buffer, std::size_t capacity)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, capacity);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int WriteAll(int fd, const char* bytes, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = offset < 0 ? ::write(fd, bytes, size) : ::pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        // A call may take only part of the bytes. write moves the file's position itself; pwrite
        // does not, so its offset moves here.
        bytes += written;
        size -= static_cast<std::size_t>(written);
        if (offset >= 0)
            offset += written;
    }
    return 0;
}
