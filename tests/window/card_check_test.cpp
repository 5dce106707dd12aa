// The card check in the window: when CardCheck shows, what it says and
// whether it warns, what makes it look again, and that it changes nothing
// else. The rules themselves are tested without a window (tests/card).
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <algorithm>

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
    // The number is padded with zeros to four digits: slide 7 gives "0007 track.mp3". If `last` is
    // less than `first`, the list is empty.
    for (int slide = first; slide <= last; ++slide)
        names << QStringLiteral("%1 track.mp3").arg(slide, 4, 10, QLatin1Char('0'));
    return names;
}

// Prepares the MP3 folder beside a config file and reads back what the label says. Tests usually
// put the files first and start the window after, so that the first check already finds them.
class CardCheckTest : public FileCommandsTest {
protected:
    // Puts a track of MP3 audio of each name into `folder`/MP3 (the working
    // directory's when none is given); with `bytes`, those instead.
    void PutTracks(const QStringList& names, const QString& folder = QString(), const std::string& bytes = {})
    {
        // mkpath also succeeds on a folder that exists, so a second call adds to the tracks of the
        // first. An empty list of names makes just the folder.
        const QString mp3 = QDir(folder.isEmpty() ? workDir_.path() : folder).filePath(QStringLiteral("MP3"));
        ASSERT_TRUE(QDir().mkpath(mp3));
        // Empty `bytes` stand for "none given", so this helper cannot write an empty track.
        const std::string content = bytes.empty() ? FixtureBytes("audio/track.mp3") : bytes;
        for (const QString& name : names) {
            QFile track(QDir(mp3).filePath(name));
            ASSERT_TRUE(track.open(QIODevice::WriteOnly)) << name.toStdString();
            ASSERT_EQ(track.write(content.data(), static_cast<qint64>(content.size())),
                static_cast<qint64>(content.size()));
        }
    }

    std::string Shown() const
    {
        // The check ends some time after the action that started it; read earlier, the label could
        // still show the previous answer.
        WaitForCardCheck(*form_);
        // The marker keeps a hidden label apart from a visible one, whatever text the hidden one
        // still holds.
        return form_->CardCheck->isVisible() ? form_->CardCheck->text().toStdString() : "<hidden>";
    }
};

TEST_F(CardCheckTest, ShowsWhileTheCardsFolderIsKnownAndAudioIsOnOrSomethingNeedsAttention)
{
    // Ten tracks for the ten slides that "New config.txt" starts with, so the label has nothing to
    // warn of.
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 10)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // Each step starts from the state the one before has left, so their order matters: the third
    // press of CheckBox3, for one, turns audio on again only because the second turned it off. A
    // null control means the state as it stands, and a null value a press without text.
    TakeSteps(*form_,
        {
            { nullptr, nullptr, { { "Edit1.text", "?" }, { "CardCheck.visible", "0" } } },
            // No file yet: nothing to look beside.
            { "CheckBox3", nullptr, { { "CheckBox3.ticked", "1" }, { "CardCheck.visible", "0" } } },
            // "New config.txt": the working directory.
            { "Button3", nullptr,
                { { "CardCheck.visible", "1" }, { "CardCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "CheckBox3", nullptr, { { "CheckBox3.ticked", "0" }, { "CardCheck.visible", "0" } } },
            // Audio off, but a value the viewer cannot use.
            { "CheckBox4", nullptr, { { "CheckBox4.ticked", "0" }, { "CardCheck.visible", "0" } } },
            { "Edit2", "0", { { "AmountOfSlides", "1" }, { "CardCheck.visible", "0" } } },
            { "CheckBox3", nullptr, { { "CardCheck.visible", "1" } } },
        });
}

// One card and the label expected for it, always against a config file of twelve slides.
struct CardCase {
    // Becomes part of the test's name, so it has to be unique and hold only letters and digits.
    const char* name;
    // When false, no MP3 folder is made and `tracks` is not looked at.
    bool mp3Folder;
    QStringList tracks;
    const char* shown;
    bool warning;
};

// GoogleTest finds this by its parameter's type and uses it in messages, where the name says more
// than a dump of the struct.
void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

// The count is of slides, not of files. TwoMissing puts 4 + 1 + 5 = 10 tracks and leaves out 5 and
// 7; OneTwice puts 13 files, yet 12 of 12 are found and the extra one is reported by itself.
const CardCase kCards[] = {
    { "Complete", true, Tracks(1, 12), "MP3 tracks: 12 of 12 found", false },
    { "TwoMissing", true, Tracks(1, 4) + Tracks(6, 6) + Tracks(8, 12),
        "MP3 tracks: 10 of 12 found, none for slides 5, 7", true },
    { "OneTwice", true, Tracks(1, 12) << QStringLiteral("0001 again.mp3"),
        "MP3 tracks: 12 of 12 found; more than one for slide 1", true },
    { "NoFolder", false, {}, "No MP3 folder found", true },
};

// Takes the helpers from the fixture and the case from the parameter interface.
class CardTest : public CardCheckTest, public ::testing::WithParamInterface<CardCase> { };

TEST_P(CardTest, SaysWhatTheCardHoldsAndWarnsOfWhatIsAmiss)
{
    const CardCase& card = GetParam();
    if (card.mp3Folder) {
        ASSERT_NO_FATAL_FAILURE(PutTracks(card.tracks));
    }
    // Written before the window starts, because the window loads config.txt from the working
    // directory as it opens.
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_EQ(Shown(), card.shown);
    EXPECT_EQ(form_->CardCheck->IsWarning(), card.warning);
    // Only the label: the status and the pictures are the load's.
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Loaded" }, { "Image3.visible", "0" }, { "Image4.visible", "0" } }));
}

// The last part of each test's name comes from the case, such as "TwoMissing", instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Window, CardTest, ::testing::ValuesIn(kCards),
    [](const auto& info) { return std::string(info.param.name); });

// Every text the label shows or is drawn with, as a screen reader (which reads
// it out when it shows) and the user see it.
class TextsSeen : public QObject {
public:
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Paint) {
            // The cast is unchecked, so this filter may be installed on labels only.
            const std::string text = static_cast<QLabel*>(watched)->text().toStdString();
            // A label is painted many times with the same text. Only a change adds an entry, so
            // the list is the sequence of texts seen.
            if (texts.empty() || texts.back() != text)
                texts.push_back(text);
        }
        // False lets the event go on to the label, which shows and paints as usual.
        return false;
    }
};

TEST_F(CardCheckTest, AtStartUpTheLabelShowsOnlyWhatTheCheckFound)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 10)));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_TRUE(changedDir_);
    TextsSeen seen;
    // The window is built here by hand, because the filter has to be in place before show() brings
    // the first events.
    form_ = std::make_unique<TForm1>();
    form_->CardCheck->installEventFilter(&seen);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    WaitForCardCheck(*form_);

    // Exactly one entry: no empty or provisional text was shown before the answer.
    EXPECT_EQ(seen.texts, std::vector<std::string> { "MP3 tracks: 10 of 12 found, none for slides 11, 12" });
    EXPECT_TRUE(form_->CardCheck->isVisible());
}

// Three kinds of findings at once: missing lines, a value out of range, and amiss tracks. The
// label gives the first and counts the other two; the tooltip gives them all.
TEST_F(CardCheckTest, TheTooltipGivesEveryFindingThenTheDetails)
{
    ASSERT_NO_FATAL_FAILURE(PutTracks({ "0001 Welcome.mp3", "0003 a.mp3", "0003 b.mp3" }));
    // Adds slide 2 to the folder the first call made, with content that is not MP3 audio.
    ASSERT_NO_FATAL_FAILURE(PutTracks({ "0002 intro.mp3" }, {}, "RIFF\x24\0\0\0WAVEfmt "));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=3]\r\n[F=1]\r\n[H=99]\r\n")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_EQ(Shown(), "config.txt has no line for B, C, D, E (and 2 more)");
    EXPECT_TRUE(form_->CardCheck->IsWarning());
    const QStringList lines = form_->CardCheck->toolTip().split(QLatin1Char('\n'));
    // Three findings, one line with the folder and one line for each of the three slides make
    // seven. An ASSERT, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 7) << form_->CardCheck->toolTip().toStdString();
    // Slide 3 counts as found although it has two tracks, slide 2 does not, as its file cannot be
    // played: hence 2 of 3.
    EXPECT_EQ(lines.mid(0, 3),
        QStringList({ "config.txt has no line for B, C, D, E", "Out of range: H=99 (0 to 30)",
            "MP3 tracks: 2 of 3 found; not MP3 audio for slide 2; more than one for slide 3" }));
    EXPECT_TRUE(lines[3].contains(QDir::toNativeSeparators(WorkPath(QStringLiteral("MP3")))))
        << lines[3].toStdString();
    EXPECT_EQ(lines.mid(4),
        QStringList({ "Slide 1: 0001 Welcome.mp3 (0:01)", "Slide 2: 0002 intro.mp3 (not MP3 audio)",
            "Slide 3: 0003 a.mp3 (0:01), 0003 b.mp3 (0:01)" }));
}

TEST_F(CardCheckTest, FollowsTheSlidesTheDrumAndTheAudioBox)
{
    // Fourteen tracks, more than the twelve slides at first: those for 13 and 14 are no finding
    // until the slide count reaches them.
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 14)));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The small drum cuts 16 slides to 10, and going back to the large one does not bring the 16
    // back. Missing slides are listed one by one when there are two, 15 and 16, and as a range
    // when there are seven, 15-21.
    TakeSteps(*form_,
        {
            { nullptr, nullptr, { { "CardCheck.text", "MP3 tracks: 12 of 12 found" } } },
            { "Edit2", "16", { { "CardCheck.text", "MP3 tracks: 14 of 16 found, none for slides 15, 16" } } },
            // The small drum holds 10.
            { "RadioButton1", nullptr,
                { { "AmountOfSlides", "10" }, { "CardCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "RadioButton2", nullptr,
                { { "AmountOfSlides", "10" }, { "CardCheck.text", "MP3 tracks: 10 of 10 found" } } },
            { "Edit2", "21", { { "CardCheck.text", "MP3 tracks: 14 of 21 found, none for slides 15-21" } } },
        });
}

TEST_F(CardCheckTest, LooksAgainWhenAnySettingChanges)
{
    // Audio off, and a volume the viewer cannot use.
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues("[A=12]\r\n[B=0]\r\n[C=0]\r\n[D=30]\r\n[E=0]\r\n[F=0]\r\n[H=-4]\r\n")));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 12)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The value out of range shows even with audio off, and stays when audio goes on; the complete
    // tracks add no "and 1 more", as they are no fault. Only the new volume clears it. The 1000
    // typed into Edit4 is brought down to 300 and so gives no new finding.
    TakeSteps(*form_,
        {
            { nullptr, nullptr,
                { { "CardCheck.visible", "1" }, { "CardCheck.text", "Out of range: H=-4 (0 to 30)" } } },
            // The volume field takes input only with audio on.
            { "CheckBox3", nullptr, { { "CardCheck.text", "Out of range: H=-4 (0 to 30)" } } },
            { "Edit6", "20", { { "CardCheck.text", "MP3 tracks: 12 of 12 found" } } },
            { "Edit4", "1000",
                { { "ReturnToFirst", "300" }, { "CardCheck.text", "MP3 tracks: 12 of 12 found" } } },
            { "CheckBox1", nullptr,
                { { "FadeInOut", "1" }, { "CardCheck.text", "MP3 tracks: 12 of 12 found" } } },
        });
    EXPECT_FALSE(form_->CardCheck->IsWarning());
}

// Each of the three places gives a different answer, so one left over from the file before would
// be noticed.
TEST_F(CardCheckTest, LooksBesideEachFileLoaded)
{
    // A card elsewhere, loaded in the dialog, then dropped; then "New
    // config.txt" points at the working directory, which has no MP3 folder.
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("card")));
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("other")));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides), QStringLiteral("card/config.txt")));
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues("[A=2]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n"),
            QStringLiteral("other/config.txt")));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 12), WorkPath(QStringLiteral("card"))));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(2, 2), WorkPath(QStringLiteral("other"))));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The working directory has no config.txt at this point, so nothing was loaded at the start
    // and no folder is known.
    ASSERT_EQ(Shown(), "<hidden>");

    LoadChoosing(WorkPath(QStringLiteral("card/config.txt")));
    EXPECT_EQ(Shown(), "MP3 tracks: 12 of 12 found");

    form_->OpenFile(WorkPath(QStringLiteral("other/config.txt"))); // what a drop does
    // The slide count comes from the new file as well: two slides, of which only the second has a
    // track.
    EXPECT_EQ(Shown(), "MP3 tracks: 1 of 2 found, none for slide 1");

    Press(form_->Button3);
    EXPECT_EQ(Shown(), "No MP3 folder found");
}

TEST_F(CardCheckTest, LooksAgainWhenTheWindowIsActivatedAgainAndAfterASave)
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
    // Written only once the other window is active, so the check that finds it has to be the one
    // made on coming back.
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(11, 11)));
    EXPECT_EQ(Shown(), "MP3 tracks: 10 of 12 found, none for slides 11, 12"); // nothing looks on its own
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(Shown(), "MP3 tracks: 11 of 12 found, none for slide 12");

    // A save looks again too, and writes what it always writes.
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(12, 12)));
    // The form has been active all along since slide 12's track was written, so only the save can
    // have made it look again.
    Press(form_->Button2);
    EXPECT_EQ(Shown(), "MP3 tracks: 12 of 12 found");
    EXPECT_EQ(form_->Label6->text(), "Saved");
    // The saved file has to match the loaded one byte for byte.
    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(kTwelveSlides));
}

TEST_F(CardCheckTest, ACardTakenOutIsSaidFirst)
{
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("card")));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kTwelveSlides), QStringLiteral("card/config.txt")));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 12), WorkPath(QStringLiteral("card"))));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    LoadChoosing(WorkPath(QStringLiteral("card/config.txt")));
    ASSERT_EQ(Shown(), "MP3 tracks: 12 of 12 found");

    // The card is removed while another window is active, so the form learns of it only when it is
    // activated again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Takes away config.txt and the MP3 folder together, which makes two findings.
    ASSERT_TRUE(QDir(WorkPath(QStringLiteral("card"))).removeRecursively());
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));

    // The missing file is put before the missing MP3 folder, in the label and in the tooltip; the
    // label counts the second as "1 more".
    EXPECT_EQ(Shown(), "config.txt is no longer there; was the card taken out? (and 1 more)");
    EXPECT_TRUE(form_->CardCheck->IsWarning());
    EXPECT_TRUE(form_->CardCheck->toolTip().startsWith(
        QStringLiteral("config.txt is no longer there; was the card taken out?\nNo MP3 folder found\n")));
}

// What the last load found in the file, until a save gives it the writer's
// layout.
struct FileCase {
    // Part of the test's name, as in CardCase.
    const char* name;
    std::string bytes;
    const char* shown;
    // What Label6 says after the load: a file without settings is "Not loaded", one with faults in
    // its settings still "Loaded".
    const char* status;
    // Whether the label says something else after a save; false means the same text has to stay.
    bool savedClearsIt;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Little-endian UTF-16 with its byte order mark. Each character is followed by a zero byte, "-"
// giving 2D 00, which is right for ASCII input only.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    // The braces make a string of exactly these two characters; appended as a C string, the zero
    // byte would be lost.
    for (const char c : ascii)
        bytes += std::string { c, '\0' };
    return bytes;
}

// No case makes an MP3 folder; in those with F=0 that is no finding, as audio is off. The "1 more"
// of KeyTwice is therefore its second line for B.
const FileCase kFiles[] = {
    { "MissingKeys", ConfigWithValues("[A=12]\r\n[B=0]\r\n[C=0]\r\n[D=30]\r\n[E=0]\r\n"),
        "config.txt has no line for F, H", "Loaded", true },
    { "KeyTwice", ConfigWithValues("[A=12]\r\n[B=0]\r\n[B=1]\r\n[C=0]\r\n[D=30]\r\n[E=0]\r\n[F=0]\r\n"),
        "config.txt has no line for H (and 1 more)", "Loaded", true },
    { "Utf16", Utf16(ConfigWithValues(DefaultFixtureLines())),
        "config.txt holds no settings: no line starts with \"-\"", "Not loaded", true },
    { "Notes", "Remember to buy bulbs\r\n", "config.txt holds no settings: no line starts with \"-\"",
        "Not loaded", true },
    // Out of range stays out of range after a save: it is the record's.
    { "OutOfRange", ConfigWithValues("[A=12]\r\n[B=0]\r\n[C=0]\r\n[D=1000]\r\n[E=0]\r\n[F=0]\r\n[H=-4]\r\n"),
        "Out of range: D=1000 (0 to 300), H=-4 (0 to 30)", "Loaded", false },
};

class FileFindingTest : public CardCheckTest, public ::testing::WithParamInterface<FileCase> { };

TEST_P(FileFindingTest, IsSaidUntilASaveGivesTheFileTheWritersLayout)
{
    const FileCase& file = GetParam();
    ASSERT_NO_FATAL_FAILURE(PutConfig(file.bytes));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_EQ(Shown(), file.shown);
    EXPECT_TRUE(form_->CardCheck->IsWarning());
    EXPECT_EQ(form_->Label6->text().toStdString(), file.status);

    Press(form_->Button2);
    EXPECT_EQ(form_->Label6->text(), "Saved");
    // Compares two truths: for OutOfRange the text must be unchanged, for the others it must
    // differ. What it changes to is left open, and a hidden label counts as different too.
    EXPECT_EQ(Shown() != file.shown, file.savedClearsIt) << Shown();
}

INSTANTIATE_TEST_SUITE_P(Window, FileFindingTest, ::testing::ValuesIn(kFiles),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardCheckTest, AFileWithLfLineEndsIsReadAndSavedWithCrLf)
{
    std::string lfOnly = ConfigWithValues(kTwelveSlides);
    // Takes out each CR, which leaves LF as the only line end and the settings as they were.
    lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
    ASSERT_NO_FATAL_FAILURE(PutConfig(lfOnly));
    ASSERT_NO_FATAL_FAILURE(PutTracks(Tracks(1, 12)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    // The values are read in spite of the line ends, so the finding is a warning and not a failed
    // load.
    EXPECT_TRUE(StateHas(State(),
        { { "Label6.text", "Loaded" }, { "AmountOfSlides", "12" }, { "ReturnToFirst", "30" },
            { "AudioVolume", "30" } }));
    EXPECT_EQ(Shown(), "config.txt's lines end in LF only; the viewer needs CR LF, which a save writes");

    Press(form_->Button2);
    // The save restores the CRs, so the file equals the text the test began with before they were
    // taken out.
    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(kTwelveSlides));
    EXPECT_EQ(Shown(), "MP3 tracks: 12 of 12 found");
}

// The settings themselves are good, so the name is the only thing to report, and it does not keep
// the file from loading.
TEST_F(CardCheckTest, AFileNotNamedConfigTxtIsSaidToBeSo)
{
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("card")));
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues(DefaultFixtureLines()), QStringLiteral("card/config (1).txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    LoadChoosing(WorkPath(QStringLiteral("card/config (1).txt")));

    EXPECT_EQ(Shown(), "The viewer reads config.txt; this file is named config (1).txt");
    EXPECT_TRUE(form_->CardCheck->IsWarning());
    EXPECT_EQ(form_->Label6->text(), "Loaded");
}

TEST_F(CardCheckTest, NewConfigForgetsWhatTheLoadFound)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig("Remember to buy bulbs\r\n", QStringLiteral("notes.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    LoadChoosing(WorkPath(QStringLiteral("notes.txt")));
    // Two findings, the name first; the one counted is that the file holds no settings.
    ASSERT_EQ(Shown(), "The viewer reads config.txt; this file is named notes.txt (and 1 more)");

    Press(form_->Button3);

    // Both findings belonged to notes.txt. With them gone and audio off in the new settings, the
    // label has no reason to show.
    EXPECT_EQ(Shown(), "<hidden>");
}

} // namespace
