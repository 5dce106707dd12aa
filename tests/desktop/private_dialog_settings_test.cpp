// The open-file dialog keeps no state between runs: it neither reads nor
// writes the settings file that Qt's dialog shares between all Qt programs
// (history, last folder, side bar, view), and leaves no file of its own.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <string>

#include "file_commands_fixture.h"
#include "window_fixture.h"

namespace {

// Opens the window's file dialog twice beside a planted settings file and checks that nothing in
// it reaches the dialog and that its bytes stay the same. The fixture points Qt's user settings at
// a temporary folder, writes another program's dialog state there and keeps a copy of the bytes
// for the test to compare. This helper builds a new QSettings on each call, because setPath
// affects only objects created afterwards, so its answer shows the folder in force at that moment.
QString SettingsFile()
{
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
}

class PrivateDialogSettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
#if defined(Q_OS_WIN)
        GTEST_SKIP() << "Qt keeps these settings in the registry there";
#endif
        // The user's configuration folder, as another Qt program left it.
        previousFolder_ = QFileInfo(SettingsFile()).path();
        // The old folder has to be read before this call, or TearDown would put the temporary one
        // back. The object below is created after it and so writes into userConfig_.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userConfig_.path());
        QSettings other(QSettings::UserScope, QStringLiteral("QtProject"));
        other.beginGroup(QStringLiteral("FileDialog"));
        other.setValue(QStringLiteral("history"), QStringList { Folder(elsewhere_.path()).toString() });
        other.setValue(QStringLiteral("lastVisited"), Folder(elsewhere_.path()).toString());
        other.setValue(QStringLiteral("shortcuts"), QStringList { Folder(elsewhere_.path()).toString() });
        // Differs from the Detail view the test expects, so a dialog that read this value would be
        // noticed.
        other.setValue(QStringLiteral("viewMode"), QStringLiteral("List"));
        other.endGroup();
        other.sync();
        ASSERT_EQ(other.status(), QSettings::NoError);
        written_ = FileBytes(userConfig_.filePath(QStringLiteral("QtProject.conf")));
        ASSERT_NE(written_, "<missing>");
    }

    void TearDown() override
    {
        // The path holds for the whole process and userConfig_ is deleted with the fixture, so
        // later tests must not inherit it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previousFolder_);
        WindowTest::TearDown();
    }

    static QUrl Folder(const QString& path)
    {
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir userConfig_;
    QTemporaryDir elsewhere_;
    QString previousFolder_;
    std::string written_;
};

TEST_F(PrivateDialogSettingsTest, TheDialogNeitherReadsNorWritesQtsSharedSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    QString privateFile;
    // The second round reveals anything the first one kept, such as the folder elsewhere_ or the
    // List view.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
        bool answered = false;
        AnswerOpenDialog([&](QFileDialog& dialog) {
            answered = true;
            EXPECT_EQ(dialog.directory().absolutePath(), workDir_.path());
            EXPECT_FALSE(dialog.history().contains(elsewhere_.path()))
                << dialog.history().join(' ').toStdString();
            EXPECT_FALSE(dialog.sidebarUrls().contains(Folder(elsewhere_.path())));
            EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);
            // Asked while the dialog is open, this gives the place its settings go to, which must
            // not be the user's folder.
            privateFile = SettingsFile();
            EXPECT_NE(QFileInfo(privateFile).path(), userConfig_.path());
            // The user goes somewhere and changes the view: neither is kept.
            dialog.setDirectory(elsewhere_.path());
            dialog.setViewMode(QFileDialog::List);
            dialog.reject();
        });
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        ASSERT_TRUE(answered);

        EXPECT_EQ(FileBytes(userConfig_.filePath(QStringLiteral("QtProject.conf"))), written_);
        // Also catches a lock file or a second settings file left beside the planted one.
        EXPECT_EQ(QDir(userConfig_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("QtProject.conf") });
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(privateFile).path()))
            << "the dialog's own settings folder is left: " << privateFile.toStdString();
        EXPECT_EQ(QFileInfo(SettingsFile()).path(), userConfig_.path()) << "Qt's settings are not given back";
    }
}

} // namespace
