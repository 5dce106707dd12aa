// The MP3 track check in the window: when TrackCheck shows, what it says and
// whether it warns, what makes it look again, and that it changes nothing
// else. The rule itself is tested without a window (tests/storage).
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

#include "edit_field.h"
#include "file_commands_fixture.h"
#include "radio_button.h"
#include "warning_label.h"

namespace {

// Audio on, 12 slides (so the 21-slide drum).
const std::string kTwelveSlides = WrittenFixtureLines();

// "0001 track.mp3" ... for the slides first to last.
QStringList Tracks(int first, int last)
{
    QStringList names;
    for (int slide = first; slide <= last; ++slide)
        names << QStringLiteral("%1 track.mp3").arg(slide, 4, 10, QLatin1Char('0'));
    return names;
}

class TrackCheckTest : public FileCommandsTest {
protected:
    // Puts a one-byte track of each name into `folder`/MP3 (the working
    // directory's when none is given).
    void PutTracks(const QStringList& names, const QString& folder = QString())
    {
        const QString mp3 = QDir(folder.isEmpty() ? workDir_.path() : folder).filePath(QStringLiteral("MP3"));
        ASSERT_TRUE(QDir().mkpath(mp3));
        for (const QString& name : names) {
            QFile track(QDir(mp3).filePath(name));
            ASSERT_TRUE(track.open(QIODevice::WriteOnly)) << name.toStdString();
            ASSERT_EQ(track.write("x", 1), 1);
        }
    }

    std::string Shown() const
    {
        return form_->TrackCheck->isVisible() ? form_->TrackCheck->text().toStdString() : "<hidden>";
    }
};

TEST_F(TrackCheckTest, ShowsOnlyWhileMp3AudioIsTickedAndTheCardsFolderIsKnown)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 10)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TakeSteps(*form_,
        {
            { nullptr, nullptr, { { "Edit1.text", "?" }, { "TrackCheck.visible", "0" } } },
            // No file yet: nothing to look beside.
            { "CheckBox3", nullptr, { { "CheckBox3.ticked", "1" }, { "TrackCheck.visible", "0" } } },
            // "New config.txt": the working directory.
            { "Button3", nullptr,
                { { "TrackCheck.visible", "1" }, { "TrackCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "CheckBox3", nullptr, { { "CheckBox3.ticked", "0" }, { "TrackCheck.visible", "0" } } },
            { "CheckBox3", nullptr, { { "TrackCheck.visible", "1" } } },
        });
}

struct CardCase {
    const char* name;
    bool mp3Folder;
    QStringList tracks;
    const char* shown;
    bool warning;
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

const CardCase kCards[] = {
    { "Complete", true, Tracks(1, 12), "MP3 tracks: 12 of 12 found", false },
    { "TwoMissing", true, Tracks(1, 4) + Tracks(6, 6) + Tracks(8, 12),
        "MP3 tracks: 10 of 12 found, none for slides 5, 7", true },
    { "OneTwice", true, Tracks(1, 12) << QStringLiteral("0001 again.mp3"),
        "MP3 tracks: 12 of 12 found; more than one for slide 1", true },
    { "NoFolder", false, {}, "No MP3 folder found", true },
};

class CardTest : public TrackCheckTest, public ::testing::WithParamInterface<CardCase> { };

TEST_P(CardTest, SaysWhatTheCardHoldsAndWarnsOfWhatIsAmiss)
{
    const CardCase& card = GetParam();
    if (card.mp3Folder) {
        ASSERT_NO_FATAL_FAILURE(PutTracks(card.tracks));
    }
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_EQ(Shown(), card.shown);
    EXPECT_EQ(form_->TrackCheck->IsWarning(), card.warning);
    // Only the label: the status and the pictures are the load's.
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Loaded" }, { "Image3.visible", "0" }, { "Image4.visible", "0" } }));
}

INSTANTIATE_TEST_SUITE_P(Window, CardTest, ::testing::ValuesIn(kCards),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackCheckTest, TheTooltipSaysWhereItLookedAndNamesEachSlidesTracks)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks({ "0001 Welcome.mp3", "0003 a.mp3", "0003 b.mp3" }));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=3]\r\n[F=1]\r\n")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    const QStringList lines = form_->TrackCheck->toolTip().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << form_->TrackCheck->toolTip().toStdString();
    EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(WorkPath(QStringLiteral("MP3")))))
        << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1),
        QStringList({ "Slide 1: 0001 Welcome.mp3", "Slide 2: no track", "Slide 3: 0003 a.mp3, 0003 b.mp3" }));
}

TEST_F(TrackCheckTest, FollowsTheSlidesTheDrumAndTheAudioBox)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 14)));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TakeSteps(*form_,
        {
            { nullptr, nullptr, { { "TrackCheck.text", "MP3 tracks: 12 of 12 found" } } },
            { "Edit2", "16",
                { { "TrackCheck.text", "MP3 tracks: 14 of 16 found, none for slides 15, 16" } } },
            // The small drum holds 10.
            { "RadioButton1", nullptr,
                { { "AmountOfSlides", "10" }, { "TrackCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "RadioButton2", nullptr,
                { { "AmountOfSlides", "10" }, { "TrackCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "Edit2", "21", { { "TrackCheck.text", "MP3 tracks: 14 of 21 found, none for slides 15-21" } } },
        });
}

TEST_F(TrackCheckTest, LooksBesideEachFileLoaded)
{
    // A card elsewhere, loaded in the dialog, then dropped; then "New
    // config.txt" points at the working directory, which has no MP3 folder.
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("card")));
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("other")));
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues("[A=3]\r\n[F=1]\r\n"), QStringLiteral("card/viewer.txt")));
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues("[A=2]\r\n[F=1]\r\n"), QStringLiteral("other/viewer.txt")));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 3), WorkPath(QStringLiteral("card"))));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(2, 2), WorkPath(QStringLiteral("other"))));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_EQ(Shown(), "<hidden>");

    LoadChoosing(WorkPath(QStringLiteral("card/viewer.txt")));
    EXPECT_EQ(Shown(), "MP3 tracks: 3 of 3 found");

    form_->OpenFile(WorkPath(QStringLiteral("other/viewer.txt"))); // what a drop does
    EXPECT_EQ(Shown(), "MP3 tracks: 1 of 2 found, none for slide 1");

    Press(form_->Button3);
    EXPECT_EQ(Shown(), "No MP3 folder found");
}

TEST_F(TrackCheckTest, LooksAgainWhenTheWindowIsActivatedAgainAndAfterASave)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 10)));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_EQ(Shown(), "MP3 tracks: 10 of 12 found, none for slides 11, 12");

    // The user copies a track in another program meanwhile.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(11, 11)));
    EXPECT_EQ(Shown(), "MP3 tracks: 10 of 12 found, none for slides 11, 12"); // nothing looks on its own
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(Shown(), "MP3 tracks: 11 of 12 found, none for slide 12");

    // A save looks again too, and writes what it always writes.
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(12, 12)));
    Press(form_->Button2);
    EXPECT_EQ(Shown(), "MP3 tracks: 12 of 12 found");
    EXPECT_EQ(form_->Label6->text(), "Saved");
    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(kTwelveSlides));
}

} // namespace
