#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "save_outcome.h"

// The largest file that is rewritten in place: its old bytes are held in
// memory to be put back if the rewrite fails.
constexpr std::size_t kInPlaceLimit = std::size_t { 1 } << 20;

// Rewrites an existing file where it stands, for when no new copy of it can be
// made: its old bytes are read first, the new bytes are written from the start
// and the file is cut to their length and synced. On any failure the old bytes
// are written back the same way, and the outcome is WriteFailed; should the
// card never take them, the file holds whichever of the two versions it last
// took whole. Nothing when
// the file is missing, cannot be opened for writing, or is larger than
// kInPlaceLimit: nothing was changed then.
std::optional<SaveOutcome> RewriteInPlace(const std::filesystem::path& path, std::string_view bytes);
