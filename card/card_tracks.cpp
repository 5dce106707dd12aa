#include "card_tracks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

#include "folder_listing.h"
#include "path_status.h"
#include "path_text.h"
#include "track_name.h"

namespace fs = std::filesystem;

namespace {

using NativeChar = NativeName::value_type;

bool SameLetter(NativeChar c, char upper)
{
    return c == upper || c == upper - 'A' + 'a';
}

bool IsMp3FolderName(NativeName name)
{
    return name.size() == 3 && SameLetter(name[0], 'M') && SameLetter(name[1], 'P') && name[2] == '3';
}

// Calls `use` with the name as UTF-8: on POSIX systems the name's own bytes,
// so that a folder of many names builds no string for each.
template <class Use> void WithUtf8Name(NativeName name, Use use)
{
    if constexpr (std::is_same_v<NativeChar, char>) {
        use(std::string_view(name));
    } else {
        const std::string utf8 = PathText(fs::path(name));
        use(std::string_view(utf8));
    }
}

// The folder named MP3 in the card folder (a link to a folder counts). Where
// the file system tells letter cases apart and several folders match, the
// first in byte order wins: "MP3" itself when it is there (capitals come
// first), and a fixed choice whatever order the folder lists them in. A card
// folder that cannot be listed may still give its MP3 folder by name.
// `visit` sees every other entry of the card folder.
std::optional<fs::path> FindMp3Folder(const fs::path& cardFolder, const FolderEntryVisit& visit)
{
    std::optional<fs::path::string_type> chosen;
    // Whether or not it lists to the end, what it found counts.
    (void)ListFolder(cardFolder, [&chosen, &visit](const FolderEntry& entry) {
        const NativeName name = entry.Name();
        if (!IsMp3FolderName(name)) {
            visit(entry);
            return;
        }
        if ((!chosen || name < *chosen) && entry.IsFolder())
            chosen = name;
    });
    if (chosen)
        return cardFolder / *chosen;
    const fs::path byName = cardFolder / "MP3";
    if (KindAt(byName) == PathKind::Folder)
        return byName;
    return std::nullopt;
}

// Whether an item of this name belongs among the first `kept` in byte order.
template <class Item> bool Keeps(const std::vector<Item>& items, std::size_t kept, std::string_view name)
{
    return items.size() < kept || name < items.back().name;
}

// Keeps the first `kept` items in byte order of their names.
template <class Item> void KeepFirst(std::vector<Item>& items, std::size_t kept, Item item)
{
    const auto place = std::upper_bound(
        items.begin(), items.end(), item, [](const Item& a, const Item& b) { return a.name < b.name; });
    items.insert(place, std::move(item));
    if (items.size() > kept)
        items.pop_back();
}

const char* NameReason(TrackNameVerdict verdict)
{
    switch (verdict) {
    case TrackNameVerdict::Hidden:
        return "hidden";
    case TrackNameVerdict::ControlCharacter:
        return "a control character in the name";
    case TrackNameVerdict::NoFourDigits:
        return "the name must start with four digits, 0001";
    case TrackNameVerdict::NotMp3:
        return "not .mp3";
    case TrackNameVerdict::Track:
    case TrackNameVerdict::NotMeant:
        break;
    }
    return nullptr;
}

// Sorts the MP3 folder's entries into the slides' tracks and the files that
// do not count.
class TrackSorter {
public:
    TrackSorter(CardTracks& tracks)
        : tracks_(tracks)
        , slides_(static_cast<std::int32_t>(tracks.slides.size()))
    {
    }

    void operator()(const FolderEntry& entry)
    {
        WithUtf8Name(entry.Name(), [this, &entry](std::string_view name) { Sort(entry, name); });
    }

private:
    void Sort(const FolderEntry& entry, std::string_view name)
    {
        const TrackName read = ReadTrackName(name);
        if (read.verdict == TrackNameVerdict::NotMeant)
            return;
        if (const char* reason = NameReason(read.verdict))
            return NotCounting(name, [reason] { return std::string(reason); });
        if (read.number == 0)
            return NotCounting(name, [] { return std::string("no slide 0"); });
        if (read.number > slides_)
            return NotCounting(
                name,
                [this, &read] {
                    return "for slide " + std::to_string(read.number) + "; the viewer shows "
                        + std::to_string(slides_);
                },
                true);
        const std::optional<std::uintmax_t> size = entry.RegularFileSize();
        if (!size)
            return NotCounting(name, [&entry] { return std::string(entry.IsFolder() ? "a folder" : "not a file"); });
        if (*size == 0)
            return NotCounting(name, [] { return std::string("empty"); });
        SlideTracks& slide = tracks_.slides[static_cast<std::size_t>(read.number - 1)];
        ++slide.count;
        if (Keeps(slide.tracks, kTrackNamesKept, name))
            KeepFirst(slide.tracks, kTrackNamesKept, Track { std::string(name), fs::path(entry.Name()), {} });
    }

    // A folder may hold many thousands of such names: only those kept are
    // made into strings.
    template <class Reason> void NotCounting(std::string_view name, Reason reason, bool beyondSlides = false)
    {
        ++tracks_.notCountedTotal;
        if (Keeps(tracks_.notCounted, kNotCountedKept, name))
            KeepFirst(tracks_.notCounted, kNotCountedKept, NotCounted { std::string(name), reason(), beyondSlides });
    }

    CardTracks& tracks_;
    std::int32_t slides_;
};

// Tracks for each slide in the card folder itself, beside config.txt.
using BesideCounts = std::array<std::size_t, kMostSlidesChecked + 1>;

void CountBeside(BesideCounts& beside, std::int32_t slides, const FolderEntry& entry)
{
    WithUtf8Name(entry.Name(), [&](std::string_view name) {
        const TrackName read = ReadTrackName(name);
        if (read.verdict != TrackNameVerdict::Track || read.number < 1 || read.number > slides)
            return;
        const std::optional<std::uintmax_t> size = entry.RegularFileSize();
        if (size && *size > 0)
            ++beside[static_cast<std::size_t>(read.number)];
    });
}

} // namespace

std::int32_t SlidesToCheck(std::int32_t amountOfSlides, std::int32_t drumSize)
{
    return std::clamp(amountOfSlides, 0, std::clamp(drumSize, 0, kMostSlidesChecked));
}

SlideAudio AudioOf(const SlideTracks& slide)
{
    const auto any = [&slide](TrackAudioKind kind) {
        return std::any_of(slide.tracks.begin(), slide.tracks.end(),
            [kind](const Track& track) { return track.audio.kind == kind; });
    };
    if (slide.count == 0)
        return SlideAudio::NoTrack;
    if (any(TrackAudioKind::Mp3))
        return SlideAudio::Mp3;
    if (any(TrackAudioKind::NotMp3) || any(TrackAudioKind::Empty))
        return SlideAudio::NotMp3Audio;
    return SlideAudio::CannotBeRead;
}

SlideState StateOf(const SlideTracks& slide)
{
    if (slide.count > 1)
        return SlideState::SeveralTracks;
    switch (AudioOf(slide)) {
    case SlideAudio::Mp3:
        return SlideState::Ready;
    case SlideAudio::NoTrack:
        return SlideState::NoTrack;
    case SlideAudio::NotMp3Audio:
        return SlideState::NotMp3Audio;
    case SlideAudio::CannotBeRead:
        break;
    }
    return SlideState::CannotBeRead;
}

CardTracks CheckCardTracks(const fs::path& cardFolder, std::int32_t slides)
{
    CardTracks tracks;
    tracks.cardFolder = cardFolder.empty() ? fs::path(".") : cardFolder;
    tracks.slides.resize(static_cast<std::size_t>(std::clamp(slides, 0, kMostSlidesChecked)));
    const auto slideCount = static_cast<std::int32_t>(tracks.slides.size());

    BesideCounts beside {};
    const std::optional<fs::path> mp3Folder = FindMp3Folder(
        tracks.cardFolder, [&beside, slideCount](const FolderEntry& entry) { CountBeside(beside, slideCount, entry); });
    tracks.mp3Folder = mp3Folder ? *mp3Folder : tracks.cardFolder / "MP3";
    if (mp3Folder) {
        // The folder is streamed, and only the entries whose names make them
        // a track are looked at further: what they name, following a link,
        // so that a dangling or looping link, or an entry gone since it was
        // listed, is none.
        if (ListFolder(*mp3Folder, TrackSorter(tracks))) {
            tracks.folder = Mp3Folder::Found;
        } else {
            tracks.folder = Mp3Folder::Unreadable;
            tracks.slides.assign(tracks.slides.size(), SlideTracks {});
            tracks.notCounted.clear();
            tracks.notCountedTotal = 0;
        }
    }
    // libmpg123 and its decoder serve all the tracks, not one a track, and
    // are not loaded at all for none.
    TrackAudioReader audioReader;
    for (SlideTracks& slide : tracks.slides)
        for (Track& track : slide.tracks)
            track.audio = audioReader.Read(tracks.mp3Folder / track.file);
    for (std::size_t i = 0; i < tracks.slides.size(); ++i)
        if (tracks.slides[i].count == 0)
            tracks.besideConfig += beside[i + 1];
    return tracks;
}

std::vector<fs::path> TrackFilesOf(const fs::path& mp3Folder, std::int32_t slide)
{
    std::vector<fs::path> files;
    const bool listed = ListFolder(mp3Folder, [&files, slide](const FolderEntry& entry) {
        WithUtf8Name(entry.Name(), [&](std::string_view name) {
            const TrackName read = ReadTrackName(name);
            if (read.verdict != TrackNameVerdict::Track || read.number != slide)
                return;
            const std::optional<std::uintmax_t> size = entry.RegularFileSize();
            if (size && *size > 0)
                files.emplace_back(entry.Name());
        });
    });
    if (!listed)
        return {};
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

template <class Holds> std::vector<std::int32_t> SlidesWhere(const CardTracks& tracks, Holds holds)
{
    std::vector<std::int32_t> slides;
    for (std::size_t i = 0; i < tracks.slides.size(); ++i)
        if (holds(tracks.slides[i]))
            slides.push_back(static_cast<std::int32_t>(i + 1));
    return slides;
}

} // namespace

std::vector<std::int32_t> SlidesWith(const CardTracks& tracks, SlideAudio audio)
{
    return SlidesWhere(tracks, [audio](const SlideTracks& slide) { return AudioOf(slide) == audio; });
}

std::vector<std::int32_t> SlidesWithSeveralTracks(const CardTracks& tracks)
{
    return SlidesWhere(tracks, [](const SlideTracks& slide) { return slide.count > 1; });
}
