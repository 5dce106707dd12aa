#pragma once

#include <QString>

#include <string_view>

// The window keeps every text as UTF-8 bytes; Qt shows QStrings.
QString FromUtf8(std::string_view utf8);
