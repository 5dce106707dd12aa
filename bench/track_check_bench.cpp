// Measures the MP3 track check on a card whose MP3 folder holds 50,000
// names: 21 tracks among files, folders and links of every kind that is no
// track. Prints the check's time beside that of reading the folder's names
// alone, and its peak memory beside that of a check of a folder of 100
// names, each measured in a child process so the two peaks do not mix. The
// check keeps only the names of tracks, so the two peaks should be close.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_run.h"
#include "card_tracks.h"
#include "own_process.h"
#include "track_report.h"

namespace {

constexpr int kBigFolderNames = 50000;
constexpr int kSmallFolderNames = 100;
constexpr std::int32_t kSlides = kMostSlidesChecked;
constexpr int kTimedRuns = 9;
constexpr int kPeakRuns = 3;
constexpr double kTargetSeconds = 0.050;
constexpr double kTargetGrowthMiB = 1.0;
// Run as a child with this argument and a card folder, the program checks
// the folder and prints its peak memory in KiB on standard output.
constexpr const char* kPeakArgument = "--peak";

std::string NameText(const char* format, int number, int index)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number, index);
    return name;
}

struct FolderCounts {
    int tracks = 0;
    int lookedAt = 0; // entries named like a track of a slide checked
};

bool MakeFile(const std::string& path, bool withAudio)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    // Eight silent frames of 128 kbit/s MPEG-1 Layer III at 44.1 kHz, as
    // short a track as the check takes for MP3 audio, and more.
    static const std::string kAudio = SilentMp3Audio(8 * 417);
    const bool written
        = !withAudio || write(fd, kAudio.data(), kAudio.size()) == static_cast<ssize_t>(kAudio.size());
    return close(fd) == 0 && written;
}

enum class Entry { EmptyFile, Folder, DanglingLink, File };

bool Make(const std::string& path, Entry entry)
{
    switch (entry) {
    case Entry::Folder:
        return mkdir(path.c_str(), 0755) == 0;
    case Entry::DanglingLink:
        return symlink("gone.mp3", path.c_str()) == 0;
    case Entry::EmptyFile:
    case Entry::File:
        break;
    }
    return MakeFile(path, entry == Entry::File);
}

// The names that are no track, by kind, and how many of each a folder of
// 50,000 names holds; tracks of other numbers make up the rest. Most are
// ruled out by their names alone, as on a card: tracks of other slide
// numbers and the "._" files another system leaves beside each file. The
// first three are named like a track of a slide checked, so the check must
// look at each of them.
struct NonTrack {
    const char* format; // of a number, then an index that makes the name unique
    Entry entry;
    int per50000;
    int firstNumber; // the numbers run from here
    int numbers; // through this many
    bool namedLikeATrack;
};

constexpr int kOtherNumbers = 10000 - kSlides - 1;
const NonTrack kNonTracks[] = {
    { "%04d empty %d.mp3", Entry::EmptyFile, 1000, 1, kSlides, true },
    { "%04d folder %d.MP3", Entry::Folder, 1000, 1, kSlides, true },
    { "%04d gone %d.mp3", Entry::DanglingLink, 1000, 1, kSlides, true },
    { "._%04d Track %d.mp3", Entry::File, 15000, 1, kSlides, false },
    { ".%04d hidden %d.mp3", Entry::File, 2000, 1, kSlides, false },
    { "%03d three digits %d.mp3", Entry::File, 2000, 1, kSlides, false },
    // Five digits whose first four name no slide ("00012" would be slide 1's).
    { "%05d five digits %d.mp3", Entry::File, 2000, 30000, 60000, false },
    { "%04d video %d.mp4", Entry::File, 2000, 1, kSlides, false },
    { "%04d odd %d.mp3x", Entry::File, 1000, 1, kSlides, false },
    { "%04d no extension %d", Entry::File, 1000, 1, kSlides, false },
    { "IMG_%04d %d.JPG", Entry::File, 2000, 0, 10000, false },
};
const NonTrack kOtherNumber = { "%04d Track %d.mp3", Entry::File, 0, kSlides + 1, kOtherNumbers, false };

bool MakeNonTrack(const std::string& mp3, const NonTrack& kind, int index)
{
    const int number = kind.firstNumber + index % kind.numbers;
    return Make(mp3 + "/" + NameText(kind.format, number, index), kind.entry);
}

// Fills `mp3` with `names` names: the tracks of slides 1 to 21, the kinds of
// non-track in proportion (at least one each), and tracks of numbers beyond
// the slides for the rest.
bool FillMp3Folder(const std::string& mp3, int names, FolderCounts& folder)
{
    if (mkdir(mp3.c_str(), 0755) != 0)
        return false;
    for (int slide = 1; slide <= kSlides; ++slide, ++folder.tracks, ++folder.lookedAt)
        if (!Make(mp3 + "/" + NameText("%04d Track of slide %d.mp3", slide, slide), Entry::File))
            return false;
    int index = 0;
    for (const NonTrack& kind : kNonTracks) {
        const int count
            = std::max(1, static_cast<int>(static_cast<long>(kind.per50000) * names / kBigFolderNames));
        for (int i = 0; i < count; ++i, ++index)
            if (!MakeNonTrack(mp3, kind, index))
                return false;
        if (kind.namedLikeATrack)
            folder.lookedAt += count;
    }
    for (; index < names - kSlides; ++index)
        if (!MakeNonTrack(mp3, kOtherNumber, index))
            return false;
    return true;
}

const char* kExpectedSummary = "MP3 tracks: 21 of 21 found";

// The processor time this process has used, in seconds: beside the time
// that passed, it shows how much of it other programs took.
double ProcessorSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

struct Run {
    double seconds = -1; // -1: the check did not find the 21 tracks
    double processorSeconds = 0;
};

Run TimeCheck(const std::string& card)
{
    Run run;
    const double processorStart = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const CardTracks tracks = CheckCardTracks(card, kSlides);
    const double seconds = SecondsSince(start);
    run.processorSeconds = ProcessorSeconds() - processorStart;
    const std::string summary = TrackSummary(tracks);
    if (summary != kExpectedSummary) {
        std::fprintf(stderr, "track_check_bench: the check of %s says \"%s\", not \"%s\"\n", card.c_str(),
            summary.c_str(), kExpectedSummary);
        return run;
    }
    run.seconds = seconds;
    return run;
}

// What any check must at least do: read every name of the folder.
double TimeNamesAlone(const std::string& mp3, long& names)
{
    const auto start = std::chrono::steady_clock::now();
    names = 0;
    if (DIR* folder = opendir(mp3.c_str())) {
        while (readdir(folder))
            ++names;
        closedir(folder);
    }
    return SecondsSince(start);
}

struct Times {
    double best = 0;
    double median = 0;
};

Times BestAndMedian(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return { seconds.front(), seconds[seconds.size() / 2] };
}

// Runs this program again to check `card`, so that the peak memory of one
// folder's check is not mixed with another's. Returns the child's peak in
// KiB, or -1.
long CheckPeakKiB(const std::string& card)
{
    const long peak = NumberFromRunOfItself({ kPeakArgument, card });
    if (peak < 0)
        std::fprintf(stderr, "track_check_bench: the check of %s in a child process failed\n", card.c_str());
    return peak;
}

double MiB(long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

int Measure(const std::string& root)
{
    const std::string bigCard = root + "/big";
    const std::string smallCard = root + "/small";
    FolderCounts big;
    FolderCounts small;
    if (mkdir(bigCard.c_str(), 0755) != 0 || mkdir(smallCard.c_str(), 0755) != 0
        || !FillMp3Folder(bigCard + "/MP3", kBigFolderNames, big)
        || !FillMp3Folder(smallCard + "/MP3", kSmallFolderNames, small)) {
        std::fprintf(stderr, "track_check_bench: cannot fill %s: %s\n", root.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf(
        "track_check_bench: an MP3 folder of %d names (%d tracks, %d other names, %d of them named like"
        " a track of slides 1-%d) in %s\n",
        kBigFolderNames, big.tracks, kBigFolderNames - big.tracks, big.lookedAt - big.tracks, kSlides,
        root.c_str());
    std::fflush(stdout);

    if (TimeCheck(bigCard).seconds < 0) // warm-up, and the result
        return 1;
    std::vector<double> checks;
    std::vector<double> checkProcessor;
    std::vector<double> namesAlone;
    long names = 0;
    for (int i = 0; i < kTimedRuns; ++i) {
        const Run run = TimeCheck(bigCard);
        if (run.seconds < 0)
            return 1;
        checks.push_back(run.seconds);
        checkProcessor.push_back(run.processorSeconds);
        namesAlone.push_back(TimeNamesAlone(bigCard + "/MP3", names));
    }
    const long bigPeakKiB = CheckPeakKiB(bigCard);
    const long smallPeakKiB = CheckPeakKiB(smallCard);
    if (bigPeakKiB < 0 || smallPeakKiB < 0)
        return 1;

    const Times check = BestAndMedian(checks);
    const Times processor = BestAndMedian(checkProcessor);
    const Times alone = BestAndMedian(namesAlone);
    std::printf("  %d runs after one warm-up, the folder in the cache; the check found the %d tracks\n",
        kTimedRuns, kSlides);
    PrintLoad(": busy, the times include waiting for a processor");
    std::printf("  %-34s best %7.1f ms  median %7.1f ms  target: under %.0f ms  %s\n",
        "check (CheckCardTracks)", check.best * 1e3, check.median * 1e3, kTargetSeconds * 1e3,
        check.median < kTargetSeconds ? "met" : "MISSED");
    std::printf("  %-34s best %7.1f ms  median %7.1f ms\n", "  processor time of the check",
        processor.best * 1e3, processor.median * 1e3);
    std::printf("  %-34s best %7.1f ms  median %7.1f ms  (%ld entries)\n",
        "reading the names alone (readdir)", alone.best * 1e3, alone.median * 1e3, names);
    const std::string bigLabel = "peak memory, " + std::to_string(kBigFolderNames) + " names";
    const std::string smallLabel = "peak memory, " + std::to_string(kSmallFolderNames) + " names";
    const double growthMiB = MiB(bigPeakKiB - smallPeakKiB);
    std::printf("  %-34s %8.2f MiB\n", bigLabel.c_str(), MiB(bigPeakKiB));
    std::printf("  %-34s %8.2f MiB\n", smallLabel.c_str(), MiB(smallPeakKiB));
    std::printf("  %-34s %8.2f MiB  target: at most %.0f MiB  %s\n", "difference", growthMiB,
        kTargetGrowthMiB, growthMiB <= kTargetGrowthMiB ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kPeakArgument) {
        for (int i = 0; i < kPeakRuns; ++i)
            if (TimeCheck(argv[2]).seconds < 0)
                return 1;
        std::printf("%ld\n", PeakMemoryKiB());
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr,
            "usage: track_check_bench\n"
            "Makes an MP3 folder of %d names in $TMPDIR or /tmp, checks it and prints the\n"
            "check's time and peak memory beside their targets, then removes the folder.\n",
            kBigFolderNames);
        return 2;
    }

    return MeasureInScratchFolder("track_check_bench", Measure);
}
