#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path or file name as UTF-8 text to show the user. It never throws for a
// name the system holds but cannot convert (std::filesystem::path::u8string
// does on Windows): a POSIX name comes out byte for byte as it is, and on
// Windows a UTF-16 unit that is no character (a lone surrogate) comes out as
// U+FFFD.
std::string PathText(const std::filesystem::path& path);

// UTF-16 as UTF-8, each lone surrogate as U+FFFD: what PathText does with a
// Windows name.
std::string Utf16ToUtf8(std::u16string_view units);
