#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "track_source.h"

// A track read through one block of memory. The bytes asked for are copied
// from the block that holds them; a block is read from the source only when
// they are not in the block held. Blocks start at multiples of their size,
// so that the few steps back a parser takes after looking ahead cost no read.
class TrackBlocks {
public:
    static constexpr std::size_t kBlockBytes = 16 * 1024;

    TrackBlocks(TrackSource& source, std::int64_t size);

    std::int64_t Size() const { return size_; }
    // Copies up to `count` bytes from `offset` on into `out`: how many (fewer
    // only at the end of the track), or nothing once a read has failed.
    std::optional<std::size_t> Copy(std::int64_t offset, std::byte* out, std::size_t count);
    bool ReadFailed() const { return readFailed_; }

private:
    bool Load(std::int64_t blockStart);

    TrackSource& source_;
    std::int64_t size_;
    std::vector<std::byte> block_;
    std::int64_t blockStart_ = -1; // none held yet
    std::size_t blockLength_ = 0;
    bool readFailed_ = false;
};
