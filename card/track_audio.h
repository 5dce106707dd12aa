#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "layer3_stream.h"
#include "track_source.h"

// Whether a track on the card holds audio that the viewer's MP3 player plays,
// and how long it is. A file named like a track may hold anything: a WAV,
// M4A or Ogg file renamed, or nothing but a tag.

enum class TrackAudioKind {
    Mp3, // an MPEG-1, -2 or -2.5 Layer III stream
    NotMp3, // bytes, but no such stream (WAV, AAC/M4A, Ogg, FLAC, MP2, an ID3 tag with nothing after it...)
    Empty, // 0 bytes
    Unreadable, // cannot be opened, or a read failed (or libmpg123, which reads it, is missing)
};

struct TrackAudio {
    TrackAudioKind kind = TrackAudioKind::Unreadable;
    std::optional<std::int64_t> lengthMs; // for Mp3, when it can be told
};

// Reads the start of the file's audio (after any ID3v2 tags, which are passed
// over unread), a few kB, whatever the file's size. The length comes from the
// stream's Xing, Info or VBRI header, or else is estimated from the size of
// the audio and its bitrate. Nothing is thrown but std::bad_alloc.
TrackAudio ReadTrackAudio(const std::filesystem::path& file);
// The same, of a track read through `source`.
TrackAudio ReadTrackAudio(TrackSource& source);

// The same for track after track, as a check of a card's tracks reads them:
// one reader keeps libmpg123 and its decoder from one track to the next.
class TrackAudioReader {
public:
    TrackAudio Read(const std::filesystem::path& file);
    TrackAudio Read(TrackSource& source);

private:
    Layer3StreamFinder streams_;
};

// "0:42", "12:05", "75:00": minutes and seconds, rounded down, as the window
// and the console show it. A negative length shows as "0:00".
std::string LengthText(std::int64_t lengthMs);
