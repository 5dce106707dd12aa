#pragma once

#include <functional>

class QString;
class QWidget;

// Lets the user drop a config file on the window: one local file dropped
// anywhere on it is handed to `open`, once the drop has returned to the
// dragging program. Anything else (several files, a folder, a remote
// address, text) is refused while it is dragged, and a drop of it is never
// handed on. The window's controls take no drops of their own.
void AcceptFileDrops(QWidget* window, std::function<void(const QString& path)> open);
