// What ReadTrackAudio makes of each kind of file a card's MP3 folder may
// hold: the corpus in tests/fixtures/audio (its README says how each file
// was made), files that cannot be read, and names beyond ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "track_audio.h"
#include "track_bytes.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

const char* KindName(TrackAudioKind kind)
{
    switch (kind) {
    case TrackAudioKind::Mp3:
        return "Mp3";
    case TrackAudioKind::NotMp3:
        return "NotMp3";
    case TrackAudioKind::Empty:
        return "Empty";
    case TrackAudioKind::Unreadable:
        return "Unreadable";
    }
    return "?";
}

std::filesystem::path FixturePath(const std::string& name)
{
    return std::filesystem::path(FIXTURE_DIR) / "audio" / name;
}

// The length of the tone each MP3 was encoded from. The stream's own length is
// a little longer (the encoder pads it to whole frames); m:ss needs only whole
// seconds, and every way of telling the length lands within this.
constexpr std::int64_t kToleranceMs = 200;

struct CorpusFile {
    const char* name;
    TrackAudioKind kind;
    std::optional<std::int64_t> lengthMs;
};

void PrintTo(const CorpusFile& file, std::ostream* os)
{
    *os << file.name;
}

class CorpusTest : public ::testing::TestWithParam<CorpusFile> { };

TEST_P(CorpusTest, KindAndLength)
{
    const CorpusFile& expected = GetParam();
    const TrackAudio audio = ReadTrackAudio(FixturePath(expected.name));
    EXPECT_STREQ(KindName(audio.kind), KindName(expected.kind));
    ASSERT_EQ(audio.lengthMs.has_value(), expected.lengthMs.has_value());
    if (expected.lengthMs) {
        EXPECT_NEAR(
            static_cast<double>(*audio.lengthMs), static_cast<double>(*expected.lengthMs), kToleranceMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Mp3, CorpusTest,
    ::testing::Values(
        // The length from the Info header that the encoder writes into a
        // constant bitrate stream, and estimated from size and bitrate without one.
        CorpusFile { "cbr_44100_stereo_32k.mp3", TrackAudioKind::Mp3, 2000 },
        CorpusFile { "cbr_44100_stereo_32k_no_info.mp3", TrackAudioKind::Mp3, 2000 },
        // A second of silence, then a sweep: the first frames' bitrate would
        // estimate over 5 s; the Xing header tells 3.
        CorpusFile { "vbr_22050_stereo_xing.mp3", TrackAudioKind::Mp3, 3000 },
        CorpusFile { "mono_22050_mpeg2_24k.mp3", TrackAudioKind::Mp3, 2000 },
        CorpusFile { "mono_8000_mpeg25_8k.mp3", TrackAudioKind::Mp3, 2000 },
        CorpusFile { "stereo_48000_32k.mp3", TrackAudioKind::Mp3, 2000 }),
    [](const auto& info) {
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

INSTANTIATE_TEST_SUITE_P(NoMp3Stream, CorpusTest,
    ::testing::Values(CorpusFile { "wav_pcm.mp3", TrackAudioKind::NotMp3, std::nullopt },
        CorpusFile { "m4a_aac.mp3", TrackAudioKind::NotMp3, std::nullopt },
        // AAC frames begin with a sync word too, with a layer that MPEG audio does not have.
        CorpusFile { "aac_adts.mp3", TrackAudioKind::NotMp3, std::nullopt },
        CorpusFile { "ogg_vorbis.mp3", TrackAudioKind::NotMp3, std::nullopt },
        CorpusFile { "flac.mp3", TrackAudioKind::NotMp3, std::nullopt },
        // MPEG audio, but Layer II: a Layer III player plays nothing of it.
        CorpusFile { "mp2_layer2.mp3", TrackAudioKind::NotMp3, std::nullopt },
        CorpusFile { "id3_tag_only.mp3", TrackAudioKind::NotMp3, std::nullopt },
        // A frame header, and less than the frame it announces: nothing to play.
        CorpusFile { "cut_in_first_frame.mp3", TrackAudioKind::NotMp3, std::nullopt },
        CorpusFile { "empty.mp3", TrackAudioKind::Empty, std::nullopt }),
    [](const auto& info) {
        return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
    });

TEST(TrackAudioFile, NameBeyondAsciiOpens)
{
    ScratchFolder scratch;
    const std::filesystem::path folder = scratch.Path() / std::filesystem::path(u8"Hörspiel Ω 日本");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::filesystem::path track = folder / std::filesystem::path(u8"0001 Grüße – 日本.mp3");
    scratch.Put(track, AudioFixture("stereo_48000_32k.mp3"));

    const TrackAudio audio = ReadTrackAudio(track);
    EXPECT_STREQ(KindName(audio.kind), "Mp3");
    ASSERT_TRUE(audio.lengthMs);
    EXPECT_NEAR(static_cast<double>(*audio.lengthMs), 2000, kToleranceMs);
}

TEST(TrackAudioFile, WhatIsNoFileIsUnreadable)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.Path() / "0002 folder.mp3");
    EXPECT_STREQ(KindName(ReadTrackAudio(scratch.Path() / "0001 missing.mp3").kind), "Unreadable");
    EXPECT_STREQ(KindName(ReadTrackAudio(scratch.Path() / "0002 folder.mp3").kind), "Unreadable");
#ifndef _WIN32
    // Opening a pipe must not wait for a program to write into it.
    const std::filesystem::path pipe = scratch.Path() / "0003 pipe.mp3";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_STREQ(KindName(ReadTrackAudio(pipe).kind), "Unreadable");
#endif
}

// A read that fails anywhere makes the track Unreadable, never NotMp3: the
// card may be failing, and the file may be good.
TEST(TrackAudioSource, FailedReadsAreUnreadable)
{
    const std::string tagged
        = Id3v2Tag(100 * 1024) + std::string(30 * 1024, '\0') + AudioFixture("stereo_48000_32k.mp3");
    MemoryTrack sizeUnknown(tagged, true);
    EXPECT_STREQ(KindName(ReadTrackAudio(sizeUnknown).kind), "Unreadable");
    // No failure; the tag's header; the block after the tag; the search
    // through the zeros before the first frame.
    for (int failingRead : { 0, 1, 2, 3 }) {
        MemoryTrack track(tagged, false, failingRead);
        EXPECT_STREQ(KindName(ReadTrackAudio(track).kind), failingRead == 0 ? "Mp3" : "Unreadable")
            << "read " << failingRead << " failed";
        EXPECT_GE(track.Reads(), failingRead);
    }
}

// A check reads all the tracks of a drum with one reader, and so one decoder:
// each track must read as it does alone, whatever the track before it held,
// how far its search went, or where its reads failed.
TEST(TrackAudioReader, EachTrackReadsAsItDoesAlone)
{
    const std::string tag = Id3v2Tag(100 * 1024);
    const struct {
        const char* name;
        std::string bytes;
        int failingRead;
    } tracks[] = {
        { "Xing header", AudioFixture("vbr_22050_stereo_xing.mp3"), 0 },
        { "length from the size", AudioFixture("cbr_44100_stereo_32k_no_info.mp3"), 0 },
        { "Layer II", AudioFixture("mp2_layer2.mp3"), 0 },
        { "48 kHz", AudioFixture("stereo_48000_32k.mp3"), 0 },
        { "cut in its first frame", AudioFixture("cut_in_first_frame.mp3"), 0 },
        { "behind a tag", tag + AudioFixture("mono_8000_mpeg25_8k.mp3"), 0 },
        { "a read failing in the search", tag + std::string(30 * 1024, '\0') + AudioFixture("cbr_44100_stereo_32k.mp3"), 3 },
        { "MPEG-2", AudioFixture("mono_22050_mpeg2_24k.mp3"), 0 },
        { "WAV", AudioFixture("wav_pcm.mp3"), 0 },
        { "empty", "", 0 },
        { "Info header", AudioFixture("cbr_44100_stereo_32k.mp3"), 0 },
    };
    const auto alone = [](const auto& track) {
        MemoryTrack source(track.bytes, false, track.failingRead);
        return ReadTrackAudio(source);
    };
    // Forwards and backwards: each kind of track follows two others.
    TrackAudioReader reader;
    for (bool backwards : { false, true }) {
        for (std::size_t i = 0; i < std::size(tracks); ++i) {
            const auto& track = tracks[backwards ? std::size(tracks) - 1 - i : i];
            MemoryTrack source(track.bytes, false, track.failingRead);
            const TrackAudio read = reader.Read(source);
            const TrackAudio expected = alone(track);
            EXPECT_STREQ(KindName(read.kind), KindName(expected.kind)) << track.name;
            EXPECT_EQ(read.lengthMs, expected.lengthMs) << track.name;
        }
    }
    // Both kinds of outcome are among them, so the comparison means something.
    EXPECT_STREQ(KindName(alone(tracks[0]).kind), "Mp3");
    EXPECT_STREQ(KindName(alone(tracks[6]).kind), "Unreadable");
}

TEST(LengthText, MinutesAndSecondsRoundedDown)
{
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        { 0, "0:00" },
        { 999, "0:00" },
        { 42'000, "0:42" },
        { 42'999, "0:42" },
        { 60'000, "1:00" },
        { 725'000, "12:05" },
        { 4'500'000, "75:00" },
        { 6'000'000, "100:00" },
        { -1, "0:00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LengthText(c.ms), c.text) << c.ms << " ms";
}

} // namespace
