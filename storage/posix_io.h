#pragma once

#include <sys/types.h>

#include <cstddef>

// The reads and writes of the storage's POSIX files, each tried again when a
// signal interrupts it.

// Reads at most `capacity` bytes from the file's position: how many, 0 at
// its end, or -1 with errno set.
ssize_t ReadSome(int fd, char* buffer, std::size_t capacity);

// Writes all `size` bytes, at `offset` (pwrite) or, when it is negative, at
// the file's position: 0, or the errno of the failure, ENOSPC when the
// system takes no more bytes without saying why.
int WriteAll(int fd, const char* bytes, std::size_t size, off_t offset = -1);
