/*
 * Sorts a track into one of four kinds by steps that each may end the reading: open it, ask its
 * size, find where the audio starts, then look for a stream there. The one-off functions use a
 * temporary reader, so nothing is kept between their calls.
 */
#include "track_audio.h"

#include <cstdio>

#include "id3v2_tags.h"
#include "track_blocks.h"
#include "track_file.h"

TrackAudio ReadTrackAudio(const std::filesystem::path& file)
{
    return TrackAudioReader().Read(file);
}

TrackAudio ReadTrackAudio(TrackSource& source)
{
    return TrackAudioReader().Read(source);
}

TrackAudio TrackAudioReader::Read(const std::filesystem::path& file)
{
    TrackFile track(file);
    if (!track.IsOpen())
        return { TrackAudioKind::Unreadable, std::nullopt };
    return Read(track);
}

TrackAudio TrackAudioReader::Read(TrackSource& source)
{
    const std::optional<std::int64_t> size = source.Size();
    if (!size || *size < 0)
        return { TrackAudioKind::Unreadable, std::nullopt };
    if (*size == 0)
        return { TrackAudioKind::Empty, std::nullopt };

    TrackBlocks track(source, *size);
    const std::optional<std::int64_t> audioStart = AudioStart(track);
    if (!audioStart)
        return { TrackAudioKind::Unreadable, std::nullopt };
    const Layer3Stream stream = streams_.Find(track, *audioStart);
    // Tested before found: after a failed read or without the library, a stream not found doesn't
    // prove that the track is no MP3.
    if (track.ReadFailed() || stream.readerMissing)
        return { TrackAudioKind::Unreadable, std::nullopt };
    if (!stream.found)
        return { TrackAudioKind::NotMp3, std::nullopt };
    return { TrackAudioKind::Mp3, stream.lengthMs };
}

std::string LengthText(std::int64_t lengthMs)
{
    // 725999 ms gives 725 s, shown as "12:05".
    const std::int64_t seconds = lengthMs > 0 ? lengthMs / 1000 : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
        static_cast<long long>(seconds % 60));
    return text;
}
