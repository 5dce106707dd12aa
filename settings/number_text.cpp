#include "number_text.h"

#include <charconv>

namespace {

// The digit's value, or -1 when the character is no digit of any base we read.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the base prefix at `pos`, if any, and moves past it.
int TakeBasePrefix(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size())
        return 10;
    switch (text[pos]) {
    case '$':
    case 'x':
    case 'X':
        ++pos;
        return 16;
    case '%':
        ++pos;
        return 2;
    case '&':
        ++pos;
        return 8;
    case '0':
        if (pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            pos += 2;
            return 16;
        }
        return 10;
    default:
        return 10;
    }
}

} // namespace

std::int32_t TextToInteger(std::string_view text)
{
    if (text.size() > kMaxNumberTextBytes)
        return 0;

    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const int base = TakeBasePrefix(text, pos);
    while (pos < text.size() && text[pos] == '0')
        ++pos;

    // Decimal may reach 2^31 only as "-2147483648"; the other bases take any
    // 32-bit pattern. No digits at all (an empty text, "-", "$") also ends at
    // 0, which is what an error gives too.
    const std::uint64_t limit = base == 10 ? (negative ? 2147483648ULL : 2147483647ULL) : 0xFFFFFFFFULL;
    std::uint64_t magnitude = 0;
    for (; pos < text.size() && text[pos] != '\0'; ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit < 0 || digit >= base)
            return 0;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return 0;
    }

    auto pattern = static_cast<std::uint32_t>(magnitude);
    if (negative)
        pattern = 0U - pattern;
    return static_cast<std::int32_t>(pattern);
}

std::string IntegerToText(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
