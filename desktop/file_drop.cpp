#include "file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The local files that the drag carries, or none when it carries anything
// else or cannot be dropped now.
QStringList DraggedFiles(const QDropEvent& drag)
{
    // A copy only: a move would have the dragging program delete the files.
    if (QApplication::activeModalWidget() || !(drag.possibleActions() & Qt::CopyAction))
        return {};
    const QMimeData* data = drag.mimeData();
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

bool AllMp3(const QStringList& files)
{
    for (const QString& file : files)
        if (!file.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive))
            return false;
    return true;
}

class FileDrop : public QObject {
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> open,
        std::function<void(const QStringList&)> openTracks)
        : QObject(window)
        , open_(std::move(open))
        , openTracks_(std::move(openTracks))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drag = static_cast<QDropEvent*>(event);
            const QStringList files = DraggedFiles(*drag);
            const bool tracks = !files.isEmpty() && AllMp3(files);
            // An ignored drag shows the no-drop cursor.
            if (!tracks && files.size() != 1) {
                drag->ignore();
                return true;
            }
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            if (event->type() == QEvent::Drop) {
                // The dragging program waits for the drop to return; the
                // files are opened, and any failure reported, after that.
                QMetaObject::invokeMethod(
                    this,
                    [this, files, tracks] {
                        if (tracks)
                            openTracks_(files);
                        else
                            open_(files.constFirst());
                    },
                    Qt::QueuedConnection);
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const QString&)> open_;
    std::function<void(const QStringList&)> openTracks_;
};

} // namespace

void AcceptFileDrops(QWidget* window, std::function<void(const QString& path)> open,
    std::function<void(const QStringList& mp3Files)> openTracks)
{
    // Drops over a control go to the first of it and its parents that takes
    // drops; the line edits would take text, so only the window does.
    for (QWidget* control : window->findChildren<QWidget*>())
        control->setAcceptDrops(false);
    window->setAcceptDrops(true);
    window->installEventFilter(new FileDrop(window, std::move(open), std::move(openTracks)));
}
