#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "track_outcome.h"

// What the Tracks window does to the card's MP3 folder: each change is made
// so that no track the user had is lost, whatever happens meanwhile (a
// failure, the program killed, the card pulled out), and an operation is Done
// only once its changes are on the card. Names are given as the folder lists
// them (card/track_name.h decides what is a track): a track's
// name starts with its slide as four digits. While an operation works, files
// of its own have hidden names (track_file_names.h), which the viewer and the
// card check pass over; RecoverLeftovers clears up those that a killed
// program or a pulled card left behind. Nothing here throws but
// std::bad_alloc.

// Makes the MP3 folder when it is missing, and waits until the card's folder
// holds it, so that the folder outlasts a pulled card. A folder already there
// is Done; anything else by that name fails (NameTaken).
TrackOutcome EnsureFolder(const std::filesystem::path& mp3Folder);

// The block a copy reads and writes at a time: the most memory a copy holds.
inline constexpr std::size_t kCopyBlockBytes = std::size_t { 1 } << 20;

// How a copy reports its progress and is stopped.
struct CopyControl {
    // Called after each block, on the copying thread, with the bytes copied
    // so far; once a block, so it may be called often.
    std::function<void(std::uint64_t copiedBytes)> progress;
    // Set from any thread to stop the copy before its next block.
    const std::atomic<bool>* cancel = nullptr;
    std::size_t blockBytes = kCopyBlockBytes;
};

struct TrackCopy {
    // The file on the computer.
    std::filesystem::path source;
    // Its name on the card: "0003 Canal tour.mp3".
    std::filesystem::path name;
    // The tracks it takes the place of (the slide's old tracks), every one
    // the folder lists: those are removed, and nothing else. On a card that
    // ignores letter case the new name may stand for one of them.
    std::vector<std::filesystem::path> replaced;
};

// Copies a track onto the card: its bytes go to a hidden copy in the MP3
// folder, one block at a time, and are synced; the copy then takes its name
// and the folder is synced, so that the slide holds the new track; only then
// are the replaced tracks removed, and the folder synced again. A replaced
// track of the new track's name is replaced in that one rename. A copy that
// fails or is cancelled before it has its name is removed: the slide keeps its
// old tracks. Another file by the new name, not among the replaced, is never
// replaced (NameTaken).
TrackOutcome CopyTrack(
    const std::filesystem::path& mp3Folder, const TrackCopy& copy, const CopyControl& control = {});

// The tracks of one slide, as the folder lists them.
struct SlideFiles {
    std::int32_t slide = 0; // 1 to 9999
    std::vector<std::filesystem::path> tracks;
};

// The tracks of two slides change places by renaming alone: "0003 x.mp3"
// becomes "0004 x.mp3" and "0004 y.mp3" becomes "0003 y.mp3". When both
// slides have tracks, the first slide's go through hidden names that say
// where they come from and go (".swap-0003-0004 x.mp3"), so that the names
// never collide and a program killed part-way leaves each track under its
// old name, its new one or that hidden name, which RecoverLeftovers puts
// under one of the two: with a track a slide, both slides swapped or neither.
// A failure puts back what was moved. No file but the two slides' tracks is
// ever replaced (NameTaken).
TrackOutcome SwapSlides(
    const std::filesystem::path& mp3Folder, const SlideFiles& first, const SlideFiles& second);

// Gives a track another remark: `name` becomes `newName`, with the same four
// digits, in one rename. A new name that a card ignoring letter case could
// take for the old one ("0003 canal.mp3" to "0003 Canal.mp3") goes through a
// hidden name, as a swap's tracks do. Another file by the new name is never
// replaced (NameTaken).
TrackOutcome RenameTrack(const std::filesystem::path& mp3Folder, const std::filesystem::path& name,
    const std::filesystem::path& newName);

// Removes the tracks (a card has no recycle bin: the user has confirmed it).
// A track that is gone already counts as removed.
TrackOutcome RemoveTracks(
    const std::filesystem::path& mp3Folder, const std::vector<std::filesystem::path>& names);

struct Recovery {
    TrackOutcome outcome;
    std::size_t copiesRemoved = 0;
    std::size_t tracksPutBack = 0;
};

// Clears up what a killed program or a pulled card left in the MP3 folder:
// removes partial copies, and puts each track on its way between two slides
// under the name it had or the name it was to have, whichever leaves both
// slides as they were before the swap or after it. Touches no other name;
// a missing folder has nothing to clear up.
Recovery RecoverLeftovers(const std::filesystem::path& mp3Folder);

struct FreeSpace {
    TrackOutcome outcome;
    // Nothing when the file system does not tell.
    std::optional<std::uint64_t> freeBytes;
    // The unit the file system gives files room in; 0 when not told.
    std::uint64_t clusterBytes = 0;
};

// The free space of the file system that `folder` is on, as the system
// reports it to this program.
FreeSpace FreeBytes(const std::filesystem::path& folder);

// The sizes of one copy: the new track's, and those of the tracks it
// replaces.
struct CopySizes {
    std::uint64_t newBytes = 0;
    std::vector<std::uint64_t> replacedBytes;
};

// The room a series of copies needs, made in the order given: each new track
// is whole on the card before the tracks it replaces are removed, so the
// most that is needed at any moment. Each file takes whole clusters (32 KiB,
// a FAT32 card's, when `clusterBytes` is 0).
std::uint64_t BytesNeeded(const std::vector<CopySizes>& copies, std::uint64_t clusterBytes);
