// Which file goes to which slide when tracks are added, and what that
// replaces; the texts of a slide's row.
#include "track_plan.h"
#include "track_naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A card of as many slides as `slides` has characters: '0' no track, '1' one
// track of MP3 audio, '2' two.
CardTracks Card(std::string_view slides)
{
    // Slides are numbered from 1 in their file names but stored from index 0, so "012" gives slide
    // 3, at index 2, two tracks. Both are then called "0003 old.mp3", because the name depends on
    // the slide alone.
    CardTracks card;
    card.folder = Mp3Folder::Found;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        SlideTracks slide;
        // The character is turned into its digit's value, so '2' becomes 2. Anything but a digit
        // would give a meaningless count.
        slide.count = static_cast<std::size_t>(slides[i] - '0');
        for (std::size_t n = 0; n < slide.count; ++n)
            slide.tracks.push_back({ TrackFileName(static_cast<std::int32_t>(i + 1), "old"), {},
                { TrackAudioKind::Mp3, 61000 } });
        card.slides.push_back(slide);
    }
    return card;
}

std::vector<ChosenFile> Sources(std::initializer_list<const char*> names, bool mp3 = true)
{
    // The paths are made up and no file is created for them. Every source counts 1000 bytes, which
    // is what a plan's total is checked against, and `mp3` sets the same audio flag on all of
    // them.
    std::vector<ChosenFile> sources;
    for (const char* name : names)
        sources.push_back({ std::filesystem::path("/home/curator") / name, name, 1000, mp3 });
    return sources;
}

std::vector<std::string> Names(const AdditionPlan& plan)
{
    // The names stay in the order of the plan's copies, so comparing them also checks which file
    // went to which slide.
    std::vector<std::string> names;
    for (const PlannedCopy& copy : plan.copies)
        names.push_back(copy.cardName);
    return names;
}

TEST(PlanAddition, FilesGoToTheSelectedSlideAndTheOnesAfterIt)
{
    // Three files from slide 2 on take slides 2, 3 and 4. In "10100" only slide 3 of these has a
    // track already, so it alone is reported as replaced; slide 1 is left as it is.
    const AdditionPlan plan
        = PlanAddition(Card("10100"), 2, Sources({ "Canal tour.mp3", "03 - Rijksmuseum.mp3", "Dam.mp3" }));
    EXPECT_FALSE(plan.Refused());
    EXPECT_EQ(Names(plan),
        (std::vector<std::string> { "0002 Canal tour.mp3", "0003 Rijksmuseum.mp3", "0004 Dam.mp3" }));
    EXPECT_EQ(plan.slidesReplaced, std::vector<std::int32_t> { 3 });
    EXPECT_EQ(plan.Bytes(), 3000u);
}

TEST(PlanAddition, WithoutASelectionFilesGoToTheSlidesWithoutATrack)
{
    // Slide 0 stands for no selection. In "10102" slides 2 and 4 are the empty ones, so the two
    // files go there in the order given and nothing is replaced.
    const AdditionPlan plan = PlanAddition(Card("10102"), 0, Sources({ "a.mp3", "b.mp3" }));
    EXPECT_EQ(Names(plan), (std::vector<std::string> { "0002 a.mp3", "0004 b.mp3" }));
    EXPECT_TRUE(plan.slidesReplaced.empty());
}

TEST(PlanAddition, RefusesEverythingWhenAFileHoldsNoMp3AudioOrTheyDoNotFit)
{
    // One unsuitable file refuses the whole addition: "a.mp3" holds MP3 audio, yet no copy is
    // planned for it either.
    std::vector<ChosenFile> sources = Sources({ "a.mp3", "b.wav", "c.m4a" });
    sources[0].mp3Audio = true;
    sources[1].mp3Audio = sources[2].mp3Audio = false;
    const AdditionPlan notAudio = PlanAddition(Card("000"), 0, sources);
    EXPECT_TRUE(notAudio.Refused());
    EXPECT_EQ(notAudio.notMp3, (std::vector<std::string> { "b.wav", "c.m4a" }));
    EXPECT_TRUE(notAudio.copies.empty());

    // Without a selection only the empty slides count as room: 2 and 4 in "1010", one too few for
    // three files.
    const AdditionPlan tooMany = PlanAddition(Card("1010"), 0, Sources({ "a.mp3", "b.mp3", "c.mp3" }));
    EXPECT_TRUE(tooMany.tooManyFiles);
    EXPECT_EQ(tooMany.slidesThatCanTake, 2u);
    EXPECT_TRUE(tooMany.copies.empty());

    // With a selection the room runs from that slide to the last, whether or not the slides have
    // tracks: slides 3 and 4 of four, so again two.
    const AdditionPlan pastTheEnd = PlanAddition(Card("0000"), 3, Sources({ "a.mp3", "b.mp3", "c.mp3" }));
    EXPECT_TRUE(pastTheEnd.tooManyFiles);
    EXPECT_EQ(pastTheEnd.slidesThatCanTake, 2u);
}

TEST(SlideRow, SaysWhatTheCardCheckSays)
{
    // The three slides have no track, one and two. The helper's 61000 milliseconds read as 1:01;
    // with two tracks the length stays blank, while the remarks of both are joined.
    const CardTracks card = Card("012");
    EXPECT_EQ(SlideStateText(card.slides[0]), "no track");
    EXPECT_EQ(SlideStateText(card.slides[1]), "ready");
    EXPECT_EQ(SlideStateText(card.slides[2]), "2 tracks");
    EXPECT_EQ(LengthColumnText(card.slides[1]), "1:01");
    EXPECT_EQ(LengthColumnText(card.slides[2]), "");
    EXPECT_EQ(RemarksText(card.slides[1]), "old");
    EXPECT_EQ(RemarksText(card.slides[2]), "old, old");

    // Built by hand, since Card() gives MP3 audio only. A name without a remark leaves the remarks
    // column empty.
    SlideTracks notAudio;
    notAudio.count = 1;
    notAudio.tracks.push_back({ "0001.mp3", {}, { TrackAudioKind::NotMp3, {} } });
    EXPECT_EQ(SlideStateText(notAudio), "not MP3 audio");
    EXPECT_EQ(RemarksText(notAudio), "");

    // Only the entries whose last field is true are named as not played. "1.mp3" has it false, so
    // it is left out although it stands between the other two.
    CardTracks beyond = Card("1");
    beyond.notCounted = { { "0013 extra.mp3", "for slide 13; the viewer shows 1", true },
        { "1.mp3", "the name must start with four digits, 0001", false },
        { "0014 x.mp3", "for slide 14; the viewer shows 1", true } };
    EXPECT_EQ(NotPlayedText(beyond), "Not played: 0013 extra.mp3, 0014 x.mp3");
    EXPECT_EQ(NotPlayedText(Card("1")), "");
}

} // namespace
