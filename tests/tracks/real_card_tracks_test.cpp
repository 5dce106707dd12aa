// The Tracks window on a real FAT card, a file system made in an image file
// and mounted through FUSE (tests/card/mounted_card.h), as root: tracks
// added, two slides' tracks changing places, one removed. Then the built
// program's --check says what the table says, and the file system is clean.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <string>

#include "file_commands_fixture.h"
#include "mounted_card.h"
#include "path_text.h"
#include "track_table.h"
#include "tracks_dialog.h"
#include "wait_until_copied.h"

namespace {

// The card is a member, so it outlives the dialog that the test body makes on it.
class RealCardTracksTest : public WindowTest {
protected:
    void SetUp() override { MountCardOrSkip(card_, CardFormat::Fat32); }
    MountedCard card_;
};

TEST_F(RealCardTracksTest, WhatTheTableSaysIsWhatCheckSaysAndTheCardStaysClean)
{
    // Binary mode keeps the "\r\n" line ends as given. The stream is a temporary, so the file is
    // closed before the dialog opens the card.
    std::ofstream(card_.Root() / "config.txt", std::ios::binary)
        << ConfigWithValues("[A=3]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=30]\r\n");
    QStringList sources;
    for (const char* name : { "01 - Welcome.mp3", "02 - Canal tour.mp3", "03 - Dam.mp3" }) {
        const QString path = WorkPath(QLatin1String(name));
        std::ofstream(path.toStdString(), std::ios::binary) << FixtureBytes("audio/track.mp3");
        sources << path;
    }
    TracksDialog dialog(card_.Root(), 3, nullptr);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();

    dialog.AddFiles(sources);
    // The tracks have to be on the card before they can be moved or removed.
    ASSERT_TRUE(WaitUntilCopied(dialog));
    // The slides start as Welcome, Canal tour, Dam. Moving the first down gives Canal tour,
    // Welcome, Dam; removing slide 3's track then leaves slide 3 empty.
    dialog.Table->SelectSlide(1);
    QTest::mouseClick(dialog.MoveTrackDown, Qt::LeftButton);
    QCoreApplication::processEvents();
    dialog.Table->SelectSlide(3);
    // Set up before the click, because the confirmation comes up while the click is still being
    // handled.
    AnswerNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->done(QMessageBox::Yes);
        else
            FailAndClose(modal, "came up instead of the confirmation");
    });
    QTest::mouseClick(dialog.RemoveTrack, Qt::LeftButton);

    QStringList table;
    // Both texts go into one arg call, so a "%" in a track's name is not taken for a placeholder.
    // The last row has two spaces because its name is empty.
    for (int row = 0; row < dialog.Table->rowCount(); ++row)
        table << QStringLiteral("%1 %2 %3")
                     .arg(row + 1)
                     .arg(dialog.Table->item(row, 1)->text(), dialog.Table->item(row, 3)->text());
    EXPECT_EQ(table, QStringList({ "1 Canal tour ready", "2 Welcome ready", "3  no track" }));
    // Hidden files are listed too, so a temporary copy left behind would fail the comparison.
    const QStringList files = QDir(QString::fromStdString(PathText(card_.Root() / "MP3")))
                                  .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(files, QStringList({ "0001 Canal tour.mp3", "0002 Welcome.mp3" }));

    QProcess check;
    check.start(QFileInfo(QStringLiteral(PROGRAM)).absoluteFilePath(),
        { QStringLiteral("--check"), QString::fromStdString(PathText(card_.Root())) });
    ASSERT_TRUE(check.waitForFinished(60000));
    const std::string out = check.readAllStandardOutput().toStdString();
    // With slide 3 lacking a track, the check ends with 1 and not 0.
    EXPECT_EQ(check.exitCode(), 1) << out;
    EXPECT_NE(out.find("\nMP3 tracks: 2 of 3 found, none for slide 3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  Slide 1: 0001 Canal tour.mp3 (0:01)\n  Slide 2: 0002 Welcome.mp3 (0:01)\n  Slide "
                       "3: no track\n"),
        std::string::npos)
        << out;

    // The window is closed and the card unmounted first, so that fsck reads an image nobody is
    // still writing to.
    dialog.close();
    card_.Unmount();
    QProcess fsck;
    // With -n, fsck.vfat only reports and repairs nothing, so exit code 0 means that it found no
    // errors.
    fsck.start(QStringLiteral("fsck.vfat"),
        { QStringLiteral("-n"), QString::fromStdString(card_.Image().string()) });
    ASSERT_TRUE(fsck.waitForFinished(60000));
    EXPECT_EQ(fsck.exitCode(), 0) << fsck.readAllStandardOutput().toStdString();
}

} // namespace
