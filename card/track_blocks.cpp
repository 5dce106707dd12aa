#include "track_blocks.h"

#include <algorithm>
#include <cstring>

TrackBlocks::TrackBlocks(TrackSource& source, std::int64_t size)
    : source_(source)
    , size_(size)
    , block_(kBlockBytes)
{
}

bool TrackBlocks::Load(std::int64_t blockStart)
{
    const std::optional<std::size_t> read = source_.ReadAt(blockStart, block_.data(), block_.size());
    if (!read) {
        readFailed_ = true;
        blockStart_ = -1;
        return false;
    }
    blockStart_ = blockStart;
    blockLength_ = *read;
    return true;
}

std::optional<std::size_t> TrackBlocks::Copy(std::int64_t offset, std::byte* out, std::size_t count)
{
    constexpr auto kBlock = static_cast<std::int64_t>(kBlockBytes);
    std::size_t copied = 0;
    while (!readFailed_ && copied < count && offset >= 0 && offset < size_) {
        const std::int64_t blockStart = offset / kBlock * kBlock;
        if (blockStart != blockStart_ && !Load(blockStart))
            break;
        const auto inBlock = static_cast<std::size_t>(offset - blockStart);
        if (inBlock >= blockLength_)
            break; // the file is shorter than its size said
        const std::size_t n = std::min(count - copied, blockLength_ - inBlock);
        std::memcpy(out + copied, block_.data() + inBlock, n);
        copied += n;
        offset += static_cast<std::int64_t>(n);
    }
    if (readFailed_)
        return std::nullopt;
    return copied;
}
