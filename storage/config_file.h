#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config_reader.h"
#include "save_outcome.h"

// config.txt on disk, opened and closed within one call. Bytes are read and
// written exactly as they are. Relative paths are taken from the working
// directory.

// Whether `path` names an existing regular file, or a link to one (a folder
// does not count, and an empty path names nothing).
bool NamesExistingFile(const std::filesystem::path& path);

enum class ReadOutcome {
    Read,
    CannotOpen,
    // A read failed partway (an I/O error on a failing card): what came
    // before it is not the whole file, so none of it counts.
    ReadFailed,
};

struct ValueLine {
    char key;
    std::string text;
};

struct ConfigFileRead {
    ReadOutcome outcome = ReadOutcome::CannotOpen;
    // The value lines, in file order: at most seven, each cut as the reader
    // cuts it. None unless the file was read to the end of its seventh.
    std::vector<ValueLine> valueLines;
    bool separatorFound = false;
    // Lf when the file holds LF line ends and no CR, and was read again with
    // LF line ends, which found its separator.
    LineEnds lineEnds = LineEnds::CrOrCrLf;
};

// Opens the file for reading only (other programs may read and write it
// meanwhile) and takes its value lines, as the reader finds them with the
// viewer's line ends or, for a file without any CR, with LF line ends. The
// file is read in blocks, so memory stays the same whatever its size.
ConfigFileRead ReadConfigFile(const std::filesystem::path& path);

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
