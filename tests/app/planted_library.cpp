// A library planted in the folder the program is started in, under the names
// of libraries the program loads. Whoever loads it leaves a mark: an empty
// file at the path PLANTED_LIBRARY_MARK names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark()
{
    if (const char* mark = std::getenv("PLANTED_LIBRARY_MARK")) {
        const int file = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0)
            ::close(file);
    }
}

} // namespace
