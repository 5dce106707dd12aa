#pragma once

#include <string>
#include <vector>

#include "card_tracks.h"

// What the window's label and the command line say about the card's tracks.

// "No MP3 folder found", "MP3 folder cannot be read", or "MP3 tracks: 10 of 12
// found, none for slides 5, 7; not MP3 audio for slide 3; more than one for
// slide 1". A slide is found when it has a track of MP3 audio.
std::string TrackSummary(const CardTracks& tracks);

// No MP3 folder, one that cannot be read, or a slide without exactly one
// track of MP3 audio.
bool TracksNeedAttention(const CardTracks& tracks);

// "3 tracks lie beside config.txt; the viewer looks in MP3", or "" when none do.
std::string TracksBesideConfigText(const CardTracks& tracks);

// The lines of the details: where the check looked and what a track's name
// must be, then, when the folder was listed, one line per slide checked
// ("Slide 1: 0001 Welcome.mp3 (0:42)", "Slide 5: no track", "Slide 3: 0003
// intro.mp3 (not MP3 audio)"), then the files that look meant as tracks but
// do not count ("Not counted: 1.mp3 (the name must start with four digits,
// 0001)"), at most kNotCountedKept of them, then "and N more".
std::vector<std::string> TrackDetails(const CardTracks& tracks);
