/*
 * Runs the window that lists a card's tracks and adds, swaps, removes and renames them. Refresh
 * reads the card into card_ and fills the table from it; a swap, removal or rename changes the
 * card, refreshes and then reports, so that the message and the table agree. Adding goes on after
 * its call returns: copy_ points to the running CopyJob, and while it is set the controls are
 * disabled, swap, removal and rename return at once, and Escape or closing leads to a cancel.
 * CopyEnded clears copy_, refreshes and reports how the job ended.
 */
#include "tracks_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "copy_job.h"
#include "native_path.h"
#include "path_status.h"
#include "path_text.h"
#include "track_audio.h"
#include "track_failure_text.h"
#include "track_files.h"
#include "track_naming.h"
#include "track_plan.h"
#include "track_table.h"
#include "utf8_path.h"
#include "utf8_text.h"

namespace fs = std::filesystem;

namespace {

// A copy that ends sooner shows no progress at all.
constexpr int kProgressAfterMs = 500;

QString Text(const fs::path& path)
{
    return FromUtf8(PathText(path));
}

// Megabytes as a file manager counts them.
QString Megabytes(std::uint64_t bytes, double (*round)(double))
{
    // The caller picks the rounding: 12,400,000 bytes give 12 with floor and 13 with ceil.
    return QString::number(static_cast<std::uint64_t>(round(static_cast<double>(bytes) / 1e6)));
}

QString Lines(const QStringList& names)
{
    return names.join(QLatin1Char('\n'));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    // Buttons in a QDialog are auto-default otherwise, and Enter pressed in the table could then
    // click one of them.
    button->setAutoDefault(false);
    return button;
}

// The key clicks the button instead of calling the action, so whatever SetBusy disables is closed
// to the keyboard too.
void AddKey(QWidget* dialog, const QKeySequence& key, QPushButton* button)
{
    auto* shortcut = new QShortcut(key, dialog);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

} // namespace

// The slide count is held to 1 up to kMostSlidesChecked, so slides_ is a valid upper bound for the
// slide checks further down. The MP3 path set here is a first guess that Refresh replaces with the
// folder the card check found.
TracksDialog::TracksDialog(const fs::path& cardFolder, std::int32_t slides, QWidget* parent)
    : QDialog(parent)
    , cardFolder_(cardFolder)
    , mp3Folder_(cardFolder / "MP3")
    , slides_(std::clamp(slides, 1, kMostSlidesChecked))
{
    setObjectName(QStringLiteral("TracksDialog"));
    setWindowTitle(QStringLiteral("MP3 tracks on the card"));
    setModal(true);
    CreateControls();
    ConnectActions();
    // Comes before the recovery because it settles which folder mp3Folder_ names. The second
    // Refresh shows what the recovery changed.
    Refresh();
    // What a copy or a change of names left when the program was killed.
    if (KindAt(mp3Folder_) == PathKind::Folder) {
        RecoverLeftovers(mp3Folder_);
        Refresh();
    }
}

TracksDialog::~TracksDialog() = default;

void TracksDialog::CreateControls()
{
    FolderLine = new QLabel(this);
    FolderLine->setObjectName(QStringLiteral("FolderLine"));
    // Paths and file names are shown in these labels, and plain text keeps a name with "<b>" in it
    // from being read as markup.
    FolderLine->setTextFormat(Qt::PlainText);
    FolderLine->setWordWrap(true);
    Table = new TrackTable(this);
    Table->setObjectName(QStringLiteral("TrackTable"));
    NotPlayed = new QLabel(this);
    NotPlayed->setObjectName(QStringLiteral("NotPlayed"));
    NotPlayed->setTextFormat(Qt::PlainText);
    NotPlayed->setWordWrap(true);

    AddTracks = Button(this, "AddTracks", QStringLiteral("Add\u2026"),
        QStringLiteral("Copy MP3 files to the selected slide and the ones after it (Insert)"));
    MoveTrackUp = Button(this, "MoveTrackUp", QStringLiteral("Move up"),
        QStringLiteral("The selected slide's track changes places with the one above (Alt+Up)"));
    MoveTrackDown = Button(this, "MoveTrackDown", QStringLiteral("Move down"),
        QStringLiteral("The selected slide's track changes places with the one below (Alt+Down)"));
    RemoveTrack = Button(this, "RemoveTrack", QStringLiteral("Remove"),
        QStringLiteral("Delete the selected slide's track from the card (Delete)"));
    CloseButton = Button(this, "CloseButton", QStringLiteral("Close"), QString());

    CopyArea = new QWidget(this);
    CopyArea->setObjectName(QStringLiteral("CopyArea"));
    CopyFile = new QLabel(CopyArea);
    CopyFile->setObjectName(QStringLiteral("CopyFile"));
    CopyFile->setTextFormat(Qt::PlainText);
    CopyProgress = new QProgressBar(CopyArea);
    CopyProgress->setObjectName(QStringLiteral("CopyProgress"));
    // Thousandths of all bytes, because the bar counts in int and a byte total may not fit one.
    CopyProgress->setRange(0, 1000);
    CopyProgress->setAccessibleName(QStringLiteral("Copying the tracks"));
    CopyCount = new QLabel(CopyArea);
    CopyCount->setObjectName(QStringLiteral("CopyCount"));
    CancelCopy = Button(CopyArea, "CancelCopy", QStringLiteral("Cancel"),
        QStringLiteral("Stop copying (Escape); the files copied so far stay"));
    auto* copyLayout = new QVBoxLayout(CopyArea);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    copyLayout->addWidget(CopyFile);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(CopyProgress, 1);
    barRow->addWidget(CancelCopy);
    copyLayout->addLayout(barRow);
    copyLayout->addWidget(CopyCount);
    // Stays hidden until the timer started in AddFiles finds its job still running.
    CopyArea->hide();

    Result = new QLabel(this);
    Result->setObjectName(QStringLiteral("Result"));
    Result->setTextFormat(Qt::PlainText);
    Result->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { AddTracks, MoveTrackUp, MoveTrackDown, RemoveTrack })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Table, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FolderLine);
    layout->addLayout(middle, 1);
    layout->addWidget(NotPlayed);
    layout->addWidget(CopyArea);
    layout->addWidget(Result);
    resize(640, 600);

    setTabOrder(Table, AddTracks);
    setTabOrder(AddTracks, MoveTrackUp);
    setTabOrder(MoveTrackUp, MoveTrackDown);
    setTabOrder(MoveTrackDown, RemoveTrack);
    setTabOrder(RemoveTrack, CloseButton);
}

// Each button, key and table signal ends in one of the action methods, so a rule put there holds
// for every way of asking.
void TracksDialog::ConnectActions()
{
    connect(AddTracks, &QPushButton::clicked, this, &TracksDialog::Add);
    connect(MoveTrackUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(MoveTrackDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(RemoveTrack, &QPushButton::clicked, this, &TracksDialog::Remove);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(CancelCopy, &QPushButton::clicked, this, [this] {
        // The job may have ended already, and CopyEnded sets copy_ to null.
        if (copy_)
            copy_->Cancel();
    });
    AddKey(this, QKeySequence(Qt::Key_Insert), AddTracks);
    AddKey(this, QKeySequence(Qt::ALT | Qt::Key_Up), MoveTrackUp);
    AddKey(this, QKeySequence(Qt::ALT | Qt::Key_Down), MoveTrackDown);
    AddKey(this, QKeySequence(Qt::Key_Delete), RemoveTrack);
    // A drop or a drag ends before what it asks for runs: the dragging
    // program waits for it, and a message may come up.
    connect(Table, &TrackTable::SlidesSwapped, this, &TracksDialog::SwapSlides, Qt::QueuedConnection);
    connect(
        Table, &TrackTable::FilesDropped, this,
        [this](std::int32_t slide, const QStringList& paths) { AddFiles(paths, slide); },
        Qt::QueuedConnection);
    // Rename refreshes the table, which deletes the edited item; queued, it runs only after the
    // table has finished reporting that item's change.
    connect(Table, &TrackTable::RemarkEdited, this, &TracksDialog::Rename, Qt::QueuedConnection);
    // Which buttons make sense depends on the selected slide, so each change of selection works
    // them out again.
    connect(Table, &QTableWidget::itemSelectionChanged, this, [this] { SetBusy(copy_ != nullptr); });
}

// Reads the card anew, so it must follow every change to it. card_ is replaced first because
// filling the table can change the selection, and SetBusy then looks at card_. References into the
// old card_ do not outlive this call.
void TracksDialog::Refresh()
{
    card_ = CheckCardTracks(cardFolder_, slides_);
    // For a missing folder the path stays as it was; it is the one AddFiles will make.
    if (card_.folder != Mp3Folder::Missing)
        mp3Folder_ = card_.mp3Folder;
    FolderLine->setText(QStringLiteral("MP3 folder: ") + QDir::toNativeSeparators(Text(mp3Folder_))
        + (card_.folder == Mp3Folder::Missing ? QStringLiteral(" (made on the card by the first track added)")
                                              : QString()));
    Table->Show(card_);
    const std::string notPlayed = NotPlayedText(card_);
    NotPlayed->setText(FromUtf8(notPlayed));
    NotPlayed->setVisible(!notPlayed.empty());
    SetBusy(copy_ != nullptr);
}

// Sets the controls from three things: whether a copy runs, which slide is selected and what card_
// says of it. With slides_ at 10, slide 1 can only move down and slide 10 only up, and with no
// slide selected neither button works.
void TracksDialog::SetBusy(bool busy)
{
    const std::int32_t selected = Table->SelectedSlide();
    // The selection is checked against card_ before it is used as an index, since slide 0 would
    // read before the first element.
    const bool hasTracks = selected > 0 && static_cast<std::size_t>(selected) <= card_.slides.size()
        && card_.slides[selected - 1].count > 0;
    Table->setEnabled(!busy);
    // A missing folder does not stop adding, as AddFiles makes it; an unreadable one does.
    AddTracks->setEnabled(!busy && card_.folder != Mp3Folder::Unreadable);
    MoveTrackUp->setEnabled(!busy && selected > 1);
    MoveTrackDown->setEnabled(!busy && selected > 0 && selected < slides_);
    RemoveTrack->setEnabled(!busy && hasTracks);
}

void TracksDialog::ShowResult(const QString& text)
{
    Result->setText(text);
}

// The text also goes to the result line, where it can still be read once the box is closed. The
// box runs an event loop, so queued calls and signals from a copy can arrive before this returns.
void TracksDialog::Fail(const QString& text)
{
    ShowResult(text);
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TracksDialog::ConfirmDeleting(const QString& question, const QStringList& names)
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
        question + QStringLiteral("\n\n") + Lines(names)
            + QStringLiteral(
                "\n\nA card has no recycle bin: a track deleted from it cannot be brought back."),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // Enter pressed without reading then deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TracksDialog::Add()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Add MP3 tracks"),
        QDir::homePath(), QStringLiteral("MP3 audio (*.mp3 *.MP3);;All files (*)"));
    // The list is empty when the file dialog was cancelled. With no row selected, slide 0 is
    // passed on and the plan looks for slides without a track.
    if (!paths.isEmpty())
        AddFiles(paths, Table->SelectedSlide());
}

// Goes from checks to changes: the kind of the files, the plan, the room on the card and the
// user's consent all come before the folder is made and the job started. Each early return up to
// the consent therefore leaves the card as it was.
void TracksDialog::AddFiles(const QStringList& paths, std::int32_t slide)
{
    std::vector<ChosenFile> sources;
    TrackAudioReader audioReader;
    for (const QString& path : paths) {
        ChosenFile source;
        source.path = PathFromUtf8(NativePathText(path));
        source.name = PathText(source.path.filename());
        std::error_code error;
        source.bytes = fs::file_size(source.path, error);
        // A file whose size cannot be read counts as not MP3 and its content is not looked at; the
        // size is then no real number, but the plan's refusal comes before any sum.
        source.mp3Audio = !error && audioReader.Read(source.path).kind == TrackAudioKind::Mp3;
        sources.push_back(std::move(source));
    }
    const AdditionPlan plan = PlanAddition(card_, slide, sources);
    if (!plan.notMp3.empty()) {
        QStringList names;
        for (const std::string& name : plan.notMp3)
            names << FromUtf8(name);
        Fail(QStringLiteral("Nothing was copied. The viewer plays only MP3 audio, which %1 not hold:\n\n%2")
                 .arg(names.size() == 1 ? QStringLiteral("this file does") : QStringLiteral("these files do"),
                     Lines(names)));
        return;
    }
    if (plan.tooManyFiles) {
        const auto slidesText = [](std::size_t count) {
            return count == 1 ? QStringLiteral("1 slide") : QStringLiteral("%1 slides").arg(count);
        };
        if (slide > 0)
            Fail(QStringLiteral(
                "Nothing was copied: %1 files, but only %2, from slide %3 on, can take them, one file "
                "a slide.")
                     .arg(sources.size())
                     .arg(slidesText(plan.slidesThatCanTake))
                     .arg(slide));
        else
            Fail(QStringLiteral(
                "Nothing was copied: %1 files, but only %2 %3 no track. Select a slide to copy the "
                "files to it and the slides after it, one file a slide.")
                     .arg(sources.size())
                     .arg(slidesText(plan.slidesThatCanTake))
                     .arg(plan.slidesThatCanTake == 1 ? QStringLiteral("has") : QStringLiteral("have")));
        return;
    }
    // Without the folder there are no old tracks to look up, and the free space has to be asked of
    // the card's own folder.
    const bool folderThere = KindAt(mp3Folder_) == PathKind::Folder;
    std::vector<CopyJob::Item> items;
    std::vector<CopySizes> sizes;
    QStringList replaced;
    for (const PlannedCopy& copy : plan.copies) {
        CopyJob::Item item { copy.source, PathFromUtf8(copy.cardName), {}, copy.bytes };
        CopySizes size { copy.bytes, {} };
        if (folderThere)
            item.replaced = TrackFilesOf(mp3Folder_, copy.slide);
        for (const fs::path& old : item.replaced) {
            replaced << Text(old);
            std::error_code error;
            const std::uintmax_t bytes = fs::file_size(mp3Folder_ / old, error);
            // An old file whose size is unknown counts as freeing 0 bytes, so the room is never
            // overstated on its account.
            size.replacedBytes.push_back(error ? 0 : bytes);
        }
        items.push_back(std::move(item));
        sizes.push_back(std::move(size));
    }
    // Found before anything is copied; a file system that does not tell its
    // free space leaves a full card to the copy itself, which takes its
    // partial file away.
    const FreeSpace free = FreeBytes(folderThere ? mp3Folder_ : cardFolder_);
    // The check is skipped when the free space is unknown. Free space is rounded down and the need
    // up, so the two numbers differ: 10.2 MB free and 10.4 MB needed read as 10 and 11, where
    // plain rounding would show 10 for both.
    if (const std::uint64_t needed = BytesNeeded(sizes, free.clusterBytes);
        free.freeBytes && *free.freeBytes < needed) {
        Fail(QStringLiteral("The card has %1 MB free; the tracks need %2 MB")
                 .arg(Megabytes(*free.freeBytes, std::floor), Megabytes(needed, std::ceil)));
        return;
    }
    // Asked once for all the old tracks together, and only when there are some; a refusal ends the
    // whole addition.
    if (!replaced.isEmpty()
        && !ConfirmDeleting(
            QStringLiteral("Adding the tracks deletes %1 from the card:")
                .arg(replaced.size() == 1 ? QStringLiteral("this track") : QStringLiteral("these tracks")),
            replaced))
        return;
    if (!folderThere) {
        const TrackOutcome made = EnsureFolder(mp3Folder_);
        if (!made.IsDone()) {
            Fail(TrackFailureText(made, QString()));
            Refresh();
            return;
        }
    }

    // Set before SetBusy and ShowCopyProgress, which both go by it, and connected before Start so
    // that no signal is missed. The dialog is the job's parent and would delete it along with
    // itself.
    copy_ = new CopyJob(mp3Folder_, std::move(items), this);
    connect(copy_, &CopyJob::Progressed, this, &TracksDialog::ShowCopyProgress);
    connect(copy_, &CopyJob::Ended, this, &TracksDialog::CopyEnded);
    SetBusy(true);
    ShowResult(QString());
    ShowCopyProgress(0, 0);
    // Half a second later the job may have ended and another may be running, so the area is shown
    // only if copy_ is still the job this timer was started for.
    QTimer::singleShot(kProgressAfterMs, this, [this, job = copy_] {
        if (copy_ == job)
            CopyArea->show();
    });
    copy_->Start();
}

void TracksDialog::ShowCopyProgress(std::size_t file, std::uint64_t bytes)
{
    // Progress that arrives once CopyEnded has cleared copy_ has no job to read from.
    if (!copy_)
        return;
    const auto& items = copy_->Items();
    std::uint64_t total = 0;
    for (const CopyJob::Item& item : items)
        total += item.bytes;
    // `file` may equal the number of files, when none is under way; the name is then empty, and
    // the count below stays at "3 of 3" instead of "4 of 3".
    CopyFile->setText(file < items.size() ? Text(items[file].name) : QString());
    // 3 MB of 12 MB give 1000 * 3 / 12 = 250, a quarter of the bar. It multiplies first because
    // bytes / total in whole numbers would be 0 until the end. Files that are all empty would
    // divide by 0 and show 0 instead.
    CopyProgress->setValue(total > 0 ? static_cast<int>(1000 * bytes / total) : 0);
    CopyCount->setText(QStringLiteral("%1 of %2 files, %3 of %4 MB")
                           .arg(std::min(file + 1, items.size()))
                           .arg(items.size())
                           .arg(Megabytes(bytes, std::round), Megabytes(total, std::round)));
}

// Clears copy_ before Refresh, so that SetBusy enables the controls again. The job is still needed
// for its items and outcome, so it is deleted by deleteLater, after control has gone back to the
// event loop, and not here.
void TracksDialog::CopyEnded()
{
    CopyJob* job = copy_;
    copy_ = nullptr;
    job->deleteLater();
    CopyArea->hide();
    Refresh();
    QStringList copied;
    for (std::size_t i = 0; i < job->Copied(); ++i)
        copied << Text(job->Items()[i].name);
    const QString kept = copied.isEmpty()
        ? QStringLiteral("No track was copied.")
        : QStringLiteral("These tracks were copied before and stay on the card:\n\n") + Lines(copied);
    const TrackOutcome& outcome = job->Outcome();
    if (outcome.IsDone()) {
        ShowResult(copied.size() == 1 ? QStringLiteral("1 track copied to the card")
                                      : QStringLiteral("%1 tracks copied to the card").arg(copied.size()));
    } else if (outcome.result == TrackResult::Cancelled) {
        // The user asked for this cancel in order to close, so the window goes without a message.
        if (closeWhenCopyEnds_) {
            done(QDialog::Rejected);
            return;
        }
        Fail(QStringLiteral("Copying was cancelled; the file under way was taken away. ") + kept);
    } else {
        // Files are copied in order, so the number copied is also the index of the one that
        // failed: after 2 copied files it is Items()[2], the third. If all were copied there is no
        // such file and the name stays empty.
        const QString underWay
            = job->Copied() < job->Items().size() ? Text(job->Items()[job->Copied()].name) : QString();
        Fail(TrackFailureText(outcome, underWay)
            + QStringLiteral(
                "\n\nThe file under way was taken away; the table shows what the card holds now. ")
            + kept);
    }
    // Reached when the copy finished or failed before the wish to close could cancel it: the
    // result is told first, and then the window closes.
    if (closeWhenCopyEnds_)
        done(QDialog::Rejected);
}

// The range check also serves MoveSelected, which may ask for slide 0 or one past the last. copy_
// is checked again because a drop arrives queued, and a copy may have started since.
void TracksDialog::SwapSlides(std::int32_t a, std::int32_t b)
{
    if (copy_ || a < 1 || b < 1 || a > slides_ || b > slides_ || a == b)
        return;
    // The files are listed from the card now and not taken from card_, which is only as new as the
    // last Refresh.
    const SlideFiles first { a, TrackFilesOf(mp3Folder_, a) };
    const SlideFiles second { b, TrackFilesOf(mp3Folder_, b) };
    if (first.tracks.empty() && second.tracks.empty())
        return;
    // The leading :: calls the free function; without it the name would mean this method.
    const TrackOutcome swapped = ::SwapSlides(mp3Folder_, first, second);
    // The selection follows the track: after slide 4 moves down, slide 5 is selected, and pressing
    // Alt+Down again carries the same track on to 6. It is set before Refresh, which keeps the
    // selection it finds.
    Table->SelectSlide(b);
    Refresh();
    if (!swapped.IsDone())
        Fail(TrackFailureText(swapped, QString())
            + QStringLiteral("\n\nThe table shows what the card holds now."));
    else
        ShowResult(QStringLiteral("The tracks of slides %1 and %2 changed places")
                       .arg(std::min(a, b))
                       .arg(std::max(a, b)));
}

void TracksDialog::MoveSelected(std::int32_t step)
{
    const std::int32_t slide = Table->SelectedSlide();
    if (slide > 0)
        SwapSlides(slide, slide + step);
}

// Removes every track of the slide, not just one, after naming them all in the question.
void TracksDialog::Remove()
{
    const std::int32_t slide = Table->SelectedSlide();
    if (copy_ || slide == 0)
        return;
    const std::vector<fs::path> files = TrackFilesOf(mp3Folder_, slide);
    if (files.empty())
        return;
    QStringList names;
    for (const fs::path& file : files)
        names << Text(file);
    if (!ConfirmDeleting(QStringLiteral("Delete the track%1 of slide %2 from the card?")
                             .arg(files.size() == 1 ? QString() : QStringLiteral("s"))
                             .arg(slide),
            names))
        return;
    const TrackOutcome removed = RemoveTracks(mp3Folder_, files);
    Refresh();
    if (!removed.IsDone())
        Fail(TrackFailureText(removed, QString())
            + QStringLiteral("\n\nThe table shows what the card holds now."));
    else
        ShowResult(QStringLiteral("Slide %1 has no track now").arg(slide));
}

// Takes the remark as typed and lets TrackFileName make the file name from it and the slide
// number. The cell already shows the typed text, so each way out after the first check refreshes
// it to what the card holds.
void TracksDialog::Rename(std::int32_t slide, const QString& remark)
{
    if (copy_ || slide < 1 || static_cast<std::size_t>(slide) > card_.slides.size())
        return;
    const SlideTracks& tracks = card_.slides[static_cast<std::size_t>(slide - 1)];
    // The edited text would name no single file if the slide has no track or several.
    if (tracks.count != 1) {
        Refresh();
        return;
    }
    // Copied out because Refresh replaces card_, after which `tracks` must not be used.
    const fs::path from = tracks.tracks.front().file;
    const fs::path to = PathFromUtf8(TrackFileName(slide, remark.toStdString()));
    if (to == from) {
        Refresh();
        return;
    }
    const TrackOutcome renamed = RenameTrack(mp3Folder_, from, to);
    Refresh();
    // Told apart from other failures so that the message can give the name that was taken, which
    // is the new one.
    if (renamed.trouble == CardTrouble::NameTaken)
        Fail(QStringLiteral("The card holds a file named %1 already; the track keeps its name.")
                 .arg(Text(to)));
    else if (!renamed.IsDone())
        Fail(TrackFailureText(renamed, QString())
            + QStringLiteral("\n\nThe table shows what the card holds now."));
    else
        ShowResult(QStringLiteral("Slide %1's track is named %2").arg(slide).arg(Text(to)));
}

// QDialog calls this for Escape and also from its own closeEvent, which is reached here only when
// no copy runs.
void TracksDialog::reject()
{
    // Escape while copying cancels the copy; the dialog stays.
    if (copy_) {
        copy_->Cancel();
        return;
    }
    QDialog::reject();
}

void TracksDialog::closeEvent(QCloseEvent* event)
{
    if (!copy_) {
        QDialog::closeEvent(event);
        return;
    }
    // The window cannot go while the job runs. It stays open now, and CopyEnded closes it later if
    // the answer is Yes.
    event->ignore();
    QMessageBox box(QMessageBox::Question, windowTitle(),
        QStringLiteral(
            "Tracks are being copied to the card. Cancel the copy and close?\n\nThe file under way is "
            "taken away; the files copied so far stay."),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // The copy goes on while the question is open and may end meanwhile, so copy_ is looked at
    // again before it is used.
    if (box.exec() == QMessageBox::Yes && copy_) {
        // Set before Cancel, so that CopyEnded finds it however soon the end is reported.
        closeWhenCopyEnds_ = true;
        copy_->Cancel();
    }
}
