#pragma once

#include <cstddef>

// Where the reader takes the file's bytes from: the storage's FileSource hands
// it a file opened for reading, tests and the fuzzers a string. Keeping the
// file itself outside lets the reader build without any toolkit.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `capacity` bytes into `buffer` and returns how many were
    // read; 0 means there is nothing more to read (the end, or a read error).
    virtual std::size_t ReadSome(char* buffer, std::size_t capacity) = 0;
};
