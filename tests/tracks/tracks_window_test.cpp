// Where the Tracks window opens from: "Tracks..." under "Cancel and exit",
// Ctrl+T, and MP3 files dropped on the main window.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include "file_commands_fixture.h"
#include "track_table.h"
#include "tracks_dialog.h"
#include "warning_label.h"

namespace {

// Adds nothing to its base but a suite name of its own. The working directory plays the card: its
// MP3 folder is the one looked at and filled.
class TracksWindowTest : public FileCommandsTest { };

TEST_F(TracksWindowTest, TheButtonStandsUnderCancelAndExitWhileTheCardsFolderIsKnown)
{
    // A fatal failure inside a helper ends only the helper; this wrapper ends the test too, before
    // form_ is used.
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    EXPECT_EQ(form_->TracksButton->geometry(), QRect(600, 92, 96, 25));
    EXPECT_EQ(form_->TracksButton->text(), QStringLiteral("Tracks\u2026"));
    EXPECT_EQ(form_->TracksButton->toolTip(), "Put the MP3 tracks for the slides on the card");
    EXPECT_EQ(form_->size(), QSize(738, 281));
    EXPECT_FALSE(form_->TracksButton->isEnabled()) << "no card folder yet";

    // "New config.txt" makes the working directory the card's folder, which is what enables the
    // button.
    Press(form_->Button3);
    WaitForCardCheck(*form_);
    EXPECT_TRUE(form_->TracksButton->isEnabled());
}

TEST_F(TracksWindowTest, CtrlTOpensTheWindowOnTheCardsFolderWithARowForEachSlide)
{
    ASSERT_NO_FATAL_FAILURE(PutConfig(ConfigWithValues(WrittenFixtureLines()))); // 12 slides
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    // Stays -1 if no window comes up, so the check after the key press fails instead of passing
    // unnoticed.
    int rows = -1;
    QString title;
    // Has to be set up before the key press, which does not return until the modal window is
    // closed.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TracksDialog*>(modal);
        if (!dialog)
            return FailAndClose(modal, "came up instead of the Tracks window");
        rows = dialog->Table->rowCount();
        title = dialog->windowTitle();
        dialog->close();
    });
    QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);

    EXPECT_EQ(rows, 12);
    EXPECT_EQ(title, "MP3 tracks on the card");
    WaitForCardCheck(*form_);
    // Opening and closing the window without adding a file makes no MP3 folder.
    EXPECT_EQ(form_->CardCheck->text(), "No MP3 folder found");
}

// A=2 gives two slides for the two files. The card has no MP3 folder beforehand, so adding the
// files has to make it.
TEST_F(TracksWindowTest, Mp3FilesDroppedOnTheWindowAreAddedToTheSlidesWithoutATrack)
{
    ASSERT_NO_FATAL_FAILURE(
        PutConfig(ConfigWithValues("[A=2]\r\n[B=0]\r\n[C=0]\r\n[D=0]\r\n[E=0]\r\n[F=1]\r\n[H=9]\r\n")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("computer")));
    QStringList paths;
    // The second name ends in capitals to show that it is taken as well; on the card it ends in
    // ".mp3".
    for (const char* name : { "computer/01 Welcome.mp3", "computer/02 Canal.MP3" }) {
        QFile file(WorkPath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string track = FixtureBytes("audio/track.mp3");
        file.write(track.data(), static_cast<qint64>(track.size()));
        paths << file.fileName();
    }
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);

    QStringList shown;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TracksDialog*>(modal);
        if (!dialog)
            return FailAndClose(modal, "came up instead of the Tracks window");
        // Once the copy has ended.
        QTimer::singleShot(0, dialog, [&shown, dialog] {
            QElapsedTimer waited;
            waited.start();
            // The table is disabled while a copy runs. The 30 s limit keeps a copy that hangs from
            // hanging the test; the comparison of names then decides.
            while (!dialog->Table->isEnabled() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (int row = 0; row < dialog->Table->rowCount(); ++row)
                shown << dialog->Table->item(row, 1)->text();
            dialog->close();
        });
    });
    // Aimed at a label, so the drop has to work over a control too, not just over bare window.
    const QPoint at = form_->Label1->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_->windowHandle(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Runs whatever the drop has left queued before the results are read.
    QCoreApplication::processEvents();

    // The files' own numbers, 01 and 02, are gone from the remarks.
    EXPECT_EQ(shown, QStringList({ "Welcome", "Canal" }));
    EXPECT_TRUE(QFile::exists(WorkPath(QStringLiteral("MP3/0001 Welcome.mp3"))));
    EXPECT_TRUE(QFile::exists(WorkPath(QStringLiteral("MP3/0002 Canal.mp3"))));
    WaitForCardCheck(*form_);
    EXPECT_EQ(form_->CardCheck->text(), "MP3 tracks: 2 of 2 found");
}

} // namespace
