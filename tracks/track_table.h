#pragma once

#include <QStringList>
#include <QMimeData>
#include <QTableWidget>

#include <cstdint>

#include "card_tracks.h"

// The slides and their tracks, one row a slide: its number, the remark of
// its track's name, the track's length and its state as the card check sees
// it. A row dragged onto another asks for the two slides' tracks to change
// places; files dropped onto a row ask to be added from that slide on; the
// remark of a slide with one track can be edited in place.
class TrackTable : public QTableWidget {
    Q_OBJECT

public:
    explicit TrackTable(QWidget* parent);

    void Show(const CardTracks& card);
    // What a drag of the row of `slide` carries: the slide, and which table
    // it comes from, so that only a drop on this table takes it.
    QMimeData* DragData(std::int32_t slide) const;
    // The slide of the selected row, or 0.
    std::int32_t SelectedSlide() const;
    void SelectSlide(std::int32_t slide);

signals:
    void SlidesSwapped(std::int32_t from, std::int32_t to);
    void FilesDropped(std::int32_t slide, const QStringList& paths);
    void RemarkEdited(std::int32_t slide, const QString& remark);

protected:
    // The slide a drag from this table carries, or 0.
    std::int32_t DraggedSlide(const QMimeData* data) const;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool showing_ = false;
};
