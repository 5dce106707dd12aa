// The built program, run as a user runs it: its console answers with no
// display at all, their exit statuses, an answer that cannot be written, Qt's
// own options, and the window started without a display. What each command
// line asks for and what --check says are tested in process
// (command_line_test.cpp, check_command_test.cpp).
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "built_program.h"
#include "card_folder.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Line ends as written on Linux: a Windows program's text streams end its
// lines with CR LF.
std::string Lines(const QByteArray& bytes)
{
    return QByteArray(bytes).replace("\r\n", "\n").toStdString();
}

// Runs the program without any display: no X server, no Wayland, no
// platform chosen for Qt. In `workingDirectory` when one is given, and with
// the variables of `added` besides the environment's.
ProgramRun RunProgram(const QStringList& arguments, const QString& workingDirectory = {},
    const QProcessEnvironment& added = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    environment.insert(added);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(kProgram, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end within 60 s: " << arguments.join(' ').toStdString();
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << arguments.join(' ').toStdString();
    return { process.exitCode(), Lines(process.readAllStandardOutput()),
        Lines(process.readAllStandardError()) };
}


TEST(ProgramTest, CheckExitsWithWhatItFoundWithoutADisplay)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 11);
    card.Put(QStringLiteral("ready/config.txt"), ConfigWithValues(DefaultFixtureLines()));

    const ProgramRun ready = RunProgram({ QStringLiteral("--check"), card.Path(QStringLiteral("ready")) });
    const ProgramRun attention = RunProgram({ QStringLiteral("--check"), card.Path() });
    const ProgramRun none = RunProgram({ QStringLiteral("--check"), card.Path(QStringLiteral("none")) });

    EXPECT_EQ(ready.status, 0);
    EXPECT_EQ(ready.err, "");
    EXPECT_TRUE(ready.out.starts_with("Settings file: ")) << ready.out;
    EXPECT_EQ(attention.status, 1);
    EXPECT_NE(attention.out.find("\nMP3 tracks: 11 of 12 found, none for slide 12\n"), std::string::npos)
        << attention.out;
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "slideviewer-config: no file or folder \"" + card.Shown(QStringLiteral("none")) + "\"\n");
}

TEST(ProgramTest, HelpAndARefusalWithoutADisplay)
{
    const ProgramRun help = RunProgram({ QStringLiteral("--help") });
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: slideviewer-config [QT-OPTION]... [FILE]\n")) << help.out;

    const ProgramRun refused = RunProgram({ QStringLiteral("--bogus") });
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "slideviewer-config: Unknown option 'bogus'. Try 'slideviewer-config --help'.\n");
}

TEST(ProgramTest, QtsOwnOptionsBesideCheckChangeNothing)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    const QStringList check = { QStringLiteral("--check"), card.Path() };
    const QStringList qt = { QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("fusion"),
        QStringLiteral("--platform"), QStringLiteral("offscreen") };

    const ProgramRun plain = RunProgram(check);
    const ProgramRun around = RunProgram(qt + check + QStringList { QStringLiteral("-widgetcount") });

    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(around.status, 0);
    EXPECT_EQ(around.err, "");
    EXPECT_EQ(around.out, plain.out);
}

#ifdef Q_OS_LINUX
// Standard output that cannot take the answer: a pipe whose reader is gone,
// a full disk. Not a silent end by a signal, nor a status that says ready.
TEST(ProgramTest, AnAnswerThatCannotBeWrittenExitsWith2AndSaysWhy)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    const QStringList check = { QStringLiteral("--check"), card.Path() };
    const struct {
        const char* name;
        std::function<void()> output;
        const char* why;
    } outputs[] = {
        { "a closed pipe",
            [] {
                int ends[2];
                if (pipe(ends) == 0) {
                    close(ends[0]);
                    dup2(ends[1], STDOUT_FILENO);
                    close(ends[1]);
                }
            },
            "Broken pipe" },
        { "a full disk",
            [] {
                const int full = open("/dev/full", O_WRONLY);
                dup2(full, STDOUT_FILENO);
                close(full);
            },
            "No space left on device" },
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.name);
        QProcess process;
        process.setChildProcessModifier(output.output);
        process.start(kProgram, check);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(Lines(process.readAllStandardError()),
            std::string("slideviewer-config: cannot write to standard output: ") + output.why + "\n");
    }
}

// The program is usually started in the card's folder. A library there with
// the name of one it loads, as it starts or to read the tracks' audio, is
// never loaded: libraries come from where the system keeps them.
TEST(ProgramTest, LoadsNoLibraryFromTheFolderItIsStartedIn)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    for (const char* name : { "libQt6Widgets.so.6", "libQt6Core.so.6", "libstdc++.so.6", "libmpg123.so.0" })
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLANTED_LIBRARY), card.Path(QLatin1String(name)))) << name;
    const QString mark = card.Path(QStringLiteral("loaded"));
    QProcessEnvironment marking;
    marking.insert(QStringLiteral("PLANTED_LIBRARY_MARK"), mark);

    const ProgramRun check = RunProgram({ QStringLiteral("--check"), QStringLiteral(".") }, card.Path(), marking);

    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("\nMP3 tracks: 12 of 12 found\n"), std::string::npos) << check.out;
}

// The window, offscreen as -platform asks, loads the FILE named: the file
// is read once the window runs. Without -platform the program would find no
// display and end at once; refused, it would end with 2.
TEST(ProgramTest, TheWindowTakesQtsPlatformOptionAndReadsTheFileNamed)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    const QString file = card.Path(QStringLiteral("config.txt"));
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_CLOSE_NOWRITE), 0);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(kProgram, { QStringLiteral("-platform"), QStringLiteral("offscreen"), file, QStringLiteral("-style=fusion") });
    ASSERT_TRUE(process.waitForStarted());

    // Read, and closed again, by the running program.
    pollfd ready { watch, POLLIN, 0 };
    const bool read = poll(&ready, 1, 60000) == 1;
    close(watch);
    const bool running = process.state() == QProcess::Running;
    process.terminate();
    process.waitForFinished(10000);
    EXPECT_TRUE(read) << "the file was not read within 60 s: "
                      << process.readAllStandardError().toStdString();
    EXPECT_TRUE(running) << "ended with " << process.exitCode() << ": "
                         << process.readAllStandardError().toStdString();
}
#endif

} // namespace
