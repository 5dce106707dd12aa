#include "system_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "posix_io.h"

namespace {

constexpr std::size_t kReadBytes = 16 * 1024;

} // namespace

SystemFileLines::SystemFileLines(const char* path, std::size_t longestLine)
    : fd_(::open(path, O_RDONLY | O_CLOEXEC))
    , longestLine_(longestLine)
{
}

SystemFileLines::~SystemFileLines()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SystemFileLines::Fill()
{
    if (fd_ < 0 || ended_)
        return false;
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadBytes);
    const ssize_t got = ReadSome(fd_, buffer_.data() + had, kReadBytes);
    buffer_.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got <= 0)
        ended_ = true;
    return got > 0;
}

std::optional<std::string_view> SystemFileLines::Next()
{
    bool skipping = false; // within a line too long to keep
    for (;;) {
        const std::size_t end = buffer_.find('\n', start_);
        if (end != std::string::npos) {
            const std::size_t begin = start_;
            start_ = end + 1;
            if (skipping) {
                skipping = false;
                continue;
            }
            if (end - begin <= longestLine_)
                return std::string_view(buffer_).substr(begin, end - begin);
            continue;
        }
        if (buffer_.size() - start_ > longestLine_) {
            // Too long: drop what is held and pass over the rest of the line.
            start_ = buffer_.size();
            skipping = true;
        }
        if (!Fill()) {
            // The last line, when the file does not end with '\n'.
            if (skipping || start_ >= buffer_.size())
                return std::nullopt;
            const std::size_t begin = start_;
            start_ = buffer_.size();
            return std::string_view(buffer_).substr(begin);
        }
    }
}

std::optional<std::string> ReadSystemFile(const std::string& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes(limit, '\0');
    std::size_t have = 0;
    bool failed = false;
    while (have < limit) {
        const ssize_t got = ReadSome(fd, bytes.data() + have, limit - have);
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    bytes.resize(have);
    return bytes;
}
