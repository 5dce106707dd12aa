// The built program's command line, run as a user runs it: the console
// answers (--check, --help, --version, refusals) with no display at all, and
// Qt's own options taken as Qt takes them.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// Runs the program in `workDir` without any display: no X server, no
// Wayland, no platform chosen for Qt. `beforeExec` runs in the child.
ProgramRun RunProgram(const QStringList& arguments, const QString& workDir = QDir::currentPath(),
    const std::function<void()>& beforeExec = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir);
#ifdef Q_OS_UNIX
    if (beforeExec)
        process.setChildProcessModifier(beforeExec);
#else
    Q_UNUSED(beforeExec);
#endif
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

#ifdef Q_OS_LINUX
// In the child: the program runs without the capabilities that let root
// read whatever the file modes say.
void DropModeOverride()
{
    prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}
#endif

std::string TrackLines(const Card& card, int slides)
{
    std::string lines = "  Looked in " + card.Shown(QStringLiteral("MP3"))
        + " for slide n's track: a name starting with n as four digits (0001 for slide 1), ending in .mp3\n";
    for (int slide = 1; slide <= slides; ++slide) {
        const std::string number = std::to_string(slide);
        lines += "  Slide " + number + ": " + std::string(4 - number.size(), '0') + number + " Slide.mp3\n";
    }
    return lines;
}

TEST(CheckTest, ReadyCardShowsEachSettingWithTheWindowsLabelAndTheTracks)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);

    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path() });

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
        "Settings file: " + card.Shown(QStringLiteral("config.txt")) + "\n"
            + "  Amount of slides in drum:               12\n"
              "  Fade in-out slide illumination?         0\n"
              "  Turn off lamp after x seconds:          0\n"
              "  Return to first slide in seconds        30\n"
              "  Fixed interval slide exchange seconds?  0\n"
              "  MP3 audio                               1\n"
              "  Audio Volume                            30\n"
              "MP3 tracks: 12 of 12 found\n"
            + TrackLines(card, 12));
}

TEST(CheckTest, MissingTracksAreNamedAndKeysNotInTheFileShowTheWindowsFirstValues)
{
    // 15 slides: the 21-slide drum, so slides 1 to 15 are checked.
    Card card;
    card.PutConfig("[A=15]\r\n[F=1]\r\n");
    card.PutTracks(1, 12);
    card.Put(QStringLiteral("MP3/0002 Second take.mp3"), "ID3");

    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path(QStringLiteral("config.txt")) });

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::string head = "Settings file: " + card.Shown(QStringLiteral("config.txt")) + "\n"
        + "  Amount of slides in drum:               15\n"
          "  Fade in-out slide illumination?         1 (not in the file)\n"
          "  Turn off lamp after x seconds:          60 (not in the file)\n"
          "  Return to first slide in seconds        0 (not in the file)\n"
          "  Fixed interval slide exchange seconds?  0 (not in the file)\n"
          "  MP3 audio                               1\n"
          "  Audio Volume                            25 (not in the file)\n"
          "MP3 tracks: 12 of 15 found, none for slides 13-15; more than one for slide 2\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_NE(run.out.find("\n  Slide 2: 0002 Second take.mp3, 0002 Slide.mp3\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  Slide 15: no track\n"), std::string::npos) << run.out;
}

// The exit status and the track line for each state of the card.
struct StatusCase {
    const char* name;
    std::string valueLines;
    int tracksUpTo; // tracks for slides 1 .. tracksUpTo; -1: no MP3 folder
    const char* extraTrack; // a further file in MP3, or nullptr
    int status;
    const char* trackLine;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

const StatusCase kStatusCases[] = {
    { "Ready", kTwelveWithAudio, 12, nullptr, 0, "MP3 tracks: 12 of 12 found" },
    // Tracks for the slides held, whatever lies beyond them.
    { "ReadyWithTracksBeyondTheSlides", kTwelveWithAudio, 21, nullptr, 0, "MP3 tracks: 12 of 12 found" },
    { "AudioOffWithoutMp3Folder", DefaultFixtureLines(), -1, nullptr, 0,
        "MP3 audio is off: the tracks are not checked" },
    { "AudioOnIsAnyValueButZero", "[A=3]\r\n[F=-1]\r\n", 3, nullptr, 0, "MP3 tracks: 3 of 3 found" },
    { "TrackMissing", kTwelveWithAudio, 11, nullptr, 1, "MP3 tracks: 11 of 12 found, none for slide 12" },
    { "TwoTracksForOneSlide", kTwelveWithAudio, 12, "0007.MP3", 1,
        "MP3 tracks: 12 of 12 found; more than one for slide 7" },
    { "Mp3FolderMissing", kTwelveWithAudio, -1, nullptr, 1, "No MP3 folder found" },
    // Amount of slides held to the drum: 10 slides for 0 .. 10, 21 above.
    { "AmountAboveTheLargerDrum", "[A=40]\r\n[F=1]\r\n", 20, nullptr, 1,
        "MP3 tracks: 20 of 21 found, none for slide 21" },
    { "NoSlides", "[A=0]\r\n[F=1]\r\n", 0, nullptr, 0, "MP3 tracks: 0 of 0 found" },
};

class CheckStatusTest : public ::testing::TestWithParam<StatusCase> { };

TEST_P(CheckStatusTest, SaysWhetherTheCardIsReady)
{
    const StatusCase& c = GetParam();
    Card card;
    card.PutConfig(c.valueLines);
    if (c.tracksUpTo >= 0) {
        QDir().mkpath(card.Path(QStringLiteral("MP3")));
        card.PutTracks(1, c.tracksUpTo);
    }
    if (c.extraTrack)
        card.Put(QStringLiteral("MP3/") + QLatin1String(c.extraTrack), "ID3");

    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path() });

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(std::string("\n") + c.trackLine + "\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cards, CheckStatusTest, ::testing::ValuesIn(kStatusCases),
    [](const auto& info) { return std::string(info.param.name); });

// No settings file to read: status 2, the reason on one line of standard
// error, nothing on standard output.
struct NoSettingsCase {
    const char* name;
    std::function<void(const Card&)> make;
    const char* path; // in the card
    const char* reason; // the line after "slideviewer-config: "; %1: `named` in full
    const char* named;
};

void PrintTo(const NoSettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

const NoSettingsCase kNoSettingsCases[] = {
    { "MissingFile", [](const Card&) {}, "settings.txt", "no file or folder \"%1\"", "settings.txt" },
    { "FolderWithoutConfig", [](const Card& card) { QDir().mkpath(card.Path(QStringLiteral("card"))); },
        "card", "no config.txt in folder \"%1\"", "card" },
    { "ConfigThatIsAFolder",
        [](const Card& card) { QDir().mkpath(card.Path(QStringLiteral("card/config.txt"))); }, "card",
        "\"%1\" is not a file", "card/config.txt" },
};

class NoSettingsTest : public ::testing::TestWithParam<NoSettingsCase> { };

TEST_P(NoSettingsTest, ExitsWith2AndSaysWhy)
{
    const NoSettingsCase& c = GetParam();
    Card card;
    c.make(card);

    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path(QLatin1String(c.path)) });

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
        "slideviewer-config: "
            + QString::fromLatin1(c.reason)
                  .arg(QString::fromStdString(card.Shown(QLatin1String(c.named))))
                  .toStdString()
            + "\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, NoSettingsTest, ::testing::ValuesIn(kNoSettingsCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTest, RelativePathIsTakenFromTheWorkingDirectory)
{
    Card card;
    card.PutConfig(DefaultFixtureLines());
    const ProgramRun run = RunProgram({ QStringLiteral("--check"), QStringLiteral(".") }, card.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
        "Settings file: "
            + QDir::toNativeSeparators(QDir(card.Path()).canonicalPath() + "/config.txt").toStdString());
}

TEST(CheckTest, FileWithoutSettingsIsReadAndShowsTheWindowsFirstValues)
{
    Card card;
    card.Put(QStringLiteral("notes.txt"), "Not a settings file\r\n");
    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path(QStringLiteral("notes.txt")) });
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(
        run.out.find("  Amount of slides in drum:               10 (not in the file)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nMP3 audio is off: the tracks are not checked\n"), std::string::npos) << run.out;
}

// Every file and folder below `root`, hidden ones too, with its type, size,
// bytes and times.
std::map<QString, std::string> Snapshot(const QString& root)
{
    std::map<QString, std::string> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const auto describe = [](const QFileInfo& info) {
        std::string text = info.isDir() ? "folder " : "file ";
        text += std::to_string(info.size()) + " modified "
            + info.lastModified().toString(Qt::ISODateWithMs).toStdString() + " changed "
            + info.metadataChangeTime().toString(Qt::ISODateWithMs).toStdString();
        if (info.isFile()) {
            QFile file(info.filePath());
            text += file.open(QIODevice::ReadOnly) ? " " + file.readAll().toStdString() : " <unreadable>";
        }
        return text;
    };
    entries[QStringLiteral(".")] = describe(QFileInfo(root));
    while (it.hasNext()) {
        it.next();
        entries[QDir(root).relativeFilePath(it.filePath())] = describe(it.fileInfo());
    }
    return entries;
}

TEST(CheckTest, WritesNothing)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);

    // A ready card, then one that needs attention; the folder named, and the
    // file.
    for (int status : { 0, 1 }) {
        if (status == 1)
            card.Put(QStringLiteral("MP3/0003 again.mp3"), "ID3");
        for (const QString& path : { card.Path(), card.Path(QStringLiteral("config.txt")) }) {
            const auto before = Snapshot(card.Path());
            EXPECT_EQ(RunProgram({ QStringLiteral("--check"), path }).status, status) << path.toStdString();
            EXPECT_EQ(Snapshot(card.Path()), before) << path.toStdString();
        }
    }
}

#ifdef Q_OS_LINUX
// Whether file modes bind the program run with DropModeOverride: they
// always do for other users than root.
bool ModesBind(const Card& card)
{
    const QString probe = card.Path(QStringLiteral("probe"));
    card.Put(QStringLiteral("probe"), "x");
    QFile::setPermissions(probe, {});
    QProcess cat;
    cat.setChildProcessModifier(DropModeOverride);
    cat.start(QStringLiteral("cat"), { probe });
    cat.waitForFinished();
    QFile::remove(probe);
    return cat.exitCode() != 0;
}

TEST(CheckLinuxTest, FileThatCannotBeOpenedExitsWith2)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    if (!ModesBind(card))
        GTEST_SKIP() << "file modes do not bind here";
    ASSERT_TRUE(QFile::setPermissions(card.Path(QStringLiteral("config.txt")), {}));

    const ProgramRun run
        = RunProgram({ QStringLiteral("--check"), card.Path() }, QDir::currentPath(), DropModeOverride);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
        "slideviewer-config: unable to open file \"" + card.Shown(QStringLiteral("config.txt")) + "\"\n");
}

TEST(CheckLinuxTest, Mp3FolderThatCannotBeListedNeedsAttention)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    if (!ModesBind(card))
        GTEST_SKIP() << "file modes do not bind here";
    ASSERT_TRUE(QFile::setPermissions(card.Path(QStringLiteral("MP3")), {}));

    const ProgramRun run
        = RunProgram({ QStringLiteral("--check"), card.Path() }, QDir::currentPath(), DropModeOverride);
    QFile::setPermissions(
        card.Path(QStringLiteral("MP3")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\nMP3 folder cannot be read\n"), std::string::npos) << run.out;
}

TEST(CheckLinuxTest, PipeNamedConfigIsNotOpened)
{
    // Opening it would wait for a writer for ever.
    Card card;
    ASSERT_EQ(mkfifo(QFile::encodeName(card.Path(QStringLiteral("config.txt"))).constData(), 0644), 0);

    const ProgramRun run = RunProgram({ QStringLiteral("--check"), card.Path() });

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.err, "slideviewer-config: \"" + card.Shown(QStringLiteral("config.txt")) + "\" is not a file\n");
}
#endif

TEST(AnswerTest, HelpInAnyOfItsSpellingsExitsWith0)
{
    const ProgramRun help = RunProgram({ QStringLiteral("--help") });
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: slideviewer-config [QT-OPTION]... [FILE]\n")) << help.out;
    for (const char* spelling : { "-h", "-help" }) {
        const ProgramRun run = RunProgram({ QLatin1String(spelling) });
        EXPECT_EQ(run.status, 0) << spelling;
        EXPECT_EQ(run.out, help.out) << spelling;
    }
}

TEST(AnswerTest, VersionIsTheProjectsInAnyOfItsSpellings)
{
    for (const char* spelling : { "--version", "-v", "-version" }) {
        const ProgramRun run = RunProgram({ QLatin1String(spelling) });
        EXPECT_EQ(run.status, 0) << spelling;
        EXPECT_EQ(run.out, "slideviewer-config " PROJECT_VERSION "\n") << spelling;
        EXPECT_EQ(run.err, "") << spelling;
    }
}

// Command lines the program does not take: one line on standard error,
// status 2, and no window, so no display is needed.
struct RefusalCase {
    const char* name;
    QStringList arguments;
    const char* error;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusalCase kRefusals[] = {
    { "UnknownLongOption", { QStringLiteral("--bogus") }, "Unknown option 'bogus'." },
    { "UnknownShortOption", { QStringLiteral("-x"), QStringLiteral("card.txt") }, "Unknown option 'x'." },
    { "UnknownOptions", { QStringLiteral("--bogus"), QStringLiteral("-x") }, "Unknown options: bogus, x." },
    // Qt takes -platform's value only from the next argument.
    { "PlatformJoinedToItsValue", { QStringLiteral("-platform=offscreen") }, "Unknown option 'platform'." },
    { "QtOptionWithoutItsValue", { QStringLiteral("card.txt"), QStringLiteral("-style") },
        "Missing value after '-style'." },
    { "CheckWithoutPath", { QStringLiteral("--check") }, "Missing value after '--check'." },
    { "CheckAndFile", { QStringLiteral("--check"), QStringLiteral("."), QStringLiteral("card.txt") },
        "--check takes no FILE." },
    { "TwoFiles", { QStringLiteral("a.txt"), QStringLiteral("b.txt") }, "One FILE at most." },
    { "UnknownOptionBesideHelp", { QStringLiteral("--help"), QStringLiteral("--bogus") },
        "Unknown option 'bogus'." },
    // A line end in an argument does not make a second line.
    { "OptionWithLineEnd", { QStringLiteral("--bo\ngus") }, "Unknown option 'bo?gus'." },
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(RefusalTest, OneLineOnStandardErrorAndExit2)
{
    const ProgramRun run = RunProgram(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
        std::string("slideviewer-config: ") + GetParam().error + " Try 'slideviewer-config --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RefusalTest, ::testing::ValuesIn(kRefusals),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own options, in each form Qt takes, are neither refused nor taken
// for FILE: beside --check, which takes no FILE, the check runs as without
// them.
struct QtOptionCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const QtOptionCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList Args(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QLatin1String(text));
    return list;
}

const QtOptionCase kQtOptions[] = {
    { "Platform", Args({ "-platform", "offscreen" }) },
    { "PlatformWithTwoDashes", Args({ "--platform", "offscreen" }) },
    { "PlatformWithParameters", Args({ "-platform", "offscreen:fontengine=freetype" }) },
    { "Style", Args({ "-style", "fusion" }) },
    { "StyleJoined", Args({ "-style=fusion" }) },
    { "StyleJoinedWithTwoDashes", Args({ "--style=fusion" }) },
    { "StyleSheet", Args({ "-stylesheet", "my.qss" }) },
    { "StyleSheetJoined", Args({ "-stylesheet=my.qss" }) },
    { "Reverse", Args({ "-reverse" }) },
    { "WidgetCount", Args({ "-widgetcount" }) },
    { "QmlDebugger", Args({ "-qmljsdebugger", "port:1234" }) },
    { "QmlDebuggerJoined", Args({ "-qmljsdebugger=port:1234,block" }) },
    { "PlatformPluginPath", Args({ "-platformpluginpath", "/nowhere" }) },
    { "PlatformTheme", Args({ "-platformtheme", "gtk3" }) },
    { "Plugin", Args({ "-plugin", "evdevkeyboard" }) },
    { "WindowGeometry", Args({ "-qwindowgeometry", "800x300+10+10" }) },
    { "WindowTitle", Args({ "-qwindowtitle", "Card in room 3" }) },
    { "WindowIcon", Args({ "-qwindowicon", "icon.png" }) },
    { "Session", Args({ "-session", "abc_123" }) },
    { "Testability", Args({ "-testability" }) },
    // The X11 platform's.
    { "Display", Args({ "-display", ":7" }) },
    { "Geometry", Args({ "-geometry", "800x300" }) },
    { "Title", Args({ "-title", "Card" }) },
    { "Icon", Args({ "-icon", "icon.png" }) },
    { "Name", Args({ "-name", "viewer" }) },
    { "Visual", Args({ "-visual", "0x21" }) },
    { "NoGrab", Args({ "-nograb" }) },
    { "DoGrab", Args({ "-dograb" }) },
    // A value that looks like an option is still the option's value, as Qt
    // takes it.
    { "ValueLikeAnOption", Args({ "-qwindowtitle", "--bogus" }) },
    { "Several", Args({ "-reverse", "-style", "fusion", "--platform", "offscreen", "-widgetcount" }) },
};

class QtOptionTest : public ::testing::TestWithParam<QtOptionCase> { };

TEST_P(QtOptionTest, IsPassedOver)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    const QStringList check = { QStringLiteral("--check"), card.Path() };
    const ProgramRun plain = RunProgram(check);

    const ProgramRun before = RunProgram(GetParam().arguments + check);
    const ProgramRun after = RunProgram(check + GetParam().arguments);

    for (const ProgramRun& run : { before, after }) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, plain.out);
    }
}

INSTANTIATE_TEST_SUITE_P(Qt, QtOptionTest, ::testing::ValuesIn(kQtOptions),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowStartTest, TakesQtsPlatformOptionAndAFileWithoutADisplay)
{
    // Offscreen, as -platform asks: without it the window would find no
    // display and end at once; refused, it would end with 2.
    Card card;
    card.PutConfig(kTwelveWithAudio);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(kProgram,
        { QStringLiteral("-platform"), QStringLiteral("offscreen"), card.Path(QStringLiteral("config.txt")),
            QStringLiteral("-style=fusion") });
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_FALSE(process.waitForFinished(3000))
        << "ended with " << process.exitCode() << ": " << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished();
}

} // namespace
