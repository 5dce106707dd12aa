#pragma once

#include <QString>

// slideviewer-config --check PATH: the settings of the card's file and its
// MP3 tracks on standard output, without a window and without writing
// anything. PATH is the card's folder, whose config.txt is read, or the file
// itself; relative paths are taken from the working directory.

// The exit statuses.
inline constexpr int kCardReady = 0;
// MP3 audio is on, and the MP3 folder is missing or cannot be read, or a
// slide has no track or more than one (TracksNeedAttention).
inline constexpr int kTracksNeedAttention = 1;
// No settings file could be read: the reason goes to standard error.
inline constexpr int kNoSettingsFile = 2;

int CheckCard(const QString& path);
