// Clearing up what a killed program or a pulled card left in the MP3 folder
// (RecoverLeftovers in track_files.h). Only the hidden names of the track
// operations' own making are touched (track_file_names.h): another system's
// hidden files ("._0001 a.mp3", as macOS leaves them) stay as they are.
//
// A track between two slides was on its way in a swap, whose steps are: the
// first slide's tracks hidden, the second slide's renamed to the first, the
// hidden ones renamed to the second. While the second slide still has
// tracks, the swap had not got past its first step, and the hidden tracks go
// back; once it has none, they go on. The folder is looked at once, before
// anything moves, so that every track of one swap goes the same way.
#include <set>
#include <string>
#include <vector>

#include "card_folder.h"
#include "folder_listing.h"
#include "track_failure.h"
#include "track_file_names.h"
#include "track_files.h"

namespace {

struct Leftovers {
    std::vector<std::filesystem::path> partialCopies;
    std::vector<std::pair<std::filesystem::path, BetweenSlides>> betweenSlides;
    // The slides with tracks, by their four digits.
    std::set<std::string> slidesWithTracks;
};

} // namespace

Recovery RecoverLeftovers(const std::filesystem::path& mp3Folder)
{
    Recovery recovery;
    Leftovers found;
    const bool listed = ListFolder(mp3Folder, [&found](const FolderEntry& entry) {
        const NativeName name = entry.Name();
        if (IsPartialCopyName(name))
            found.partialCopies.emplace_back(name);
        else if (std::optional<BetweenSlides> between = ReadBetweenSlidesName(name))
            found.betweenSlides.emplace_back(name, std::move(*between));
        else if (std::optional<std::string> digits = TrackDigits(name))
            found.slidesWithTracks.insert(std::move(*digits));
    });
    if (!listed) {
        const SystemError error = LastSystemError();
        if (!IsNotFound(error))
            recovery.outcome = FailedAt(TrackStep::ListFolder, mp3Folder, error);
        return recovery;
    }
    if (found.partialCopies.empty() && found.betweenSlides.empty())
        return recovery;

    CardFolder folder(mp3Folder);
    if (const SystemError error = folder.OpenError()) {
        recovery.outcome = FailedAt(TrackStep::OpenFolder, mp3Folder, error);
        for (const std::filesystem::path& copy : found.partialCopies)
            recovery.outcome.leftovers.push_back(folder.PathOf(copy));
        for (const auto& [hidden, between] : found.betweenSlides)
            recovery.outcome.leftovers.push_back(folder.PathOf(hidden));
        return recovery;
    }
    // After a failure, what is left stays for the next time.
    TrackOutcome& outcome = recovery.outcome;
    for (const std::filesystem::path& copy : found.partialCopies) {
        const SystemError error = outcome.IsDone() ? folder.Remove(copy) : 0;
        if (error && !IsNotFound(error))
            outcome = FailedAt(TrackStep::RemoveTrack, folder.PathOf(copy), error);
        if (outcome.IsDone())
            ++recovery.copiesRemoved;
        else
            outcome.leftovers.push_back(folder.PathOf(copy));
    }
    for (const auto& [hidden, between] : found.betweenSlides) {
        MoveResult moved;
        if (outcome.IsDone()) {
            const bool goesBack = found.slidesWithTracks.count(between.toDigits) > 0;
            const std::string& first = goesBack ? between.fromDigits : between.toDigits;
            const std::string& second = goesBack ? between.toDigits : between.fromDigits;
            moved = folder.MoveToFreeName(hidden, NameOnSlide(first, between.rest));
            // Should a file have taken that name meanwhile, the other one.
            if (IsNameTaken(moved.error) && second != first)
                moved = folder.MoveToFreeName(hidden, NameOnSlide(second, between.rest));
            if (moved.error)
                outcome = FailedAt(TrackStep::RenameTrack, folder.PathOf(hidden), moved.error);
        }
        if (moved.moved)
            ++recovery.tracksPutBack;
        else
            outcome.leftovers.push_back(folder.PathOf(hidden));
    }
    if (const SystemError error = folder.Sync(); error && outcome.IsDone())
        outcome = FailedAt(TrackStep::SyncFolder, mp3Folder, error);
    return recovery;
}
