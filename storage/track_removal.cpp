// Removing tracks (RemoveTracks in track_files.h).
#include "card_folder.h"
#include "track_failure.h"
#include "track_files.h"

TrackOutcome RemoveTracks(
    const std::filesystem::path& mp3Folder, const std::vector<std::filesystem::path>& names)
{
    if (names.empty())
        return {};
    CardFolder folder(mp3Folder);
    if (const SystemError error = folder.OpenError())
        return FailedAt(TrackStep::OpenFolder, mp3Folder, error);
    for (const std::filesystem::path& name : names) {
        const SystemError error = folder.Remove(name);
        if (error && !IsNotFound(error)) {
            // What was removed before stays removed: the card is to know it.
            (void)folder.Sync();
            return FailedAt(TrackStep::RemoveTrack, folder.PathOf(name), error);
        }
    }
    if (const SystemError error = folder.Sync())
        return FailedAt(TrackStep::SyncFolder, mp3Folder, error);
    return {};
}
