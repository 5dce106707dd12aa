// Measures the reading of config.txt on a large file, through the program's
// own file source and reader: its time beside a plain memchr scan for CR
// over the same bytes in the same blocks, and the
// process's peak memory beside that of a run on a 1 KiB file. The reader
// must keep neither the file nor a long line in memory, so the two peaks
// should be close whatever the file's size.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_run.h"
#include "bench_config_file.h"
#include "own_process.h"
#include "byte_source.h"
#include "config_format.h"
#include "config_reader.h"
#include "file_source.h"
#include "number_text.h"
#include "viewer_settings.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;
constexpr std::size_t kDefaultFileMiB = 256;
constexpr std::size_t kSmallFileBytes = 1 * kKiB;
constexpr int kTimedRuns = 3;
// Run as a child with this argument, the program measures the small file
// and prints its peak memory in KiB on standard output.
constexpr const char* kSmallFileArgument = "--small-file-peak";

// Passes the reader's requests on to the program's file source, noting the
// largest block asked for.
class MeasuredSource : public ByteSource {
public:
    explicit MeasuredSource(ByteSource& source)
        : source_(source)
    {
    }

    std::size_t ReadSome(char* buffer, std::size_t capacity) override
    {
        largestRequest_ = std::max(largestRequest_, capacity);
        return source_.ReadSome(buffer, capacity);
    }

    std::size_t LargestRequest() const { return largestRequest_; }

private:
    ByteSource& source_;
    std::size_t largestRequest_ = 0;
};

// A file that is gone from its folder as soon as it exists, so that nothing
// is left behind even when the program is stopped half way.
int CreateAnonymousFile()
{
    std::string folder = TempFolder() + "/read_config_bench.XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "read_config_bench: cannot make a folder in %s: %s\n", TempFolder().c_str(),
            std::strerror(errno));
        return -1;
    }
    const std::string path = folder + "/config.txt";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    const int openError = errno;
    unlink(path.c_str());
    rmdir(folder.c_str());
    if (fd < 0)
        std::fprintf(
            stderr, "read_config_bench: cannot create %s: %s\n", path.c_str(), std::strerror(openError));
    return fd;
}

struct ReaderRun {
    double seconds = 0;
    std::size_t blockBytes = 0;
    std::string problem; // empty when the seven value lines came out right
};

// Opens the file as the program opens config.txt, by its path: the file has
// none left in its folder, but its descriptor's entry in /proc names it.
ReaderRun TimeReader(int fd)
{
    std::vector<std::pair<char, std::string>> delivered;
    ReaderRun run;
    const auto start = std::chrono::steady_clock::now();
    FileSource file("/proc/self/fd/" + std::to_string(fd));
    if (!file.IsOpen()) {
        run.problem = "the file source cannot open the file";
        return run;
    }
    MeasuredSource source(file);
    const ValueLinesRead result = ReadValueLines(
        source, [&](char key, std::string_view text) { delivered.emplace_back(key, std::string(text)); });
    run.seconds = SecondsSince(start);
    run.blockBytes = source.LargestRequest();

    const ViewerSettings settings = BenchSettings();
    const std::pair<char, std::int32_t> expected[] = {
        { kKeyAmountOfSlides, settings.AmountOfSlides },
        { kKeyFadeInOut, settings.FadeInOut },
        { kKeyLampOffDelay, settings.LampOffDelay },
        { kKeyReturnToFirst, settings.ReturnToFirst },
        { kKeyFixedInterval, settings.FixedInterval },
        { kKeyMp3Enabled, settings.Mp3Enabled },
        { kKeyAudioVolume, settings.AudioVolume },
    };
    if (!result.separatorFound) {
        run.problem = "no separator found";
    } else if (result.valueLinesRead != kValueLineCount || delivered.size() != std::size(expected)) {
        run.problem = std::to_string(delivered.size()) + " value lines delivered of "
            + std::to_string(result.valueLinesRead) + " read, expected 7";
    } else {
        for (std::size_t i = 0; i < delivered.size() && run.problem.empty(); ++i) {
            const auto& [key, text] = delivered[i];
            if (key != expected[i].first || text != IntegerToText(expected[i].second))
                run.problem = "value line " + std::to_string(i + 1) + " came out as key '"
                    + std::string(1, key) + "' text \"" + text + "\"";
        }
    }
    return run;
}

struct ScanRun {
    double seconds = 0;
    std::size_t lineEnds = 0;
};

// What any line reader must at least do: read every block and find every CR.
ScanRun TimeScan(int fd, std::size_t blockBytes)
{
    lseek(fd, 0, SEEK_SET);
    std::vector<char> block(blockBytes);
    ScanRun run;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const char* p = block.data();
        const char* end = p + n;
        while (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p))) {
            ++run.lineEnds;
            p = static_cast<const char*>(cr) + 1;
        }
    }
    run.seconds = SecondsSince(start);
    return run;
}

struct Measurement {
    bool ok = false;
    ReaderRun reader; // the best of the timed runs
    ScanRun scan; // the best of the timed runs
    long peakKiB = 0;
};

// Writes the file, reads it once to bring it into the page cache, then times
// the reader and the scan in turn and keeps the best of each.
Measurement Measure(const FileLayout& layout)
{
    Measurement m;
    const int fd = CreateAnonymousFile();
    if (fd < 0)
        return m;
    if (!WriteBenchFile(fd, layout)) {
        std::fprintf(stderr, "read_config_bench: cannot write the %zu-byte file: %s\n", layout.totalBytes,
            std::strerror(errno));
        close(fd);
        return m;
    }

    const ReaderRun warm = TimeReader(fd);
    m.reader = warm;
    for (int i = 0; i < kTimedRuns && warm.problem.empty(); ++i) {
        const ReaderRun reader = TimeReader(fd);
        if (!reader.problem.empty()) {
            m.reader = reader;
            break;
        }
        const ScanRun scan = TimeScan(fd, warm.blockBytes);
        if (i == 0 || reader.seconds < m.reader.seconds)
            m.reader = reader;
        if (i == 0 || scan.seconds < m.scan.seconds)
            m.scan = scan;
    }
    close(fd);
    m.peakKiB = PeakMemoryKiB();
    if (!m.reader.problem.empty()) {
        std::fprintf(stderr, "read_config_bench: the reader got the %zu-byte file wrong: %s\n",
            layout.totalBytes, m.reader.problem.c_str());
        return m;
    }
    m.ok = true;
    return m;
}

// Runs this program again on the small file, so that its peak memory is not
// mixed with the big file's. Returns the child's peak in KiB, or -1.
long SmallFilePeakKiB()
{
    const long peak = NumberFromRunOfItself({ kSmallFileArgument });
    if (peak < 0)
        std::fprintf(stderr, "read_config_bench: the small-file run failed\n");
    return peak;
}

double MiB(double bytes)
{
    return bytes / static_cast<double>(kMiB);
}

int Usage()
{
    std::fprintf(stderr,
        "usage: read_config_bench [SIZE_MIB]\n"
        "Writes a SIZE_MIB MiB config.txt (default %zu) to $TMPDIR or /tmp, reads it and\n"
        "prints the reader's time and peak memory beside their targets.\n",
        kDefaultFileMiB);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == kSmallFileArgument) {
        const Measurement small = Measure(LayoutFor(kSmallFileBytes));
        if (!small.ok)
            return 1;
        std::printf("%ld\n", small.peakKiB);
        return 0;
    }

    std::size_t fileMiB = kDefaultFileMiB;
    if (argc > 2)
        return Usage();
    if (argc == 2) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || value == 0 || value > 1024 * 1024)
            return Usage();
        fileMiB = static_cast<std::size_t>(value);
    }

    const FileLayout layout = LayoutFor(fileMiB * kMiB);
    std::printf(
        "read_config_bench: %zu MiB file with one %.0f MiB line without CR, written to %s and deleted\n",
        fileMiB, MiB(static_cast<double>(layout.longLineBytes)), TempFolder().c_str());
    std::fflush(stdout);
    const Measurement big = Measure(layout);
    if (!big.ok)
        return 1;
    const long smallPeakKiB = SmallFilePeakKiB();
    if (smallPeakKiB < 0)
        return 1;

    const double fileBytes = static_cast<double>(layout.totalBytes);
    const double ratio = big.reader.seconds / big.scan.seconds;
    std::printf("  blocks of %zu KiB, %zu line ends, best of %d runs after one warm-up read\n",
        big.reader.blockBytes / kKiB, big.scan.lineEnds, kTimedRuns);
    const std::string bigLabel = "peak memory, " + std::to_string(fileMiB) + " MiB file";
    const double diffMiB = static_cast<double>(big.peakKiB - smallPeakKiB) / kKiB;
    std::printf("  %-28s %8.3f s   %6.0f MiB/s\n", "reader (ReadValueLines)", big.reader.seconds,
        MiB(fileBytes) / big.reader.seconds);
    std::printf("  %-28s %8.3f s   %6.0f MiB/s\n", "memchr scan for CR", big.scan.seconds,
        MiB(fileBytes) / big.scan.seconds);
    std::printf("  %-28s %8.2f x   target: at most 2 x  %s\n", "reader / scan", ratio,
        ratio <= 2.0 ? "met" : "MISSED");
    std::printf("  %-28s %8.1f MiB\n", bigLabel.c_str(), static_cast<double>(big.peakKiB) / kKiB);
    std::printf("  %-28s %8.1f MiB\n", "peak memory, 1 KiB file", static_cast<double>(smallPeakKiB) / kKiB);
    std::printf("  %-28s %8.1f MiB target: at most 4 MiB  %s\n", "difference", diffMiB,
        diffMiB <= 4.0 ? "met" : "MISSED");
    std::printf("  the seven value lines were delivered correctly\n");
    return 0;
}
