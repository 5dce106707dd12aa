#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the Tracks window does to the card, each as one call that either
// happened or says, in words, what went wrong: the storage's operations,
// which keep every track the user had whatever happens.

struct CardAction {
    bool done = false;
    bool cancelled = false;
    // "Could not write 0003 Canal tour.mp3: No space left on device": which
    // file, and why, for a message. Empty when done.
    std::string failure;
};

// Bytes of the file being copied that are on the card so far.
using CopyProgress = std::function<void(std::uint64_t bytesDone)>;

// Creates the card's MP3 folder when it is missing, so that it lasts.
CardAction MakeMp3Folder(const std::filesystem::path& mp3Folder);

// Copies `source` into the MP3 folder as `name`, then takes away `replaced`
// (names in the folder). Stops, leaving no part of the copy, when `cancel`
// is set.
CardAction CopyTrackToCard(const std::filesystem::path& source, const std::filesystem::path& mp3Folder,
    const std::filesystem::path& name, const std::vector<std::filesystem::path>& replaced,
    const CopyProgress& progress, const std::atomic<bool>& cancel);

// Gives tracks in the MP3 folder other names: (from, to) pairs, such as the
// tracks of two slides changing places.
CardAction RenameTracks(const std::filesystem::path& mp3Folder,
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& renames);

CardAction RemoveTracks(const std::filesystem::path& mp3Folder, const std::vector<std::filesystem::path>& names);

// What a copy or a change of names that was killed left in the folder is
// finished or taken away.
void RecoverLeftovers(const std::filesystem::path& mp3Folder);

// The bytes the file system of `folder` has free, when it says.
std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder);
