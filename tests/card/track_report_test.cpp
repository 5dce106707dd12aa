/*
 * Checks the texts that report a card's MP3 tracks: the one-line summary, whether it calls for
 * attention, and the detailed lines. The tests build CardTracks values in memory from a short
 * string, one character a slide, so no card or file is read. Listed() makes the result for a
 * folder that was listed, and NotListed() takes such a result and changes its folder state to
 * missing or unreadable. Tests that need special names, lengths or left-out files alter the built
 * value before they ask for the text.
 */
#include "track_report.h"

#include <gtest/gtest.h>

namespace {

// A listed MP3 folder, one character a slide: how many tracks of MP3 audio
// it has ("203": slide 1 two, slide 2 none, slide 3 three), or one track of
// no MP3 audio ('n') or one that cannot be read ('u').
CardTracks Listed(std::string_view slides)
{
    // The paths are only text for the report to show; nothing has to exist there.
    CardTracks tracks;
    tracks.folder = Mp3Folder::Found;
    tracks.cardFolder = "/media/card";
    tracks.mp3Folder = "/media/card/MP3";
    for (std::size_t i = 0; i < slides.size(); ++i) {
        SlideTracks slide;
        // 42000 milliseconds, which the details show as 0:42. The characters 'n' and 'u' replace
        // this audio but keep the count of 1 set below, while a digit keeps the audio and replaces
        // the count.
        TrackAudio audio { TrackAudioKind::Mp3, 42000 };
        slide.count = 1;
        if (slides[i] == 'n')
            audio = { TrackAudioKind::NotMp3, {} };
        else if (slides[i] == 'u')
            audio = { TrackAudioKind::Unreadable, {} };
        else
            slide.count = static_cast<std::size_t>(slides[i] - '0');
        // The count holds the full number of tracks, but at most kTrackNamesKept of them get an
        // entry. The report needs both to say how many it does not name.
        for (std::size_t n = 0; n < slide.count && n < kTrackNamesKept; ++n)
            slide.tracks.push_back({ std::to_string(i + 1) + " track " + std::to_string(n) + ".mp3", {}, audio });
        tracks.slides.push_back(slide);
    }
    return tracks;
}

CardTracks NotListed(Mp3Folder folder, std::size_t slides)
{
    // Every slide is there but has no track, and only the folder's state tells this from a listed
    // folder that is empty.
    CardTracks tracks = Listed(std::string(slides, '0'));
    tracks.folder = folder;
    return tracks;
}

struct SummaryCase {
    CardTracks tracks;
    const char* summary;
    bool needsAttention;
};

TEST(TrackSummary, CountsTheSlidesAndListsTheOnesToLookAt)
{
    // The summary counts slides, not tracks: "9" is 1 of 1 found. Runs of three or more slides
    // become a range, shorter ones are listed singly: "1111001111" gives "5, 6" and "1111000111"
    // gives "5-7". In "0u1n2" only slides 3 and 5 have MP3 audio, hence 2 of 5, and each other
    // finding gets its own part of the line in a fixed order. A folder that is missing or
    // unreadable needs attention even with 0 slides, where a listed one does not.
    const SummaryCase cases[] = {
        { Listed(""), "MP3 tracks: 0 of 0 found", false },
        { Listed("1"), "MP3 tracks: 1 of 1 found", false },
        { Listed("1111111111"), "MP3 tracks: 10 of 10 found", false },
        { Listed("0"), "MP3 tracks: 0 of 1 found, none for slide 1", true },
        { Listed("1111011111"), "MP3 tracks: 9 of 10 found, none for slide 5", true },
        { Listed("111101011111"), "MP3 tracks: 10 of 12 found, none for slides 5, 7", true },
        { Listed("1111001111"), "MP3 tracks: 8 of 10 found, none for slides 5, 6", true },
        { Listed("1111000111"), "MP3 tracks: 7 of 10 found, none for slides 5-7", true },
        { Listed("111101011111000000000"), "MP3 tracks: 10 of 21 found, none for slides 5, 7, 13-21", true },
        { Listed("0001011100"), "MP3 tracks: 4 of 10 found, none for slides 1-3, 5, 9, 10", true },
        { Listed("000000000000000000000"), "MP3 tracks: 0 of 21 found, none for slides 1-21", true },
        { Listed("2111111111"), "MP3 tracks: 10 of 10 found; more than one for slide 1", true },
        { Listed("9"), "MP3 tracks: 1 of 1 found; more than one for slide 1", true },
        { Listed("203"), "MP3 tracks: 2 of 3 found, none for slide 2; more than one for slides 1, 3", true },
        { Listed("1221222100"),
            "MP3 tracks: 8 of 10 found, none for slides 9, 10; more than one for slides 2, 3, 5-7", true },
        { Listed("222222222222222222222"), "MP3 tracks: 21 of 21 found; more than one for slides 1-21",
            true },
        { Listed("1n1"), "MP3 tracks: 2 of 3 found; not MP3 audio for slide 2", true },
        { Listed("0u1n2"),
            "MP3 tracks: 2 of 5 found, none for slide 1; not MP3 audio for slide 4; cannot be read for slide 2; "
            "more than one for slide 5",
            true },
        { NotListed(Mp3Folder::Missing, 10), "No MP3 folder found", true },
        { NotListed(Mp3Folder::Missing, 0), "No MP3 folder found", true },
        { NotListed(Mp3Folder::Unreadable, 21), "MP3 folder cannot be read", true },
        { NotListed(Mp3Folder::Unreadable, 0), "MP3 folder cannot be read", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackSummary(c.tracks), c.summary);
        EXPECT_EQ(TracksNeedAttention(c.tracks), c.needsAttention) << c.summary;
    }
}

TEST(TrackDetails, SaysWhereItLookedThenGivesEachSlidesTracks)
{
    // Slide 1 has one track, slide 2 seven, slide 3 two, slide 4 none, and slide 5 one that is not
    // MP3 audio.
    CardTracks tracks = Listed("1720n");
    tracks.slides[0].tracks[0].name = "0001 Welcome.mp3";
    // 3605000 milliseconds are 3605 seconds, shown as 60:05: the minutes run past 59 and no hours
    // are split off.
    tracks.slides[2].tracks[1].audio = { TrackAudioKind::Mp3, 3600000 + 5000 };
    tracks.slides[4].tracks[0].name = "0005 intro.mp3";
    tracks.notCounted = { { "1.mp3", "the name must start with four digits, 0001" }, { "0003 a.wav", "not .mp3" } };
    // The total may exceed the entries kept: two are listed and five were met, so the last line
    // says "and 3 more".
    tracks.notCountedTotal = 5;

    // Slide 2 names five of its seven tracks and then adds "and 2 more". The lines are compared as
    // a whole, so their order counts too.
    const std::vector<std::string> expected = {
        "Looked in /media/card/MP3 for slide n's track: a name starting with n as four digits (0001 for slide "
        "1), ending in .mp3",
        "Slide 1: 0001 Welcome.mp3 (0:42)",
        "Slide 2: 2 track 0.mp3 (0:42), 2 track 1.mp3 (0:42), 2 track 2.mp3 (0:42), 2 track 3.mp3 (0:42), 2 track "
        "4.mp3 (0:42) and 2 more",
        "Slide 3: 3 track 0.mp3 (0:42), 3 track 1.mp3 (60:05)",
        "Slide 4: no track",
        "Slide 5: 0005 intro.mp3 (not MP3 audio)",
        "Not counted: 1.mp3 (the name must start with four digits, 0001)",
        "Not counted: 0003 a.wav (not .mp3)",
        "and 3 more",
    };
    EXPECT_EQ(TrackDetails(tracks), expected);
}

TEST(TrackDetails, IsOneLineWhenThereIsNothingToListPerSlide)
{
    // The naming rule ends all three texts; only the part before it changes with the folder's
    // state.
    const std::string rule = "a name starting with n as four digits (0001 for slide 1), ending in .mp3";
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TrackDetails(Listed("")), Lines { "Looked in /media/card/MP3 for slide n's track: " + rule });
    // A missing folder is reported by the card folder that was searched, an unreadable one by its
    // own path. Neither gets a line per slide, although both have ten slides here.
    EXPECT_EQ(TrackDetails(NotListed(Mp3Folder::Missing, 10)),
        Lines { "Looked in /media/card for a folder named MP3, which holds slide n's track: " + rule });
    EXPECT_EQ(TrackDetails(NotListed(Mp3Folder::Unreadable, 10)),
        Lines { "Could not list /media/card/MP3, the folder for slide n's track: " + rule });
}

} // namespace
