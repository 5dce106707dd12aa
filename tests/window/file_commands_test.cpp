// The four push buttons: loading a file chosen in the open-file dialog (a
// config.txt in the working directory wins), saving the record, starting a
// new config.txt and leaving. The failures that need the system's file modes
// or limits are tested in file_permissions_test.cpp, what the window shows for
// each outcome of a save in save_report_test.cpp, and a save's every failure
// and crash in tests/storage.
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>

#include <ostream>

#include "edit_field.h"
#include "file_commands_fixture.h"
#include "passive_label.h"
#include "radio_button.h"

namespace {

// One file, read at start-up and by "Load Config.txt". A fixed interval in
// the file forces the lamp on and the return off only when the interval was
// off before: so it is at start-up, but the defaults have it on already.
struct ReadCase {
    const char* name;
    bool chosenInDialog;
    WindowState lampAndReturn;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// What either way of reading the file gives.
const WindowState kFixedIntervalRead = {
    { "AmountOfSlides", "15" },
    { "FadeInOut", "0" },
    { "FixedInterval", "20" },
    { "Mp3Enabled", "1" },
    { "AudioVolume", "12" },
    { "DrumSize", "21" },
    { "Edit2.text", "15" },
    { "Edit5.text", "20" },
    { "Edit6.text", "12" },
    { "CheckBox1.ticked", "0" },
    { "CheckBox3.ticked", "1" },
    { "CheckBox4.ticked", "1" },
    { "RadioButton1.ticked", "0" },
    { "RadioButton2.ticked", "1" },
    { "Edit5.enabled", "1" },
    { "Edit6.enabled", "1" },
    { "Label6.text", "Loaded" },
    { "Loading", "0" },
    { "Image3.visible", "0" },
    { "Image4.visible", "0" },
};

const ReadCase kReads[] = {
    { "AtStartUp", false,
        { { "LampOffDelay", "0" }, { "ReturnToFirst", "0" }, { "Edit3.text", "0" }, { "Edit4.text", "0" },
            { "CheckBox2.ticked", "0" }, { "CheckBox5.ticked", "1" } } },
    { "ChosenAfterTheDefaults", true,
        { { "LampOffDelay", "60" }, { "ReturnToFirst", "30" }, { "Edit3.text", "60" }, { "Edit4.text", "30" },
            { "CheckBox2.ticked", "1" }, { "CheckBox5.ticked", "0" } } },
};

class ReadTest : public FileCommandsTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(ReadTest, AppliesTheValueLinesThenTheInterlocks)
{
    const ReadCase& read = GetParam();
    const QString chosen = WorkPath(QStringLiteral("card/viewer.txt"));
    if (read.chosenInDialog) {
        ASSERT_TRUE(QDir(workDir_.path()).mkdir(QStringLiteral("card")));
        ASSERT_NO_FATAL_FAILURE(
            PutConfig(ConfigWithValues(FixedIntervalCardLines()), QStringLiteral("card/viewer.txt")));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        LoadChoosing(chosen);
    } else {
        ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(FixedIntervalCardLines())));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
    }

    WindowState expected = kFixedIntervalRead;
    expected.insert(read.lampAndReturn.begin(), read.lampAndReturn.end());
    expected["ConfigPath"]
        = read.chosenInDialog ? QDir::toNativeSeparators(chosen).toStdString() : "config.txt";
    expected["Edit1.text"] = expected["ConfigPath"];
    EXPECT_TRUE(StateHas(State(), expected));
    // Choosing a file in another folder leaves the working directory alone.
    EXPECT_EQ(QDir::currentPath(), workDir_.path());
}

INSTANTIATE_TEST_SUITE_P(Window, ReadTest, ::testing::ValuesIn(kReads),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, NumbersAreShownAsReadAndSavedInDecimal)
{
    // B=2 while the fade box is ticked already: no handler turns it into 1.
    const std::string read = "[A=07]\r\n[B=2]\r\n[C=60]\r\n[D=0]\r\n[E=0]\r\n[F=0]\r\n[H=25]\r\n";
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(read)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    EXPECT_TRUE(
        StateHas(State(), { { "Edit2.text", "07" }, { "AmountOfSlides", "7" }, { "FadeInOut", "2" } }));

    Press(form_->Button2);

    EXPECT_EQ(ReadWorkFile(kConfig),
        ConfigWithValues("[A=7]\r\n[B=2]\r\n[C=60]\r\n[D=0]\r\n[E=0]\r\n[F=0]\r\n[H=25]\r\n"));
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));
}

// Value texts whose bytes Qt would not show as they are: a field never shows
// a number the record does not hold, and the save writes what it shows.
TEST_F(FileCommandsTest, ATextQtCannotShowAsReadIsShownAsTheNumberRead)
{
    struct Case {
        const char* what;
        std::string valueLines;
        WindowState shown;
    };
    const Case cases[] = {
        // Qt drops a byte order mark: "5" would show while the bytes are no number.
        { "byte order mark",
            "[A=\xEF\xBB\xBF"
            "5]\r\n[E=\xEF\xBB\xBF"
            "7]\r\n",
            { { "Edit2.text", "0" }, { "AmountOfSlides", "0" }, { "Edit5.text", "0" },
                { "FixedInterval", "0" } } },
        // The lamp delay goes through its field: the field's number is the one read.
        { "byte order mark in the lamp delay",
            "[C=\xEF\xBB\xBF"
            "5]\r\n",
            { { "Edit3.text", "0" }, { "LampOffDelay", "0" }, { "CheckBox5.ticked", "1" } } },
        // A zero byte ends the number; the bytes after it that are no UTF-8
        // would make the field's text too long to be one.
        { "zero byte before bytes that are no UTF-8",
            std::string("[H=5\0", 6) + std::string(130, '\xFF') + "]\r\n",
            { { "Edit6.text", "5" }, { "AudioVolume", "5" } } },
        // What Qt shows as it is stays as read.
        { "as read", "[A=007]\r\n[H= 12]\r\n",
            { { "Edit2.text", "007" }, { "AmountOfSlides", "7" }, { "Edit6.text", " 12" },
                { "AudioVolume", "12" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(c.valueLines)));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        EXPECT_TRUE(StateHas(State(), c.shown));
    }
}

// "Save Config.txt" with no file to replace and no "New config.txt" before.
struct NothingToSaveCase {
    const char* name;
    // Typed into the open-file dialog before saving, or nothing.
    const char* typedName;
};

void PrintTo(const NothingToSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

const NothingToSaveCase kNothingToSave[] = {
    { "NothingLoaded", nullptr },
    { "TypedNameOfAMissingFile", "card.txt" },
};

class NothingToSaveTest : public FileCommandsTest,
                          public ::testing::WithParamInterface<NothingToSaveCase> { };

TEST_P(NothingToSaveTest, WritesNothingAndShowsNotSaved)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    if (const char* typed = GetParam().typedName) {
        // The dialog takes the name of a file that does not exist; there is
        // nothing to read.
        LoadChoosing(QString::fromUtf8(typed));
        const std::string path = QDir::toNativeSeparators(WorkPath(QString::fromUtf8(typed))).toStdString();
        EXPECT_TRUE(StateHas(
            State(), { { "ConfigPath", path }, { "Edit1.text", path }, { "Label6.text", "Not loaded" } }));
    }

    Press(form_->Button2);

    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Not saved" }, { "Image3.visible", "1" }, { "Image4.visible", "0" } }));
    EXPECT_EQ(WorkFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Window, NothingToSaveTest, ::testing::ValuesIn(kNothingToSave),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, NewConfigThenSaveWritesTheRecordIntoTheWorkingDirectory)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    WindowState before = State();

    Press(form_->Button3);

    // Only the path changes, and with it the folder that "Tracks..." works
    // in; nothing is written before the save.
    WindowState after = State();
    EXPECT_TRUE(StateHas(after,
        { { "ConfigPath", "config.txt" }, { "Edit1.text", "config.txt" }, { "NewConfig", "1" },
            { "TracksButton.enabled", "1" } }));
    for (const char* name : { "ConfigPath", "Edit1.text", "NewConfig", "TracksButton.enabled" }) {
        before.erase(name);
        after.erase(name);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(WorkFiles(), QStringList());

    // A=12 (on the 21-slide drum), B=0, C=0, D=30, E=0, F=1, H=30; the volume
    // is still being typed when the save is pressed.
    ClickBox(form_->RadioButton2);
    TypeAndEnter(form_->Edit2, QStringLiteral("12"));
    ClickBox(form_->CheckBox1);
    ClickBox(form_->CheckBox4);
    ClickBox(form_->CheckBox2);
    TypeAndEnter(form_->Edit4, QStringLiteral("30"));
    ClickBox(form_->CheckBox3);
    TypeInto(form_->Edit6, QStringLiteral("30"));
    Press(form_->Button2);

    EXPECT_EQ(ReadWorkFile(kConfig), FixtureBytes(kWrittenFixture));
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));

    // Later saves go to the same file.
    TypeAndEnter(form_->Edit6, QStringLiteral("20"));
    Press(form_->Button2);
    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(WrittenFixtureLines("20")));
    EXPECT_EQ(WorkFiles(), QStringList { kConfig });
}

TEST_F(FileCommandsTest, AfterNewConfigASaveCreatesTheFileTypedInTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    Press(form_->Button3);
    LoadChoosing(WorkPath(QStringLiteral("card.txt")));

    Press(form_->Button2);

    EXPECT_EQ(ReadWorkFile(QStringLiteral("card.txt")),
        ConfigWithValues("[A=10]\r\n[B=1]\r\n[C=0]\r\n[D=0]\r\n[E=5]\r\n[F=0]\r\n[H=25]\r\n"));
    EXPECT_EQ(WorkFiles(), QStringList { QStringLiteral("card.txt") });
    EXPECT_EQ(form_->Label6->text(), "Saved");
}

// A folder named config.txt in the working directory: the save reports that
// it cannot create the file, and neither replaces the folder nor leaves a
// copy beside it.
TEST_F(FileCommandsTest, AFolderWhereTheNewFileWouldGoIsReportedAndLeftAlone)
{
    ASSERT_TRUE(QDir(workDir_.path()).mkdir(kConfig));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    Press(form_->Button3);

    Report report;
    PressOkOnNextReport(report);
    Press(form_->Button2);

    EXPECT_TRUE(report.shown);
    EXPECT_EQ(report.text, "Unable to create file \"config.txt\"." + kReportTail);
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Not saved" }, { "Image3.visible", "1" }, { "Image4.visible", "0" } }));
    EXPECT_EQ(WorkFiles(), QStringList { kConfig });
    EXPECT_TRUE(QFileInfo(WorkPath(kConfig)).isDir());
    EXPECT_TRUE(QDir(WorkPath(kConfig)).isEmpty());
}

TEST_F(FileCommandsTest, CancelledDialogChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    Press(form_->Button2); // so that there is a status to keep
    const WindowState before = State();

    bool answered = false;
    AnswerOpenDialog([&](QFileDialog& dialog) {
        answered = true;
        EXPECT_EQ(dialog.windowTitle(), "Open existing file");
        EXPECT_EQ(dialog.directory().absolutePath(), workDir_.path());
        EXPECT_EQ(dialog.nameFilters(), QStringList { QStringLiteral("Text file *.txt (*.txt)") });
        dialog.reject();
    });
    Press(form_->Button1);

    EXPECT_TRUE(answered);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ReadWorkFile(kConfig), FixtureBytes(kWrittenFixture));
}

TEST_F(FileCommandsTest, AConfigInTheWorkingDirectoryWinsOverTheChosenFile)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture)));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=3]\r\n"), QStringLiteral("chosen.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    Press(form_->Button2);
    // The card's file changes behind the program's back.
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues("[A=7]\r\n")));

    LoadChoosing(WorkPath(QStringLiteral("chosen.txt")));

    // Loading leaves the outcome of the last save showing.
    EXPECT_TRUE(StateHas(State(),
        { { "AmountOfSlides", "7" }, { "Edit2.text", "7" }, { "ConfigPath", "config.txt" },
            { "Edit1.text", "config.txt" }, { "Label6.text", "Loaded" }, { "Image3.visible", "0" },
            { "Image4.visible", "1" } }));
}

TEST_F(FileCommandsTest, CancelAndExitClosesTheWindowWithoutSaving)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TypeAndEnter(form_->Edit6, QStringLiteral("20"));

    Press(form_->Button4);

    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(ReadWorkFile(kConfig), FixtureBytes(kWrittenFixture));
    EXPECT_EQ(WorkFiles(), QStringList { kConfig });
}

} // namespace
