#pragma once

#include <QString>

#include <string_view>

#include "config_reader.h"

// config.txt on disk, opened and closed within one call. Bytes are read and
// written exactly as they are: never through Qt's text mode.

// Whether `path` names an existing file (a folder does not count, and an
// empty path names nothing). Relative paths are taken from the working
// directory.
bool NamesExistingFile(const QString& path);

enum class ReadOutcome { Read, CannotOpen };

// Opens the file for reading only and hands its value lines to `handler`
// one by one, each before the next is read.
ReadOutcome ReadConfigFile(const QString& path, const ValueLineHandler& handler);

enum class WriteOutcome { Written, CannotCreate, CannotWrite };

// Replaces the file's content with `bytes`. The bytes go to a new file in the
// same folder first, which takes the old file's place only once every byte is
// written and flushed; on any failure the old file stays as it was and no
// temporary file is left.
WriteOutcome WriteConfigFile(const QString& path, std::string_view bytes);
