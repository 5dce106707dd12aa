#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Names and paths as the check's texts show them, on one line whatever they
// hold: a file's name may hold a line feed or any other control character
// (Linux allows them), and shown as it is it could forge a line of the
// report. Each control character becomes '?'.
std::string ShownName(std::string_view utf8);
std::string ShownPath(const std::filesystem::path& path);
