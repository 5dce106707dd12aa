#pragma once

#include <filesystem>

#include "track_source.h"

// A regular file opened for reading only, by its path as the system names it
// (UTF-16 on Windows, so that names beyond ASCII open as they are). Anything
// else at the path (a folder, a device, a pipe) does not open, and opening
// never waits for another program.
class TrackFile final : public TrackSource {
public:
    explicit TrackFile(const std::filesystem::path& path);
    ~TrackFile() override;
    TrackFile(const TrackFile&) = delete;
    TrackFile& operator=(const TrackFile&) = delete;

    bool IsOpen() const;
    std::optional<std::int64_t> Size() override;
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::byte* buffer, std::size_t capacity) override;

private:
    // A file descriptor on POSIX systems, a HANDLE on Windows; -1 when closed.
    std::intptr_t handle_ = -1;
};
