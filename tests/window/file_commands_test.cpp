// The four push buttons: loading a file chosen in the open-file dialog (a
// config.txt in the working directory wins), saving the record, starting a
// new config.txt and leaving. A file that cannot be opened, created or
// written is reported, loses nothing and leaves the window usable.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "edit_field.h"
#include "passive_label.h"
#include "radio_button.h"
#include "window_fixture.h"

namespace {

const QString kConfig = QStringLiteral("config.txt");
const QString kReportTail = QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                                           "Press Cancel to kill the program.");

// Value lines of the file that the tests start next to: A=12, B=0, C=0,
// D=30, E=0, F=1, H=30.
const char* const kWrittenFixture = "config_12_0_0_30_0_1_30.txt";

// The written fixture after the volume was changed to 20.
const std::string kVolume20Lines = "[A=12]\r\n[B=0]\r\n[C=0]\r\n[D=30]\r\n[E=0]\r\n[F=1]\r\n[H=20]\r\n";

// Takes from this thread the capabilities that let root read and write
// whatever the file modes say, so that a protected file or folder refuses
// the tests as it refuses a user. Restored when it goes.
class FileModesBindRoot {
public:
    FileModesBindRoot()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = { saved_[0], saved_[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        EXPECT_EQ(syscall(SYS_capset, &header_, reduced), 0);
    }
    ~FileModesBindRoot() { syscall(SYS_capset, &header_, saved_); }
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

private:
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved_[2] {};
};

// What the error report showed.
struct Report {
    bool shown = false;
    QString title;
    QString text;
};

// Closes a modal window the test did not expect, without ending the program.
void CloseUnexpected(QWidget* modal)
{
    FailAndClose(modal, "was not expected");
}

// Notes the next error report and presses its OK button.
void PressOkOnNextReport(Report& seen)
{
    AnswerNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(QMessageBox::Ok))
            return CloseUnexpected(modal);
        seen = { true, box->windowTitle(), box->text() };
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

// Answers the next open-file dialog with `answer`, which must close it.
void AnswerOpenDialog(std::function<void(QFileDialog&)> answer)
{
    AnswerNextModal([answer = std::move(answer)](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            answer(*dialog);
        else
            CloseUnexpected(modal);
    });
}

// Puts `name` (a path, or a name in the dialog's folder) into the dialog's
// file name field and clicks Open. Neither selectFile(), which leaves the
// field alone once it has the focus, nor typing, whose completion list can
// take the Enter key, does this reliably.
void Choose(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!field || !open)
        return CloseUnexpected(&dialog);
    field->setText(name);
    QTest::mouseClick(open, Qt::LeftButton);
    if (dialog.isVisible())
        CloseUnexpected(&dialog);
}

class FileCommandsTest : public WindowTest {
protected:
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Presses "Load Config.txt" and chooses `path` in the dialog; with
    // `report`, expects the reading to fail and presses OK on the report.
    void LoadChoosing(const QString& path, Report* report = nullptr)
    {
        bool answered = false;
        AnswerOpenDialog([&](QFileDialog& dialog) {
            answered = true;
            if (report)
                PressOkOnNextReport(*report);
            Choose(dialog, path);
        });
        Press(form_->Button1);
        EXPECT_TRUE(answered) << "no open-file dialog";
    }

    QStringList WorkFiles() const
    {
        return QDir(workDir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    WindowState State() const { return StateOf(*form_); }
};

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

const std::string kFixedIntervalFile = "[A=15]\r\n[B=0]\r\n[C=60]\r\n[D=30]\r\n[E=20]\r\n[F=1]\r\n[H=12]\r\n";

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
            PutConfig(ConfigWithValues(kFixedIntervalFile), QStringLiteral("card/viewer.txt")));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        LoadChoosing(chosen);
    } else {
        ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(kFixedIntervalFile)));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
    }

    WindowState expected = kFixedIntervalRead;
    expected.insert(read.lampAndReturn.begin(), read.lampAndReturn.end());
    expected["ConfigPath"] = read.chosenInDialog ? chosen.toStdString() : "config.txt";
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
        const std::string path = WorkPath(QString::fromUtf8(typed)).toStdString();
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

    // Only the path changes; nothing is written before the save.
    WindowState after = State();
    EXPECT_TRUE(StateHas(
        after, { { "ConfigPath", "config.txt" }, { "Edit1.text", "config.txt" }, { "NewConfig", "1" } }));
    for (const char* name : { "ConfigPath", "Edit1.text", "NewConfig" }) {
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
    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(kVolume20Lines));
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

// A file that cannot be opened for reading, at start-up or when chosen: the
// report names it, nothing of it is applied, and the handlers work again
// afterwards (the fixed-interval box still runs its whole chain).
struct OpenFailureCase {
    const char* name;
    bool chosenInDialog;
    WindowState before; // after the report, before the click on CheckBox4
    WindowState after;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const OpenFailureCase kOpenFailures[] = {
    { "AtStartUp", false, { { "CheckBox4.ticked", "0" }, { "LampOffDelay", "60" }, { "Edit3.text", "60" } },
        { { "CheckBox4.ticked", "1" }, { "CheckBox5.ticked", "1" }, { "LampOffDelay", "0" },
            { "Edit3.text", "0" }, { "FixedInterval", "5" }, { "Edit5.enabled", "1" },
            { "CheckBox2.enabled", "0" }, { "CheckBox5.enabled", "0" } } },
    { "ChosenInDialog", true,
        { { "CheckBox4.ticked", "1" }, { "FixedInterval", "5" }, { "Edit5.text", "5" } },
        { { "CheckBox4.ticked", "0" }, { "FixedInterval", "0" }, { "Edit5.text", "0" },
            { "Edit5.enabled", "0" }, { "CheckBox2.enabled", "1" }, { "CheckBox5.enabled", "1" } } },
};

class OpenFailureTest : public FileCommandsTest, public ::testing::WithParamInterface<OpenFailureCase> { };

TEST_P(OpenFailureTest, IsReportedAndLeavesTheWindowWorking)
{
    const OpenFailureCase& failure = GetParam();
    const QString unreadable = failure.chosenInDialog ? WorkPath(QStringLiteral("card.txt")) : kConfig;
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture), QFileInfo(unreadable).fileName()));
    ASSERT_TRUE(QFile::setPermissions(WorkPath(QFileInfo(unreadable).fileName()), {}));
    Report report;
    {
        FileModesBindRoot bound;
        if (!failure.chosenInDialog)
            PressOkOnNextReport(report);
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        if (failure.chosenInDialog)
            LoadChoosing(unreadable, &report);
    }

    ASSERT_TRUE(report.shown);
    EXPECT_EQ(report.title, "window_tests");
    EXPECT_EQ(report.text, "Unable to open file \"" + unreadable + "\"." + kReportTail);
    // The file holds A=12 and H=30.
    EXPECT_TRUE(StateHas(State(),
        { { "Loading", "0" }, { "ConfigPath", unreadable.toStdString() },
            { "Edit1.text", unreadable.toStdString() }, { "Label6.text", "Not loaded" },
            { "AmountOfSlides", "10" }, { "AudioVolume", "25" } }));
    EXPECT_TRUE(StateHas(State(), failure.before));

    ClickBox(form_->CheckBox4);

    EXPECT_TRUE(StateHas(State(), failure.after));
}

INSTANTIATE_TEST_SUITE_P(Window, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
    [](const auto& info) { return std::string(info.param.name); });

// A save that fails, when the file cannot be created (a write-protected
// card) or not all of it can be written (a full card, here a file-size
// limit): the old file stays byte for byte with no temporary file beside it,
// the status says "Not saved", and once the card is fine again the next save
// writes everything changed before the failure.
struct SaveFailureCase {
    const char* name;
    const char* failure;
    // Makes the card refuse the save; the returned function mends it.
    std::function<std::function<void()>(const QString& folder)> spoil;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const SaveFailureCase kSaveFailures[] = {
    { "WriteProtectedFolder", "Unable to create file",
        [](const QString& folder) -> std::function<void()> {
            const auto writable = QFile::permissions(folder);
            EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            auto bound = std::make_shared<FileModesBindRoot>();
            return [folder, writable, bound]() mutable {
                bound.reset();
                QFile::setPermissions(folder, writable);
            };
        } },
    { "FileSizeLimit", "Unable to write file",
        [](const QString&) -> std::function<void()> {
            // Less than the new file needs. With SIGXFSZ ignored, the
            // kernel refuses the bytes past the limit instead of ending the
            // process.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit small { 100, limit.rlim_max };
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            return [limit] { setrlimit(RLIMIT_FSIZE, &limit); };
        } },
};

class SaveFailureTest : public FileCommandsTest, public ::testing::WithParamInterface<SaveFailureCase> { };

TEST_P(SaveFailureTest, KeepsTheOldFileAndShowsNotSaved)
{
    const SaveFailureCase& failure = GetParam();
    ExpectPassesInChild([&] {
        const std::string old = FixtureBytes(kWrittenFixture);
        ASSERT_NO_FATAL_FAILURE(PutConfig(old));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        Press(form_->Button2);
        TypeAndEnter(form_->Edit6, QStringLiteral("20"));

        Report report;
        PressOkOnNextReport(report);
        const auto mend = failure.spoil(workDir_.path());
        Press(form_->Button2);
        mend();

        ASSERT_TRUE(report.shown);
        EXPECT_EQ(report.text, QString::fromUtf8(failure.failure) + " \"config.txt\"." + kReportTail);
        EXPECT_TRUE(StateHas(State(),
            { { "Label6.text", "Not saved" }, { "Image3.visible", "1" }, { "Image4.visible", "0" } }));
        EXPECT_EQ(ReadWorkFile(kConfig), old);
        EXPECT_EQ(WorkFiles(), QStringList { kConfig });

        Press(form_->Button2);

        EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(kVolume20Lines));
        EXPECT_TRUE(StateHas(
            State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));
        EXPECT_EQ(WorkFiles(), QStringList { kConfig });
    });
}

INSTANTIATE_TEST_SUITE_P(Window, SaveFailureTest, ::testing::ValuesIn(kSaveFailures),
    [](const auto& info) { return std::string(info.param.name); });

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
