// Where Windows differs from Linux for the file commands: a working folder at
// a drive root, folder names with non-ASCII letters, paths shown with
// backslashes, and a config.txt that another program holds open.
#include <QDir>
#include <QFile>
#include <QTest>

#include <windows.h>

#include "edit_field.h"
#include "file_commands_fixture.h"

namespace {

// The files of `folder` whose names begin with "config": config.txt, and any
// copy a save might have left beside it.
QStringList ConfigFilesIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("config*") }, QDir::Files | QDir::Hidden | QDir::System);
}

using WindowsFilesTest = FileCommandsTest;

TEST_F(WindowsFilesTest, LoadsAndSavesNextToTheProgramAtADriveRootAndInANonAsciiFolder)
{
    const QString driveRoot = QStringLiteral("C:/");
    if (QFile::exists(driveRoot + kConfig))
        GTEST_SKIP() << "C:\\config.txt belongs to someone else";
    const QString nonAscii = WorkPath(QStringLiteral("Schaukasten Größe Ω 日本"));
    ASSERT_TRUE(QDir().mkpath(nonAscii));

    for (const QString& folder : { driveRoot, nonAscii }) {
        SCOPED_TRACE(folder.toStdString());
        const QString config = QDir(folder).filePath(kConfig);
        PutConfig(ConfigWithValues(WrittenFixtureLines("12")), config);
        ASSERT_TRUE(QDir::setCurrent(folder));

        StartWindow();
        EXPECT_TRUE(StateHas(State(),
            { { "Label6.text", "Loaded" }, { "Edit1.text", "config.txt" }, { "AudioVolume", "12" } }));
        TypeAndEnter(form_->Edit6, QStringLiteral("20"));
        Press(form_->Button2);
        EXPECT_TRUE(StateHas(State(), { { "Label6.text", "Saved" } }));
        EXPECT_EQ(ReadWorkFile(config), ConfigWithValues(WrittenFixtureLines("20")));
        EXPECT_EQ(ConfigFilesIn(folder), QStringList { kConfig });

        form_.reset();
        QDir::setCurrent(previousDir_);
        QFile::remove(config);
    }
}

TEST_F(WindowsFilesTest, AChosenFileIsShownWithBackslashesAndSavedThere)
{
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("Karte é")));
    const QString chosen = WorkPath(QStringLiteral("Karte é/viewer.txt"));
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(WrittenFixtureLines("12")), chosen));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    LoadChoosing(chosen);

    const std::string shown = QDir::toNativeSeparators(chosen).toStdString();
    EXPECT_NE(shown.find('\\'), std::string::npos);
    EXPECT_TRUE(
        StateHas(State(), { { "Edit1.text", shown }, { "Label6.text", "Loaded" }, { "AudioVolume", "12" } }));

    TypeAndEnter(form_->Edit6, QStringLiteral("20"));
    Press(form_->Button2);
    EXPECT_TRUE(StateHas(State(), { { "Label6.text", "Saved" } }));
    EXPECT_EQ(ReadWorkFile(chosen), ConfigWithValues(WrittenFixtureLines("20")));
}

// Another program that holds config.txt open, with each way of sharing it
// that programs use. The handle is opened here, in the test's own process:
// Windows checks sharing for each handle, whichever process holds it.
//
// Windows moves no file over one that any program holds open, whatever it
// shares: MoveFileExW fails with ERROR_ACCESS_DENIED. (Since Windows 10, NTFS
// can replace a file held with FILE_SHARE_DELETE through a newer kind of
// rename, but MoveFileExW does not use it, and FAT and exFAT cards have none.)
// A refused move is no lack of room, so config.txt is not rewritten in place
// either: in every way of sharing, the save is not made, reported as "Unable
// to write file", and config.txt keeps its old bytes. Wine refuses the move in
// the same way.
TEST_F(WindowsFilesTest, AFileHeldOpenElsewhereIsLeftAsItWas)
{
    const struct {
        const char* holder;
        DWORD sharing;
    } holders[] = {
        { "sharing nothing", 0 },
        { "sharing reading", FILE_SHARE_READ },
        { "sharing reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE },
        { "sharing everything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE },
    };
    const std::string before = ConfigWithValues(WrittenFixtureLines("12"));
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.holder);
        ASSERT_NO_FATAL_FAILURE(PutConfig(before));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        TypeAndEnter(form_->Edit6, QStringLiteral("20"));

        const std::wstring path = QDir::toNativeSeparators(WorkPath(kConfig)).toStdWString();
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, holder.sharing, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        Report report;
        PressOkOnNextReport(report);
        Press(form_->Button2);
        CloseHandle(held);

        EXPECT_TRUE(report.shown);
        EXPECT_EQ(report.text, QStringLiteral("Unable to write file \"config.txt\".") + kReportTail);
        EXPECT_TRUE(StateHas(State(), { { "Label6.text", "Not saved" } }));
        EXPECT_EQ(ReadWorkFile(kConfig), before);
        EXPECT_EQ(WorkFiles(), QStringList { kConfig });
        form_.reset();
    }
}

} // namespace
