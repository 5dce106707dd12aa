#pragma once

#include <filesystem>
#include <string_view>

#include "save_outcome.h"

// Replaces the content of the file at `target` with `bytes` through a new copy
// in the same folder: the copy's bytes are synced before it takes the file's
// place, and that change is synced before this returns Done. No copy is left
// behind. CreateRefused and WriteNoRoom mean that the card took no copy, or
// ran out of room for it; the file is then as it was.
SaveOutcome ReplaceWithSyncedCopy(const std::filesystem::path& target, std::string_view bytes);
