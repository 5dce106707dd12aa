/*
 * Support for benchmark programs: scratch space on disk, elapsed time, system load and filler
 * audio.
 */
#include "bench_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the paths built on it would start at the root
    // folder.
    return tmp && *tmp ? tmp : "/tmp";
}

int MeasureInScratchFolder(const char* program, const std::function<int(const std::string& folder)>& measure)
{
    // mkdtemp replaces the six X's in place, so from then on the string holds the real folder
    // name.
    std::string folder = TempFolder() + "/" + program + ".XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "%s: cannot make a folder in %s: %s\n", program, TempFolder().c_str(),
            std::strerror(errno));
        return 1;
    }
    const int result = measure(folder);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot remove %s: %s\n", program, folder.c_str(), error.message().c_str());
        return 1;
    }
    return result;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintLoad(const char* whenBusy)
{
    std::ifstream loadavg("/proc/loadavg");
    double load = 0;
    // Prints nothing where the load cannot be read. With 8 processors, whenBusy appears above a
    // load of 4.0.
    if (loadavg >> load)
        std::printf("  load average %.1f on %ld processors%s\n", load, sysconf(_SC_NPROCESSORS_ONLN),
            load > 0.5 * static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN)) ? whenBusy : "");
}

std::string SilentMp3Audio(std::size_t bytes)
{
    const std::string frame = "\xFF\xFB\x90\x64" + std::string(413, '\0');
    std::string audio;
    audio.reserve(bytes);
    // Whole frames only: 1000 bytes hold two, 834 bytes in all, and fewer than 417 give an empty
    // string.
    while (audio.size() + frame.size() <= bytes)
        audio += frame;
    return audio;
}
