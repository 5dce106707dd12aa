#include "file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "error_report.h"
#include "tform1.h"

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
    explicit FileDrop(TForm1& form)
        : QObject(&form)
        , form_(form)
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
                // file is read, and any failure reported, after that.
                QMetaObject::invokeMethod(
                    &form_, [this, path] { Open(path); }, Qt::QueuedConnection);
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    void Open(const QString& path)
    {
        // A drop stands for a click on "Load Config.txt" and a choice in its
        // dialog: the button takes the focus first, which finishes the field
        // being edited, so that no field is being edited while the file is
        // applied.
        form_.Button1->setFocus(Qt::OtherFocusReason);
        RunHandler(&form_, [this, &path] { form_.LoadChosenFile(path); });
    }

    TForm1& form_;
};

} // namespace

void AcceptFileDrops(TForm1& form)
{
    // Drops over a control go to the first of it and its parents that takes
    // drops; the line edits would take text, so only the window does.
    for (QWidget* control : form.findChildren<QWidget*>())
        control->setAcceptDrops(false);
    form.setAcceptDrops(true);
    form.installEventFilter(new FileDrop(form));
}
