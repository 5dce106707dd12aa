#include "system_file.h"

namespace {

constexpr std::size_t kReadBytes = 16 * 1024;

} // namespace

SystemFileLines::SystemFileLines(const std::filesystem::path& path, std::size_t longestLine)
    : file_(path)
    , longestLine_(longestLine)
{
}

bool SystemFileLines::Fill()
{
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadBytes);
    const std::size_t got = file_.ReadSome(buffer_.data() + had, kReadBytes);
    buffer_.resize(had + got);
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
