#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Lets the user drop files on the window, anywhere on it: MP3 files (one or
// more local files, each named .mp3 in any letter case) are handed to
// `openTracks`, and any other one local file, the config file, to `open`,
// once the drop has returned to the dragging program. Anything else (several
// files that are not all MP3 files, a folder, a remote address, text) is
// refused while it is dragged, and a drop of it is never handed on. The
// window's controls take no drops of their own.
void AcceptFileDrops(QWidget* window, std::function<void(const QString& path)> open,
    std::function<void(const QStringList& mp3Files)> openTracks);
