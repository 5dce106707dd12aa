#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "number_text.h"

// A value line's value text starts at its fourth character. Longer value
// texts than the number conversion accepts all convert to 0, so a line is
// kept only up to the point where one more byte could change nothing: the
// key, the two characters around it, and one byte past the longest number.
inline constexpr std::size_t kValueTextOffset = 3;
inline constexpr std::size_t kMaxKeptLineBytes = kValueTextOffset + kMaxNumberTextBytes + 1;

// What ends a line of config.txt. The viewer's own: CR or CR LF, where a lone
// LF is an ordinary character and, after a CR, a byte that is not LF begins
// the next line. Or LF, as editors on Linux and macOS save a file: used only
// for a file that holds no CR at all, which the viewer's line ends would read
// as a single line.
enum class LineEnds { CrOrCrLf, Lf };

// Reads config.txt line by line, its lines ended as `ends` says. The file is
// read in blocks, and each line keeps only its first kMaxKeptLineBytes bytes,
// so memory stays the same whatever the file holds.
class ConfigLineReader {
public:
    explicit ConfigLineReader(ByteSource& source, LineEnds ends = LineEnds::CrOrCrLf);

    // Reads the next line into `line`, without its line end, cut to
    // kMaxKeptLineBytes. Returns whether any byte was consumed ("got"): false
    // only at the end of the file.
    bool Read_line(std::string& line);

    // Reads past every line up to and including the first one that begins
    // with "-". Returns whether there was one. Does what calling Read_line
    // until such a line would do, but looks only at the "-" bytes and the two
    // bytes before each, instead of at every line end, which is much faster
    // for a file of many short lines before the separator.
    bool SkipPastSeparator();

    // Whether a CR, or an LF, was among the bytes read so far.
    bool SawCarriageReturn() const { return sawCR_; }
    bool SawLineFeed() const { return sawLF_; }

private:
    // Makes sure the block holds at least one unread byte; false at the end.
    bool Fill();
    // Whether the byte at `at` in the block begins a line: it is the file's
    // first byte, or follows a CR or a CR LF.
    bool BeginsLine(std::size_t at) const;
    // The byte `back` (1 or 2) places before `at`, from an earlier block when
    // need be; kNoByte before the file's start.
    int ByteBefore(std::size_t at, std::size_t back) const;

    static constexpr int kNoByte = -1;

    ByteSource& source_;
    const char lineEnd_;
    std::vector<char> block_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    // The last two bytes of the blocks before this one, last first.
    int before1_ = kNoByte;
    int before2_ = kNoByte;
    bool sawCR_ = false;
    bool sawLF_ = false;
};

// Called with each value line's key letter and value text, in file order.
using ValueLineHandler = std::function<void(char key, std::string_view valueText)>;

struct ValueLinesRead {
    bool separatorFound = false;
    int valueLinesRead = 0; // lines taken after the separator, delivered or not
    // Among the bytes read: all of them when no separator was found.
    bool sawCarriageReturn = false;
    bool sawLineFeed = false;
};

// Skips to the first line that begins with "-" (an empty line keeps the
// previous line's first character, so it ends the search only after such a
// line) and then reads the seven lines after it, handing each one to
// `handler` before the next is read. Lines after the seventh are not read.
//
// Cases the format leaves open, and what happens here:
// - The file ends before a separator: nothing is delivered. For a file with
//   LF-only line ends, which the viewer's line ends read as a single line,
//   see ReadsAgainWithLf.
// - The file ends before seven value lines: the lines present are delivered,
//   the last one also when no line end follows it.
// - A value line shorter than two characters has no key: it counts as one of
//   the seven and is not delivered.
// - A value line of two or three characters is delivered with an empty text.
// - A value line with no "]" at or after its fourth character: the value
//   text runs to the end of the line.
// - A value text over kMaxNumberTextBytes bytes is delivered cut to its first
//   kMaxNumberTextBytes + 1 bytes: it converts to 0 either way.
ValueLinesRead ReadValueLines(
    ByteSource& source, const ValueLineHandler& handler, LineEnds ends = LineEnds::CrOrCrLf);

// Whether a file that ReadValueLines read with the viewer's line ends as
// `read` says is to be read again from its start with LF line ends: it holds
// no separator, no CR and at least one LF. A file with any CR in it is read
// with the viewer's line ends alone.
bool ReadsAgainWithLf(const ValueLinesRead& read);
