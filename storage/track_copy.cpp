// Copying a track onto the card (CopyTrack in track_files.h).
//
// The bytes go to a hidden copy, which takes the track's name only once they
// are on the card: until then the slide keeps its old tracks, and a copy cut
// short is never seen under a track's name. The replaced tracks are removed
// only after that rename is on the card.
//
// On a card that ignores letter case (FAT, and every card on Windows), the new
// name may stand for a replaced track of another case: "0003 Canal.mp3" for
// "0003 canal.MP3". The rename then replaces that track (and where the system
// keeps the old entry's name, as Wine does, the new track has the old name's
// case), and removing it by its old name afterwards would remove the new
// track. A replaced track is therefore removed only when the folder lists it
// as a file of its own, beside the new one.
#include <algorithm>
#include <memory>
#include <optional>

#include "card_folder.h"
#include "folder_listing.h"
#include "track_failure.h"
#include "track_file_names.h"
#include "track_files.h"

namespace {

// A hundred taken names in a row mean something else is wrong.
constexpr int kPartialNameTries = 100;

TrackOutcome CancelledOutcome()
{
    TrackOutcome outcome;
    outcome.result = TrackResult::Cancelled;
    return outcome;
}

bool IsCancelled(const CopyControl& control)
{
    return control.cancel && control.cancel->load(std::memory_order_relaxed);
}

bool IsAmong(const std::filesystem::path& name, const std::vector<std::filesystem::path>& names)
{
    return std::find_if(names.begin(), names.end(), [&name](const std::filesystem::path& other) {
        return other.native() == name.native();
    }) != names.end();
}

// Which of `names` the folder lists under exactly those names.
struct Listed {
    SystemError error = 0;
    std::vector<bool> listed;
};

Listed FindListed(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& names)
{
    Listed found;
    found.listed.assign(names.size(), false);
    const bool listed = ListFolder(folder, [&names, &found](const FolderEntry& entry) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (entry.Name() == names[i].native())
                found.listed[i] = true;
    });
    if (!listed)
        found.error = LastSystemError();
    return found;
}

// The hidden copy, made under a fresh name.
class PartialCopy {
public:
    explicit PartialCopy(CardFolder& folder)
    {
        for (int tries = 0; tries < kPartialNameTries; ++tries) {
            name_ = PartialCopyName();
            file_.emplace(folder, name_);
            if (!IsNameTaken(file_->CreateError()))
                return;
            file_.reset();
        }
    }

    SystemError CreateError() const { return file_ ? file_->CreateError() : NameTakenError(); }
    const std::filesystem::path& Name() const { return name_; }
    NewCardFile& File() { return *file_; }

private:
    std::filesystem::path name_;
    std::optional<NewCardFile> file_;
};

// Copies the source's bytes, block by block, until its end, a failure or a
// cancel.
TrackOutcome CopyBytes(SourceFile& source, const std::filesystem::path& sourcePath, NewCardFile& copy,
    const std::filesystem::path& copyPath, const CopyControl& control)
{
    const std::size_t blockBytes = std::max<std::size_t>(control.blockBytes, 1);
    const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(blockBytes);
    std::uint64_t copied = 0;
    for (;;) {
        if (IsCancelled(control))
            return CancelledOutcome();
        std::size_t read = 0;
        if (const SystemError error = source.Read(block.get(), blockBytes, read))
            return FailedAt(TrackStep::ReadSource, sourcePath, error);
        if (read == 0)
            return {};
        if (const SystemError error = copy.Write(block.get(), read))
            return FailedAt(TrackStep::WriteCopy, copyPath, error);
        copied += read;
        if (control.progress)
            control.progress(copied);
    }
}

// Waits until the copy's bytes are on the card, and closes it.
TrackOutcome FinishCopy(NewCardFile& copy, const std::filesystem::path& copyPath)
{
    if (const SystemError error = copy.SyncData())
        return FailedAt(TrackStep::SyncCopy, copyPath, error);
    if (const SystemError error = copy.Close())
        return FailedAt(TrackStep::SyncCopy, copyPath, error);
    return {};
}

// Removes the partial copy after `outcome`, or notes it as left behind.
TrackOutcome Discarded(CardFolder& folder, PartialCopy& partial, TrackOutcome outcome)
{
    (void)partial.File().Close();
    if (folder.Remove(partial.Name()) != 0)
        outcome.leftovers.push_back(folder.PathOf(partial.Name()));
    return outcome;
}

// Gives the copy its track's name. The new name replaces a replaced track of
// that name, or one the card takes for it; any other file by that name stays.
TrackOutcome PlaceCopy(CardFolder& folder, const std::filesystem::path& copyName, const TrackCopy& copy)
{
    const std::filesystem::path target = folder.PathOf(copy.name);
    MoveResult moved;
    if (IsAmong(copy.name, copy.replaced)) {
        moved = folder.MoveReplacing(copyName, copy.name);
    } else {
        moved = folder.MoveToFreeName(copyName, copy.name);
        if (IsNameTaken(moved.error) && !copy.replaced.empty()) {
            // A replaced track in another letter case, or a file listed under
            // the very name.
            const Listed listed = FindListed(folder.Path(), { copy.name });
            if (listed.error)
                return FailedAt(TrackStep::ListFolder, folder.Path(), listed.error);
            if (!listed.listed[0])
                moved = folder.MoveReplacing(copyName, copy.name);
        }
    }
    if (moved.error) {
        TrackOutcome outcome = FailedAt(TrackStep::PlaceCopy, target, moved.error);
        outcome.newTrackPlaced = moved.moved;
        return outcome;
    }
    if (const SystemError error = folder.Sync()) {
        TrackOutcome outcome = FailedAt(TrackStep::SyncFolder, folder.Path(), error);
        outcome.newTrackPlaced = true;
        return outcome;
    }
    TrackOutcome placed;
    placed.newTrackPlaced = true;
    return placed;
}

// Removes the replaced tracks that are files of their own beside the new
// track.
TrackOutcome RemoveReplaced(CardFolder& folder, const TrackCopy& copy)
{
    std::vector<std::filesystem::path> names;
    for (const std::filesystem::path& name : copy.replaced)
        if (name.native() != copy.name.native())
            names.push_back(name);
    TrackOutcome outcome;
    outcome.newTrackPlaced = true;
    if (names.empty())
        return outcome;

    names.push_back(copy.name);
    const Listed listed = FindListed(folder.Path(), names);
    const bool newTrackListed = listed.listed.back();
    names.pop_back();
    if (listed.error)
        outcome = FailedAt(TrackStep::ListFolder, folder.Path(), listed.error);
    for (std::size_t i = 0; i < names.size() && outcome.IsDone(); ++i) {
        if (!listed.listed[i] || (!newTrackListed && CouldBeOneName(names[i], copy.name)))
            continue;
        const SystemError error = folder.Remove(names[i]);
        if (error && !IsNotFound(error))
            outcome = FailedAt(TrackStep::RemoveTrack, folder.PathOf(names[i]), error);
    }
    if (outcome.IsDone())
        if (const SystemError error = folder.Sync())
            outcome = FailedAt(TrackStep::SyncFolder, folder.Path(), error);
    outcome.newTrackPlaced = true;
    return outcome;
}

} // namespace

TrackOutcome CopyTrack(
    const std::filesystem::path& mp3Folder, const TrackCopy& copy, const CopyControl& control)
{
    if (IsCancelled(control))
        return CancelledOutcome();
    SourceFile source(copy.source);
    if (const SystemError error = source.OpenError())
        return FailedAt(TrackStep::OpenSource, copy.source, error);
    CardFolder folder(mp3Folder);
    if (const SystemError error = folder.OpenError())
        return FailedAt(TrackStep::OpenFolder, mp3Folder, error);
    PartialCopy partial(folder);
    const std::filesystem::path partialPath = folder.PathOf(partial.Name());
    if (const SystemError error = partial.CreateError())
        return FailedAt(TrackStep::CreateCopy, partialPath, error);

    TrackOutcome outcome = CopyBytes(source, copy.source, partial.File(), partialPath, control);
    if (outcome.IsDone() && IsCancelled(control))
        outcome = CancelledOutcome();
    if (outcome.IsDone())
        outcome = FinishCopy(partial.File(), partialPath);
    // The last moment to stop: the sync may have taken a while.
    if (outcome.IsDone() && IsCancelled(control))
        outcome = CancelledOutcome();
    if (outcome.IsDone())
        outcome = PlaceCopy(folder, partial.Name(), copy);
    if (!outcome.newTrackPlaced)
        return Discarded(folder, partial, std::move(outcome));
    if (!outcome.IsDone())
        return outcome;
    return RemoveReplaced(folder, copy);
}
