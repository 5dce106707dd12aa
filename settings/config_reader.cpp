/*
 * Finds the separator line of config.txt and hands the key and value text of the lines after it to
 * a callback, converting no numbers itself. ReadValueLines drives a ConfigLineReader:
 * SkipPastSeparator first, then Read_line for each value line. Both work on one block that Fill
 * reloads only when next_ has reached end_, so a line or a CR LF pair may lie across two blocks.
 * The CR and LF flags gathered on the way let ReadsAgainWithLf tell whether a second pass is due.
 */
#include "config_reader.h"

#include <algorithm>
#include <cstring>

#include "config_format.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kSeparatorMark = '-';
constexpr std::size_t kBlockBytes = 64 * 1024;

int ByteValue(char byte)
{
    // Through unsigned char, so that byte 0xFF becomes 255 and never equals kNoByte, which is -1.
    return static_cast<unsigned char>(byte);
}

} // namespace

ConfigLineReader::ConfigLineReader(ByteSource& source, LineEnds ends)
    : source_(source)
    , lineEnd_(ends == LineEnds::Lf ? kLF : kCR)
    , block_(kBlockBytes)
{
}

bool ConfigLineReader::Fill()
{
    if (next_ < end_)
        return true;
    // The block is about to be overwritten, so its last two bytes are kept for ByteBefore. A block
    // of one byte moves the older one back: after blocks "\r" and "\n", before2_ is the CR and
    // before1_ the LF.
    if (end_ >= 2) {
        before2_ = ByteValue(block_[end_ - 2]);
        before1_ = ByteValue(block_[end_ - 1]);
    } else if (end_ == 1) {
        before2_ = before1_;
        before1_ = ByteValue(block_[0]);
    }
    next_ = 0;
    end_ = source_.ReadSome(block_.data(), block_.size());
    sawCR_ = sawCR_ || std::memchr(block_.data(), kCR, end_) != nullptr;
    sawLF_ = sawLF_ || std::memchr(block_.data(), kLF, end_) != nullptr;
    return end_ > 0;
}

bool ConfigLineReader::Read_line(std::string& line)
{
    line.clear();
    bool got = false;
    while (Fill()) {
        const char* start = block_.data() + next_;
        const std::size_t available = end_ - next_;
        const auto* end = static_cast<const char*>(std::memchr(start, lineEnd_, available));
        const std::size_t taken = end ? static_cast<std::size_t>(end - start) : available;

        // Once the line is full, room is 0: the rest of it is consumed but not kept.
        const std::size_t room = kMaxKeptLineBytes - line.size();
        line.append(start, std::min(taken, room));
        got = got || taken > 0;
        next_ += taken;
        if (!end)
            continue;

        // After a CR, an LF right after it belongs to the line end; any other
        // byte stays unread and begins the next line.
        ++next_;
        // Fill may load the next block here, so a CR that ends one block still takes the LF that
        // opens the next. The pointers into the old block are not used after this.
        if (lineEnd_ == kCR && Fill() && block_[next_] == kLF)
            ++next_;
        return true;
    }
    return got;
}

int ConfigLineReader::ByteBefore(std::size_t at, std::size_t back) const
{
    if (at >= back)
        return ByteValue(block_[at - back]);
    // With `back` 2, `at` 1 gives before1_ and `at` 0 gives before2_.
    return back - at == 1 ? before1_ : before2_;
}

bool ConfigLineReader::BeginsLine(std::size_t at) const
{
    const int previous = ByteBefore(at, 1);
    if (lineEnd_ == kLF)
        return previous == kNoByte || previous == kLF;
    return previous == kNoByte || previous == kCR || (previous == kLF && ByteBefore(at, 2) == kCR);
}

bool ConfigLineReader::SkipPastSeparator()
{
    while (Fill()) {
        const char* start = block_.data() + next_;
        const auto* mark = static_cast<const char*>(std::memchr(start, kSeparatorMark, end_ - next_));
        if (!mark) {
            next_ = end_;
            continue;
        }
        const auto at = static_cast<std::size_t>(mark - block_.data());
        // Moving on before the test lets the search go past a "-" inside a line, and leaves
        // Read_line only the rest of the separator line.
        next_ = at + 1;
        if (BeginsLine(at)) {
            std::string rest;
            Read_line(rest);
            return true;
        }
    }
    return false;
}

ValueLinesRead ReadValueLines(ByteSource& source, const ValueLineHandler& handler, LineEnds ends)
{
    ConfigLineReader reader(source, ends);
    ValueLinesRead result;
    const auto noteLineEnds = [&reader, &result] {
        result.sawCarriageReturn = reader.SawCarriageReturn();
        result.sawLineFeed = reader.SawLineFeed();
    };
    // An empty line keeps the previous line's first character, so the search
    // ends at the first line that itself begins with "-".
    if (!reader.SkipPastSeparator()) {
        noteLineEnds();
        return result;
    }
    result.separatorFound = true;

    std::string line;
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
        // "[C=60]" gives key 'C' and text "60". The text is a view into `line`, which the next
        // Read_line overwrites, so a handler that needs it later must copy it.
        handler(line[1], valueText);
    }
    noteLineEnds();
    return result;
}

bool ReadsAgainWithLf(const ValueLinesRead& read)
{
    return !read.separatorFound && !read.sawCarriageReturn && read.sawLineFeed;
}
