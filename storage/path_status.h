#pragma once

#include <filesystem>

// What the system says of a path, asked of it directly: the same answers as
// std::filesystem's status and absolute. On Linux those two lie in a part of
// libstdc++ that nothing else in a start runs, and reading them in kept 64 KiB
// more resident for the life of the window (README, Performance).

// What a path names, links followed.
enum class PathKind {
    // Nothing, or a link that leads nowhere.
    Nothing,
    File,
    Folder,
    // A device, a pipe, a socket.
    Other,
    // The system would not say: no permission to look, a failing card.
    Unknown,
};

PathKind KindAt(const std::filesystem::path& path);

// `path` in full, a relative one taken from the working folder; `path` itself
// when it is empty or the working folder cannot be found.
std::filesystem::path FullPathOf(const std::filesystem::path& path);
