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
// preferences (macOS), it cannot move them. What the dialog notes there (its
// last folder, view and history) changes nothing that matters: it is always
// given its folder and its side bar when it opens.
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
