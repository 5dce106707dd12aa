#pragma once

#include <cstdint>
#include <optional>

#include "track_blocks.h"

// Where a track's audio starts: after the ID3v2 tags at its start (titles,
// cover pictures), each passed over by the size its header gives, with the
// footer its flags announce. Only the ten bytes of each header are read,
// however large the tag. Nothing when a read failed.
std::optional<std::int64_t> AudioStart(TrackBlocks& track);
