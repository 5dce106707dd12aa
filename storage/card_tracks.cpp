#include "card_tracks.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include "folder_listing.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

using NativeChar = NativeName::value_type;

bool IsDigit(NativeChar c)
{
    return c >= '0' && c <= '9';
}

bool SameLetter(NativeChar c, char upper)
{
    return c == upper || c == upper - 'A' + 'a';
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
    std::optional<fs::path::string_type> chosen;
    // Whether or not it lists to the end, what it found counts.
    (void)ListFolder(cardFolder, [&chosen](const FolderEntry& entry) {
        const NativeName name = entry.Name();
        if (IsMp3FolderName(name) && (!chosen || name < *chosen) && entry.IsFolder())
            chosen = name;
    });
    if (chosen)
        return cardFolder / *chosen;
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
    // track are looked at further: what they name, following a link, so that
    // a dangling or looping link, or an entry gone since it was listed, is
    // none.
    const bool listed = ListFolder(*mp3Folder, [&tracks, slideCount](const FolderEntry& entry) {
        const NativeName name = entry.Name();
        const std::int32_t slide = TrackSlide(name, slideCount);
        if (slide == 0)
            return;
        const std::optional<std::uintmax_t> size = entry.RegularFileSize();
        if (!size || *size == 0)
            return;
        AddTrack(tracks.slides[static_cast<std::size_t>(slide - 1)], PathText(fs::path(name)));
    });
    if (!listed) {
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
