// --check, in process: what it prints for each card, and its exit status.
// A handful of runs of the built program prove the same on the console
// (program_test.cpp).
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#ifdef Q_OS_LINUX
#include <sys/stat.h>

#include "file_modes_bind_root.h"
#endif

#include "card_folder.h"
#include "check_command.h"

namespace {

// The tests reach the command through this one call and compare the status, standard output and
// standard error it returns, so no process has to be started.
ConsoleAnswer Check(const QString& path)
{
    return CheckCardAt(path);
}

// The settings lines for a card with MP3 audio on and 12 slides.
const char* const kTwelveWithAudioSettings = "  Amount of slides in drum:               12\n"
                                             "  Fade in-out slide illumination?         0\n"
                                             "  Turn off lamp after x seconds:          0\n"
                                             "  Return to first slide in seconds        30\n"
                                             "  Fixed interval slide exchange seconds?  0\n"
                                             "  MP3 audio                               1\n"
                                             "  Audio Volume                            30\n";

// The details expected when slides 1 to `slides` have just the one track that PutTracks writes.
// The name rule is spelled out here instead of shared with the report, so a change to the wording
// there must be repeated here.
std::string TrackLines(const Card& card, int slides)
{
    std::string lines = "  Looked in " + card.Shown(QStringLiteral("MP3"))
        + " for slide n's track: a name starting with n as four digits (0001 for slide 1), ending in .mp3\n";
    for (int slide = 1; slide <= slides; ++slide) {
        const std::string number = std::to_string(slide);
        // Pads the number to the four digits of the file name: slide 7 gets three zeros, slide 12
        // gets two. More than four digits would make the unsigned subtraction wrap, so `slides`
        // must stay below 10000.
        lines += "  Slide " + number + ": " + std::string(4 - number.size(), '0') + number + " Slide.mp3 (0:01)\n";
    }
    return lines;
}

TEST(CheckTest, ReadyCardShowsEachSettingWithTheWindowsLabelAndTheTracks)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);

    const ConsoleAnswer answer = Check(card.Path());

    EXPECT_EQ(answer.status, kCardReady);
    EXPECT_EQ(answer.err, "");
    // The whole output is compared, so a ready card must print no finding at all between the
    // settings and the track lines.
    EXPECT_EQ(answer.out,
        "Settings file: " + card.Shown(QStringLiteral("config.txt")) + "\n" + kTwelveWithAudioSettings
            + "MP3 tracks: 12 of 12 found\n" + TrackLines(card, 12));
}

TEST(CheckTest, PrintsWhatTheWindowWouldHoldAndEveryFindingThenTheDetails)
{
    // 15 slides: the 21-slide drum, so slides 1 to 15 are checked. No line
    // for the interval: the window's start value 5 then keeps the lamp on.
    Card card;
    // B, D and E have no line and must be reported as missing. H=40 lies above its range of 0 to
    // 30, yet is still shown as 40 among the settings: the finding comes on top of the value and
    // does not replace it.
    card.PutConfig("[A=15]\r\n[F=1]\r\n[C=60]\r\n[H=40]\r\n");
    card.PutTracks(1, 12);
    // A second track for slide 2. It sorts before "0002 Slide.mp3", which is the order the details
    // are expected to name them in.
    card.Put(QStringLiteral("MP3/0002 Second take.mp3"), FixtureBytes("audio/track.mp3"));
    // Without four digits this is no track of slide 1, so slide 1 must not appear among those with
    // more than one.
    card.Put(QStringLiteral("MP3/1.mp3"), FixtureBytes("audio/track.mp3"));

    // Names the file itself, where the test before names the folder: both must lead to the same
    // settings file and its MP3 folder.
    const ConsoleAnswer answer = Check(card.Path(QStringLiteral("config.txt")));

    EXPECT_EQ(answer.status, kCardNeedsAttention);
    EXPECT_EQ(answer.err, "");
    // Tracks for 1 to 12 of 15 slides give "12 of 15", slide 2 counting once despite its two
    // files, and the missing 13, 14 and 15 are written as a run.
    const std::string head = "Settings file: " + card.Shown(QStringLiteral("config.txt")) + "\n"
        + "  Amount of slides in drum:               15\n"
          "  Fade in-out slide illumination?         1 (not in the file)\n"
          "  Turn off lamp after x seconds:          0\n"
          "  Return to first slide in seconds        0 (not in the file)\n"
          "  Fixed interval slide exchange seconds?  5 (not in the file)\n"
          "  MP3 audio                               1\n"
          "  Audio Volume                            40\n"
          "config.txt has no line for B, D, E\n"
          "Out of range: H=40 (0 to 30)\n"
          "MP3 tracks: 12 of 15 found, none for slides 13-15; more than one for slide 2\n";
    // Comparing the beginning as one block also fixes the order: settings, then findings, then the
    // track summary. The details after it are only sampled.
    EXPECT_EQ(answer.out.substr(0, head.size()), head);
    EXPECT_NE(answer.out.find("\n  Slide 2: 0002 Second take.mp3 (0:01), 0002 Slide.mp3 (0:01)\n"),
        std::string::npos)
        << answer.out;
    EXPECT_NE(answer.out.find("\n  Slide 15: no track\n"), std::string::npos) << answer.out;
    EXPECT_TRUE(answer.out.ends_with(
        "\n  Not counted: 1.mp3 (the name must start with four digits, 0001)\n"))
        << answer.out;
}

// The exit status and a line of the report for each state of the card.
struct StatusCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    std::string valueLines;
    int tracksUpTo; // tracks for slides 1 .. tracksUpTo; -1: no MP3 folder
    // Relative to the card. Naming config.txt here replaces the file made from valueLines.
    const char* extraFile; // a further file, or nullptr
    // Since empty stands for a track's bytes, a case cannot ask for an empty file.
    std::string extraBytes; // its bytes: a track's when none
    int status;
    // Must be a complete line of the output, and not its first one, because the test looks for it
    // with a line end on both sides.
    const char* line;
};

// GoogleTest finds this by the type of its argument and shows the case's name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

// The statuses are written as numbers, so that the exit codes scripts see are pinned apart from
// the constants' names. The RIFF bytes are given with their length, because a plain C string would
// end at the first zero byte, after five characters.
const StatusCase kStatusCases[] = {
    { "Ready", kTwelveWithAudio, 12, nullptr, {}, 0, "MP3 tracks: 12 of 12 found" },
    // Tracks for the slides held, whatever lies beyond them.
    { "ReadyWithTracksBeyondTheSlides", kTwelveWithAudio, 21, nullptr, {}, 0, "MP3 tracks: 12 of 12 found" },
    { "AudioOffWithoutMp3Folder", DefaultFixtureLines(), -1, nullptr, {}, 0,
        "MP3 audio is off: the tracks are not checked" },
    { "TrackMissing", kTwelveWithAudio, 11, nullptr, {}, 1, "MP3 tracks: 11 of 12 found, none for slide 12" },
    { "TwoTracksForOneSlide", kTwelveWithAudio, 12, "MP3/0007.MP3", {}, 1,
        "MP3 tracks: 12 of 12 found; more than one for slide 7" },
    { "Mp3FolderMissing", kTwelveWithAudio, -1, nullptr, {}, 1, "No MP3 folder found" },
    { "TrackThatHoldsNoMp3Audio", WrittenFixtureLines(), 11, "MP3/0012 intro.mp3", std::string("RIFF\x24\0\0\0WAVEfmt ", 15), 1,
        "MP3 tracks: 11 of 12 found; not MP3 audio for slide 12" },
    { "TracksBesideConfig", WrittenFixtureLines(), 10, "0011 a.mp3", {}, 1,
        "1 track lies beside config.txt; the viewer looks in MP3" },
    // Amount of slides held to the drum: 10 slides for 0 .. 10, 21 above.
    { "AmountAboveTheLargerDrum", "[A=40]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n", 20, nullptr,
        {}, 1, "Out of range: A=40 (1 to 21)" },
    // No slide, no track to look for: but no viewer shows none.
    { "NoSlides", "[A=0]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n", 0, nullptr, {}, 1,
        "Out of range: A=0 (1 to 21)" },
    { "FileWithLfLineEnds", "", 12, "config.txt",
        "x\n-\n[A=12]\n[B=0]\n[C=0]\n[D=30]\n[E=0]\n[F=1]\n[H=30]\n", 1,
        "config.txt's lines end in LF only; the viewer needs CR LF, which a save writes" },
    { "FileWithoutSettings", "", -1, "config.txt", "Remember to buy bulbs\r\n", 1,
        "config.txt holds no settings: no line starts with \"-\"" },
};

class CheckStatusTest : public ::testing::TestWithParam<StatusCase> { };

TEST_P(CheckStatusTest, SaysWhetherTheCardIsReady)
{
    const StatusCase& c = GetParam();
    Card card;
    card.PutConfig(c.valueLines);
    // With 0 the folder is made but PutTracks(1, 0) writes nothing, leaving an empty MP3 folder;
    // with -1 there is no folder. The report tells these two apart, so mkpath cannot be left to
    // PutTracks.
    if (c.tracksUpTo >= 0) {
        QDir().mkpath(card.Path(QStringLiteral("MP3")));
        card.PutTracks(1, c.tracksUpTo);
    }
    // Comes last on purpose: Put truncates an existing file, so an extra config.txt takes the
    // place of the one written above.
    if (c.extraFile)
        card.Put(QLatin1String(c.extraFile), c.extraBytes.empty() ? FixtureBytes("audio/track.mp3") : c.extraBytes);

    const ConsoleAnswer answer = Check(card.Path());

    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.err, "");
    // The line ends on both sides make this match a whole line: "MP3 tracks: 12 of 12 found" does
    // not pass when the output goes on with "; more than one for slide 7".
    EXPECT_NE(answer.out.find(std::string("\n") + c.line + "\n"), std::string::npos) << answer.out;
}

INSTANTIATE_TEST_SUITE_P(Cards, CheckStatusTest, ::testing::ValuesIn(kStatusCases),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing to check: status 2, the reason on one line of standard error,
// nothing on standard output.
struct CouldNotCheckCase {
    const char* name;
    // Fills a fresh, empty card before the check; it may leave the card empty, as MissingFile
    // does.
    std::function<void(const Card&)> make;
    const char* path; // in the card
    const char* reason; // the line after "slideviewer-config: "; %1: `named` in full
    // Can differ from `path`: ConfigThatIsAFolder checks "card", but the message must name
    // "card/config.txt".
    const char* named;
};

void PrintTo(const CouldNotCheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// A single candidate is answered with "rename it", several with "rename one of them", since the
// program cannot tell which download is meant.
const CouldNotCheckCase kCouldNotCheckCases[] = {
    { "MissingFile", [](const Card&) {}, "settings.txt", "no file or folder \"%1\"", "settings.txt" },
    { "FolderWithoutConfig", [](const Card& card) { QDir().mkpath(card.Path(QStringLiteral("card"))); },
        "card", "no config.txt in folder \"%1\"", "card" },
    { "ConfigThatIsAFolder",
        [](const Card& card) { QDir().mkpath(card.Path(QStringLiteral("card/config.txt"))); }, "card",
        "\"%1\" is not a file", "card/config.txt" },
    { "ConfigWithItsExtensionTwice",
        [](const Card& card) { card.Put(QStringLiteral("card/config.txt.txt"), "x"); }, "card",
        "no config.txt in folder \"%1\"; it holds \"config.txt.txt\": rename it to config.txt", "card" },
    { "SecondDownloads",
        [](const Card& card) {
            card.Put(QStringLiteral("card/config (1).txt"), "x");
            card.Put(QStringLiteral("card/config (2).txt"), "x");
            // A bystander: the expected message is compared in full, so the test fails if this
            // file is offered for renaming too.
            card.Put(QStringLiteral("card/notes.txt"), "x");
        },
        "card",
        "no config.txt in folder \"%1\"; it holds \"config (1).txt\", \"config (2).txt\": rename one of them to "
        "config.txt",
        "card" },
};

class CouldNotCheckTest : public ::testing::TestWithParam<CouldNotCheckCase> { };

TEST_P(CouldNotCheckTest, ExitsWith2AndSaysWhy)
{
    const CouldNotCheckCase& c = GetParam();
    Card card;
    c.make(card);

    const ConsoleAnswer answer = Check(card.Path(QLatin1String(c.path)));

    EXPECT_EQ(answer.status, kCouldNotCheck);
    EXPECT_EQ(answer.out, "");
    // Compared in full, final line end included, so a second line of explanation would fail the
    // test. The path goes through Shown because the message is expected with the system's own
    // separators.
    EXPECT_EQ(answer.err,
        "slideviewer-config: "
            + QString::fromLatin1(c.reason)
                  .arg(QString::fromStdString(card.Shown(QLatin1String(c.named))))
                  .toStdString()
            + "\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, CouldNotCheckTest, ::testing::ValuesIn(kCouldNotCheckCases),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef Q_OS_WIN
// Left out on Windows, where file names as a rule ignore letter case and Config.txt would simply
// be opened as config.txt.
TEST(CheckTest, ConfigInOtherLettersIsNamedWhereCaseCounts)
{
    Card card;
    card.Put(QStringLiteral("card/Config.txt"), "x");
    EXPECT_EQ(Check(card.Path(QStringLiteral("card"))).err,
        "slideviewer-config: no config.txt in folder \"" + card.Shown(QStringLiteral("card"))
            + "\"; it holds \"Config.txt\": rename it to config.txt\n");
}
#endif

TEST(CheckTest, RelativePathIsTakenFromTheWorkingDirectory)
{
    Card card;
    // These settings have MP3 audio off, so the card is ready without an MP3 folder.
    card.PutConfig(DefaultFixtureLines());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(card.Path()));
    const ConsoleAnswer answer = Check(QStringLiteral("."));
    // The working directory belongs to the whole process. It is put back before the expectations,
    // so that neither a failure below nor a later test runs with it pointing into a deleted card.
    QDir::setCurrent(before);

    EXPECT_EQ(answer.status, kCardReady);
    // The current directory may be reported with symbolic links resolved, as when the temporary
    // folder lies behind one. The canonical path allows for that, where card.Shown would not
    // match.
    EXPECT_EQ(answer.out.substr(0, answer.out.find('\n')),
        "Settings file: "
            + QDir::toNativeSeparators(QDir(card.Path()).canonicalPath() + "/config.txt").toStdString());
}

TEST(CheckTest, AFileNotNamedConfigTxtIsCheckedAndSaidToBeSo)
{
    Card card;
    card.Put(QStringLiteral("config (1).txt"), ConfigWithValues(DefaultFixtureLines()));
    const ConsoleAnswer answer = Check(card.Path(QStringLiteral("config (1).txt")));
    // The settings are the ones that pass as ready under the right name, so the file's name alone
    // must be enough to raise the status to 1.
    EXPECT_EQ(answer.status, kCardNeedsAttention);
    EXPECT_NE(answer.out.find("\nThe viewer reads config.txt; this file is named config (1).txt\n"),
        std::string::npos)
        << answer.out;
}

TEST(CheckTest, ControlCharactersNeverMakeALine)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows holds no control characters in names";
#else
    Card card;
    card.Put(QStringLiteral("conf\nig.txt"), ConfigWithValues(WrittenFixtureLines()));
    card.PutTracks(1, 12);
    // Printed as it is, this name would break into two lines, the second posing as the report's
    // line for slide 4.
    card.Put(QStringLiteral("MP3/0003\nSlide 4: forged.mp3"), FixtureBytes("audio/track.mp3"));

    const ConsoleAnswer answer = Check(card.Path(QStringLiteral("conf\nig.txt")));

    EXPECT_NE(answer.out.find("\nThe viewer reads config.txt; this file is named conf?ig.txt\n"), std::string::npos)
        << answer.out;
    // The name starts with 0003, yet the file is listed as not counted, and its line end is shown
    // as "?".
    EXPECT_NE(answer.out.find("\n  Not counted: 0003?Slide 4: forged.mp3 (a control character in the name)\n"),
        std::string::npos)
        << answer.out;
    EXPECT_EQ(answer.out.find("\nSlide 4: forged"), std::string::npos);
#endif
}

// Every file and folder below `root`, hidden ones too, with its type, size,
// bytes and times.
std::map<QString, std::string> Snapshot(const QString& root)
{
    // Keyed by path, so two snapshots compare equal whatever order the folders are listed in.
    std::map<QString, std::string> entries;
    // Without the Hidden and System flags, a stray dot file left by the check would go unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const auto describe = [](const QFileInfo& info) {
        std::string text = info.isDir() ? "folder " : "file ";
        // The metadata change time also gives away a write that set the old modification time
        // back, or a change of permissions. The access time is left out, since merely reading a
        // file may move it.
        text += std::to_string(info.size()) + " modified "
            + info.lastModified().toString(Qt::ISODateWithMs).toStdString() + " changed "
            + info.metadataChangeTime().toString(Qt::ISODateWithMs).toStdString();
        if (info.isFile()) {
            QFile file(info.filePath());
            text += file.open(QIODevice::ReadOnly) ? " " + file.readAll().toStdString() : " <unreadable>";
        }
        return text;
    };
    // The iterator yields only what lies below the root. The root's own times matter too: a file
    // created and deleted again inside it leaves no entry, but changes them.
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
        // The second track for slide 3 turns the ready card into one that needs attention. It is
        // written before the snapshot, so it does not count as a change.
        if (status == 1)
            card.Put(QStringLiteral("MP3/0003 again.mp3"), FixtureBytes("audio/track.mp3"));
        for (const QString& path : { card.Path(), card.Path(QStringLiteral("config.txt")) }) {
            const auto before = Snapshot(card.Path());
            // The loop's status doubles as the expected result, which proves that the check really
            // ran its course in both states before the snapshots are compared.
            EXPECT_EQ(Check(path).status, status) << path.toStdString();
            EXPECT_EQ(Snapshot(card.Path()), before) << path.toStdString();
        }
    }
}

#ifdef Q_OS_LINUX
TEST(CheckLinuxTest, FileThatCannotBeOpenedCannotBeChecked)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    ASSERT_TRUE(QFile::setPermissions(card.Path(QStringLiteral("config.txt")), {}));
    // Declared outside the block so that it outlives `bound`, whose effect should cover only the
    // probe and the check.
    ConsoleAnswer answer;
    {
        FileModesBindRoot bound;
        // Probes whether taking the permissions away has any effect, because root can open files
        // regardless of their modes. Where it can, the check would succeed and the expectations
        // below would say nothing.
        if (QFile(card.Path(QStringLiteral("config.txt"))).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "file modes do not bind here";
        answer = Check(card.Path());
    }

    EXPECT_EQ(answer.status, kCouldNotCheck);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err,
        "slideviewer-config: unable to open file \"" + card.Shown(QStringLiteral("config.txt")) + "\"\n");
}

TEST(CheckLinuxTest, Mp3FolderThatCannotBeListedNeedsAttention)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 12);
    // Takes away the right to list the folder, while config.txt beside it stays readable.
    ASSERT_TRUE(QFile::setPermissions(card.Path(QStringLiteral("MP3")), {}));
    ConsoleAnswer answer;
    {
        FileModesBindRoot bound;
        if (QDir(card.Path(QStringLiteral("MP3"))).isReadable())
            GTEST_SKIP() << "file modes do not bind here";
        answer = Check(card.Path());
    }
    // Gives the owner access again, so that the folder can be emptied when the card's temporary
    // folder is deleted.
    QFile::setPermissions(card.Path(QStringLiteral("MP3")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Unlike a config.txt that cannot be opened, which ends in status 2, this still yields a
    // report: the settings could be read, and the folder's state is one finding among them.
    EXPECT_EQ(answer.status, kCardNeedsAttention);
    EXPECT_NE(answer.out.find("\nMP3 folder cannot be read\n"), std::string::npos) << answer.out;
}

TEST(CheckLinuxTest, PipeNamedConfigIsNotOpened)
{
    // Opening it would wait for a writer for ever.
    Card card;
    // Stops the test if the pipe could not be made, since a missing config.txt would also give
    // status 2, only for another reason.
    ASSERT_EQ(mkfifo(QFile::encodeName(card.Path(QStringLiteral("config.txt"))).constData(), 0644), 0);

    const ConsoleAnswer answer = Check(card.Path());

    EXPECT_EQ(answer.status, kCouldNotCheck);
    // The same message as for a folder of that name. A check that did open the pipe would hang
    // this test rather than fail it.
    EXPECT_EQ(
        answer.err, "slideviewer-config: \"" + card.Shown(QStringLiteral("config.txt")) + "\" is not a file\n");
}
#endif

} // namespace
