#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "file_source.h"

// The lines of one of the system's own text files (/proc/self/mountinfo), one
// by one, each without its '\n', read as the storage reads config.txt. A
// C++ stream would do the same, but its locale, made on first use, alone
// keeps about 0.26 MiB more of the C++ library in the window's memory. A line
// longer than `longestLine` bytes is passed over whole; a failed read ends
// the lines.
class SystemFileLines {
public:
    SystemFileLines(const std::filesystem::path& path, std::size_t longestLine);

    // The next line, valid until the next call; none at the end.
    std::optional<std::string_view> Next();

private:
    bool Fill();

    FileSource file_; // nothing more once a read fails
    std::size_t longestLine_;
    std::string buffer_;
    std::size_t start_ = 0; // where the next line begins in buffer_
};
