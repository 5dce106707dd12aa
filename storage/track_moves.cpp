// Moving tracks by renaming them (SwapSlides and RenameTrack in
// track_files.h). No move replaces a file: a name found taken fails the
// operation, and what was moved is put back.
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "card_folder.h"
#include "track_failure.h"
#include "track_file_names.h"
#include "track_files.h"

namespace {

bool IsHidden(const std::filesystem::path& name)
{
    return !name.native().empty() && name.native().front() == '.';
}

// The moves made in a folder, to be put back when the operation fails.
class Moves {
public:
    explicit Moves(CardFolder& folder)
        : folder_(folder)
    {
    }

    // Gives the file `from` the name `to` unless that name is taken.
    SystemError Move(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        const MoveResult result = folder_.MoveToFreeName(from, to);
        if (result.moved)
            Note(from, to);
        return result.error;
    }

    // Puts back every move, the last first, and syncs the folder, as far as
    // the card lets it; a track still on its way then is a leftover, under a
    // hidden name that says where it belongs.
    TrackOutcome PutBack(TrackOutcome outcome)
    {
        if (done_.empty())
            return outcome;
        while (!done_.empty()) {
            const auto [from, to] = done_.back();
            if (!folder_.MoveToFreeName(to, from).moved)
                break;
            done_.pop_back();
            Unnote(to, from);
        }
        (void)folder_.Sync();
        for (const std::filesystem::path& name : hidden_)
            outcome.leftovers.push_back(folder_.PathOf(name));
        return outcome;
    }

private:
    void Note(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        done_.emplace_back(from, to);
        Unnote(from, to);
    }

    // What stands under hidden names once `from` became `to`.
    void Unnote(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        hidden_.erase(from);
        if (IsHidden(to))
            hidden_.insert(to);
    }

    CardFolder& folder_;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done_;
    std::set<std::filesystem::path> hidden_;
};

// A caller's name that is not a track of the slide it was given for: nothing
// is changed.
TrackOutcome NotATrackOfTheSlide(const std::filesystem::path& file)
{
    TrackOutcome outcome;
    outcome.result = TrackResult::Failed;
    outcome.step = TrackStep::RenameTrack;
    outcome.file = file;
    outcome.trouble = CardTrouble::Other;
    return outcome;
}

bool IsSlide(std::int32_t slide)
{
    return slide >= 1 && slide <= 9999;
}

// The first of `slide`'s tracks that does not start with its digits.
const std::filesystem::path* StrayTrack(const SlideFiles& slide)
{
    const std::string digits = SlideDigits(slide.slide);
    for (const std::filesystem::path& track : slide.tracks)
        if (!StartsWithDigits(track, digits))
            return &track;
    return nullptr;
}

// Moves each of `tracks` from the slide `fromDigits` to `toDigits`, under
// the name `nameOf` gives it; false, with the failure in `outcome`, when a
// move fails.
template <typename NameOf>
bool MoveEach(Moves& moves, CardFolder& folder, const std::vector<std::filesystem::path>& tracks,
    NameOf nameOf, TrackOutcome& outcome)
{
    for (const std::filesystem::path& track : tracks) {
        const auto [from, to] = nameOf(track);
        if (const SystemError error = moves.Move(from, to)) {
            outcome = FailedAt(TrackStep::RenameTrack, folder.PathOf(from), error);
            return false;
        }
    }
    return true;
}

bool Synced(CardFolder& folder, TrackOutcome& outcome)
{
    if (const SystemError error = folder.Sync()) {
        outcome = FailedAt(TrackStep::SyncFolder, folder.Path(), error);
        return false;
    }
    return true;
}

using Renaming = std::pair<std::filesystem::path, std::filesystem::path>;

} // namespace

TrackOutcome SwapSlides(
    const std::filesystem::path& mp3Folder, const SlideFiles& first, const SlideFiles& second)
{
    if (!IsSlide(first.slide) || !IsSlide(second.slide) || first.slide == second.slide)
        return NotATrackOfTheSlide(mp3Folder);
    for (const SlideFiles* slide : { &first, &second })
        if (const std::filesystem::path* stray = StrayTrack(*slide))
            return NotATrackOfTheSlide(mp3Folder / *stray);
    if (first.tracks.empty() && second.tracks.empty())
        return {};

    CardFolder folder(mp3Folder);
    if (const SystemError error = folder.OpenError())
        return FailedAt(TrackStep::OpenFolder, mp3Folder, error);
    Moves moves(folder);
    TrackOutcome outcome;

    // Onto a slide without tracks, each track needs one rename.
    if (first.tracks.empty() || second.tracks.empty()) {
        const SlideFiles& from = first.tracks.empty() ? second : first;
        const std::string to = SlideDigits((first.tracks.empty() ? first : second).slide);
        const auto toEmpty
            = [&to](const std::filesystem::path& track) { return Renaming(track, WithDigits(track, to)); };
        if (MoveEach(moves, folder, from.tracks, toEmpty, outcome) && Synced(folder, outcome))
            return outcome;
        return moves.PutBack(std::move(outcome));
    }

    // The first slide's tracks are hidden, the second slide's take their
    // place, and the first slide's take the second's: a name is never taken
    // by the other slide's track, and each step is on the card before the
    // next, so that RecoverLeftovers can tell from the second slide whether
    // its tracks had left.
    const std::string a = SlideDigits(first.slide);
    const std::string b = SlideDigits(second.slide);
    const auto hide = [&a, &b](const std::filesystem::path& track) {
        return Renaming(track, BetweenSlidesName(track, a, b));
    };
    const auto toFirst
        = [&a](const std::filesystem::path& track) { return Renaming(track, WithDigits(track, a)); };
    const auto toSecond = [&a, &b](const std::filesystem::path& track) {
        return Renaming(BetweenSlidesName(track, a, b), WithDigits(track, b));
    };
    if (MoveEach(moves, folder, first.tracks, hide, outcome) && Synced(folder, outcome)
        && MoveEach(moves, folder, second.tracks, toFirst, outcome) && Synced(folder, outcome)
        && MoveEach(moves, folder, first.tracks, toSecond, outcome) && Synced(folder, outcome))
        return outcome;
    return moves.PutBack(std::move(outcome));
}

TrackOutcome RenameTrack(const std::filesystem::path& mp3Folder, const std::filesystem::path& name,
    const std::filesystem::path& newName)
{
    const std::optional<std::string> digits = DigitsOf(name);
    if (!digits || DigitsOf(newName) != digits)
        return NotATrackOfTheSlide(mp3Folder / newName);
    if (name.native() == newName.native())
        return {};

    CardFolder folder(mp3Folder);
    if (const SystemError error = folder.OpenError())
        return FailedAt(TrackStep::OpenFolder, mp3Folder, error);
    Moves moves(folder);
    TrackOutcome outcome;
    const auto rename = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        if (const SystemError error = moves.Move(from, to)) {
            outcome = FailedAt(TrackStep::RenameTrack, folder.PathOf(IsNameTaken(error) ? to : from), error);
            return false;
        }
        return true;
    };
    // A card that ignores letter case finds the new name taken by the track
    // itself, or renames the track to its own name by doing nothing, or
    // (FAT through FUSE) loses its bytes: such a rename goes through a hidden
    // name. Left there, the track goes back to its old name, which the hidden
    // name keeps.
    if (CouldBeOneName(name, newName)) {
        const std::filesystem::path hidden = BetweenSlidesName(name, *digits, *digits);
        if (rename(name, hidden) && Synced(folder, outcome) && rename(hidden, newName)
            && Synced(folder, outcome))
            return outcome;
    } else if (rename(name, newName) && Synced(folder, outcome)) {
        return outcome;
    }
    return moves.PutBack(std::move(outcome));
}
