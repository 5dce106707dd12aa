/*
 * Swaps control bytes for '?' one for one, leaving multibyte UTF-8 characters whole.
 */
#include "shown_text.h"

#include "path_text.h"

std::string ShownName(std::string_view utf8)
{
    std::string shown(utf8);
    for (char& byte : shown) {
        // Unsigned, or bytes from 0x80 up could compare as negative.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7f)
            byte = '?';
    }
    return shown;
}

std::string ShownPath(const std::filesystem::path& path)
{
    return ShownName(PathText(path));
}
