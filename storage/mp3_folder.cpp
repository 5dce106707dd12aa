// Making the card's MP3 folder (EnsureFolder in track_files.h).
#include "card_folder.h"
#include "track_failure.h"
#include "track_files.h"

TrackOutcome EnsureFolder(const std::filesystem::path& mp3Folder)
{
    // "card/MP3/" names the same folder as "card/MP3".
    const std::filesystem::path folder = mp3Folder.has_filename() ? mp3Folder : mp3Folder.parent_path();
    const std::filesystem::path name = folder.filename();
    const std::filesystem::path card = folder.has_parent_path() ? folder.parent_path() : ".";
    CardFolder cardFolder(card);
    if (const SystemError error = cardFolder.OpenError())
        return FailedAt(TrackStep::OpenFolder, card, error);
    SystemError error = cardFolder.MakeFolder(name);
    if (IsNameTaken(error))
        error = cardFolder.FolderAt(name);
    if (error)
        return FailedAt(TrackStep::MakeFolder, mp3Folder, error);
    // Also for a folder that was there: whatever made it may not have lived
    // to sync it.
    if (const SystemError synced = cardFolder.Sync())
        return FailedAt(TrackStep::SyncFolder, card, synced);
    return {};
}
