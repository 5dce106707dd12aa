// Writes a benchmark config.txt for the start-up benchmarks:
//   write_bench_config PATH             the file as the program writes it
//   write_bench_config PATH SIZE_MIB    a SIZE_MIB MiB file with the same settings at its end

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "bench_config_file.h"
#include "config_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: write_bench_config PATH [SIZE_MIB]\n");
        return 2;
    }
    std::size_t totalBytes = ConfigFileBytes(BenchSettings()).size();
    if (argc == 3) {
        char* end = nullptr;
        const unsigned long long mib = std::strtoull(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || mib == 0 || mib > 1024 * 1024) {
            std::fprintf(
                stderr, "write_bench_config: SIZE_MIB must be a whole number from 1, got %s\n", argv[2]);
            return 2;
        }
        totalBytes = static_cast<std::size_t>(mib) * 1024 * 1024;
    }
    const int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteBenchFile(fd, LayoutFor(totalBytes)) || close(fd) != 0) {
        std::fprintf(stderr, "write_bench_config: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
