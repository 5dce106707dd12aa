// libmpg123 reads the audio through callbacks into a window on the track, so
// that what it reads is bounded however large or strange the file, and a name
// beyond ASCII opens on every system (the file is ours to open).
#include "layer3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include "mpg123_library.h"

namespace {

// libmpg123 looks for the first frame in this many bytes from the start of
// the audio, and the frames it checks lie in them too. The search ends there,
// however large the file: a player that finds no frame that early plays none.
constexpr std::int64_t kSearchBytes = 64 * 1024;

// Frames in a row, each where the one before it ends, that make a stream.
// Other data (PCM samples, AAC, a picture) can hold a chance frame header,
// and even one that the header after it seems to confirm, as libmpg123 checks;
// but not four. It also makes a stream of under about 0.1 s no audio.
constexpr int kFramesInARow = 4;

// The part of the track that libmpg123 sees: from the start of the audio up
// to the end of the search, with offsets counted from the start of the audio.
struct Window {
    TrackBlocks& track;
    std::int64_t start;
    std::int64_t length;
    std::int64_t position = 0;
};

mpg123_ssize_t ReadWindow(void* handle, void* buffer, size_t count) noexcept
{
    Window& window = *static_cast<Window*>(handle);
    const std::int64_t left = std::max<std::int64_t>(0, window.length - window.position);
    const auto wanted
        = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(count)));
    const std::optional<std::size_t> copied
        = window.track.Copy(window.start + window.position, static_cast<std::byte*>(buffer), wanted);
    if (!copied)
        return -1;
    window.position += static_cast<std::int64_t>(*copied);
    return static_cast<mpg123_ssize_t>(*copied);
}

off_t SeekWindow(void* handle, off_t offset, int whence) noexcept
{
    Window& window = *static_cast<Window*>(handle);
    std::int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = window.position;
        break;
    case SEEK_END:
        base = window.length;
        break;
    default:
        return -1;
    }
    const std::int64_t position = base + offset;
    if (position < 0 || position > std::numeric_limits<off_t>::max())
        return -1;
    window.position = position;
    return static_cast<off_t>(position);
}

// A decoder that reads a track through a Window, set up for every track it
// will read; none when it cannot be set up.
mpg123_handle* NewDecoder(const Mpg123Functions& mpg)
{
    int error = MPG123_OK;
    mpg123_handle* const decoder = mpg.new_handle(nullptr, &error);
    if (!decoder)
        throw std::bad_alloc();
    // Quiet: no notes on standard error. The tags are passed over unread; the
    // end of the file is not looked at (its size is given for each track); and
    // a stream must go on frame after frame, of one kind, without a search in
    // between.
    const long flags
        = MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_NO_PEEK_END | MPG123_NO_RESYNC | MPG123_NO_FRANKENSTEIN;
    if (mpg.param(decoder, MPG123_ADD_FLAGS, flags, 0) != MPG123_OK
        || mpg.replace_reader_handle(decoder, ReadWindow, SeekWindow, nullptr) != MPG123_OK) {
        mpg.delete_handle(decoder);
        return nullptr;
    }
    return decoder;
}

// The frames a VBRI header (written by Fraunhofer's encoders, which libmpg123
// does not read) says the stream holds. It stands 32 bytes into the first
// frame's body: "VBRI", version, delay and quality (two bytes each), the
// stream's bytes and its frames (four each, most significant first).
std::optional<std::int64_t> VbriFrames(const Mpg123Functions& mpg, mpg123_handle* decoder)
{
    constexpr std::size_t kAt = 32;
    constexpr std::size_t kFramesAt = kAt + 14;
    unsigned long header = 0;
    unsigned char* body = nullptr;
    std::size_t bodyBytes = 0;
    if (mpg.framedata(decoder, &header, &body, &bodyBytes) != MPG123_OK || bodyBytes < kFramesAt + 4
        || body[kAt] != 'V' || body[kAt + 1] != 'B' || body[kAt + 2] != 'R' || body[kAt + 3] != 'I')
        return std::nullopt;
    std::int64_t frames = 0;
    for (std::size_t i = kFramesAt; i < kFramesAt + 4; ++i)
        frames = frames << 8 | body[i];
    return frames > 0 ? std::optional(frames) : std::nullopt;
}

std::optional<std::int64_t> Milliseconds(std::int64_t samples, long rate)
{
    if (samples <= 0 || rate <= 0)
        return std::nullopt;
    return samples * 1000 / rate;
}

} // namespace

Layer3StreamFinder::~Layer3StreamFinder()
{
    if (decoder_)
        library_->delete_handle(decoder_);
}

Layer3Stream Layer3StreamFinder::Find(TrackBlocks& track, std::int64_t audioStart)
{
    Layer3Stream stream;
    const std::int64_t audioBytes = track.Size() - audioStart;
    if (audioBytes <= 0)
        return stream;
    if (!library_)
        library_ = HoldMpg123();
    if (!library_) {
        stream.readerMissing = true;
        return stream;
    }
    const Mpg123Functions& mpg = *library_;
    if (!decoder_)
        decoder_ = NewDecoder(mpg);
    if (!decoder_)
        return stream;
    mpg123_handle* const mh = decoder_;

    // Opening a track closes the one before, and resets all that the decoder
    // knew of it; closing calls nothing of ours, so the decoder may keep a
    // pointer to this window once it is gone.
    Window window { track, audioStart, std::min(audioBytes, kSearchBytes) };
    if (mpg.open_handle(mh, &window) != MPG123_OK)
        return stream;
    // Without a Xing or Info header, libmpg123 estimates the length from the
    // audio's size; an audio too large for this system's offsets gets none.
    if (audioBytes <= std::numeric_limits<off_t>::max())
        mpg.set_filesize(mh, static_cast<off_t>(audioBytes));

    mpg123_frameinfo info {};
    std::optional<std::int64_t> vbriFrames;
    for (int frame = 0; frame < kFramesInARow; ++frame) {
        const int next = mpg.framebyframe_next(mh);
        if ((next != MPG123_OK && next != MPG123_NEW_FORMAT) || mpg.info(mh, &info) != MPG123_OK
            || info.layer != 3)
            return stream;
        if (frame == 0)
            vbriFrames = VbriFrames(mpg, mh);
    }
    stream.found = true;

    if (vbriFrames) {
        const int samplesPerFrame = mpg.spf(mh);
        if (samplesPerFrame > 0)
            stream.lengthMs = Milliseconds(*vbriFrames * samplesPerFrame, info.rate);
    } else {
        stream.lengthMs = Milliseconds(mpg.length(mh), info.rate);
    }
    return stream;
}
