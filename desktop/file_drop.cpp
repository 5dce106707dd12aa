#include "file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The local file that the drag carries, or an empty text when it carries
// anything else or cannot be dropped now.
QString DraggedFile(const QDropEvent& drag)
{
    // A copy only: a move would have the dragging program delete the file.
    if (QApplication::activeModalWidget() || !(drag.possibleActions() & Qt::CopyAction))
        return {};
    const QMimeData* data = drag.mimeData();
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString path = urls.constFirst().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

class FileDrop : public QObject {
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> open)
        : QObject(window)
        , open_(std::move(open))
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
            const QString path = DraggedFile(*drag);
            // An ignored drag shows the no-drop cursor.
            if (path.isEmpty()) {
                drag->ignore();
                return true;
            }
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            if (event->type() == QEvent::Drop) {
                // The dragging program waits for the drop to return; the
                // file is opened, and any failure reported, after that.
                QMetaObject::invokeMethod(
                    this, [this, path] { open_(path); }, Qt::QueuedConnection);
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const QString&)> open_;
};

} // namespace

void AcceptFileDrops(QWidget* window, std::function<void(const QString& path)> open)
{
    // Drops over a control go to the first of it and its parents that takes
    // drops; the line edits would take text, so only the window does.
    for (QWidget* control : window->findChildren<QWidget*>())
        control->setAcceptDrops(false);
    window->setAcceptDrops(true);
    window->installEventFilter(new FileDrop(window, std::move(open)));
}
