#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// The largest file that is rewritten in place: its old bytes are held in
// memory to be put back if the rewrite fails.
constexpr std::size_t kInPlaceLimit = std::size_t { 1 } << 20;

enum class RewriteOutcome {
    Rewritten,
    // The file is missing, cannot be opened for writing, or is larger than
    // kInPlaceLimit. Nothing was changed.
    NotPossible,
    // Reading, writing or syncing failed. The old bytes were put back.
    CannotWrite,
};

// Rewrites an existing file where it stands, for when no new copy of it can be
// made: its old bytes are read first, the new bytes are written from the start
// and the file is cut to their length and synced. On any failure the old bytes
// are written back the same way.
RewriteOutcome RewriteInPlace(const QString& path, std::string_view bytes);
