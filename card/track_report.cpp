/*
 * Turns the result of the card check into a one-line summary, a warning about misplaced tracks and
 * a list of detail lines. Each of TrackSummary, TracksNeedAttention and TrackDetails settles the
 * state of the MP3 folder first, and goes on to the slides only when it was found. The helpers
 * above them word one slide, one track's audio or a list of slide numbers. Nothing is read from
 * the card here.
 */
#include "track_report.h"

#include <cstdint>

#include "shown_text.h"

namespace {

constexpr const char* kTrackNameRule
    = "a name starting with n as four digits (0001 for slide 1), ending in .mp3";

// "slide 5", "slides 5, 7", "slides 5, 6", "slides 5, 7, 13-21": ascending
// numbers, a run of three or more as first-last.
std::string SlideList(const std::vector<std::int32_t>& slides)
{
    // The list must not be empty, or the text would be a bare "slides "; TrackSummary leaves out
    // empty lists before calling.
    std::string text = slides.size() == 1 ? "slide " : "slides ";
    for (std::size_t first = 0; first < slides.size();) {
        std::size_t last = first;
        // Extends the run while the numbers follow on, so the input must be ascending. For 5, 7,
        // 13 to 21 the runs are 5, 7 and 13 to 21, giving "5, 7, 13-21".
        while (last + 1 < slides.size() && slides[last + 1] == slides[last] + 1)
            ++last;
        if (first > 0)
            text += ", ";
        text += std::to_string(slides[first]);
        if (last > first) {
            // A run of two, such as 5 and 6, has last - first = 1 and is written "5, 6"; from
            // three on a hyphen joins the ends.
            text += last - first >= 2 ? "-" : ", ";
            text += std::to_string(slides[last]);
        }
        first = last + 1;
    }
    return text;
}

std::string AudioText(const TrackAudio& audio)
{
    switch (audio.kind) {
    case TrackAudioKind::Mp3:
        // An MP3 whose length is not known still counts as MP3 audio and is named as such instead
        // of by a time.
        return audio.lengthMs ? LengthText(*audio.lengthMs) : "MP3 audio";
    case TrackAudioKind::NotMp3:
    case TrackAudioKind::Empty:
        return "not MP3 audio";
    case TrackAudioKind::Unreadable:
        break;
    }
    return "cannot be read";
}

std::string SlideLine(std::size_t slide, const SlideTracks& tracks)
{
    std::string line = "Slide " + std::to_string(slide) + ": ";
    if (tracks.count == 0)
        line += "no track";
    for (std::size_t n = 0; n < tracks.tracks.size(); ++n)
        line += (n > 0 ? ", " : "") + ShownName(tracks.tracks[n].name) + " (" + AudioText(tracks.tracks[n].audio) + ")";
    // count may be larger than the number of tracks kept in the list. With 5 counted and 3 kept,
    // the line ends in " and 2 more".
    if (tracks.count > tracks.tracks.size())
        line += " and " + std::to_string(tracks.count - tracks.tracks.size()) + " more";
    return line;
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
    const std::size_t found = SlidesWith(tracks, SlideAudio::Mp3).size();
    std::string text = "MP3 tracks: " + std::to_string(found) + " of " + std::to_string(tracks.slides.size()) + " found";
    // Each part brings its own separator, so an empty one drops out whole. With no slide lacking a
    // track, the text goes straight from "found" to "; not MP3 audio for slide 3".
    const struct {
        const char* separator;
        const char* what;
        std::vector<std::int32_t> slides;
    } parts[] = {
        { ", ", "none for ", SlidesWith(tracks, SlideAudio::NoTrack) },
        { "; ", "not MP3 audio for ", SlidesWith(tracks, SlideAudio::NotMp3Audio) },
        { "; ", "cannot be read for ", SlidesWith(tracks, SlideAudio::CannotBeRead) },
        { "; ", "more than one for ", SlidesWithSeveralTracks(tracks) },
    };
    for (const auto& part : parts)
        if (!part.slides.empty())
            text += part.separator + std::string(part.what) + SlideList(part.slides);
    return text;
}

bool TracksNeedAttention(const CardTracks& tracks)
{
    // Without a listed folder the slides say nothing, so this is decided before looking at them.
    if (tracks.folder != Mp3Folder::Found)
        return true;
    for (const SlideTracks& slide : tracks.slides)
        if (StateOf(slide) != SlideState::Ready)
            return true;
    return false;
}

std::string TracksBesideConfigText(const CardTracks& tracks)
{
    if (tracks.besideConfig == 0)
        return {};
    // The + binds tighter than ?:, so the last literal belongs to the plural branch alone.
    return tracks.besideConfig == 1 ? "1 track lies beside config.txt; the viewer looks in MP3"
                                    : std::to_string(tracks.besideConfig)
            + " tracks lie beside config.txt; the viewer looks in MP3";
}

std::vector<std::string> TrackDetails(const CardTracks& tracks)
{
    switch (tracks.folder) {
    case Mp3Folder::Missing:
        return { "Looked in " + ShownPath(tracks.cardFolder) + " for a folder named MP3, which holds slide n's track: "
            + kTrackNameRule };
    case Mp3Folder::Unreadable:
        return { "Could not list " + ShownPath(tracks.mp3Folder) + ", the folder for slide n's track: " + kTrackNameRule };
    case Mp3Folder::Found:
        break;
    }
    std::vector<std::string> lines { "Looked in " + ShownPath(tracks.mp3Folder) + " for slide n's track: " + kTrackNameRule };
    for (std::size_t i = 0; i < tracks.slides.size(); ++i)
        lines.push_back(SlideLine(i + 1, tracks.slides[i]));
    for (const NotCounted& file : tracks.notCounted)
        lines.push_back("Not counted: " + ShownName(file.name) + " (" + file.reason + ")");
    // notCountedTotal covers files beyond those kept in the list. The comparison keeps the
    // unsigned subtraction from wrapping.
    if (tracks.notCountedTotal > tracks.notCounted.size())
        lines.push_back("and " + std::to_string(tracks.notCountedTotal - tracks.notCounted.size()) + " more");
    return lines;
}
