/*
 * Reads this process's peak memory from the kernel, and obtains a number from a fresh run of the
 * same executable. That run writes into a pipe; the parent drains it, collects the exit status,
 * and converts the text only after a clean exit.
 */
#include "own_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

long PeakMemoryKiB()
{
    // VmHWM starts afresh at exec, while ru_maxrss also keeps the peak from before it, so
    // getrusage is only the fallback.
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kib = 0;
            if (status >> kib)
                return kib;
        }
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

long NumberFromRunOfItself(const std::vector<std::string>& arguments)
{
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is kept for it.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "cannot find this program's own file: %s\n", std::strerror(errno));
        return -1;
    }
    self[length] = '\0';

    std::vector<char*> argv = { self };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(self, argv.data());
        // Skips the exit handlers and stdio buffers copied from the parent; the nonzero status
        // makes the parent return -1.
        _exit(127);
    }
    // While the parent held this end open, its read loop would never see end of file.
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the second run of this program failed\n");
        return -1;
    }
    return std::strtol(output.c_str(), nullptr, 10);
}
