// The command line and the real window: a FILE named on the command line is
// loaded as if chosen in the dialog, and --check names the settings by the
// window's own labels.
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <string>
#include <vector>

#include "built_program.h"
#include "file_commands_fixture.h"
#include "named_file.h"
#include "passive_label.h"

namespace {

// Drives a real window in the fixture's work folder through OpenNamedFileOnceShown and compares
// its State() with what the named file holds. Files are put before the window starts, since it
// looks for its config as it starts; then comes the naming call, and then processEvents, because
// the load waits for the event loop. The last test runs the built program as a separate process
// and matches its report against label texts taken from the window in this one.
class NamedFileTest : public FileCommandsTest {
protected:
    // The path as the window keeps and shows it.
    std::string Shown(const QString& name) const
    {
        return QDir::toNativeSeparators(WorkPath(name)).toStdString();
    }
};

TEST_F(NamedFileTest, RelativeFileIsLoadedByItsFullPathOnceTheWindowRuns)
{
    QDir(workDir_.path()).mkpath(QStringLiteral("card"));
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture), QStringLiteral("card/settings.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    // The path is relative and detours through "..", so making it absolute is not enough:
    // card/../card/settings.txt must also be tidied to end in card/settings.txt.
    OpenNamedFileOnceShown(*form_, QStringLiteral("card/../card/settings.txt"));
    EXPECT_EQ(State().at("Label6.text"), "Not loaded") << "loaded before the event loop ran";
    QCoreApplication::processEvents();

    EXPECT_TRUE(StateHas(State(),
        { { "ConfigPath", Shown(QStringLiteral("card/settings.txt")) },
            { "Edit1.text", Shown(QStringLiteral("card/settings.txt")) }, { "Label6.text", "Loaded" },
            { "AmountOfSlides", "12" }, { "DrumSize", "21" }, { "AudioVolume", "30" } }));
}

TEST_F(NamedFileTest, ConfigInTheWorkingFolderComesFirst)
{
    // The two files differ, 15 slides and volume 12 here against 12 slides and volume 30 in
    // settings.txt, so the state shows which one was loaded.
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(FixedIntervalCardLines())));
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture), QStringLiteral("settings.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    OpenNamedFileOnceShown(*form_, WorkPath(QStringLiteral("settings.txt")));
    QCoreApplication::processEvents();

    EXPECT_TRUE(StateHas(State(),
        { { "ConfigPath", "config.txt" }, { "Edit1.text", "config.txt" }, { "AmountOfSlides", "15" },
            { "FixedInterval", "20" }, { "AudioVolume", "12" } }));
}

TEST_F(NamedFileTest, MissingFileIsShownAndNothingIsLoaded)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    const WindowState before = State();

    OpenNamedFileOnceShown(*form_, QStringLiteral("missing.txt"));
    QCoreApplication::processEvents();

    WindowState expected = before;
    // Comparing the whole state catches any stray change: only the two path entries and the
    // enabled TracksButton may differ, although the file does not exist.
    expected["ConfigPath"] = expected["Edit1.text"] = Shown(QStringLiteral("missing.txt"));
    expected["TracksButton.enabled"] = "1";
    EXPECT_EQ(State(), expected);
}

TEST_F(NamedFileTest, CheckNamesTheSettingsByTheWindowsLabels)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(kWrittenFixture)));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // In the file's order: A, B, C, D, E, F, H.
    const std::vector<QString> labels
        = { form_->Label3->text(), form_->CheckBox1->text(), form_->Label7->text(), form_->Label5->text(),
              form_->Label8->text(), form_->CheckBox3->text(), form_->Label4->text() };

    QProcess check;
    check.start(kProgram, { QStringLiteral("--check"), WorkPath(kConfig) });
    ASSERT_TRUE(check.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(check.readAllStandardOutput()).split(QLatin1Char('\n'));

    ASSERT_GT(lines.size(), 8);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(lines[static_cast<qsizetype>(i) + 1].startsWith(QStringLiteral("  ") + labels[i]))
            << lines[static_cast<qsizetype>(i) + 1].toStdString() << " is not labelled "
            << labels[i].toStdString();
}

} // namespace
