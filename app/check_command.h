#pragma once

#include <QString>

#include "console_answer.h"

// slideviewer-config --check PATH: is the card ready for the viewer? The
// settings the window would hold after loading the card's file, then every
// finding of the card check, then the details (each slide's track, the files
// that do not count), without a window and without writing anything. PATH is
// the card's folder, whose config.txt is read, or the file itself; relative
// paths are taken from the working directory.

// The exit statuses.
inline constexpr int kCardReady = 0; // no finding needs attention
inline constexpr int kCardNeedsAttention = 1; // a file that holds no settings too
// Could not check: no settings file at PATH, it cannot be opened, or a read
// failed partway. The reason goes to standard error.
inline constexpr int kCouldNotCheck = 2;

ConsoleAnswer CheckCardAt(const QString& path);
