#pragma once

#include <QString>

#include <string>

// A path the user chose, as the user's system writes it (with backslashes on
// Windows, where Qt hands over forward slashes), in the UTF-8 bytes the
// window keeps every text in.
std::string NativePathText(const QString& path);
