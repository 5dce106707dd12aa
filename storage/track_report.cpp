/*
 * Turns the result of a card check into English: a one-line summary, a yes-or-no verdict and a
 * listing with a line per slide. Each function settles the folder's state first, because the
 * slides are reported on only once the folder was found and listed. The text is built from the
 * CardTracks passed in, and no state is kept between calls.
 */
#include "track_report.h"

#include <cstdint>
#include <vector>

#include "path_text.h"

namespace {

constexpr const char* kTrackNameRule
    = "a name starting with n as four digits (0001 for slide 1), ending in .mp3";

// "slide 5", "slides 5, 7", "slides 5, 6", "slides 5, 7, 13-21": ascending
// numbers, a run of three or more as first-last.
std::string SlideList(const std::vector<std::int32_t>& slides)
{
    std::string text = slides.size() == 1 ? "slide " : "slides ";
    for (std::size_t first = 0; first < slides.size();) {
        std::size_t last = first;
        // Extends the run while the next number is exactly one higher, so the list must ascend
        // without repeats: 5, 5 would come out as two entries.
        while (last + 1 < slides.size() && slides[last + 1] == slides[last] + 1)
            ++last;
        if (first > 0)
            text += ", ";
        text += std::to_string(slides[first]);
        if (last > first) {
            // A distance of 2 means three numbers: 13, 14, 15 becomes "13-15", while 5, 6 has
            // distance 1 and stays "5, 6".
            text += last - first >= 2 ? "-" : ", ";
            text += std::to_string(slides[last]);
        }
        first = last + 1;
    }
    return text;
}

} // namespace

std::string TrackSummary(const CardTracks& tracks)
{
    switch (tracks.folder) {
    case Mp3Folder::Missing:
        return "No MP3 folder found";
    case Mp3Folder::Unreadable:
        return "MP3 folder cannot be read";
    case Mp3Folder::Found:
        break;
    }
    const std::vector<std::int32_t> without = SlidesWithoutTrack(tracks);
    const std::vector<std::int32_t> several = SlidesWithSeveralTracks(tracks);
    // A slide with several tracks still counts as found: 12 slides, two of them without a track,
    // give "10 of 12".
    std::string text = "MP3 tracks: " + std::to_string(tracks.slides.size() - without.size()) + " of "
        + std::to_string(tracks.slides.size()) + " found";
    if (!without.empty())
        text += ", none for " + SlideList(without);
    if (!several.empty())
        text += "; more than one for " + SlideList(several);
    return text;
}

bool TracksNeedAttention(const CardTracks& tracks)
{
    if (tracks.folder != Mp3Folder::Found)
        return true;
    for (const SlideTracks& slide : tracks.slides)
        if (slide.count != 1)
            return true;
    return false;
}

std::string TrackDetails(const CardTracks& tracks)
{
    switch (tracks.folder) {
    case Mp3Folder::Missing:
        return "Looked in " + PathText(tracks.cardFolder)
            + " for a folder named MP3, which holds slide n's track: " + kTrackNameRule;
    case Mp3Folder::Unreadable:
        return "Could not list " + PathText(tracks.mp3Folder)
            + ", the folder for slide n's track: " + kTrackNameRule;
    case Mp3Folder::Found:
        break;
    }
    std::string text = "Looked in " + PathText(tracks.mp3Folder) + " for slide n's track: " + kTrackNameRule;
    for (std::size_t i = 0; i < tracks.slides.size(); ++i) {
        const SlideTracks& slide = tracks.slides[i];
        // The number comes from the position, so the list must start at slide 1 and leave no gaps.
        text += "\nSlide " + std::to_string(i + 1) + ": ";
        if (slide.count == 0)
            text += "no track";
        for (std::size_t n = 0; n < slide.names.size(); ++n)
            text += (n > 0 ? ", " : "") + slide.names[n];
        // The count may exceed the names held: count 5 with 3 names ends in " and 2 more".
        if (slide.count > slide.names.size())
            text += " and " + std::to_string(slide.count - slide.names.size()) + " more";
    }
    return text;
}
