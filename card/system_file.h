#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The system's own small text files (/proc, /run/udev), read with plain
// reads. A C++ stream would do the same, but its locale, made on first use,
// alone keeps about 0.45 MiB more of the C++ library in the window's memory.

// The lines of such a file, one by one, each without its '\n'. A line longer
// than `longestLine` bytes is passed over whole; a failed read ends the lines.
class SystemFileLines {
public:
    SystemFileLines(const char* path, std::size_t longestLine);
    ~SystemFileLines();

    SystemFileLines(const SystemFileLines&) = delete;
    SystemFileLines& operator=(const SystemFileLines&) = delete;

    // The next line, valid until the next call; none at the end.
    std::optional<std::string_view> Next();

private:
    bool Fill();

    int fd_ = -1;
    std::size_t longestLine_;
    std::string buffer_;
    std::size_t start_ = 0; // where the next line begins in buffer_
    bool ended_ = false;
};

// At most `limit` bytes from the start of the file; none when it cannot be
// opened or a read fails.
std::optional<std::string> ReadSystemFile(const std::string& path, std::size_t limit);
