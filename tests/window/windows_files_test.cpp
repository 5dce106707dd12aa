// Where Windows differs from Linux for the file commands: a working folder at
// a drive root, folder names with non-ASCII letters, paths shown with
// backslashes, and a config.txt that another program holds open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <windows.h>

#include "edit_field.h"
#include "passive_label.h"
#include "file_commands_fixture.h"
#include "window_fixture.h"

namespace {

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

// The files of `folder` whose names begin with "config": config.txt, and any
// copy a save might have left beside it.
QStringList ConfigFilesIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("config*") }, QDir::Files | QDir::Hidden | QDir::System);
}

// While it lives, presses OK on any error report that comes up and notes
// its text.
class OkOnReports {
public:
    OkOnReports()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        timer_.start(10);
    }

    QString text;

private:
    QTimer timer_;
};

class WindowsFilesTest : public WindowTest {
protected:
    void Save() { QTest::mouseClick(form_->Button2, Qt::LeftButton); }
    std::string Status() const { return form_->Label6->text().toStdString(); }
};

TEST_F(WindowsFilesTest, LoadsAndSavesNextToTheProgramAtADriveRootAndInANonAsciiFolder)
{
    const QString driveRoot = QStringLiteral("C:/");
    if (QFile::exists(driveRoot + QStringLiteral("config.txt")))
        GTEST_SKIP() << "C:\\config.txt belongs to someone else";
    const QString nonAscii = WorkPath(QStringLiteral("Schaukasten Größe Ω 日本"));
    ASSERT_TRUE(QDir().mkpath(nonAscii));

    for (const QString& folder : { driveRoot, nonAscii }) {
        SCOPED_TRACE(folder.toStdString());
        const QString config = QDir(folder).filePath(QStringLiteral("config.txt"));
        WriteFile(config, ConfigWithValues(WrittenFixtureLines("12")));
        ASSERT_TRUE(QDir::setCurrent(folder));

        StartWindow();
        EXPECT_TRUE(StateHas(StateOf(*form_),
            { { "Label6.text", "Loaded" }, { "Edit1.text", "config.txt" }, { "AudioVolume", "12" } }));
        TypeAndEnter(form_->Edit6, QStringLiteral("20"));
        Save();
        EXPECT_EQ(Status(), "Saved");
        EXPECT_EQ(ReadFile(config), ConfigWithValues(WrittenFixtureLines("20")));
        EXPECT_EQ(ConfigFilesIn(folder), QStringList { QStringLiteral("config.txt") });

        form_.reset();
        QDir::setCurrent(previousDir_);
        QFile::remove(config);
    }
}

TEST_F(WindowsFilesTest, AChosenFileIsShownWithBackslashesAndSavedThere)
{
    const QString folder = WorkPath(QStringLiteral("Karte é"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("/viewer.txt");
    WriteFile(chosen, ConfigWithValues(WrittenFixtureLines("12")));
    StartWindow();

    AnswerOpenDialog([&](QFileDialog& dialog) { Choose(dialog, chosen); });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);

    const QString shown = QDir::toNativeSeparators(chosen);
    EXPECT_TRUE(shown.contains(QLatin1Char('\\')));
    EXPECT_EQ(form_->Edit1->text(), shown);
    EXPECT_EQ(Status(), "Loaded");
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 12);

    TypeAndEnter(form_->Edit6, QStringLiteral("20"));
    Save();
    EXPECT_EQ(Status(), "Saved");
    EXPECT_EQ(ReadFile(chosen), ConfigWithValues(WrittenFixtureLines("20")));
}

// Another program that holds config.txt open, with each way of sharing it
// that programs use. The handle is opened here, in the test's own process:
// Windows checks sharing for each handle, whichever process holds it.
TEST_F(WindowsFilesTest, AFileHeldOpenElsewhereIsSavedWholeOrLeftAsItWas)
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
    const std::string after = ConfigWithValues(WrittenFixtureLines("20"));
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.holder);
        WriteFile(WorkPath(QStringLiteral("config.txt")), before);
        StartWindow();
        TypeAndEnter(form_->Edit6, QStringLiteral("20"));

        const std::wstring path
            = QDir::toNativeSeparators(WorkPath(QStringLiteral("config.txt"))).toStdWString();
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, holder.sharing, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        OkOnReports report;
        Save();
        CloseHandle(held);

        const std::string now = ReadWorkFile(QStringLiteral("config.txt"));
        if (Status() == "Saved") {
            EXPECT_EQ(now, after);
        } else {
            EXPECT_EQ(Status(), "Not saved");
            EXPECT_EQ(now, before);
            EXPECT_TRUE(report.text.startsWith(QStringLiteral("Unable to"))) << report.text.toStdString();
        }
        if (holder.sharing == 0) {
            EXPECT_EQ(Status(), "Not saved");
        }
        EXPECT_EQ(ConfigFilesIn(workDir_.path()), QStringList { QStringLiteral("config.txt") });
        form_.reset();
    }
}

} // namespace
