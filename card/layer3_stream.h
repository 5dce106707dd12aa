#pragma once

#include <cstdint>
#include <memory>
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

struct Mpg123Functions;
struct mpg123_handle_struct;

// Looks for Layer III streams, track after track, with one decoder of
// libmpg123: making and deleting a decoder costs more than a track's search,
// and a check reads every track of the drum. libmpg123 is loaded at the first
// track with audio to look at, and held until the finder is gone.
class Layer3StreamFinder {
public:
    Layer3StreamFinder() = default;
    ~Layer3StreamFinder();

    Layer3StreamFinder(const Layer3StreamFinder&) = delete;
    Layer3StreamFinder& operator=(const Layer3StreamFinder&) = delete;

    // Looks in `track` from `audioStart` on (where the ID3v2 tags end).
    // Reads only the first bytes of the audio, never the whole file, and
    // decodes nothing. A failed read shows in track.ReadFailed(). What one
    // track held makes no difference to the next.
    Layer3Stream Find(TrackBlocks& track, std::int64_t audioStart);

private:
    std::shared_ptr<const Mpg123Functions> library_;
    mpg123_handle_struct* decoder_ = nullptr;
};
