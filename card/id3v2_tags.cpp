#include "id3v2_tags.h"

#include <array>

namespace {

constexpr std::size_t kHeaderBytes = 10;
constexpr std::uint8_t kFooterFlag = 0x10;

// The whole tag's size, header and footer included, when `header` is an ID3v2
// header: "ID3", a version and revision below 0xFF, flags, and the size in
// four bytes of seven bits each.
std::optional<std::int64_t> TagSize(const std::array<std::byte, kHeaderBytes>& header)
{
    const auto byte = [&header](std::size_t i) { return std::to_integer<std::uint8_t>(header[i]); };
    if (byte(0) != 'I' || byte(1) != 'D' || byte(2) != '3' || byte(3) == 0xFF || byte(4) == 0xFF)
        return std::nullopt;
    std::int64_t size = 0;
    for (std::size_t i = 6; i < kHeaderBytes; ++i) {
        if (byte(i) & 0x80)
            return std::nullopt;
        size = size << 7 | byte(i);
    }
    const bool footer = byte(5) & kFooterFlag;
    return static_cast<std::int64_t>(kHeaderBytes) * (footer ? 2 : 1) + size;
}

} // namespace

std::optional<std::int64_t> AudioStart(TrackBlocks& track)
{
    std::int64_t start = 0;
    for (;;) {
        std::array<std::byte, kHeaderBytes> header {};
        const std::optional<std::size_t> read = track.Copy(start, header.data(), header.size());
        if (!read)
            return std::nullopt;
        const std::optional<std::int64_t> tagSize = *read == header.size() ? TagSize(header) : std::nullopt;
        if (!tagSize)
            return start;
        start += *tagSize;
    }
}
