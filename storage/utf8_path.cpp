#include "utf8_path.h"

#include <stdexcept>
#include <string>

std::filesystem::path PathFromUtf8(std::string_view text)
{
    // Only the conversion to UTF-16 on Windows can fail.
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (const std::runtime_error&) {
        return {};
    }
}
