/*
 * Turns path names and UTF-16 text into UTF-8. Windows names and Utf16ToUtf8 share one loop, which
 * joins surrogate pairs and hands each code point to an encoder. On other systems a path's bytes
 * are returned unchanged, valid UTF-8 or not.
 */
#include "path_text.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Surrogates and values above 0x10FFFF are not checked for here: the loop below never passes them.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Windows' wchar_t and char16_t are both UTF-16 units, but distinct types.
template <class Unit> std::string UnitsToUtf8(const Unit* units, std::size_t count)
{
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = static_cast<std::uint16_t>(units[i]);
        // The bound comes before the look-ahead, so a high surrogate in last place reads nothing
        // past the end and becomes U+FFFD.
        if (IsHighSurrogate(unit) && i + 1 < count
            && IsLowSurrogate(static_cast<std::uint16_t>(units[i + 1]))) {
            const char32_t low = static_cast<std::uint16_t>(units[++i]);
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, four bytes of UTF-8.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(text, kReplacementCharacter);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view units)
{
    return UnitsToUtf8(units.data(), units.size());
}

std::string PathText(const std::filesystem::path& path)
{
    const auto& native = path.native();
#ifdef _WIN32
    return UnitsToUtf8(native.data(), native.size());
#else
    return native;
#endif
}
