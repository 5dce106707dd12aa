/*
 * Shows one row for each slide of a card check and turns edits, drags and drops into signals,
 * without changing the card or moving its own rows. Show fills the rows from a CardTracks; a
 * finished edit, a dropped row or dropped files then leave as RemarkEdited, SlidesSwapped or
 * FilesDropped, and the table shows the result when Show is called again. Rows count from 0 and
 * slides from 1, so each crossing between them adds or takes away 1, and 0 stands for no slide.
 */
#include "track_table.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include "track_plan.h"
#include "utf8_text.h"

namespace {

// The order must match the header labels, and the number of columns the 4 given to QTableWidget in
// the constructor.
enum Column { kSlide, kTrack, kLength, kState };

// What a row carries while it is dragged: its slide's number.
const QString kSlideMime = QStringLiteral("application/x-slideviewer-config-slide");

// Takes all or nothing: one web address or folder among the URLs empties the whole list, so a
// mixed drop is refused instead of being taken in part.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

} // namespace

TrackTable::TrackTable(QWidget* parent)
    : QTableWidget(0, 4, parent)
{
    setHorizontalHeaderLabels({ QStringLiteral("Slide"), QStringLiteral("Track"), QStringLiteral("Length"),
        QStringLiteral("State") });
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kTrack, QHeaderView::Stretch);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAccessibleName(QStringLiteral("Tracks of the slides"));
    // itemChanged also fires for the items Show puts in, so showing_ keeps a refill from being
    // reported as a user's edit.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_ && item->column() == kTrack)
            emit RemarkEdited(item->row() + 1, item->text());
    });
}

// Makes new items for every row; setItem takes ownership of each and deletes the one it replaces,
// so no item pointer may be kept across a call.
void TrackTable::Show(const CardTracks& card)
{
    showing_ = true;
    // Read before the row count changes, and selected again at the end. If the new card has fewer
    // slides than that, SelectSlide clears the selection.
    const std::int32_t selected = SelectedSlide();
    setRowCount(static_cast<int>(card.slides.size()));
    for (std::size_t i = 0; i < card.slides.size(); ++i) {
        const SlideTracks& slide = card.slides[i];
        const int row = static_cast<int>(i);
        const auto cell = [this, row](int column, const std::string& text, bool editable) {
            auto* item = new QTableWidgetItem(FromUtf8(text));
            Qt::ItemFlags flags
                = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
            if (editable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            setItem(row, column, item);
        };
        cell(kSlide, std::to_string(i + 1), false);
        // Only a slide with one track has one name to change.
        cell(kTrack, RemarksText(slide), slide.count == 1);
        cell(kLength, LengthColumnText(slide), false);
        cell(kState, SlideStateText(slide), false);
    }
    resizeColumnToContents(kSlide);
    SelectSlide(selected);
    showing_ = false;
}

std::int32_t TrackTable::SelectedSlide() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    return ranges.isEmpty() ? 0 : ranges.constFirst().topRow() + 1;
}

void TrackTable::SelectSlide(std::int32_t slide)
{
    if (slide < 1 || slide > rowCount()) {
        clearSelection();
        return;
    }
    selectRow(slide - 1);
}

// The data reads "process table slide", such as "4120 99328 7" for slide 7. The process number is
// needed because a table in another running copy of the program could have the same address. The
// caller owns the result until it gives it to a QDrag.
QMimeData* TrackTable::DragData(std::int32_t slide) const
{
    auto* data = new QMimeData;
    data->setData(kSlideMime,
        QByteArray::number(QCoreApplication::applicationPid()) + ' '
            + QByteArray::number(reinterpret_cast<quintptr>(this)) + ' ' + QByteArray::number(slide));
    return data;
}

std::int32_t TrackTable::DraggedSlide(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kSlideMime))
        return 0;
    const QList<QByteArray> parts = data->data(kSlideMime).split(' ');
    if (parts.size() != 3 || parts[0] != QByteArray::number(QCoreApplication::applicationPid())
        || parts[1] != QByteArray::number(reinterpret_cast<quintptr>(this)))
        return 0;
    // toInt gives 0 for text that is no number, which the range check turns into "no slide" like
    // any number past the last row.
    const int slide = parts[2].toInt();
    return slide >= 1 && slide <= rowCount() ? slide : 0;
}

// Replaces the view's own drag, which would carry the items' data and clear or remove the dragged
// row after a move. Here the row stays, and the drop reports the swap through dropEvent.
void TrackTable::startDrag(Qt::DropActions)
{
    const std::int32_t slide = SelectedSlide();
    if (slide == 0)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData(slide));
    drag->exec(Qt::MoveAction);
}

void TrackTable::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // The position is not looked at yet: dragMoveEvent decides row by row, and it is only asked
    // once the drag has been accepted here.
    if (DraggedSlide(data) > 0 || !LocalFiles(data).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrackTable::dragMoveEvent(QDragMoveEvent* event)
{
    // rowAt gives -1 below the last row, where a drop would name no slide.
    const bool ontoRow = rowAt(event->position().toPoint().y()) >= 0;
    const QMimeData* data = event->mimeData();
    if (ontoRow && (DraggedSlide(data) > 0 || !LocalFiles(data).isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrackTable::dropEvent(QDropEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    const QMimeData* data = event->mimeData();
    if (row < 0) {
        event->ignore();
        return;
    }
    const auto to = static_cast<std::int32_t>(row + 1);
    // A row of this table is looked for first, and 0 falls through to the files. A row dropped on
    // itself is accepted but sends no signal, as there is nothing to swap.
    if (const std::int32_t from = DraggedSlide(data)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (from != to)
            emit SlidesSwapped(from, to);
        return;
    }
    const QStringList files = LocalFiles(data);
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // A copy only: a move would have the dragging program delete the files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit FilesDropped(to, files);
}
