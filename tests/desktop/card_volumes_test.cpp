// The memory cards in the open-file dialog's side bar: which mounted volumes
// count as cards and how they are shown, and that the dialog "Load
// Config.txt" opens lists the ones mounted at that moment above its usual
// places. The volumes are made up, so the tests need no card and no mount.
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "card_volumes.h"
#include "file_commands_fixture.h"
#include "window_fixture.h"

namespace {

// A list of mounted volumes and the side bar places that must come out of it, in that order.
struct PlacesCase {
    const char* what;
    QList<Volume> volumes;
    QList<SidebarPlace> expected;
};

// Writes the expected URLs without a slash at the end, so the row with "/mnt/sd/" also checks that
// the two spellings of one place count as the same.
QUrl Folder(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

TEST(CardPlacesTest, ListsTheReadyFatAndExfatVolumesByName)
{
    // The file system decides what is a card, not the mount point: "/media/ann/DATA" is left out
    // as ntfs, while "/a" counts as vfat. Upper and lower case both occur in the file system
    // names. Duplicates are judged by place and not by label, which is why two cards called
    // "SLIDES" both stay.
    const std::vector<PlacesCase> cases = {
        { "no volumes", {}, {} },
        { "a card among the system's volumes",
            { { "/", "", "ext4", true }, { "/media/ann/SLIDES", "SLIDES", "vfat", true },
                { "/boot/efi", "", "tmpfs", true }, { "/media/ann/DATA", "DATA", "ntfs", true },
                { "/media/ann/BIG", "BIG", "fuseblk", true } },
            { { Folder("/media/ann/SLIDES"), "SLIDES" } } },
        { "every card file system, as Linux, macOS and Windows name them",
            { { "/a", "A", "vfat", true }, { "/b", "B", "msdos", true }, { "/c", "C", "exfat", true },
                { "/e", "E", "FAT", true }, { "/f", "F", "FAT32", true }, { "/g", "G", "exFAT", true } },
            { { Folder("/a"), "A" }, { Folder("/b"), "B" }, { Folder("/c"), "C" }, { Folder("/e"), "E" },
                { Folder("/f"), "F" }, { Folder("/g"), "G" } } },
        { "a card that is not ready", { { "/media/ann/SLIDES", "SLIDES", "vfat", false } }, {} },
        { "a volume without a root", { { "", "SLIDES", "vfat", true } }, {} },
        { "a card without a label is shown by its path", { { "/media/ann/1234-ABCD", "", "exfat", true } },
            { { Folder("/media/ann/1234-ABCD"), QDir::toNativeSeparators("/media/ann/1234-ABCD") } } },
        { "a card mounted twice at the same place is listed once",
            { { "/mnt/sd", "SLIDES", "vfat", true }, { "/mnt/sd/", "SLIDES", "vfat", true } },
            { { Folder("/mnt/sd"), "SLIDES" } } },
        { "two cards with the same label are both listed",
            { { "/media/ann/SLIDES", "SLIDES", "vfat", true },
                { "/media/ann/SLIDES1", "SLIDES", "vfat", true } },
            { { Folder("/media/ann/SLIDES"), "SLIDES" }, { Folder("/media/ann/SLIDES1"), "SLIDES" } } },
        { "sorted by name, whatever the case",
            { { "/m/z", "zoo", "vfat", true }, { "/m/b", "Beach", "vfat", true },
                { "/m/a", "alps", "exfat", true } },
            { { Folder("/m/a"), "alps" }, { Folder("/m/b"), "Beach" }, { Folder("/m/z"), "zoo" } } },
    };
    for (const PlacesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<SidebarPlace> places = CardPlaces(c.volumes);
        // Stops at a wrong count, since the loop below indexes both lists by the same number.
        ASSERT_EQ(places.size(), c.expected.size());
        // Compared position by position, so the sorting is checked along with the contents.
        for (qsizetype i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].url, c.expected[i].url) << places[i].url.toString().toStdString();
            EXPECT_EQ(places[i].name, c.expected[i].name) << places[i].name.toStdString();
        }
    }
}

// Puts a made-up list of mounted volumes in place of the system's while it lives.
class FakeVolumes {
public:
    // The lister keeps the pointer and copies the list at each call. A test can therefore change
    // the list between two openings, but the list must outlive this object.
    explicit FakeVolumes(const QList<Volume>* volumes)
        : previous_(ReplaceVolumeLister([volumes] { return *volumes; }))
    {
    }
    // Puts the earlier lister back even when a failed assertion leaves the test early.
    ~FakeVolumes() { ReplaceVolumeLister(previous_); }
    // A copy would put the earlier lister back a second time, possibly while another fake is still
    // in use.
    FakeVolumes(const FakeVolumes&) = delete;
    FakeVolumes& operator=(const FakeVolumes&) = delete;

private:
    VolumeLister previous_;
};

// The side bar's entries as the user sees them: their names.
QStringList SidebarNames(QFileDialog& dialog)
{
    QStringList names;
    // "sidebar" is the object name of the view in Qt's own file dialog. A native dialog has no
    // such child, and the text returned then makes the comparison fail with a readable reason.
    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->model())
        return { "<no side bar>" };
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        names << sidebar->model()->index(row, 0).data(Qt::DisplayRole).toString();
    return names;
}

using CardSidebarTest = WindowTest;

TEST_F(CardSidebarTest, TheOpenDialogListsTheCardsMountedWhenItOpens)
{
    // Cards mounted in folders whose names differ from their labels.
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("mnt/sd")));
    // The folders are really made, because the dialog looks at the places it lists.
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("media/ann/7E2A-11F0")));
    ASSERT_TRUE(QDir(workDir_.path()).mkpath(QStringLiteral("data")));
    const QString labelled = WorkPath(QStringLiteral("mnt/sd"));
    const QString nameless = WorkPath(QStringLiteral("media/ann/7E2A-11F0"));
    const Volume slides = { labelled, "SLIDES", "vfat", true };
    const Volume unlabelled = { nameless, "", "exfat", true };
    const Volume data = { WorkPath(QStringLiteral("data")), "DATA", "ext4", true };
    // Qt's default side bar: the computer, written as a bare "file:", and the home folder. The
    // cards have to stand above these.
    const QList<QUrl> usual = { QUrl(QStringLiteral("file:")), Folder(QDir::homePath()) };

    struct Opening {
        const char* what;
        QList<Volume> mounted;
        QList<QUrl> urls;
        QStringList names; // the cards'
    };
    // The unlabelled card comes before "SLIDES" because its name is its path, which sorts first.
    // The ext4 volume is mounted throughout and must not show up. One window serves all three
    // openings, so a list remembered from the first would be caught by the second.
    const Opening openings[] = {
        { "two cards mounted", { slides, unlabelled, data },
            QList<QUrl> { Folder(nameless), Folder(labelled) } + usual,
            { QDir::toNativeSeparators(nameless), "SLIDES" } },
        { "the labelled card taken out", { unlabelled, data }, QList<QUrl> { Folder(nameless) } + usual,
            { QDir::toNativeSeparators(nameless) } },
        { "no card", { data }, usual, {} },
    };
    // Declared before the fake that points to it, so it is destroyed after it.
    QList<Volume> mounted;
    const FakeVolumes fake(&mounted);
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        mounted = opening.mounted;
        bool answered = false;
        // The answer is arranged before the click, because the click is what opens the dialog.
        AnswerOpenDialog([&](QFileDialog& dialog) {
            answered = true;
            EXPECT_EQ(dialog.directory().absolutePath(), workDir_.path());
            // The places are checked by URL before the wait and by name after it, as the names are
            // what the dialog may change in between.
            EXPECT_EQ(dialog.sidebarUrls(), opening.urls);
            // The dialog renames its entries after their folders once it has
            // looked at them: the cards keep their names.
            QTest::qWait(300);
            // Compares as many names as there are cards, since what the usual places are called
            // depends on the system. With no card both sides are empty, and the URLs above carry
            // that case.
            EXPECT_EQ(SidebarNames(dialog).mid(0, opening.names.size()), opening.names);
            // Closes the dialog without choosing a file, so no file is loaded and the next opening
            // starts from the same window.
            dialog.reject();
        });
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // If no dialog opened, the checks inside the answer would not have run and the test would
        // pass for nothing.
        EXPECT_TRUE(answered);
    }
}

} // namespace
