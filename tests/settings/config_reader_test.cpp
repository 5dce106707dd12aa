/*
 * Tests how configuration bytes are cut into lines, and how the value lines behind the separator
 * reach a callback. StringSource feeds a string to ConfigLineReader or ReadValueLines in blocks of
 * a chosen size; ReadAllLines and ReadAllValueLines collect what comes out, so that a test
 * compares one whole list. The tables of line and value cases run with blocks of 1, 2 and 4096
 * bytes, because the result must not depend on where a block ends. Later tests cover LF files, the
 * moment of delivery and the cutting of long values.
 */
#include "config_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "config_writer.h"

namespace {

// Hands out a string's bytes at most `chunk` at a time, so that line ends
// fall on every possible block boundary.
class StringSource : public ByteSource {
public:
    // `chunk` must not be 0: ReadSome would then return 0 at once, which stands for the end of the
    // bytes.
    explicit StringSource(std::string bytes, std::size_t chunk = 4096)
        : bytes_(std::move(bytes))
        , chunk_(chunk)
    {
    }

    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        // The smallest of three limits: the caller's buffer, the chunk and what is left. With 5
        // bytes left, a chunk of 2 and a large buffer, the calls return 2, 2, 1 and then 0, and 0
        // is returned from there on.
        const std::size_t n = std::min({ capacity, chunk_, bytes_.size() - pos_ });
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

using Lines = std::vector<std::string>;
using ValueLines = std::vector<std::pair<char, std::string>>;

const std::string kSeparator = "-----------------Change settings below this line. Warning! only "
                               "change the value, not the character----------------\r\n";

// Every line Read_line returns, handed out `chunk` bytes at a time.
Lines ReadAllLines(const std::string& bytes, std::size_t chunk)
{
    StringSource source(bytes, chunk);
    ConfigLineReader reader(source);
    Lines lines;
    std::string line;
    // The end is told by the return value and not by an empty `line`, since an empty line is a
    // line too and belongs in the list.
    while (reader.Read_line(line))
        lines.push_back(line);
    return lines;
}

// Runs ReadValueLines with its default line ends and returns the key and text pairs in the order
// of delivery. `summary` may be null when a test needs only the pairs.
ValueLines ReadAllValueLines(
    const std::string& bytes, ValueLinesRead* summary = nullptr, std::size_t chunk = 4096)
{
    StringSource source(bytes, chunk);
    ValueLines delivered;
    // The text arrives as a string_view, which owns nothing, so each one is copied into a string
    // before the callback returns.
    const auto result = ReadValueLines(
        source, [&](char key, std::string_view text) { delivered.emplace_back(key, std::string(text)); });
    if (summary)
        *summary = result;
    return delivered;
}

struct LineCase {
    const char* name;
    // A std::string with its own length and not a C string, so that a case can hold zero bytes.
    std::string bytes;
    Lines expected;
};

TEST(ReadLine, OnlyCrOrCrLfEndALine)
{
    // A CR ends a line, and an LF right behind it belongs to the same line end. So "a\r\r\nb"
    // gives "a", then an empty line between the first CR and the CR LF, then "b". An LF without a
    // CR before it stays in the text, and a line end at the very end of the file adds no empty
    // line after it.
    const LineCase cases[] = {
        { "empty file", "", {} },
        { "CR LF", "ab\r\ncd\r\n", { "ab", "cd" } },
        { "CR alone gives the next byte back", "ab\r[A=1]\r\n", { "ab", "[A=1]" } },
        { "lone LF is ordinary", "ab\ncd\r\n", { "ab\ncd" } },
        { "LF-only file is one line", "a\nb\nc\n", { "a\nb\nc\n" } },
        { "LF CR", "ab\n\rcd", { "ab\n", "cd" } },
        { "ends in CR", "ab\rcd\r", { "ab", "cd" } },
        { "ends in CR LF", "ab\r\n", { "ab" } },
        { "no line end at the end", "ab\r\ncd", { "ab", "cd" } },
        { "empty lines", "\r\n\r\r\n", { "", "", "" } },
        { "CR CR LF", "a\r\r\nb", { "a", "", "b" } },
        { "zero bytes are kept", std::string("a\0b\r\n", 5), { std::string("a\0b", 3) } },
    };
    // With blocks of one byte the CR and its LF never arrive together, so the reader has to
    // remember the CR from one block to the next.
    for (const auto& c : cases)
        for (std::size_t chunk : { 1u, 2u, 4096u })
            EXPECT_EQ(ReadAllLines(c.bytes, chunk), c.expected) << c.name << ", chunk " << chunk;
}

TEST(ReadLine, KeepsABoundedPrefixOfALongLine)
{
    // About a million bytes, far more than one 4096-byte block. The part that is not kept must
    // still be read past, or "next" would not come out as the second line.
    const std::string longLine(1 << 20, 'x');
    const Lines lines = ReadAllLines(longLine + "\r\nnext\r\n", 4096);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxKeptLineBytes, 'x'));
    EXPECT_EQ(lines[1], "next");
}

TEST(ReadValueLines, DeliversWhatTheWriterWrote)
{
    ViewerSettings settings;
    settings.AmountOfSlides = 12;
    settings.FadeInOut = 0;
    settings.ReturnToFirst = -30;
    ValueLinesRead summary;
    // C, E, F and H are not set above and show the record's start values. There is no G, so H is
    // the seventh line.
    const ValueLines expected = { { 'A', "12" }, { 'B', "0" }, { 'C', "60" }, { 'D', "-30" }, { 'E', "0" },
        { 'F', "0" }, { 'H', "25" } };
    EXPECT_EQ(ReadAllValueLines(ConfigFileBytes(settings), &summary), expected);
    EXPECT_TRUE(summary.separatorFound);
    EXPECT_EQ(summary.valueLinesRead, 7);
}

struct ValueCase {
    const char* name;
    // The whole file, with the separator line included where the case has one.
    std::string bytes;
    ValueLines expected;
};

TEST(ReadValueLines, FindsTheSeparatorAndTakesSevenLines)
{
    // Seven lines are as many as are read behind the separator, so this block uses up the whole
    // allowance.
    const std::string seven = "[A=1]\r\n[B=2]\r\n[C=3]\r\n[D=4]\r\n[E=5]\r\n[F=6]\r\n[H=7]\r\n";
    const ValueLines all = { { 'A', "1" }, { 'B', "2" }, { 'C', "3" }, { 'D', "4" }, { 'E', "5" },
        { 'F', "6" }, { 'H', "7" } };
    // A value line is read by position: the second character is the key, the third is skipped, and
    // the text runs from the fourth to the first ] found there or to the end of the line. So
    // "xA:10]" gives A and "10". A line too short to have a key delivers nothing but still uses
    // one of the seven places, which is why an empty line behind the separator costs the H line.
    const ValueCase cases[] = {
        { "separator only", kSeparator + seven, all },
        { "any text before the separator", "hello\r\n[A=99]\r\n\r\n" + kSeparator + seven, all },
        { "any line beginning with - is a separator", "header\r\n-\r\n" + seven, all },
        { "empty lines never end the search", "\r\n\r\n\r\n" + kSeparator + seven, all },
        { "a CR alone before the separator", "header\r" + kSeparator + seven, all },
        { "CR CR LF before the separator", "header\r\r\n" + kSeparator + seven, all },
        { "a - inside a line is not a separator", "fade in-out\r\n" + kSeparator + seven, all },
        { "a - after a lone LF is inside a line", "a\n-\r\n" + kSeparator + seven, all },
        { "a - after CR LF LF is inside a line", "a\r\n\n-\r\n" + kSeparator + seven, all },
        { "a file that begins with -", "-\r\n" + seven, all },
        { "the line after the separator counts even when empty", kSeparator + "\r\n" + seven,
            { { 'A', "1" }, { 'B', "2" }, { 'C', "3" }, { 'D', "4" }, { 'E', "5" }, { 'F', "6" } } },
        { "lines after the seventh are not read", kSeparator + seven + "[A=8]\r\n", all },
        { "other order",
            kSeparator + "[H=1]\r\n[A=2]\r\n[Z=3]\r\n[A=4]\r\n[B=5]\r\n[C=6]\r\n[D=7]\r\n[E=8]\r\n",
            { { 'H', "1" }, { 'A', "2" }, { 'Z', "3" }, { 'A', "4" }, { 'B', "5" }, { 'C', "6" },
                { 'D', "7" } } },
        { "only positions matter", kSeparator + "xA:10]\r\n[c=5]\r\n", { { 'A', "10" }, { 'c', "5" } } },
        { "value text ends at the first ]", kSeparator + "[A=1]2]\r\n[B=]]\r\n[C=]\r\n",
            { { 'A', "1" }, { 'B', "" }, { 'C', "" } } },
        { "] before the fourth character does not count", kSeparator + "[]=5]\r\n", { { ']', "5" } } },
        { "no ] runs to the end of the line", kSeparator + "[A=12\r\n[B= 3 \r\n",
            { { 'A', "12" }, { 'B', " 3 " } } },
        { "short lines", kSeparator + "\r\n[\r\n[A\r\n[B=\r\n[C=1]\r\n",
            { { 'A', "" }, { 'B', "" }, { 'C', "1" } } },
        { "CR alone between value lines", kSeparator + "[A=1]\r[B=2]\r\n", { { 'A', "1" }, { 'B', "2" } } },
        { "last line without a line end", kSeparator + "[A=1]\r\n[B=2]", { { 'A', "1" }, { 'B', "2" } } },
        { "file ends in CR", kSeparator + "[A=1]\r", { { 'A', "1" } } },
        { "no separator", "[A=1]\r\n[B=2]\r\n", {} },
        { "LF-only file", "header\n-----\n[A=1]\n[B=2]\n", {} },
        { "LF-only file that begins with -", "-----\n[A=1]\n[B=2]\n", {} },
        { "separator at the very end", "x\r\n-", {} },
    };
    for (const auto& c : cases)
        for (std::size_t chunk : { 1u, 2u, 4096u })
            EXPECT_EQ(ReadAllValueLines(c.bytes, nullptr, chunk), c.expected)
                << c.name << ", chunk " << chunk;
}

TEST(ReadValueLines, WithLfLineEndsReadsAFileSavedOnLinuxOrMac)
{
    // Behind the separator the seven places go to A, B, the empty line, C, D, E and F, so the H
    // line is not reached.
    const std::string lfFile = "Configuration\n\nA = amount\n-----\n[A=12]\n[B=0]\n\n[C=5]\n[D=1]\n[E=0]\n[F=1]\n[H=30]\n";
    for (std::size_t chunk : { 1u, 2u, 4096u }) {
        StringSource source(lfFile, chunk);
        ValueLines delivered;
        const ValueLinesRead read = ReadValueLines(
            source, [&](char key, std::string_view text) { delivered.emplace_back(key, std::string(text)); },
            LineEnds::Lf);
        EXPECT_TRUE(read.separatorFound);
        // An empty line after the separator counts, as with the viewer's line ends.
        EXPECT_EQ(delivered,
            (ValueLines { { 'A', "12" }, { 'B', "0" }, { 'C', "5" }, { 'D', "1" }, { 'E', "0" }, { 'F', "1" } }))
            << "chunk " << chunk;
    }
}

TEST(ReadValueLines, OnlyAFileWithLfAndNoCrIsReadAgainWithLf)
{
    // The answer depends on which line end bytes occur, not on whether a separator was found: at
    // least one LF and no CR. In the case with 70000 bytes in front, the only CR is the last byte,
    // so it counts only if the file is read to its end. The UTF-16 case is given its length of 8,
    // as its zero bytes would otherwise end the string early; it has an LF byte and no CR byte.
    const struct {
        const char* name;
        std::string bytes;
        bool again;
    } cases[] = {
        { "LF only", "header\n-----\n[A=1]\n", true },
        { "LF only, no separator even so", "notes\nmore notes\n", true },
        { "written by the program", kSeparator + "[A=1]\r\n", false },
        { "no separator, CR LF", "[A=1]\r\n[B=2]\r\n", false },
        { "one CR among LFs", "header\n-----\n[A=1]\r[B=2]\n", false },
        { "a CR after the LFs", std::string(70000, 'x') + "\n-----\n[A=1]\n\r", false },
        { "no line end at all", "[A=1]", false },
        { "empty", "", false },
        { "UTF-16", std::string("\xFF\xFE-\0\n\0[\0", 8), true },
    };
    for (const auto& c : cases) {
        ValueLinesRead read;
        ReadAllValueLines(c.bytes, &read);
        EXPECT_EQ(ReadsAgainWithLf(read), c.again) << c.name;
    }
}

TEST(ReadValueLines, HandsOverEachLineBeforeReadingTheNext)
{
    // A source that records how far the reader has read when each line is
    // delivered: one byte at a time, so the position is exact.
    const std::string bytes = kSeparator + "[A=1]\r\n[B=2]\r\n";
    // Blocks of one byte keep the count exact: larger blocks would already hold part of the next
    // line when a line is delivered.
    StringSource source(bytes, 1);
    // Passes calls on to `inner` and adds up the bytes it returned, not the bytes asked for. It
    // holds a reference, so `source` must outlive it.
    struct Counting : ByteSource {
        ByteSource& inner;
        std::size_t consumed = 0;
        explicit Counting(ByteSource& s)
            : inner(s)
        {
        }
        std::size_t ReadSome(char* b, std::size_t n) override
        {
            const std::size_t got = inner.ReadSome(b, n);
            consumed += got;
            return got;
        }
    } counting(source);

    std::vector<std::size_t> consumedAtDelivery;
    ReadValueLines(
        counting, [&](char, std::string_view) { consumedAtDelivery.push_back(counting.consumed); });
    // Each line is handed over once its CR LF has been read, and no later.
    const std::size_t afterA = kSeparator.size() + 7;
    // "[A=1]" and its CR LF are 5 + 2 = 7 bytes, and the B line is as long. A reader that gathered
    // the lines first would show the same, larger number twice.
    EXPECT_EQ(consumedAtDelivery, (std::vector<std::size_t> { afterA, afterA + 7 }));
}

TEST(ReadValueLines, LongValueTextsAreCutButConvertTheSame)
{
    // Three lengths: far over the limit, exactly 255 bytes without a ], and 301 bytes of which
    // only the last is a digit.
    const std::string huge(1 << 20, '7');
    const ValueLines delivered = ReadAllValueLines(kSeparator + "[A=" + huge
        + "]\r\n[B=" + std::string(255, '1') + "\r\n" + "[C=" + std::string(300, ' ') + "5]\r\n");
    ASSERT_EQ(delivered.size(), 3u);
    // One byte more than the limit is kept, so a text that was cut is still too long and converts
    // to 0. If it were cut to 255 bytes, a text of 254 blanks and "12" would read as 1.
    EXPECT_EQ(delivered[0].second.size(), kMaxNumberTextBytes + 1);
    EXPECT_EQ(TextToInteger(delivered[0].second), 0);
    EXPECT_EQ(delivered[1].second, std::string(255, '1'));
    EXPECT_EQ(TextToInteger(delivered[2].second), 0);
}

} // namespace
