#pragma once

#include <cstdint>
#include <optional>

#include "track_blocks.h"

// What libmpg123 finds where a track's audio starts.
struct Layer3Stream {
    // MPEG-1, -2 or -2.5 Layer III frames, as many in a row as a stream has.
    bool found = false;
    std::optional<std::int64_t> lengthMs;
    // libmpg123 could not be loaded: nothing is known of the audio.
    bool readerMissing = false;
};

// Looks for a Layer III stream in `track` from `audioStart` on (where the ID3v2
// tags end). Reads only the first bytes of the audio, never the whole file,
// and decodes nothing. A failed read shows in track.ReadFailed().
Layer3Stream FindLayer3Stream(TrackBlocks& track, std::int64_t audioStart);
