#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts longer than this are not numbers.
inline constexpr std::size_t kMaxNumberTextBytes = 255;

// Converts a value read from the file or typed into a field. Every error gives
// 0, never a partly converted number. In order: a text over 255 bytes is an
// error; blanks and tabs in front are skipped; one sign "-" or "+"; one base
// prefix ("$", "x", "X", "0x", "0X": 16, "%": 2, "&": 8); leading zeros; then
// only digits of the base, up to the end or a zero byte. Decimal numbers must
// fit in 32 bits (down to -2147483648); the other bases take any 32-bit
// pattern, so "$FFFFFFFF" is -1 and a "-" in front negates the pattern.
std::int32_t TextToInteger(std::string_view text);

// Plain decimal, "-" for negative numbers, no padding or grouping.
std::string IntegerToText(std::int32_t value);
