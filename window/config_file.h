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

// Replaces the file's content with `bytes`, and returns Written only once they
// are on the disk. The bytes go to a new copy in the same folder, which takes
// the old file's place (durable_replace.h). Where no copy can be made (the
// folder refuses a new file, or the card has no room for it), an existing file
// is rewritten in place instead (in_place_rewrite.h). On any failure the file
// holds its old bytes, or the new ones when only the last sync failed, and no
// other file is left beside it.
WriteOutcome WriteConfigFile(const QString& path, std::string_view bytes);
