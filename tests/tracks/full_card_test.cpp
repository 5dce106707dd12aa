// A card too full for the tracks: a file system of 1 MiB (tmpfs, mounted as
// root) that tells its free space as a card does. The Tracks window says so
// before anything is copied, and the card stays as it was.
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "file_commands_fixture.h"
#include "track_table.h"
#include "tracks_dialog.h"
#include "utf8_path.h"

namespace {

class FullCardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        card_ = WorkPath(QStringLiteral("card"));
        ASSERT_TRUE(QDir().mkpath(card_));
        if (::mount("tmpfs", card_.toLocal8Bit().constData(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno)
                         << "); this needs root";
        mounted_ = true;
    }
    void TearDown() override
    {
        dialog_.reset();
        if (mounted_) {
            EXPECT_EQ(::umount2(card_.toLocal8Bit().constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
        WindowTest::TearDown();
    }

    // An MP3 file of at least `bytes`: the fixture track again and again.
    QString Source(const QString& name, std::size_t bytes) const
    {
        const std::string track = FixtureBytes("audio/track.mp3");
        std::string audio;
        while (audio.size() < bytes)
            audio += track;
        const QString path = WorkPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(audio.data(), static_cast<qint64>(audio.size()));
        return path;
    }

    QString card_;
    bool mounted_ = false;
    std::unique_ptr<TracksDialog> dialog_;
};

TEST_F(FullCardTest, SaysHowMuchIsFreeAndNeededAndCopiesNothing)
{
    ASSERT_TRUE(QDir().mkpath(card_ + QStringLiteral("/MP3")));
    const QStringList sources
        = { Source(QStringLiteral("Canal tour.mp3"), 700000), Source(QStringLiteral("Dam.mp3"), 700000) };
    dialog_ = std::make_unique<TracksDialog>(PathFromUtf8(card_.toStdString()), 3, nullptr);
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->show();

    QString message;
    AnswerNextModal([&message](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return FailAndClose(modal, "came up instead of a message");
        message = box->text();
        box->done(QMessageBox::Ok);
    });
    dialog_->AddFiles(sources);

    // 1 MiB holds 1 MB; the two tracks take 1.4 MB.
    EXPECT_EQ(message, QStringLiteral("The card has 1 MB free; the tracks need 2 MB"));
    EXPECT_TRUE(QDir(card_ + QStringLiteral("/MP3"))
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(dialog_->Table->isEnabled());
}

} // namespace
