#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

enum class TrackAudioKind {
    Mp3, // an MPEG-1, -2 or -2.5 Layer III stream
    NotMp3, // bytes, but no such stream
    Empty, // 0 bytes
    Unreadable, // cannot be opened, or a read failed
};

struct TrackAudio {
    TrackAudioKind kind = TrackAudioKind::Unreadable;
    std::optional<std::int64_t> lengthMs; // for Mp3, when it can be told
};

TrackAudio ReadTrackAudio(const std::filesystem::path& file);

// "0:42", "12:05", "75:00": minutes and seconds, rounded down.
std::string LengthText(std::int64_t lengthMs);
