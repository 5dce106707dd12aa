#include "config_reader.h"

#include <algorithm>
#include <cstring>

#include "config_format.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

ConfigLineReader::ConfigLineReader(ByteSource& source)
    : source_(source)
    , block_(kBlockBytes)
{
}

bool ConfigLineReader::Fill()
{
    if (next_ < end_)
        return true;
    next_ = 0;
    end_ = source_.ReadSome(block_.data(), block_.size());
    return end_ > 0;
}

bool ConfigLineReader::Read_line(std::string& line)
{
    line.clear();
    bool got = false;
    while (Fill()) {
        const char* start = block_.data() + next_;
        const std::size_t available = end_ - next_;
        const auto* cr = static_cast<const char*>(std::memchr(start, kCR, available));
        const std::size_t taken = cr ? static_cast<std::size_t>(cr - start) : available;

        const std::size_t room = kMaxKeptLineBytes - line.size();
        line.append(start, std::min(taken, room));
        got = got || taken > 0;
        next_ += taken;
        if (!cr)
            continue;

        // The CR ends the line. An LF right after it belongs to the line end;
        // any other byte stays unread and begins the next line.
        ++next_;
        if (Fill() && block_[next_] == kLF)
            ++next_;
        return true;
    }
    return got;
}

ValueLinesRead ReadValueLines(ByteSource& source, const ValueLineHandler& handler)
{
    ConfigLineReader reader(source);
    ValueLinesRead result;
    std::string line;

    char firstCharacter = ' ';
    while (firstCharacter != '-') {
        if (!reader.Read_line(line))
            return result;
        if (!line.empty())
            firstCharacter = line.front();
    }
    result.separatorFound = true;

    for (; result.valueLinesRead < kValueLineCount; ++result.valueLinesRead) {
        if (!reader.Read_line(line))
            break;
        if (line.size() < 2)
            continue;
        std::string_view valueText;
        if (line.size() > kValueTextOffset) {
            valueText = std::string_view(line).substr(kValueTextOffset);
            valueText = valueText.substr(0, valueText.find(']'));
        }
        handler(line[1], valueText);
    }
    return result;
}
