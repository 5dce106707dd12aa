// How far the search for a stream goes, and how much it takes to make one:
// data that happens to hold frame headers is no stream, and nothing is read
// beyond the first bytes of the audio, whatever the file holds.
#include <gtest/gtest.h>

#include <string>

#include "track_audio.h"
#include "track_bytes.h"

namespace {

// One frame of silence of 32 kbit/s MPEG-1 Layer III at 44.1 kHz: its header
// and 100 bytes of zeros, 104 bytes as the header says.
std::string SilentFrame()
{
    return "\xFF\xFB\x10\x64" + std::string(100, '\0');
}

std::string Frames(int count)
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += SilentFrame();
    return frames;
}

// A WAV file whose loud tone holds `frames` frames in a row in its samples,
// by chance as it were.
std::string WavHolding(int frames)
{
    const std::string wav = AudioFixture("wav_pcm.mp3");
    return wav.substr(0, 2000) + Frames(frames) + wav.substr(2000);
}

TEST(ChanceFrames, FewerThanAStreamAreNoStream)
{
    // Four frames in a row make a stream, a tenth of a second of it.
    const struct {
        int frames;
        TrackAudioKind kind;
    } cases[] = {
        { 1, TrackAudioKind::NotMp3 },
        { 2, TrackAudioKind::NotMp3 },
        { 3, TrackAudioKind::NotMp3 },
        { 4, TrackAudioKind::Mp3 },
    };
    for (const auto& c : cases) {
        MemoryTrack inWav(WavHolding(c.frames));
        EXPECT_EQ(ReadTrackAudio(inWav).kind, c.kind) << c.frames << " frames in a WAV file";
        MemoryTrack alone(Frames(c.frames));
        EXPECT_EQ(ReadTrackAudio(alone).kind, c.kind) << c.frames << " frames alone";
    }
}

TEST(SearchForTheFirstFrame, EndsAfter64KiB)
{
    const std::string audio = AudioFixture("cbr_44100_stereo_32k.mp3");
    MemoryTrack near(std::string(60 * 1024, '\0') + audio);
    EXPECT_EQ(ReadTrackAudio(near).kind, TrackAudioKind::Mp3);
    MemoryTrack far(std::string(70 * 1024, '\0') + audio);
    EXPECT_EQ(ReadTrackAudio(far).kind, TrackAudioKind::NotMp3);
}

// The 64 KiB of the search are four blocks; the first also holds the start
// of the file, where a tag would begin.
constexpr int kMostReads = 5;

TEST(SearchForTheFirstFrame, ReadsTheSameFewBlocksOfAnyLargeFile)
{
    std::string noise(5 * 1024 * 1024, '\0');
    std::uint32_t state = 12345;
    for (char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    // A WAV file without a data chunk, which libmpg123 would otherwise read
    // to the end to find one.
    const std::string riffWithoutData = "RIFF" + std::string(4, '\x7F') + "WAVEfmt " + noise;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "5 MiB of noise", noise },
        { "5 MiB of zeros", std::string(noise.size(), '\0') },
        { "a RIFF file without data", riffWithoutData },
    };
    for (const auto& c : cases) {
        MemoryTrack track(c.bytes);
        EXPECT_EQ(ReadTrackAudio(track).kind, TrackAudioKind::NotMp3) << c.name;
        EXPECT_LE(track.Reads(), kMostReads) << c.name;
    }
}

// VBRI headers, which Fraunhofer's encoders write, give the length of a
// stream whose bitrate varies. A VBRI frame put in front of a stream of
// 20 frames says it holds 1000.
TEST(StreamLength, FromAVbriHeader)
{
    std::string vbriFrame = SilentFrame();
    // "VBRI", version 1, no delay, quality 80, 65,536 bytes, 1000 frames.
    const std::string vbri("VBRI\x00\x01\x00\x00\x00\x50\x00\x01\x00\x00\x00\x00\x03\xE8", 18);
    vbriFrame.replace(36, vbri.size(), vbri);
    MemoryTrack track(vbriFrame + Frames(20));
    const TrackAudio audio = ReadTrackAudio(track);
    EXPECT_EQ(audio.kind, TrackAudioKind::Mp3);
    // 1000 frames of 1152 samples at 44,100 per second.
    EXPECT_EQ(audio.lengthMs, 1000 * 1152 * 1000 / 44100);
}

} // namespace
