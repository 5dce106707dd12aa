#pragma once

#include <QString>

class TForm1;

// Loads the FILE named on the command line as soon as the window shows, as
// if it had been chosen in the "Load Config.txt" dialog, which hands over a
// full path: a relative one is taken from the working directory.
void OpenNamedFileOnceShown(TForm1& window, const QString& file);
