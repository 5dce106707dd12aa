#pragma once

// The config.txt files the benchmarks read: one as a viewer's card holds it,
// and a large one whose settings come only after a long stretch of other
// lines, one of them a single line of many MiB with no CR.

#include <cstddef>

#include "viewer_settings.h"

// The settings in every benchmark file.
ViewerSettings BenchSettings();

struct FileLayout {
    std::size_t totalBytes = 0;
    std::size_t longLineBytes = 0;
};

// A file of `totalBytes` with a 64 MiB line, or a quarter of the file when
// that is smaller.
FileLayout LayoutFor(std::size_t totalBytes);

// Writes the layout to `fd`: ordinary CR LF lines, the long line, more
// ordinary lines, then the file as the program writes it. Writes in blocks,
// so it takes no more memory than reading the file. False on a write error
// (errno tells).
bool WriteBenchFile(int fd, const FileLayout& layout);
