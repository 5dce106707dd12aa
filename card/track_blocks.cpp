/*
 * Serves byte ranges of a track from two cached blocks. Copy splits a request at block boundaries
 * and gets each block from Held, which reads it if needed. The first failed read is final: no
 * later Copy succeeds.
 */
#include "track_blocks.h"

#include <algorithm>
#include <cstring>

TrackBlocks::TrackBlocks(TrackSource& source, std::int64_t size)
    : source_(source)
    , size_(size)
{
}

const TrackBlocks::Block* TrackBlocks::Held(std::int64_t start)
{
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].start == start) {
            lastUsed_ = i;
            return &blocks_[i];
        }
    }
    // With two slots, 1 - lastUsed_ is the one not used last.
    lastUsed_ = 1 - lastUsed_;
    Block& block = blocks_[lastUsed_];
    const std::optional<std::size_t> read = source_.ReadAt(start, block.bytes.get(), kBlockBytes);
    if (!read) {
        readFailed_ = true;
        // The failed read may have overwritten some bytes, so the slot must no longer match its
        // old start.
        block.start = -1;
        return nullptr;
    }
    block.start = start;
    block.length = *read;
    return &block;
}

std::optional<std::size_t> TrackBlocks::Copy(std::int64_t offset, std::byte* out, std::size_t count)
{
    constexpr auto kBlock = static_cast<std::int64_t>(kBlockBytes);
    std::size_t copied = 0;
    while (!readFailed_ && copied < count && offset >= 0 && offset < size_) {
        // Rounds down to the block's start: offset 20000 gives 16384, and inBlock is 3616.
        const Block* block = Held(offset / kBlock * kBlock);
        if (!block)
            break;
        const auto inBlock = static_cast<std::size_t>(offset - block->start);
        if (inBlock >= block->length)
            break; // the file is shorter than its size said
        const std::size_t n = std::min(count - copied, block->length - inBlock);
        std::memcpy(out + copied, block->bytes.get() + inBlock, n);
        copied += n;
        offset += static_cast<std::int64_t>(n);
    }
    if (readFailed_)
        return std::nullopt;
    return copied;
}
