// The Tracks window, offscreen: its rows and their states, and every action
// by button, by key and by drag, with what each one does to the card's MP3
// folder. The naming and planning rules are tested without a window
// (tests/card); the operations' faults in tests/storage.
#include <QAbstractButton>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <string>

#include "file_commands_fixture.h"
#include "track_table.h"
#include "tracks_dialog.h"
#include "wait_until_copied.h"
#include "utf8_path.h"

namespace {

// The length is given because the bytes hold NULs: from the literal alone std::string would stop
// after "RIFF$", five characters. Tests put these bytes under an .mp3 name to show that the
// content decides, not the ending.
const std::string kWav = std::string("RIFF\x24\0\0\0WAVEfmt ", 15);

// Works on real files in two folders: card/MP3 stands for the card, computer for where the user's
// files come from. Tests put files, call Open, act on dialog_, then read OnCard for the folder and
// Row for the table.
class TracksDialogTest : public WindowTest {
protected:
    // Without a name the path ends in the slash, and so does that of Mp3().
    QString Card(const QString& name = {}) const { return WorkPath(QStringLiteral("card/") + name); }
    QString Mp3(const QString& name = {}) const { return Card(QStringLiteral("MP3/") + name); }
    QString Computer(const QString& name) const { return WorkPath(QStringLiteral("computer/") + name); }

    // Put opens files but makes no folders, so both have to exist first. An empty card therefore
    // still has its MP3 folder here.
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Mp3()));
        ASSERT_TRUE(QDir().mkpath(Computer({})));
    }

    // A failed ASSERT leaves only this function and marks the test failed; the test body runs on.
    // The file closes on return, so the bytes are written out before the dialog reads them.
    static void Put(const QString& path, const std::string& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(
            file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    void PutTrack(const QString& name, const std::string& bytes = FixtureBytes("audio/track.mp3")) const
    {
        Put(Mp3(name), bytes);
    }
    QString PutSource(const QString& name, const std::string& bytes = FixtureBytes("audio/track.mp3")) const
    {
        Put(Computer(name), bytes);
        return Computer(name);
    }

    // Tracks have to be on the card before this call to be in the first rows. The path handed over
    // is the card's, not that of its MP3 folder.
    void Open(int slides)
    {
        dialog_ = std::make_unique<TracksDialog>(PathFromUtf8(Card().toStdString()), slides, nullptr);
        // Not modal here, so that the messages it brings up are the modal
        // windows the tests answer.
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->show();
        // Qt runs a window's shortcuts only while that window is active, so a key sent earlier
        // could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }

    // What the MP3 folder holds, hidden files too.
    QStringList OnCard() const
    {
        // Sorted by name, so that a test can compare the whole list at once. A partial copy whose
        // name starts with a dot shows up here too.
        return QDir(Mp3()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Row `slide` as "Track | Length | State".
    QString Row(int slide) const
    {
        // Slides count from 1 and table rows from 0, so slide 3 is read from row 2. Empty cells
        // keep their separators: a slide without a track gives " |  | no track".
        QStringList cells;
        for (int column = 1; column < 4; ++column)
            cells << dialog_->Table->item(slide - 1, column)->text();
        return cells.join(QStringLiteral(" | "));
    }

    std::unique_ptr<TracksDialog> dialog_;
};

// The message that comes up next, its text noted and answered with `button`.
void AnswerNextMessage(QString& text, QMessageBox::StandardButton button)
{
    // Only arranges the answer, so it has to come before the action that brings the message up.
    // `text` is held by reference and is written when the message appears, so it must live until
    // then.
    AnswerNextModal([&text, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return FailAndClose(modal, "came up instead of a message");
        text = box->text();
        // Closes the message with the button's value as its result, without a click.
        box->done(button);
    });
}

// One slide for each state: 1 has one track, 2 none, 3 two, and 4 a file that is not MP3 audio.
// Slide 13 lies beyond the four slides, so its file gets no row and is named in NotPlayed instead.
TEST_F(TracksDialogTest, ShowsEachSlideAsTheCardCheckSeesIt)
{
    PutTrack(QStringLiteral("0001 Welcome.mp3"));
    PutTrack(QStringLiteral("0003 a.mp3"));
    PutTrack(QStringLiteral("0003 b.mp3"));
    PutTrack(QStringLiteral("0004.mp3"), kWav);
    PutTrack(QStringLiteral("0013 extra.mp3"));
    Open(4);

    EXPECT_EQ(dialog_->windowTitle(), "MP3 tracks on the card");
    EXPECT_EQ(dialog_->objectName(), "TracksDialog");
    // chopped(1) takes off the slash that Mp3() ends in, which the window's text need not show.
    EXPECT_TRUE(dialog_->FolderLine->text().contains(QDir::toNativeSeparators(Mp3().chopped(1))))
        << dialog_->FolderLine->text().toStdString();
    ASSERT_EQ(dialog_->Table->rowCount(), 4);
    EXPECT_EQ(dialog_->Table->objectName(), "TrackTable");
    EXPECT_EQ(Row(1), "Welcome | 0:01 | ready");
    EXPECT_EQ(Row(2), " |  | no track");
    // With two tracks the names are joined and the length stays empty.
    EXPECT_EQ(Row(3), "a, b |  | 2 tracks");
    EXPECT_EQ(Row(4), " |  | not MP3 audio");
    EXPECT_EQ(dialog_->NotPlayed->text(), "Not played: 0013 extra.mp3");
    EXPECT_TRUE(dialog_->NotPlayed->isVisible());
}

// The files are placed in the order chosen: the first on slide 3, the second on slide 4. "03 -
// Rijksmuseum" loses its own number, and the slide's 0004 takes its place.
TEST_F(TracksDialogTest, AddedFilesGoToTheSelectedSlideAndTheOnesAfterItUnderTheViewersNames)
{
    PutTrack(QStringLiteral("0001 Welcome.mp3"));
    Open(5);
    const QStringList sources
        = { PutSource(QStringLiteral("Canal tour.mp3")), PutSource(QStringLiteral("03 - Rijksmuseum.mp3")) };
    dialog_->Table->SelectSlide(3);

    bool chosen = false;
    // Arranged before the click, because the file dialog holds the click up until it is answered.
    // `chosen` proves that it came up at all.
    AnswerOpenDialog([&](QFileDialog& files) {
        chosen = true;
        Choose(files, QStringLiteral("\"%1\" \"%2\"").arg(sources[0], sources[1]));
    });
    QTest::mouseClick(dialog_->AddTracks, Qt::LeftButton);
    // The copy goes on after the click returns; the folder and the rows are final only once it has
    // ended.
    WaitUntilCopied(*dialog_);

    EXPECT_TRUE(chosen);
    EXPECT_EQ(OnCard(), QStringList({ "0001 Welcome.mp3", "0003 Canal tour.mp3", "0004 Rijksmuseum.mp3" }));
    EXPECT_EQ(Row(3), "Canal tour | 0:01 | ready");
    EXPECT_EQ(Row(4), "Rijksmuseum | 0:01 | ready");
    EXPECT_EQ(dialog_->Result->text(), "2 tracks copied to the card");
}

// Slide 2 keeps its track and is passed over: a.mp3 goes to slide 1 and b.mp3 to slide 3.
TEST_F(TracksDialogTest, WithNoRowSelectedTheFilesGoToTheSlidesWithoutATrackAndInsertAddsToo)
{
    PutTrack(QStringLiteral("0002 Kept.mp3"));
    Open(3);
    const QString a = PutSource(QStringLiteral("a.mp3"));
    const QString b = PutSource(QStringLiteral("b.mp3"));
    // A selected row would decide where the files go, as in the test above.
    dialog_->Table->clearSelection();

    AnswerOpenDialog([&](QFileDialog& files) { Choose(files, QStringLiteral("\"%1\" \"%2\"").arg(a, b)); });
    QTest::keyClick(dialog_.get(), Qt::Key_Insert);
    WaitUntilCopied(*dialog_);

    EXPECT_EQ(OnCard(), QStringList({ "0001 a.mp3", "0002 Kept.mp3", "0003 b.mp3" }));
}

TEST_F(TracksDialogTest, ReplacingTracksAsksFirstAndNamesEachOne)
{
    PutTrack(QStringLiteral("0001 Old.mp3"));
    PutTrack(QStringLiteral("0001 Older.mp3"));
    Open(2);
    const QString source = PutSource(QStringLiteral("New.mp3"));

    QString asked;
    AnswerNextMessage(asked, QMessageBox::No);
    // The question comes before any copying, so after No the folder can be checked without
    // waiting.
    dialog_->AddFiles({ source }, 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("0001 Old.mp3\n0001 Older.mp3"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("no recycle bin"))) << asked.toStdString();
    EXPECT_EQ(OnCard(), QStringList({ "0001 Old.mp3", "0001 Older.mp3" }));

    AnswerNextMessage(asked, QMessageBox::Yes);
    dialog_->AddFiles({ source }, 1);
    WaitUntilCopied(*dialog_);
    // The one new file takes the place of both old ones, not just of the first.
    EXPECT_EQ(OnCard(), QStringList({ "0001 New.mp3" }));
    EXPECT_EQ(Row(1), "New | 0:01 | ready");
}

// The files are taken together or not at all: a.mp3 is good, yet stays off the card when
// narration.mp3 is refused. The folder is checked once at the end, for all three attempts.
TEST_F(TracksDialogTest, NothingIsCopiedWhenAFileHoldsNoMp3AudioOrTheFilesDoNotFit)
{
    PutTrack(QStringLiteral("0001 Kept.mp3"));
    Open(3);
    const QString mp3 = PutSource(QStringLiteral("a.mp3"));
    const QString wav = PutSource(QStringLiteral("narration.mp3"), kWav);

    QString said;
    AnswerNextMessage(said, QMessageBox::Ok);
    dialog_->AddFiles({ mp3, wav });
    EXPECT_TRUE(said.contains(QStringLiteral("only MP3 audio"))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("\n\nnarration.mp3"))) << said.toStdString();

    AnswerNextMessage(said, QMessageBox::Ok);
    // The same path given three times counts as three files. Only slides 2 and 3 are free, so one
    // file is too many.
    dialog_->AddFiles({ mp3, mp3, mp3 });
    EXPECT_EQ(said,
        "Nothing was copied: 3 files, but only 2 slides have no track. Select a slide to copy the files to "
        "it and the slides after it, one file a slide.");

    AnswerNextMessage(said, QMessageBox::Ok);
    // With a slide given, the room is counted from there to the last one: slide 3 of 3 leaves one
    // place for two files.
    dialog_->AddFiles({ mp3, mp3 }, 3);
    EXPECT_EQ(said,
        "Nothing was copied: 2 files, but only 1 slide, from slide 3 on, can take them, one file a slide.");

    EXPECT_EQ(OnCard(), QStringList({ "0001 Kept.mp3" }));
}

TEST_F(TracksDialogTest, MovingChangesTheTracksOfTwoSlidesByButtonKeyAndDrag)
{
    PutTrack(QStringLiteral("0001 A.mp3"));
    PutTrack(QStringLiteral("0002 B.mp3"));
    PutTrack(QStringLiteral("0003.mp3"));
    PutTrack(QStringLiteral("0004.mp3"), kWav);
    Open(4);

    dialog_->Table->SelectSlide(1);
    // The remark goes with its track and only the number changes: "0001 A" becomes "0002 A" and
    // "0002 B" becomes "0001 B". The selection follows the moved track to slide 2.
    QTest::mouseClick(dialog_->MoveTrackDown, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(OnCard(), QStringList({ "0001 B.mp3", "0002 A.mp3", "0003.mp3", "0004.mp3" }));
    EXPECT_EQ(dialog_->Table->SelectedSlide(), 2);

    // Two tracks of the same remark change places through a name of their own.
    dialog_->Table->SelectSlide(4);
    QTest::keyClick(dialog_.get(), Qt::Key_Up, Qt::AltModifier);
    QCoreApplication::processEvents();
    // Neither track has a remark, so the names are the same before and after the move. Only the
    // rows tell that the contents have changed places.
    EXPECT_EQ(OnCard(), QStringList({ "0001 B.mp3", "0002 A.mp3", "0003.mp3", "0004.mp3" }));
    EXPECT_EQ(Row(3), " |  | not MP3 audio");
    EXPECT_EQ(Row(4), " | 0:01 | ready");

    // Row 1 dragged onto row 4.
    // Sent as the platform sends a drag: to the window, which finds the
    // control under it.
    const std::unique_ptr<QMimeData> row(dialog_->Table->DragData(1));
    // The item's rectangle is in the viewport's coordinates, while the window's events need the
    // dialog's. Row index 3 is slide 4.
    const QPoint onto = dialog_->Table->viewport()->mapTo(
        dialog_.get(), dialog_->Table->visualItemRect(dialog_->Table->item(3, 0)).center());
    // The window passes the drop on to the control that took the enter, so enter, move and drop
    // have to come in this order.
    QDragEnterEvent enter(onto, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog_->windowHandle(), &enter);
    QDragMoveEvent move(onto, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog_->windowHandle(), &move);
    QDropEvent drop(onto, Qt::MoveAction, row.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog_->windowHandle(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    // The two slides change places and those between stay put: B goes from 1 to 4, the track
    // without a remark from 4 to 1.
    EXPECT_EQ(OnCard(), QStringList({ "0001.mp3", "0002 A.mp3", "0003.mp3", "0004 B.mp3" }));
    EXPECT_EQ(Row(1), " | 0:01 | ready");
    EXPECT_EQ(Row(4), "B | 0:01 | ready");
}

TEST_F(TracksDialogTest, RemovingAsksNamingEachFileThenDeletesThem)
{
    PutTrack(QStringLiteral("0001 A.mp3"));
    PutTrack(QStringLiteral("0002 B.mp3"));
    PutTrack(QStringLiteral("0002 C.mp3"));
    Open(2);
    dialog_->Table->SelectSlide(2);

    QString asked;
    AnswerNextMessage(asked, QMessageBox::No);
    // The key and the button lead to the same question; this one is answered No, and all three
    // files stay.
    QTest::keyClick(dialog_.get(), Qt::Key_Delete);
    EXPECT_TRUE(asked.contains(QStringLiteral("0002 B.mp3\n0002 C.mp3"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("no recycle bin"))) << asked.toStdString();
    EXPECT_EQ(OnCard().size(), 3);

    AnswerNextMessage(asked, QMessageBox::Yes);
    QTest::mouseClick(dialog_->RemoveTrack, Qt::LeftButton);
    // Both files of slide 2 go with one Yes. With no track left there, the button is disabled
    // although the row was the selected one.
    EXPECT_EQ(OnCard(), QStringList({ "0001 A.mp3" }));
    EXPECT_EQ(Row(2), " |  | no track");
    EXPECT_FALSE(dialog_->RemoveTrack->isEnabled());
}

TEST_F(TracksDialogTest, EditingTheTrackCellRenamesTheRemarkWithTheCardsCharacters)
{
    PutTrack(QStringLiteral("0001 Old.mp3"));
    Open(1);

    // Setting the item's text reports a change of the item, as finishing an edit in the cell does.
    // The colon and the question mark each become "_", in the file name and in the row.
    dialog_->Table->item(0, 1)->setText(QStringLiteral("Canal: tour?"));
    QCoreApplication::processEvents();

    EXPECT_EQ(OnCard(), QStringList({ "0001 Canal_ tour_.mp3" }));
    EXPECT_EQ(Row(1), "Canal_ tour_ | 0:01 | ready");
}

TEST_F(TracksDialogTest, CancelStopsTheCopyAndTakesAwayThePartialFile)
{
    Open(3);
    // Large enough that the copy is under way when Cancel comes.
    const QString big
        = PutSource(QStringLiteral("big.mp3"), FixtureBytes("audio/track.mp3") + std::string(96 << 20, '\0'));
    // small.mp3 is first in line for slide 1, so the large file would become "0002 big.mp3".
    const QString small = PutSource(QStringLiteral("small.mp3"));

    QString said;
    // The message comes only when the copy has stopped, but its answer has to be ready before
    // that.
    AnswerNextMessage(said, QMessageBox::Ok);
    dialog_->AddFiles({ small, big });
    // The buttons and the table wait while the copy runs; Escape cancels it.
    EXPECT_FALSE(dialog_->AddTracks->isEnabled());
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    WaitUntilCopied(*dialog_);

    // Escape was spent on the copy and did not close the window as well.
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(said.startsWith(QStringLiteral("Copying was cancelled"))) << said.toStdString();
    const QStringList left = OnCard();
    // Whether small.mp3 got onto the card depends on when the cancel came, so nothing is expected
    // of it.
    EXPECT_FALSE(left.contains(QStringLiteral("0002 big.mp3")));
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString() << " left behind";
}

TEST_F(TracksDialogTest, TheProgressNamesTheFileAndCountsFilesAndMegabytes)
{
    Open(2);
    const QString a
        = PutSource(QStringLiteral("a.mp3"), FixtureBytes("audio/track.mp3") + std::string(3 << 20, '\0'));
    const QString b = PutSource(QStringLiteral("b.mp3"));

    dialog_->AddFiles({ a, b });

    // As the copy starts; the bar shows once it has taken half a second.
    EXPECT_EQ(dialog_->CopyFile->text(), "0001 a.mp3");
    // Read right after AddFiles, before the event loop runs again, so no progress has been shown
    // yet. The total is the 3 MB of padding plus two short tracks, which do not bring it to 4.
    EXPECT_EQ(dialog_->CopyCount->text(), "1 of 2 files, 0 of 3 MB");
    EXPECT_EQ(dialog_->CopyProgress->value(), 0);
    WaitUntilCopied(*dialog_);
    EXPECT_FALSE(dialog_->CopyArea->isVisible());
    EXPECT_EQ(OnCard(), QStringList({ "0001 a.mp3", "0002 b.mp3" }));
}

} // namespace
