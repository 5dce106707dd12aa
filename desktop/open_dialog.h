#pragma once

#include <QString>

class QWidget;

// Runs the open-file dialog modally over `parent`, titled `title`, opened in
// `folder` and showing the files that `filter` lists ("Name (*.txt)"), and
// returns the full path of the file chosen, or an empty text when the user
// cancelled. The dialog is Qt's own on every system, the same everywhere: it
// takes the typed name of a file that does not exist, lists the memory cards
// mounted now at the top of its side bar, and keeps nothing from one opening
// to the next.
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
