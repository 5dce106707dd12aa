#pragma once

#include <QString>
#include <QTemporaryDir>

// Qt's own file dialog remembers its history, last folder, side bar and view
// in QtProject.conf in the user's configuration folder, a file shared by every
// Qt program: it reads it when it is made and writes it when it is destroyed.
// For as long as an object of this class lives, Qt's settings are read from
// and written to a private, empty folder of the process instead, removed
// afterwards; so the dialog starts the same every time and leaves nothing
// behind. Make it before the dialog and let it outlive it.
//
// Where Qt's settings live in the registry (Windows) or in the system's
// preferences (macOS), it cannot move them; there the system's own dialog is
// used, and what Qt notes for it (the last folder, the view) is never read
// back, since the dialog is always given its folder.
class PrivateDialogSettings {
public:
    PrivateDialogSettings();
    ~PrivateDialogSettings();
    PrivateDialogSettings(const PrivateDialogSettings&) = delete;
    PrivateDialogSettings& operator=(const PrivateDialogSettings&) = delete;

private:
    QString previousFolder_;
    QTemporaryDir folder_;
};
