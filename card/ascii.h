#pragma once

// The letters and digits of ASCII, whatever the locale: names on a card are
// compared as the viewer compares them.

inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
