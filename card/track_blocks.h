#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "track_source.h"

// A track read through two blocks of memory. The bytes asked for are copied
// from the block that holds them; a block is read from the source only when
// neither block held has them, into the one used less recently. Blocks start
// at multiples of their size, and two are kept, so that a parser that looks
// ahead across the end of a block and steps back costs no read again.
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
    struct Block {
        // Not cleared: only the bytes a read has put there are ever copied out.
        std::unique_ptr<std::byte[]> bytes = std::make_unique_for_overwrite<std::byte[]>(kBlockBytes);
        std::int64_t start = -1; // none held yet
        std::size_t length = 0;
    };

    // The block that starts at `start`, read when it is not held; nothing
    // when the read failed.
    const Block* Held(std::int64_t start);

    TrackSource& source_;
    std::int64_t size_;
    std::array<Block, 2> blocks_;
    std::size_t lastUsed_ = 0;
    bool readFailed_ = false;
};
