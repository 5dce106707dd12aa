#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What came of an operation on the card's MP3 folder (track_files.h): whether
// it took place and, when it did not, which step failed on which file, what
// the system said, and what that means for the user. Nothing here is worded
// for the user but the system's own text: the window words the rest.

// The steps the operations are made of.
enum class TrackStep {
    None, // nothing failed
    OpenFolder, // opening the MP3 folder, or the card's folder to make it in
    MakeFolder, // making the MP3 folder
    ListFolder, // listing the MP3 folder's names
    OpenSource, // opening the file to copy
    ReadSource, // reading it
    CreateCopy, // making the hidden copy on the card
    WriteCopy, // writing the copy's bytes
    SyncCopy, // waiting until the copy's bytes are on the card, and closing it
    PlaceCopy, // giving the copy its track's name
    RemoveTrack, // removing a track, or a hidden copy left behind
    RenameTrack, // renaming a track, or hiding it on its way to another slide
    SyncFolder, // waiting until the folder's changes are on the card
    ReadFreeSpace, // asking the file system for its free space
};

// What a failure means for the user.
enum class CardTrouble {
    None,
    NoRoom, // the card is full
    Pulled, // the card, or the drive the file is on, is gone or failing
    Refused, // a write-protected card, or no permission
    NameTaken, // another file has the name already
    NameTooLong, // the card cannot hold a name that long
    Other,
};

enum class TrackResult {
    Done,
    // Stopped as asked, between two blocks of a copy; the partial copy is
    // removed, and the card is as it was.
    Cancelled,
    Failed,
};

struct TrackOutcome {
    TrackResult result = TrackResult::Done;
    // The step that failed, and the file or folder it failed on.
    TrackStep step = TrackStep::None;
    std::filesystem::path file;
    CardTrouble trouble = CardTrouble::None;
    // errno on POSIX systems, GetLastError() on Windows, and the system's
    // text for it in UTF-8; 0 and empty when no system call failed.
    std::uint32_t systemError = 0;
    std::string systemText;
    // A copy: the new track is under its name, and the failure came after
    // that (the card did not confirm it, or a replaced track could not be
    // removed): the slide may hold its old track beside the new one.
    bool newTrackPlaced = false;
    // Hidden files of ours that a failure left behind and that could not be
    // removed or put back (the card was pulled meanwhile): a partial copy, or
    // a track on its way to another slide. RecoverLeftovers deals with them
    // the next time.
    std::vector<std::filesystem::path> leftovers;

    bool IsDone() const { return result == TrackResult::Done; }
};
