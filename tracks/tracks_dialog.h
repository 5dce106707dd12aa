#pragma once

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "card_tracks.h"

class CopyJob;
class QLabel;
class QProgressBar;
class QPushButton;
class TrackTable;
struct AdditionPlan;

// "MP3 tracks on the card": the tracks of the slides 1 .. the amount of
// slides the main window holds, in the card's MP3 folder, and what puts them
// there: adding files (a copy per slide, named as the viewer wants), two
// slides' tracks changing places, removing a slide's tracks, and renaming a
// track's remark. Each change keeps every track the user had, whatever
// happens to the card meanwhile, and the table shows the folder as it is
// afterwards. Copies run off the window's thread, with progress and Cancel.
class TracksDialog : public QDialog {
    Q_OBJECT

public:
    // `cardFolder` is the folder of config.txt; its MP3 folder holds the tracks.
    TracksDialog(const std::filesystem::path& cardFolder, std::int32_t slides, QWidget* parent);
    ~TracksDialog() override;

    // Adds files as Add... does with them chosen, from `slide` on (0: to the
    // slides without a track).
    void AddFiles(const QStringList& paths, std::int32_t slide = 0);

    QLabel* FolderLine; // names the MP3 folder in full
    TrackTable* Table;
    QLabel* NotPlayed; // "Not played: 0013 extra.mp3, ..."
    QPushButton* AddTracks;
    QPushButton* MoveTrackUp;
    QPushButton* MoveTrackDown;
    QPushButton* RemoveTrack;
    QPushButton* CloseButton;
    // While a copy runs (shown once it has taken half a second).
    QWidget* CopyArea;
    QLabel* CopyFile;
    QProgressBar* CopyProgress;
    QLabel* CopyCount; // "3 of 12 files, 14 of 48 MB"
    QPushButton* CancelCopy;
    // What the last change came to, for the user and screen readers.
    QLabel* Result;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectActions();
    // Reads the card's MP3 folder again and shows what is there.
    void Refresh();
    void Add();
    void SwapSlides(std::int32_t a, std::int32_t b);
    void MoveSelected(std::int32_t step);
    void Remove();
    void Rename(std::int32_t slide, const QString& remark);
    bool ConfirmDeleting(const QString& question, const QStringList& names);
    void StartCopy(const AdditionPlan& plan);
    void ShowCopyProgress(std::size_t file, std::uint64_t bytes);
    void CopyEnded();
    void SetBusy(bool busy);
    void ShowResult(const QString& text);
    void Fail(const QString& text);

    std::filesystem::path cardFolder_;
    std::filesystem::path mp3Folder_;
    std::int32_t slides_;
    CardTracks card_;
    CopyJob* copy_ = nullptr;
    bool closeWhenCopyEnds_ = false;
};
