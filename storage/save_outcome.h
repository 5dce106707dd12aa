#pragma once

// What came of a save, and of each step it is made of. A failed system call
// is sorted at once by the step it failed in (making the new file, or
// writing, syncing and placing it) and by what it means for the save; the
// save hands the outcome that decided it on unchanged. Opening and reading an
// existing file have outcomes of their own (card_file.h).
enum class SaveOutcome {
    // The operation took place; for a save, the new bytes are on the card.
    Done,

    // No file was made, and nothing was changed:
    // - the card took no new file: it refused one (no permission, a
    //   write-protected card) or had no room for it;
    CreateRefused,
    // - any other reason, or the file to replace is no regular file or is
    //   write-protected.
    CreateFailed,

    // A file was made, or the file to replace was opened to be rewritten in
    // place, but an operation on it failed; the file to replace holds its old
    // bytes, or the new ones when only the last sync failed:
    // - the card ran out of room;
    WriteNoRoom,
    // - any other reason.
    WriteFailed,
};
