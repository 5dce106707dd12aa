// "Tracks...": the Tracks window, which puts the slides' MP3 tracks on the
// card, on the folder of the file being edited. The button is there while the
// window knows that folder; Ctrl+T presses it, and MP3 files dropped on the
// window open it with those files added. Once it closes, the card is checked
// again and its result read out.
#include "tform1.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <filesystem>

#include "card_tracks.h"
#include "path_status.h"
#include "tracks_dialog.h"
#include "utf8_path.h"

void TForm1::ConnectTracks()
{
    connect(TracksButton, &QPushButton::clicked, this, &TForm1::TracksButtonClick);
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, TracksButton, [this] {
        if (!TracksButton->isEnabled() || QApplication::activeModalWidget())
            return;
        // As a click: the button takes the focus, which finishes the field.
        TracksButton->setFocus(Qt::ShortcutFocusReason);
        TracksButton->click();
    });
}

void TForm1::TracksButtonClick()
{
    OpenTracks();
}

void TForm1::OpenTracks(const QStringList& files)
{
    if (ViewerSettings.ConfigPath.empty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(),
            QStringLiteral("The tracks go into the MP3 folder beside config.txt. Press \"Load Config.txt\" "
                           "and choose the card's config.txt first."),
            QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // One row for each slide the window holds, kept to what a drum holds.
    TracksDialog dialog(FullPathOf(PathFromUtf8(ViewerSettings.ConfigPath)).parent_path(),
        std::clamp(ViewerSettings.AmountOfSlides, 1, kMostSlidesChecked), this);
    if (!files.isEmpty())
        dialog.AddFiles(files);
    dialog.exec();
    announceCardCheck_ = true;
    CheckCard();
}
