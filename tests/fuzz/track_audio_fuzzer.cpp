// Feeds arbitrary bytes to the audio check of a track (ReadTrackAudio), as a
// file of those bytes, and checks what it says against what it may say and
// against what it read: never more than the tag headers and the first 64 KiB
// of the audio, in 16 KiB blocks. Any violation aborts, which libFuzzer
// reports as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "track_audio.h"
#include "track_blocks.h"

namespace {

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "track_audio_fuzzer: property violated: %s\n", what);
    std::abort();
}

class InputTrack final : public TrackSource {
public:
    InputTrack(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }

    std::optional<std::int64_t> Size() override { return static_cast<std::int64_t>(size_); }
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity) override
    {
        Require(offset >= 0 && static_cast<std::size_t>(offset) < size_, "a read starts within the track");
        Require(capacity == TrackBlocks::kBlockBytes, "a read asks for one block");
        ++reads;
        const std::size_t n = std::min(capacity, size_ - static_cast<std::size_t>(offset));
        std::memcpy(buffer, data_ + offset, n);
        return n;
    }

    int reads = 0;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One reader, and so one decoder, for input after input, as a check of
    // many tracks has: what one input leaves in the decoder meets the next.
    static TrackAudioReader reader;
    InputTrack track(data, size);
    const TrackAudio audio = reader.Read(track);
    Require(audio.kind != TrackAudioKind::Unreadable, "a track whose reads all work is readable");
    Require((audio.kind == TrackAudioKind::Empty) == (size == 0), "Empty means 0 bytes");
    Require(audio.kind == TrackAudioKind::Mp3 || !audio.lengthMs, "only MP3 audio has a length");
    Require(!audio.lengthMs || *audio.lengthMs >= 0, "a length is not negative");
    // Each tag header may take a block of its own; after them, the 64 KiB
    // of the search are at most five blocks, as they need not start on one.
    const int tagHeaders = size / 10 + 1;
    Require(track.reads <= tagHeaders + 5, "no more is read than the tags' headers and the search");
    return 0;
}
