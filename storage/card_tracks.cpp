#include "card_tracks.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include "path_text.h"

namespace fs = std::filesystem;

namespace {

using NativeChar = fs::path::value_type;
using NativeName = std::basic_string_view<NativeChar>;

bool IsDigit(NativeChar c)
{
    return c >= '0' && c <= '9';
}

bool SameLetter(NativeChar c, char upper)
{
    return c == upper || c == upper - 'A' + 'a';
}

// The name of a listed entry: the part after the folder, without the copy
// that path::filename() would make for each of the folder's entries.
NativeName EntryName(const fs::path& entry)
{
    const NativeName native = entry.native();
#ifdef _WIN32
    const auto separator = native.find_last_of(L"\\/");
#else
    const auto separator = native.find_last_of('/');
#endif
    return separator == NativeName::npos ? native : native.substr(separator + 1);
}

bool IsMp3FolderName(NativeName name)
{
    return name.size() == 3 && SameLetter(name[0], 'M') && SameLetter(name[1], 'P') && name[2] == '3';
}

// The slide whose track the name is (1 .. slides), or 0 ("0000" names no
// slide). A hidden name (".0001 x.mp3", "._0001 x.mp3") does not start with a
// digit, so it is none.
std::int32_t TrackSlide(NativeName name, std::int32_t slides)
{
    constexpr std::size_t kDigits = 4;
    constexpr std::size_t kExtension = 4; // ".mp3"
    if (name.size() < kDigits + kExtension)
        return 0;
    std::int32_t slide = 0;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (!IsDigit(name[i]))
            return 0;
        slide = slide * 10 + (name[i] - '0');
    }
    if (slide > slides)
        return 0;
    const NativeName extension = name.substr(name.size() - kExtension);
    if (extension[0] != '.' || !SameLetter(extension[1], 'M') || !SameLetter(extension[2], 'P')
        || extension[3] != '3')
        return 0;
    return slide;
}

// The folder named MP3 in the card folder (a link to a folder counts). Where
// the file system tells letter cases apart and several folders match, the
// first in byte order wins: "MP3" itself when it is there (capitals come
// first), and a fixed choice whatever order the folder lists them in. A card
// folder that cannot be listed may still give its MP3 folder by name.
std::optional<fs::path> FindMp3Folder(const fs::path& cardFolder)
{
    std::optional<fs::path> chosen;
    std::error_code error;
    for (fs::directory_iterator entry(cardFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const NativeName name = EntryName(entry->path());
        std::error_code statusError;
        if (IsMp3FolderName(name) && (!chosen || name < EntryName(*chosen))
            && fs::is_directory(entry->path(), statusError))
            chosen = entry->path();
    }
    if (chosen)
        return chosen;
    const fs::path byName = cardFolder / "MP3";
    std::error_code statusError;
    if (fs::is_directory(byName, statusError))
        return byName;
    return std::nullopt;
}

// Keeps the slide's first names in byte order, and counts them all.
void AddTrack(SlideTracks& slide, std::string name)
{
    ++slide.count;
    auto& names = slide.names;
    names.insert(std::upper_bound(names.begin(), names.end(), name), std::move(name));
    if (names.size() > kTrackNamesKept)
        names.pop_back();
}

} // namespace

std::int32_t SlidesToCheck(std::int32_t amountOfSlides, std::int32_t drumSize)
{
    return std::clamp(amountOfSlides, 0, std::clamp(drumSize, 0, kMostSlidesChecked));
}

CardTracks CheckCardTracks(const fs::path& cardFolder, std::int32_t slides)
{
    CardTracks tracks;
    tracks.cardFolder = cardFolder.empty() ? fs::path(".") : cardFolder;
    tracks.slides.resize(static_cast<std::size_t>(std::clamp(slides, 0, kMostSlidesChecked)));
    const auto slideCount = static_cast<std::int32_t>(tracks.slides.size());

    const std::optional<fs::path> mp3Folder = FindMp3Folder(tracks.cardFolder);
    tracks.mp3Folder = mp3Folder ? *mp3Folder : tracks.cardFolder / "MP3";
    if (!mp3Folder)
        return tracks;

    // The folder is streamed, and only the entries whose names make them a
    // track are looked at further: one stat each, which follows a link to
    // the file it names and fails for a dangling or looping link or for an
    // entry gone since it was listed.
    std::error_code error;
    for (fs::directory_iterator entry(*mp3Folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::int32_t slide = TrackSlide(EntryName(entry->path()), slideCount);
        if (slide == 0)
            continue;
        std::error_code sizeError; // also for anything but a regular file
        const std::uintmax_t size = fs::file_size(entry->path(), sizeError);
        if (sizeError || size == 0)
            continue;
        AddTrack(tracks.slides[static_cast<std::size_t>(slide - 1)], PathText(entry->path().filename()));
    }
    if (error) {
        tracks.folder = Mp3Folder::Unreadable;
        tracks.slides.assign(tracks.slides.size(), SlideTracks {});
        return tracks;
    }
    tracks.folder = Mp3Folder::Found;
    return tracks;
}

std::vector<std::int32_t> SlidesWithoutTrack(const CardTracks& tracks)
{
    std::vector<std::int32_t> slides;
    for (std::size_t i = 0; i < tracks.slides.size(); ++i)
        if (tracks.slides[i].count == 0)
            slides.push_back(static_cast<std::int32_t>(i + 1));
    return slides;
}

std::vector<std::int32_t> SlidesWithSeveralTracks(const CardTracks& tracks)
{
    std::vector<std::int32_t> slides;
    for (std::size_t i = 0; i < tracks.slides.size(); ++i)
        if (tracks.slides[i].count > 1)
            slides.push_back(static_cast<std::int32_t>(i + 1));
    return slides;
}
