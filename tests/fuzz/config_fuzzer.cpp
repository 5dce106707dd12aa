// Feeds arbitrary bytes to the config.txt reader, handed out in blocks of
// changing size, and compares what it delivers with a plain reader that holds
// the whole input and every line in full. Also checks the number texts on the
// same bytes. Any difference aborts, which libFuzzer reports as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config_format.h"
#include "config_reader.h"
#include "number_text.h"

namespace {

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "config_fuzzer: property violated: %s\n", what);
    std::abort();
}

// Hands out the input in pieces whose sizes come from a generator seeded by
// the input itself, so each input is also a different set of block
// boundaries. A fixed chunk size of 1 puts a boundary after every byte.
class ChunkedSource : public ByteSource {
public:
    ChunkedSource(std::string_view bytes, std::uint64_t seed, std::size_t fixedChunk)
        : bytes_(bytes)
        , state_(seed | 1)
        , fixedChunk_(fixedChunk)
    {
    }

    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        Require(capacity > 0, "the reader asked for 0 bytes");
        const std::size_t n = std::min({ capacity, NextChunk(), bytes_.size() - pos_ });
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::size_t NextChunk()
    {
        if (fixedChunk_ > 0)
            return fixedChunk_;
        // xorshift64: mostly short pieces around a line's kept length, now
        // and then a large one.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        const std::size_t r = static_cast<std::size_t>(state_ >> 32);
        return (r & 7) == 0 ? 1 + r % (1 << 17) : 1 + r % (2 * kMaxKeptLineBytes);
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::uint64_t state_;
    std::size_t fixedChunk_;
};

std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

using Delivered = std::vector<std::pair<char, std::int32_t>>;

struct Outcome {
    Delivered lines;
    bool separatorFound = false;
    int valueLinesRead = 0;
};

// The format's line rules, written the simplest way: the whole input at once,
// lines kept in full. Only CR or CR LF end a line; the last line counts when
// it has at least one byte.
std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            current += bytes[i];
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

Outcome ReferenceRead(std::string_view bytes)
{
    const std::vector<std::string> lines = SplitLines(bytes);
    Outcome outcome;

    // The separator is the first line whose first character, or the first
    // character of the last non-empty line before it, is "-".
    std::size_t next = 0;
    char first = ' ';
    while (next < lines.size() && first != '-') {
        if (!lines[next].empty())
            first = lines[next].front();
        ++next;
    }
    if (first != '-')
        return outcome;
    outcome.separatorFound = true;

    for (; next < lines.size() && outcome.valueLinesRead < kValueLineCount; ++next) {
        ++outcome.valueLinesRead;
        const std::string& line = lines[next];
        if (line.size() < 2)
            continue;
        // The value text starts at the fourth character.
        std::string text;
        if (line.size() > 3) {
            text = line.substr(3);
            text = text.substr(0, text.find(']'));
        }
        outcome.lines.emplace_back(line[1], TextToInteger(text));
    }
    return outcome;
}

void CheckReader(std::string_view bytes, const Outcome& expected, std::size_t fixedChunk)
{
    ChunkedSource source(bytes, Fnv1a(bytes), fixedChunk);
    Outcome got;
    const ValueLinesRead result = ReadValueLines(source, [&](char key, std::string_view text) {
        Require(
            got.lines.size() < static_cast<std::size_t>(kValueLineCount), "more than seven lines delivered");
        Require(text.size() <= kMaxNumberTextBytes + 1, "a value text longer than the number limit plus one");
        got.lines.emplace_back(key, TextToInteger(text));
    });
    got.separatorFound = result.separatorFound;
    got.valueLinesRead = result.valueLinesRead;

    Require(got.valueLinesRead >= 0 && got.valueLinesRead <= kValueLineCount, "value line count out of 0..7");
    Require(got.separatorFound == expected.separatorFound, "separator found differs from the plain reader");
    Require(got.valueLinesRead == expected.valueLinesRead, "value line count differs from the plain reader");
    Require(got.lines == expected.lines, "delivered lines differ from the plain reader");
}

void CheckNumberTexts(std::string_view bytes)
{
    std::int32_t fromBytes = 0;
    if (!bytes.empty())
        std::memcpy(&fromBytes, bytes.data(), std::min(bytes.size(), sizeof fromBytes));
    for (const std::int32_t value : { TextToInteger(bytes), fromBytes }) {
        const std::string text = IntegerToText(value);
        Require(!text.empty() && text.size() <= 11, "integer text of odd length");
        Require(TextToInteger(text) == value, "integer text does not convert back");
    }
    if (bytes.size() > kMaxNumberTextBytes)
        Require(TextToInteger(bytes) == 0, "a text over the number limit converted to non-zero");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome expected = ReferenceRead(bytes);
    CheckReader(bytes, expected, 0);
    if (size <= 4096)
        CheckReader(bytes, expected, 1);
    CheckNumberTexts(bytes);
    return 0;
}
