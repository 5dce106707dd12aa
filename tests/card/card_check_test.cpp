// The whole card check on folders made for each test: which findings come,
// in which order, and what the window's label and the report make of them.
#include "card_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_file.h"
#include "work_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds small card folders on disk, runs RunCardCheck on them and compares the ordered findings,
// the one line LabelText makes of them and the lines of ReportLines. Input describes the file
// being edited, and tests then change its settings, last load or expectation that the file exists.
// A finding can therefore come from the disk, from the settings or from the last load, each set up
// separately. Texts keeps only the wording, in report order.
class CardCheckTest : public WorkFolderTest {
protected:
    // Both ends are included: 1 to 3 makes 0001 Slide.mp3 to 0003 Slide.mp3. A first above last
    // leaves an empty MP3 folder.
    void PutTracks(int first, int last)
    {
        fs::create_directories(Folder() / "MP3");
        for (int slide = first; slide <= last; ++slide) {
            char name[32];
            std::snprintf(name, sizeof name, "MP3/%04d Slide.mp3", slide);
            PutFile(name, FixtureBytes("audio/track.mp3"));
        }
    }

    // The file being edited, config.txt unless named, loaded as written.
    CardCheckInput Input(const char* name = "config.txt")
    {
        CardCheckInput input;
        input.settingsFile = Folder() / name;
        // Three slides, so a complete set is PutTracks(1, 3). No last load is set, so tests about
        // the file's lines must add one.
        input.settings.AmountOfSlides = 3;
        return input;
    }
};

std::vector<std::string> Texts(const CardReport& report)
{
    std::vector<std::string> texts;
    for (const Finding& finding : report.findings)
        texts.push_back(finding.text);
    return texts;
}

TEST_F(CardCheckTest, AReadyCardWithoutAudioHasNothingToSay)
{
    // The content is no valid settings text, yet it brings no finding because the input carries no
    // last load.
    PutFile("config.txt", "x");
    const CardReport report = RunCardCheck(Input());
    EXPECT_TRUE(report.findings.empty());
    EXPECT_FALSE(report.NeedsAttention());
    EXPECT_EQ(LabelText(report), "");
}

TEST_F(CardCheckTest, AReadyCardWithAudioSaysHowManyTracksItFound)
{
    PutFile("config.txt", "x");
    PutTracks(1, 3);
    CardCheckInput input = Input();
    input.settings.Mp3Enabled = 1;

    const CardReport report = RunCardCheck(input);

    EXPECT_EQ(Texts(report), std::vector<std::string> { "MP3 tracks: 3 of 3 found" });
    EXPECT_FALSE(report.NeedsAttention());
    EXPECT_EQ(LabelText(report), "MP3 tracks: 3 of 3 found");
    const std::vector<std::string> lines = ReportLines(report);
    // One finding, one line between, then one line for each of the three slides, which puts slide
    // 1 at index 2.
    ASSERT_EQ(lines.size(), 1u + 1u + 3u);
    EXPECT_EQ(lines[0], "MP3 tracks: 3 of 3 found");
    EXPECT_EQ(lines[2], "Slide 1: 0001 Slide.mp3 (0:01)");
}

TEST_F(CardCheckTest, FindingsComeInTheirOrderAndTheLabelShowsTheFirst)
{
    PutFile("config (1).txt", "x");
    // Lies beside the settings file, so it is reported as misplaced and does not count for slide
    // 2: only 1 of 3 tracks is found.
    PutFile("0002 Slide.mp3", FixtureBytes("audio/track.mp3"));
    PutTracks(1, 1);
    CardCheckInput input = Input("config (1).txt");
    input.settings.Mp3Enabled = 1;
    input.settings.ReturnToFirst = 1000;
    ConfigFileRead read;
    read.outcome = ReadOutcome::Read;
    read.separatorFound = true;
    read.lineEnds = LineEnds::Lf;
    // H is left out to bring the missing line finding. D=1000 matches the settings above, yet it
    // is reported once, as out of range.
    read.valueLines = { { 'A', "3" }, { 'B', "1" }, { 'C', "0" }, { 'D', "1000" }, { 'E', "0" }, { 'F', "1" } };
    input.lastLoad = read;
    input.fileExpected = true;

    const CardReport report = RunCardCheck(input);

    EXPECT_EQ(Texts(report),
        (std::vector<std::string> { "The viewer reads config.txt; this file is named config (1).txt",
            "config (1).txt's lines end in LF only; the viewer needs CR LF, which a save writes",
            "config (1).txt has no line for H", "Out of range: D=1000 (0 to 300)",
            "MP3 tracks: 1 of 3 found, none for slides 2, 3",
            "1 track lies beside config.txt; the viewer looks in MP3" }));
    EXPECT_TRUE(report.NeedsAttention());
    // The label takes the first of the six findings and counts the other five.
    EXPECT_EQ(LabelText(report), "The viewer reads config.txt; this file is named config (1).txt (and 5 more)");
}

TEST_F(CardCheckTest, AFileGoneSinceItWasLoadedComesFirst)
{
    CardCheckInput input = Input();
    // No file is put in this test, so the volume of 99, above the limit of 30, gives the second
    // finding that "(and 1 more)" counts.
    input.settings.AudioVolume = 99;
    input.fileExpected = true;

    const CardReport report = RunCardCheck(input);

    ASSERT_EQ(report.findings.size(), 2u);
    EXPECT_EQ(LabelText(report), "config.txt is no longer there; was the card taken out? (and 1 more)");
    // A file not loaded or saved yet ("New config.txt") is no loss.
    input.fileExpected = false;
    EXPECT_EQ(LabelText(RunCardCheck(input)), "Out of range: H=99 (0 to 30)");
}

TEST_F(CardCheckTest, AFileWithoutSettingsSaysSoAndNothingOfMissingKeys)
{
    PutFile("config.txt", "x");
    CardCheckInput input = Input();
    ConfigFileRead read;
    // The read succeeded, but the separator flag and the value lines keep their defaults. The one
    // finding expected stands in place of a complaint about absent keys.
    read.outcome = ReadOutcome::Read;
    input.lastLoad = read;

    EXPECT_EQ(Texts(RunCardCheck(input)),
        std::vector<std::string> { "config.txt holds no settings: no line starts with \"-\"" });
}

} // namespace
