#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "track_audio.h"

// The MP3 tracks on the card for the slides the viewer shows. For slide n the
// viewer plays a file from the folder named MP3 (any letter case) beside
// config.txt whose name is a track's name for n (track_name.h) and which
// holds MP3 audio. Hidden names and empty files do not count. Names, types,
// sizes and the head of each track are read; nothing is written.

// A drum holds at most this many slides, so no more are ever checked.
constexpr std::int32_t kMostSlidesChecked = 21;
// The names kept for one slide; further tracks of that slide are only counted.
constexpr std::size_t kTrackNamesKept = 5;
// The files kept of those that look meant as tracks but do not count.
constexpr std::size_t kNotCountedKept = 20;

// The slides to check: AmountOfSlides as the record holds it (any number),
// held to 0 .. the drum size (10 or 21).
std::int32_t SlidesToCheck(std::int32_t amountOfSlides, std::int32_t drumSize);

enum class Mp3Folder {
    Found,
    Missing, // no folder named MP3, or no card folder
    Unreadable, // the folder is there but cannot be listed to the end
};

struct Track {
    std::string name; // UTF-8, as the folder lists it
    std::filesystem::path file;
    TrackAudio audio;
};

struct SlideTracks {
    std::size_t count = 0; // every track of the slide
    std::vector<Track> tracks; // the first kTrackNamesKept in byte order
};

// What the viewer finds to play for a slide.
enum class SlideAudio {
    Mp3, // a track of MP3 audio (one of several, maybe)
    NoTrack,
    NotMp3Audio, // tracks, none of which holds MP3 audio
    CannotBeRead, // tracks that could not be read, and none of MP3 audio
};
SlideAudio AudioOf(const SlideTracks& slide);

// A slide's tracks in one word, as a list of the slides shows them.
enum class SlideState {
    Ready, // one track, of MP3 audio
    NoTrack,
    NotMp3Audio,
    CannotBeRead,
    SeveralTracks, // more than one track: which one plays is a matter of chance
};
SlideState StateOf(const SlideTracks& slide);

// A file that looks meant as a track but does not count, and why:
// "1.mp3", "the name must start with four digits, 0001".
struct NotCounted {
    std::string name; // UTF-8, as the folder lists it
    std::string reason;
    // A track's name, but of a slide beyond those the viewer shows.
    bool beyondSlides = false;
};

struct CardTracks {
    Mp3Folder folder = Mp3Folder::Missing;
    std::filesystem::path cardFolder; // as given; "." when given empty
    // The folder listed; when there is none, cardFolder / "MP3".
    std::filesystem::path mp3Folder;
    // Slide n at [n - 1], one for each slide checked. All without tracks
    // when the folder was not listed.
    std::vector<SlideTracks> slides;
    // The first kNotCountedKept in byte order, and how many there are.
    std::vector<NotCounted> notCounted;
    std::size_t notCountedTotal = 0;
    // Files beside config.txt, in the card folder itself, that would be
    // tracks of slides that have none in the MP3 folder.
    std::size_t besideConfig = 0;
};

// Looks for the tracks of slides 1 .. slides (held to 0 .. kMostSlidesChecked)
// in the MP3 folder of cardFolder, the folder that holds config.txt (empty:
// the working folder). Every failure of the file system is part of the
// result; nothing is thrown but std::bad_alloc.
CardTracks CheckCardTracks(const std::filesystem::path& cardFolder, std::int32_t slides);

// Every track of `slide` in the MP3 folder, by name in byte order: what
// replacing or removing the slide's track takes away. Empty when the folder
// cannot be listed.
std::vector<std::filesystem::path> TrackFilesOf(const std::filesystem::path& mp3Folder, std::int32_t slide);

// In ascending order: the slides whose audio is `audio`, and those with more
// than one track.
std::vector<std::int32_t> SlidesWith(const CardTracks& tracks, SlideAudio audio);
std::vector<std::int32_t> SlidesWithSeveralTracks(const CardTracks& tracks);
