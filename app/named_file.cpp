#include "named_file.h"

#include <QFileInfo>
#include <QTimer>

#include "tform1.h"

void OpenNamedFileOnceShown(TForm1& window, const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    // Run by the event loop, as a choice in the dialog is.
    QTimer::singleShot(0, &window, [&window, path] { window.OpenFile(path); });
}
