/*
 * Pins down the exact text that reports a card's tracks: the one-line summary with its attention
 * flag, and the longer details. Small builders make the CardTracks values in memory from a string
 * of digits, so no disk is read and the paths in them need not exist. One test runs a table of
 * cards through both summary functions; the others compare whole detail texts, so a change of
 * wording or punctuation has to be made here too.
 */
#include "track_report.h"

#include <gtest/gtest.h>

namespace {

// A listed MP3 folder, one digit a slide: how many tracks it has ("203":
// slide 1 two, slide 2 none, slide 3 three).
CardTracks Listed(std::string_view counts)
{
    CardTracks tracks;
    tracks.folder = Mp3Folder::Found;
    tracks.cardFolder = "/media/card";
    tracks.mp3Folder = "/media/card/MP3";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        SlideTracks slide;
        slide.count = static_cast<std::size_t>(counts[i] - '0');
        // Names stop at kTrackNamesKept while count keeps the full number, so the two may differ
        // for a slide with many tracks.
        for (std::size_t n = 0; n < slide.count && n < kTrackNamesKept; ++n)
            slide.names.push_back(std::to_string(i + 1) + " track " + std::to_string(n) + ".mp3");
        tracks.slides.push_back(slide);
    }
    return tracks;
}

CardTracks NotListed(Mp3Folder folder, std::size_t slides)
{
    // Each slide gets a count of 0, yet the expected texts for these cards mention no slide: the
    // folder's state decides the text alone.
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
    // The number found counts slides that have a track, not tracks: "9" is 1 of 1. Two neighbours
    // stay apart as "5, 6", while three or more join as "5-7". So "0001011100", with zeros at 1,
    // 2, 3, 5, 9 and 10, gives "1-3, 5, 9, 10".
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
        { NotListed(Mp3Folder::Missing, 10), "No MP3 folder found", true },
        { NotListed(Mp3Folder::Missing, 0), "No MP3 folder found", true },
        { NotListed(Mp3Folder::Unreadable, 21), "MP3 folder cannot be read", true },
        { NotListed(Mp3Folder::Unreadable, 0), "MP3 folder cannot be read", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackSummary(c.tracks), c.summary);
        // The summary text tells which row failed, as two bare booleans would not.
        EXPECT_EQ(TracksNeedAttention(c.tracks), c.needsAttention) << c.summary;
    }
}

TEST(TrackDetails, SaysWhereItLookedThenGivesEachSlidesTracks)
{
    // Slide 2 has a count of 7 but five names below, so its line must end in "and 2 more".
    CardTracks tracks = Listed("17204");
    tracks.slides[0].names = { "0001 Welcome.mp3" };
    tracks.slides[1].names = { "0002 a.mp3", "0002 b.mp3", "0002 c.mp3", "0002 d.mp3", "0002 e.mp3" };
    tracks.slides[2].names = { "0003 a.mp3", "0003 b.mp3" };
    tracks.slides[4].names = { "0005 1.mp3", "0005 2.mp3", "0005 3.mp3", "0005 4.mp3" };

    EXPECT_EQ(TrackDetails(tracks),
        "Looked in /media/card/MP3 for slide n's track: a name starting with n as four digits (0001 for "
        "slide "
        "1), ending in .mp3\n"
        "Slide 1: 0001 Welcome.mp3\n"
        "Slide 2: 0002 a.mp3, 0002 b.mp3, 0002 c.mp3, 0002 d.mp3, 0002 e.mp3 and 2 more\n"
        "Slide 3: 0003 a.mp3, 0003 b.mp3\n"
        "Slide 4: no track\n"
        "Slide 5: 0005 1.mp3, 0005 2.mp3, 0005 3.mp3, 0005 4.mp3");
}

TEST(TrackDetails, IsOneLineWhenThereIsNothingToListPerSlide)
{
    const std::string rule = "a name starting with n as four digits (0001 for slide 1), ending in .mp3";
    EXPECT_EQ(TrackDetails(Listed("")), "Looked in /media/card/MP3 for slide n's track: " + rule);
    // With no MP3 folder to name, the text gives the card's own folder, and the ten slides add no
    // lines.
    EXPECT_EQ(TrackDetails(NotListed(Mp3Folder::Missing, 10)),
        "Looked in /media/card for a folder named MP3, which holds slide n's track: " + rule);
    EXPECT_EQ(TrackDetails(NotListed(Mp3Folder::Unreadable, 10)),
        "Could not list /media/card/MP3, the folder for slide n's track: " + rule);
}

} // namespace
