/*
 * Supplies the tests with track bytes, in memory or on disk. Fixture streams are returned as
 * strings, which Id3v2Tag also packs into a tag's picture, and tests join such pieces as they
 * need. MemoryTrack serves the joined string as a source and counts its reads, so that a chosen
 * one can fail. ScratchFolder is for tests that need a real path.
 */
#include "track_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

std::string AudioFixture(const std::string& name)
{
    std::ifstream file(std::filesystem::path(FIXTURE_DIR) / "audio" / name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

namespace {

// Seven bits go into each byte, highest first, so no byte has its top bit set: 300 is 2 * 128 + 44
// and gives 00 00 02 2C. Bits beyond the 28th are dropped.
std::string Synchsafe(std::size_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0x7F);
    return bytes;
}

} // namespace

std::string Id3v2Tag(std::size_t pictureBytes, bool footer)
{
    // A JPEG's first bytes, then an MP3 stream of its own, over and over.
    std::string picture = "\xFF\xD8\xFF\xE0";
    const std::string stream = AudioFixture(kStreamInPictures);
    while (picture.size() < pictureBytes)
        picture += stream;
    picture.resize(pictureBytes);

    // "\x03" stands apart from "Cover" because a hex escape would take the C as another digit.
    const std::string pictureFrame
        = std::string("\x03", 1) + "image/jpeg" + '\0' + "\x03" + "Cover" + '\0' + picture;
    const std::string frames = "APIC" + Synchsafe(pictureFrame.size()) + std::string(2, '\0') + pictureFrame;
    const std::string flags(1, footer ? '\x10' : '\0');
    // The size counts the frames alone, without the ten bytes of the header or of the footer.
    return "ID3\x04" + std::string(1, '\0') + flags + Synchsafe(frames.size()) + frames
        + (footer ? "3DI\x04" + std::string(1, '\0') + flags + Synchsafe(frames.size()) : "");
}

MemoryTrack::MemoryTrack(std::string bytes, bool sizeFails, int failingRead)
    : bytes_(std::move(bytes))
    , sizeFails_(sizeFails)
    , failingRead_(failingRead)
{
}

std::optional<std::int64_t> MemoryTrack::Size()
{
    if (sizeFails_)
        return std::nullopt;
    return static_cast<std::int64_t>(bytes_.size());
}

std::optional<std::size_t> MemoryTrack::ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity)
{
    // Failed reads count too. With failingRead_ at 0 none fails.
    ++reads_;
    if (failingRead_ > 0 && reads_ >= failingRead_)
        return std::nullopt;
    // An offset past the end becomes the end, so the read succeeds with 0 bytes.
    const auto at = static_cast<std::size_t>(
        std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(bytes_.size())));
    const std::size_t n = std::min(capacity, bytes_.size() - at);
    std::memcpy(buffer, bytes_.data() + at, n);
    bytesRead_ += static_cast<std::int64_t>(n);
    return n;
}

ScratchFolder::ScratchFolder()
{
    std::mt19937 random { std::random_device {}() };
    for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
        const auto candidate
            = std::filesystem::temp_directory_path() / ("card_tests." + std::to_string(random()));
        // False means the name is taken, and another number is tried.
        if (std::filesystem::create_directory(candidate))
            path_ = candidate;
    }
    EXPECT_FALSE(path_.empty()) << "no fresh folder in " << std::filesystem::temp_directory_path();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Put(const std::filesystem::path& name, const std::string& bytes) const
{
    // An absolute `name` replaces path_ here, so full paths work too.
    const std::filesystem::path path = path_ / name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << path;
    return path;
}
