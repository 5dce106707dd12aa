#pragma once

#include <string>

#include "card_tracks.h"

// What the window's label and the command line say about the card's tracks.

// "No MP3 folder found", "MP3 folder cannot be read", or
// "MP3 tracks: 10 of 12 found, none for slides 5, 7; more than one for slide 1".
std::string TrackSummary(const CardTracks& tracks);

// No MP3 folder, one that cannot be read, a slide without a track or one with
// more than one: the window shows the summary in its warning colour, and the
// command line exits with 1.
bool TracksNeedAttention(const CardTracks& tracks);

// Lines joined by "\n": where the check looked and what a track's name must
// be, then, when the folder was listed, one line per slide checked:
// "Slide 1: 0001 Welcome.mp3", "Slide 5: no track",
// "Slide 3: 0003 a.mp3, 0003 b.mp3".
std::string TrackDetails(const CardTracks& tracks);
