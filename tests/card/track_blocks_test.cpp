// Reading a track through its two blocks: a parser that looks ahead across
// the end of a block and steps back reads each block once.
#include <gtest/gtest.h>

#include <string>

#include "track_blocks.h"
#include "track_bytes.h"

namespace {

TEST(TrackBlocks, LookingAheadAcrossABlockEndAndBackReadsEachBlockOnce)
{
    std::string bytes(3 * TrackBlocks::kBlockBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    MemoryTrack source(bytes);
    TrackBlocks track(source, static_cast<std::int64_t>(bytes.size()));

    const auto end = static_cast<std::int64_t>(TrackBlocks::kBlockBytes);
    std::byte header[4];
    for (std::int64_t at = end - 400; at < end; at += 4) {
        ASSERT_EQ(track.Copy(at, header, sizeof header), sizeof header);
        ASSERT_EQ(track.Copy(at + 417, header, sizeof header), sizeof header);
        EXPECT_EQ(std::to_integer<char>(header[0]), bytes[static_cast<std::size_t>(at + 417)]);
    }
    EXPECT_EQ(source.Reads(), 2);
}

TEST(TrackBlocks, AFileShorterThanItsSizeEndsWhereItEnds)
{
    // The size was told before the file lost its last bytes.
    MemoryTrack source(std::string(100, 'a'));
    TrackBlocks track(source, 5000);
    std::byte bytes[200];
    EXPECT_EQ(track.Copy(50, bytes, sizeof bytes), 50u);
    EXPECT_EQ(track.Copy(4000, bytes, sizeof bytes), 0u);
}

} // namespace
