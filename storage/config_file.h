#pragma once

#include <filesystem>
#include <string_view>

#include "config_reader.h"
#include "save_outcome.h"

// config.txt on disk, opened and closed within one call. Bytes are read and
// written exactly as they are. Relative paths are taken from the working
// directory.

// Whether `path` names an existing regular file, or a link to one (a folder
// does not count, and an empty path names nothing).
bool NamesExistingFile(const std::filesystem::path& path);

enum class ReadOutcome { Read, CannotOpen };

// Opens the file for reading only (other programs may read and write it
// meanwhile) and hands its value lines to `handler` one by one, each before
// the next is read. The file is read in blocks, so memory stays the same
// whatever its size.
ReadOutcome ReadConfigFile(const std::filesystem::path& path, const ValueLineHandler& handler);

// Replaces the file's content with `bytes`, and returns Done only once they
// are on the disk. A link is followed: the file it names is replaced. The
// bytes go to a new copy in the same folder, which takes the old file's place
// (durable_replace.h). Where the card takes no copy, or runs out of room for
// it, an existing file is rewritten in place instead (in_place_rewrite.h).
// Something there that is no regular file (a folder, a device), or a
// write-protected file, is left alone: CreateFailed, before any copy is made.
// On any failure the file holds its old bytes, or the new ones when only the
// last sync failed, and no other file is left beside it.
SaveOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes);
