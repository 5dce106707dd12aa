#pragma once

#include <QString>

#include <string_view>

enum class ReplaceOutcome {
    Replaced,
    // No copy could be made: the folder refused a new file, or the card had
    // no room for it. The file is as it was.
    CopyRefused,
    // The copy was made but the card ran out of room before it could take
    // the file's place. The file is as it was.
    NoRoomForCopy,
    // The copy could not be made for another reason, or the file itself is
    // write-protected. The file is as it was.
    CannotCreate,
    // Writing, syncing or placing the copy failed. The file holds its old
    // bytes, or the new ones when only the last sync failed.
    CannotWrite,
};

// Replaces the content of the file at `path` with `bytes` through a new copy
// in the same folder: the copy's bytes are synced before it takes the file's
// place, and that change is synced before this returns Replaced. No copy is
// left behind.
ReplaceOutcome ReplaceWithSyncedCopy(const QString& path, std::string_view bytes);
