#pragma once

#include <filesystem>
#include <string_view>

// The path that the window's text names (the window keeps every text in
// UTF-8): the same bytes on POSIX systems, where paths are bytes; on Windows
// the UTF-16 it stands for, so that names beyond ASCII reach the system as
// they are. Text that is not UTF-8 names nothing: the empty path.
std::filesystem::path PathFromUtf8(std::string_view text);
