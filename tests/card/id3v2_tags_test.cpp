// The ID3v2 tags in front of the audio: passed over by the sizes their
// headers give, never read, however large their pictures.
#include <gtest/gtest.h>

#include <string>

#include "id3v2_tags.h"
#include "track_audio.h"
#include "track_bytes.h"

namespace {

std::int64_t StartOf(const std::string& bytes)
{
    MemoryTrack source(bytes);
    TrackBlocks track(source, static_cast<std::int64_t>(bytes.size()));
    return AudioStart(track).value_or(-1);
}

TEST(AudioStart, AfterEachTagByItsHeader)
{
    const std::string audio = AudioFixture("cbr_44100_stereo_32k.mp3");
    const std::string tag = Id3v2Tag(3000);
    const std::string tagWithFooter = Id3v2Tag(3000, true);
    const std::string bigTag = Id3v2Tag(1024 * 1024);
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t start;
    } cases[] = {
        { "no tag", audio, 0 },
        { "a tag", tag + audio, static_cast<std::int64_t>(tag.size()) },
        { "a tag with a footer", tagWithFooter + audio, static_cast<std::int64_t>(tagWithFooter.size()) },
        { "a tag of 1 MiB", bigTag + audio, static_cast<std::int64_t>(bigTag.size()) },
        { "two tags", tag + tagWithFooter + audio,
            static_cast<std::int64_t>(tag.size() + tagWithFooter.size()) },
        // Not a tag: a size byte with its high bit set, and version 0xFF.
        { "a size byte over 0x7F", "ID3\x04" + std::string(2, '\0') + "\x80" + std::string(3, '\0') + audio,
            0 },
        { "version 0xFF", "ID3\xFF" + std::string(6, '\0') + audio, 0 },
        { "a header cut short", "ID3\x04" + std::string(2, '\0'), 0 },
        // A tag that says it goes on beyond the end of the file.
        { "a tag longer than the file", tag.substr(0, 100), static_cast<std::int64_t>(tag.size()) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartOf(c.bytes), c.start) << c.name;
}

// A 1 MiB tag costs no more reads than none: the header, then the audio's
// block. Its picture holds an MP3 stream of its own, which must not be taken
// for the track's.
TEST(LargeTag, CostsNoMoreReads)
{
    const std::string audio = AudioFixture("cbr_44100_stereo_32k_no_info.mp3");
    MemoryTrack untagged(audio);
    const TrackAudio plain = ReadTrackAudio(untagged);
    MemoryTrack tagged(Id3v2Tag(1024 * 1024) + audio);
    const TrackAudio behindTag = ReadTrackAudio(tagged);

    EXPECT_EQ(behindTag.kind, TrackAudioKind::Mp3);
    // Estimated from the size of the audio alone: the tag would add minutes.
    EXPECT_EQ(behindTag.lengthMs, plain.lengthMs);
    EXPECT_LE(tagged.Reads(), untagged.Reads() + 1);
    EXPECT_LE(
        tagged.BytesRead(), untagged.BytesRead() + 2 * static_cast<std::int64_t>(TrackBlocks::kBlockBytes));
}

TEST(LargeTag, OnDiskInFrontOfEachKind)
{
    ScratchFolder scratch;
    const struct {
        const char* audio;
        bool footer;
        TrackAudioKind kind;
    } cases[] = {
        { "vbr_22050_stereo_xing.mp3", false, TrackAudioKind::Mp3 },
        { "mono_22050_mpeg2_24k.mp3", true, TrackAudioKind::Mp3 },
        { "ogg_vorbis.mp3", false, TrackAudioKind::NotMp3 },
        { "wav_pcm.mp3", true, TrackAudioKind::NotMp3 },
        { "empty.mp3", false, TrackAudioKind::NotMp3 },
    };
    for (const auto& c : cases) {
        const TrackAudio alone = ReadTrackAudio(std::filesystem::path(FIXTURE_DIR) / "audio" / c.audio);
        const std::filesystem::path file
            = scratch.Put(c.audio, Id3v2Tag(1024 * 1024, c.footer) + AudioFixture(c.audio));
        const TrackAudio behindTag = ReadTrackAudio(file);
        EXPECT_EQ(behindTag.kind, c.kind) << c.audio;
        EXPECT_EQ(behindTag.lengthMs, alone.lengthMs) << c.audio;
    }
}

} // namespace
