// Measures the audio check of a card's tracks (ReadTrackAudio) on the 21
// tracks of a full drum, each 5 MiB of MP3 audio behind a 1 MiB ID3v2 tag
// holding a cover picture, read from the page cache. Prints the time for all
// 21, the time of the whole card check as the window runs it, again and as
// the first check of a new process (the window's at start-up), the reads each
// track takes, and the peak memory beside that of the same check with 64 KiB
// tags, each measured in a child process so the two peaks do not mix. The
// tags are passed over unread, so the two should be equal.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_run.h"
#include "card_check.h"
#include "own_process.h"
#include "track_audio.h"
#include "track_file.h"

namespace {

constexpr int kTracks = 21;
constexpr std::size_t kAudioBytes = 5 * 1024 * 1024;
constexpr std::size_t kLargeTagBytes = 1024 * 1024;
constexpr std::size_t kSmallTagBytes = 64 * 1024;
constexpr int kTimedRuns = 9;
constexpr int kPeakRuns = 3;
constexpr double kTargetSeconds = 0.050;
// The whole check runs beside the window's start-up, which it must not delay.
constexpr double kTargetWholeCheckSeconds = 0.002;
constexpr double kTargetReadsPerTrack = 30;
constexpr double kTargetGrowthMiB = 0.1;
// 5 MiB of 128 kbit/s at 44.1 kHz: 12,572 frames of 1152 samples.
constexpr const char* kExpectedLength = "5:28";
// Run as a child with this argument and a folder, the program checks the
// folder's tracks and prints its peak memory in KiB on standard output.
constexpr const char* kPeakArgument = "--peak";
// Run as a child with this argument and a card's folder, the program checks
// the card once and prints how long that took, in microseconds.
constexpr const char* kFirstCheckArgument = "--first-check";

std::string Synchsafe(std::size_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0x7F);
    return bytes;
}

// An ID3v2.4 tag of `bytes` bytes, nearly all of it one cover picture.
std::string Id3v2Tag(std::size_t bytes)
{
    const std::size_t frameBytes = bytes - 10;
    const std::string pictureHead = std::string("\x03", 1) + "image/jpeg" + '\0' + "\x03" + "Cover" + '\0';
    std::string picture(frameBytes - 10 - pictureHead.size(), '\0');
    std::uint32_t state = 2024;
    for (char& byte : picture) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    const std::string frame = "APIC" + Synchsafe(pictureHead.size() + picture.size()) + std::string(2, '\0')
        + pictureHead + picture;
    return "ID3\x04" + std::string(2, '\0') + Synchsafe(frame.size()) + frame;
}

std::string TrackName(int slide)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04d Track.mp3", slide);
    return name;
}

bool WriteTracks(const std::filesystem::path& folder, std::size_t tagBytes, const std::string& audio)
{
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    const std::string tag = Id3v2Tag(tagBytes);
    for (int slide = 1; slide <= kTracks; ++slide) {
        std::ofstream file(folder / TrackName(slide), std::ios::binary);
        file << tag << audio;
        if (!file.good())
            return false;
    }
    return true;
}

// The check of every track; false, with a message, when one is not the MP3
// it was written as.
bool CheckTracks(const std::filesystem::path& folder)
{
    // One reader for the 21, as the card check has.
    TrackAudioReader reader;
    for (int slide = 1; slide <= kTracks; ++slide) {
        const TrackAudio audio = reader.Read(folder / TrackName(slide));
        if (audio.kind != TrackAudioKind::Mp3 || !audio.lengthMs
            || LengthText(*audio.lengthMs) != kExpectedLength) {
            std::fprintf(stderr, "track_audio_bench: %s does not read as MP3 audio of %s\n",
                (folder / TrackName(slide)).c_str(), kExpectedLength);
            return false;
        }
    }
    return true;
}

// config.txt of a card with MP3 audio on and 21 slides.
bool WriteConfig(const std::filesystem::path& file)
{
    std::ofstream config(file, std::ios::binary);
    config << "-----\r\n[A=21]\r\n[B=1]\r\n[C=60]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=25]\r\n";
    return config.good();
}

// The whole card check of the card whose config.txt is in `card`; false,
// with a message, unless it finds the 21 tracks and nothing amiss.
bool CheckCard(const std::filesystem::path& card)
{
    CardCheckInput input;
    input.settingsFile = card / "config.txt";
    input.settings.AmountOfSlides = kTracks;
    input.settings.DrumSize = 21;
    input.settings.Mp3Enabled = 1;
    const CardReport report = RunCardCheck(input);
    if (report.NeedsAttention() || LabelText(report) != "MP3 tracks: 21 of 21 found") {
        std::fprintf(stderr, "track_audio_bench: the check of %s says \"%s\"\n", card.c_str(),
            LabelText(report).c_str());
        return false;
    }
    return true;
}

// The file's reads, counted as the check asks for them: each is one read of
// the system (pread), unless the system returns fewer bytes than asked.
class CountingTrack final : public TrackSource {
public:
    explicit CountingTrack(const std::filesystem::path& path)
        : file_(path)
    {
    }
    std::optional<std::int64_t> Size() override { return file_.Size(); }
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity) override
    {
        ++reads;
        const std::optional<std::size_t> read = file_.ReadAt(offset, buffer, capacity);
        bytes += read.value_or(0);
        return read;
    }
    int reads = 0;
    std::size_t bytes = 0;

private:
    TrackFile file_;
};

double MiB(long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

long PeakKiB(const std::filesystem::path& folder)
{
    const long peak = NumberFromRunOfItself({ kPeakArgument, folder.string() });
    if (peak < 0)
        std::fprintf(
            stderr, "track_audio_bench: the check of %s in a child process failed\n", folder.c_str());
    return peak;
}

int Measure(const std::filesystem::path& root)
{
    // The large tags' tracks on a card, beside its config.txt, for the whole check.
    const std::filesystem::path card = root / "card";
    const std::filesystem::path largeTags = card / "MP3";
    const std::filesystem::path smallTags = root / "MP3 with 64 KiB tags";
    const std::string audio = SilentMp3Audio(kAudioBytes);
    std::error_code made;
    std::filesystem::create_directory(card, made);
    if (!WriteTracks(largeTags, kLargeTagBytes, audio) || !WriteTracks(smallTags, kSmallTagBytes, audio)
        || !WriteConfig(card / "config.txt")) {
        std::fprintf(stderr, "track_audio_bench: cannot write the tracks in %s: %s\n", root.c_str(),
            std::strerror(errno));
        return 1;
    }
    std::printf(
        "track_audio_bench: %d tracks of %.0f MiB of MP3 audio, each behind a %.0f MiB ID3v2 tag, in %s\n",
        kTracks, MiB(kAudioBytes / 1024), MiB(kLargeTagBytes / 1024), largeTags.c_str());
    std::fflush(stdout);

    if (!CheckTracks(largeTags)) // warm-up: the files' first blocks come into the page cache
        return 1;
    std::vector<double> runs;
    for (int i = 0; i < kTimedRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!CheckTracks(largeTags))
            return 1;
        runs.push_back(SecondsSince(start));
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];

    // The whole check, as the window and --check run it: the mount table, the
    // file's name, the values, the folders and the 21 tracks' audio.
    std::vector<double> wholeRuns;
    for (int i = 0; i < kTimedRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!CheckCard(card))
            return 1;
        wholeRuns.push_back(SecondsSince(start));
    }
    std::sort(wholeRuns.begin(), wholeRuns.end());
    const double wholeMedian = wholeRuns[wholeRuns.size() / 2];

    // The window's first check at start-up is its process's first: nothing of
    // the check's code or of libmpg123 has run there yet.
    std::vector<double> firstRuns;
    for (int i = 0; i < kTimedRuns; ++i) {
        const long micros = NumberFromRunOfItself({ kFirstCheckArgument, card.string() });
        if (micros < 0)
            return 1;
        firstRuns.push_back(static_cast<double>(micros) / 1e6);
    }
    std::sort(firstRuns.begin(), firstRuns.end());
    const double firstMedian = firstRuns[firstRuns.size() / 2];

    int mostReads = 0;
    int allReads = 0;
    std::size_t allBytes = 0;
    for (int slide = 1; slide <= kTracks; ++slide) {
        CountingTrack track(largeTags / TrackName(slide));
        ReadTrackAudio(track);
        mostReads = std::max(mostReads, track.reads);
        allReads += track.reads;
        allBytes += track.bytes;
    }

    const long largePeak = PeakKiB(largeTags);
    const long smallPeak = PeakKiB(smallTags);
    if (largePeak < 0 || smallPeak < 0)
        return 1;
    const double growthMiB = MiB(largePeak - smallPeak);

    std::printf("  %d runs over the 21 tracks after one warm-up, the files in the page cache\n", kTimedRuns);
    PrintLoad(": busy, the times include waiting for a processor");
    std::printf("  %-36s best %6.2f ms  median %6.2f ms  target: under %.0f ms  %s\n", "all 21 tracks",
        runs.front() * 1e3, median * 1e3, kTargetSeconds * 1e3, median < kTargetSeconds ? "met" : "MISSED");
    std::printf("  %-36s best %6.2f ms  median %6.2f ms  target: under %.0f ms  %s\n",
        "the whole card check (RunCardCheck)", wholeRuns.front() * 1e3, wholeMedian * 1e3,
        kTargetWholeCheckSeconds * 1e3, wholeMedian < kTargetWholeCheckSeconds ? "met" : "MISSED");
    std::printf("  %-36s best %6.2f ms  median %6.2f ms  target: under %.0f ms  %s\n",
        "  as a new process's first", firstRuns.front() * 1e3, firstMedian * 1e3,
        kTargetWholeCheckSeconds * 1e3, firstMedian < kTargetWholeCheckSeconds ? "met" : "MISSED");
    std::printf("  %-36s %6.1f (most %d), %.1f KiB read  target: under %.0f  %s\n", "reads per track",
        static_cast<double>(allReads) / kTracks, mostReads, static_cast<double>(allBytes) / kTracks / 1024,
        kTargetReadsPerTrack, mostReads < kTargetReadsPerTrack ? "met" : "MISSED");
    std::printf("  %-36s %8.2f MiB\n", "peak memory, 1 MiB tags", MiB(largePeak));
    std::printf("  %-36s %8.2f MiB\n", "peak memory, 64 KiB tags", MiB(smallPeak));
    std::printf("  %-36s %8.2f MiB  target: at most %.1f MiB  %s\n", "difference", growthMiB,
        kTargetGrowthMiB, growthMiB <= kTargetGrowthMiB ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kFirstCheckArgument) {
        const auto start = std::chrono::steady_clock::now();
        if (!CheckCard(argv[2]))
            return 1;
        std::printf("%.0f\n", SecondsSince(start) * 1e6);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == kPeakArgument) {
        for (int i = 0; i < kPeakRuns; ++i)
            if (!CheckTracks(argv[2]))
                return 1;
        std::printf("%ld\n", PeakMemoryKiB());
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr,
            "usage: track_audio_bench\n"
            "Writes %d tracks of 6 MiB and %d of 5 MiB to $TMPDIR or /tmp, checks their audio and prints\n"
            "the time, the reads per track and the peak memory beside their targets, then removes them.\n",
            kTracks, kTracks);
        return 2;
    }

    return MeasureInScratchFolder("track_audio_bench", Measure);
}
