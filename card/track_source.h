#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The bytes of a track as the audio check reads them: its size, and a block
// from any place in it. TrackFile reads a file on the card; the tests and the
// benchmark put their own in front of it to count or fail reads.
class TrackSource {
public:
    virtual ~TrackSource() = default;

    // The size in bytes, or nothing when it cannot be told.
    virtual std::optional<std::int64_t> Size() = 0;
    // Reads up to `capacity` bytes from `offset` on into `buffer`: how many
    // (fewer only at the end), or nothing when the read failed.
    virtual std::optional<std::size_t> ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity)
        = 0;
};
