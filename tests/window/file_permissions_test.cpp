// Failures of the file commands that need Linux's own means to bring about:
// files and folders protected by their modes, which root's capabilities
// would otherwise override, and a file-size limit.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>

#include <sys/resource.h>

#include "edit_field.h"
#include "file_commands_fixture.h"
#include "file_modes_bind_root.h"
#include "passive_label.h"

namespace {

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
// card) or not all of it can be written (here a file-size limit): the old file stays byte for byte with no
// temporary file beside it, the status says "Not saved", and once the card is fine again the next save writes
// everything changed before the failure.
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
    { "WriteProtectedCard", "Unable to create file",
        [](const QString& folder) -> std::function<void()> {
            // Neither a new file in the folder nor a change of the file
            // itself is allowed.
            const QString file = QDir(folder).filePath(kConfig);
            const auto writableFolder = QFile::permissions(folder);
            const auto writableFile = QFile::permissions(file);
            EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            EXPECT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
            auto bound = std::make_shared<FileModesBindRoot>();
            return [folder, file, writableFolder, writableFile, bound]() mutable {
                bound.reset();
                QFile::setPermissions(file, writableFile);
                QFile::setPermissions(folder, writableFolder);
            };
        } },
    { "FileSizeLimit", "Unable to write file",
        [](const QString&) -> std::function<void()> {
            // Less than the new file needs. With SIGXFSZ ignored, the
            // kernel refuses the bytes past the limit instead of ending the
            // process. The refusal is not a lack of room: the file is not
            // rewritten in place either.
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

        EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(WrittenFixtureLines("20")));
        EXPECT_TRUE(StateHas(
            State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));
        EXPECT_EQ(WorkFiles(), QStringList { kConfig });
    });
}

INSTANTIATE_TEST_SUITE_P(Window, SaveFailureTest, ::testing::ValuesIn(kSaveFailures),
    [](const auto& info) { return std::string(info.param.name); });

// A config.txt that the user may change, in a folder where the user may not
// create files (one owned by someone else, say): the save cannot make a new
// copy and rewrites the file where it stands.
TEST_F(FileCommandsTest, AWritableFileInAProtectedFolderIsRewrittenInPlace)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TypeAndEnter(form_->Edit6, QStringLiteral("20"));
    const auto writable = QFile::permissions(workDir_.path());
    ASSERT_TRUE(QFile::setPermissions(workDir_.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        FileModesBindRoot bound;
        Press(form_->Button2);
    }
    QFile::setPermissions(workDir_.path(), writable);

    EXPECT_EQ(ReadWorkFile(kConfig), ConfigWithValues(WrittenFixtureLines("20")));
    EXPECT_TRUE(StateHas(
        State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));
    EXPECT_EQ(WorkFiles(), QStringList { kConfig });
}

} // namespace
