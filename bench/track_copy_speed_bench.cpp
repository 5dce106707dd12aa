// Measures the copy of a card's tracks (CopyTrack) against cp followed by
// sync, in the same run on the same files: 12 tracks of 8 MiB from the page
// cache into a folder, each copy synced as CopyTrack syncs it, for several
// block sizes; then the peak memory of copies of small and of large tracks,
// each in a child process so the two peaks do not mix.

#include <spawn.h>
#include <sys/wait.h>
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
#include "own_process.h"
#include "track_files.h"

extern char** environ;

namespace {

constexpr int kTracks = 12;
constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kTrackBytes = 8 * kMiB;
constexpr int kRounds = 5;
constexpr double kTargetRatio = 0.8;
constexpr std::size_t kBlockSizes[] = { 64 * 1024, 256 * 1024, kCopyBlockBytes, 4 * kMiB };
// The tracks whose copies' peak memory is compared.
constexpr std::size_t kSmallTrackBytes = 1 * kMiB;
constexpr std::size_t kLargeTrackBytes = 64 * kMiB;
constexpr double kTargetGrowthMiB = 0.5;
// Run as a child with this argument, a size in bytes and a folder, the
// program copies 12 tracks of that size within the folder and prints its
// peak memory in KiB on standard output.
constexpr const char* kPeakArgument = "--peak";

std::string TrackName(int track)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04d Track.mp3", track);
    return name;
}

// Tracks of `bytes` each, of bytes that do not repeat within a block.
bool WriteTracks(const std::filesystem::path& folder, std::size_t bytes)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string block(kMiB, '\0');
    std::uint32_t state = 2024;
    for (char& byte : block) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    for (int track = 1; track <= kTracks; ++track) {
        std::ofstream file(folder / TrackName(track), std::ios::binary);
        for (std::size_t written = 0; written < bytes; written += block.size())
            file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - written)));
        if (!file.good())
            return false;
    }
    return true;
}

// Runs the command and waits for it: whether it exited with 0.
bool Run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An empty folder to copy into, with what is to be written back already on
// the disk, so that one copy's sync does not wait for another's writes.
bool FreshFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    ::sync();
    return !error;
}

// cp of the tracks into `to`, then sync: its time, or a negative one.
double TimeCpAndSync(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::vector<std::string> cp = { "cp" };
    for (int track = 1; track <= kTracks; ++track)
        cp.push_back((from / TrackName(track)).string());
    cp.push_back(to.string() + "/");
    const auto start = std::chrono::steady_clock::now();
    if (!Run(cp) || !Run({ "sync" }))
        return -1;
    return SecondsSince(start);
}

// CopyTrack of each track into `to`: its time, or a negative one.
double TimeCopyTrack(
    const std::filesystem::path& from, const std::filesystem::path& to, std::size_t blockBytes)
{
    CopyControl control;
    control.blockBytes = blockBytes;
    const auto start = std::chrono::steady_clock::now();
    for (int track = 1; track <= kTracks; ++track) {
        const TrackOutcome outcome
            = CopyTrack(to, { from / TrackName(track), TrackName(track), {} }, control);
        if (!outcome.IsDone()) {
            std::fprintf(stderr, "track_copy_speed_bench: the copy of %s failed: %s\n",
                TrackName(track).c_str(), outcome.systemText.c_str());
            return -1;
        }
    }
    return SecondsSince(start);
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    std::vector<char> bx(kMiB);
    std::vector<char> by(kMiB);
    while (x && y) {
        x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
        y.read(by.data(), static_cast<std::streamsize>(by.size()));
        if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin()))
            return false;
    }
    return !x && !y;
}

struct Timings {
    std::vector<double> seconds;
    double Best() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Median() const
    {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

double MiBPerSecond(double seconds)
{
    return static_cast<double>(kTracks * kTrackBytes) / kMiB / seconds;
}

long PeakKiB(std::size_t trackBytes, const std::filesystem::path& folder)
{
    const long peak = NumberFromRunOfItself({ kPeakArgument, std::to_string(trackBytes), folder.string() });
    if (peak < 0)
        std::fprintf(stderr, "track_copy_speed_bench: the copy in a child process failed\n");
    return peak;
}

int Measure(const std::filesystem::path& root, const std::filesystem::path& destination)
{
    const std::filesystem::path computer = root / "computer";
    if (!WriteTracks(computer, kTrackBytes)) {
        std::fprintf(stderr, "track_copy_speed_bench: cannot write the tracks in %s: %s\n", computer.c_str(),
            std::strerror(errno));
        return 1;
    }
    std::printf("track_copy_speed_bench: %d tracks of %zu MiB from %s (page cache) into %s\n", kTracks,
        kTrackBytes / kMiB, computer.c_str(), destination.c_str());
    std::printf(
        "  %d rounds; each round: cp of the %d tracks then sync, and CopyTrack of each, synced, for each "
        "block size\n",
        kRounds, kTracks);
    std::fflush(stdout);

    const std::filesystem::path byCp = destination / "cp";
    const std::filesystem::path byCopyTrack = destination / "CopyTrack";
    Timings cp;
    std::vector<Timings> copyTrack(std::size(kBlockSizes));
    for (int round = 0; round < kRounds; ++round) {
        if (!FreshFolder(byCp)
            || (cp.seconds.push_back(TimeCpAndSync(computer, byCp)), cp.seconds.back() < 0)) {
            std::fprintf(stderr, "track_copy_speed_bench: cp or sync into %s failed\n", byCp.c_str());
            return 1;
        }
        for (std::size_t size = 0; size < std::size(kBlockSizes); ++size) {
            if (!FreshFolder(byCopyTrack))
                return 1;
            const double seconds = TimeCopyTrack(computer, byCopyTrack, kBlockSizes[size]);
            if (seconds < 0)
                return 1;
            copyTrack[size].seconds.push_back(seconds);
        }
    }
    for (int track = 1; track <= kTracks; ++track)
        if (!SameBytes(computer / TrackName(track), byCopyTrack / TrackName(track))) {
            std::fprintf(stderr, "track_copy_speed_bench: %s was not copied byte for byte\n",
                TrackName(track).c_str());
            return 1;
        }

    PrintLoad(": busy, and sync also writes what other programs left to write");
    std::printf("  %-34s best %7.1f MiB/s  median %7.1f MiB/s\n", "cp, then sync", MiBPerSecond(cp.Best()),
        MiBPerSecond(cp.Median()));
    for (std::size_t size = 0; size < std::size(kBlockSizes); ++size) {
        const double ratio = cp.Median() / copyTrack[size].Median();
        const std::string label = "CopyTrack, blocks of " + std::to_string(kBlockSizes[size] / 1024) + " KiB"
            + (kBlockSizes[size] == kCopyBlockBytes ? " (used)" : "");
        std::printf("  %-34s best %7.1f MiB/s  median %7.1f MiB/s  %.2f x cp", label.c_str(),
            MiBPerSecond(copyTrack[size].Best()), MiBPerSecond(copyTrack[size].Median()), ratio);
        if (kBlockSizes[size] == kCopyBlockBytes)
            std::printf(
                "  target: at least %.1f x  %s", kTargetRatio, ratio >= kTargetRatio ? "met" : "MISSED");
        std::printf("\n");
    }

    const long smallPeak = PeakKiB(kSmallTrackBytes, root / "small");
    const long largePeak = PeakKiB(kLargeTrackBytes, root / "large");
    if (smallPeak < 0 || largePeak < 0)
        return 1;
    const double growthMiB = static_cast<double>(largePeak - smallPeak) / 1024;
    std::printf("  %-34s %8.2f MiB\n", "peak memory, tracks of 1 MiB", static_cast<double>(smallPeak) / 1024);
    std::printf(
        "  %-34s %8.2f MiB\n", "peak memory, tracks of 64 MiB", static_cast<double>(largePeak) / 1024);
    std::printf("  %-34s %8.2f MiB  target: at most %.1f MiB  %s\n", "difference", growthMiB,
        kTargetGrowthMiB, growthMiB <= kTargetGrowthMiB ? "met" : "MISSED");
    return 0;
}

// The child's part: copies 12 tracks of `trackBytes` within `folder`.
int CopyForPeak(std::size_t trackBytes, const std::filesystem::path& folder)
{
    if (!WriteTracks(folder / "computer", trackBytes) || !FreshFolder(folder / "card"))
        return 1;
    if (TimeCopyTrack(folder / "computer", folder / "card", kCopyBlockBytes) < 0)
        return 1;
    std::printf("%ld\n", PeakMemoryKiB());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == kPeakArgument)
        return CopyForPeak(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (argc > 2) {
        std::fprintf(stderr,
            "usage: track_copy_speed_bench [FOLDER]\n"
            "Writes %d tracks of %zu MiB to $TMPDIR or /tmp and copies them into FOLDER (default: beside "
            "them)\n"
            "with cp and sync and with CopyTrack, and prints the throughputs and the peak memory of "
            "copies.\n",
            kTracks, kTrackBytes / kMiB);
        return 2;
    }

    return MeasureInScratchFolder("track_copy_speed_bench", [argc, argv](const std::string& root) {
        std::filesystem::path destination = root;
        if (argc == 2)
            destination = std::filesystem::path(argv[1]) / "track_copy_speed_bench";
        const int result = Measure(root, destination);
        std::error_code error;
        if (argc == 2)
            std::filesystem::remove_all(destination, error);
        return result;
    });
}
