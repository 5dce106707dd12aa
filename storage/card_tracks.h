#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The MP3 tracks on the card for the slides the viewer shows. For slide n the
// viewer plays a file from the folder named MP3 (any letter case) beside
// config.txt: a regular file of more than 0 bytes (or a link to one), not
// hidden, whose name starts with n as four digits and ends in .mp3 (any
// letter case). What lies between is a remark, whatever it is:
// "0001 Welcome.mp3", "0002.MP3", and "00012.mp3" for slide 1. Only names,
// types and sizes are read; nothing is written.

// A drum holds at most this many slides, so no more are ever checked.
constexpr std::int32_t kMostSlidesChecked = 21;
// The names kept for one slide; further tracks of that slide are only counted.
constexpr std::size_t kTrackNamesKept = 5;

// The slides to check: AmountOfSlides as the file holds it (any number),
// held to 0 .. the drum size (10 or 21).
std::int32_t SlidesToCheck(std::int32_t amountOfSlides, std::int32_t drumSize);

enum class Mp3Folder {
    Found,
    Missing, // no folder named MP3, or no card folder
    Unreadable, // the folder is there but cannot be listed to the end
};

struct SlideTracks {
    std::size_t count = 0; // every track of the slide
    std::vector<std::string> names; // the first kTrackNamesKept in byte order, as UTF-8
};

struct CardTracks {
    Mp3Folder folder = Mp3Folder::Missing;
    std::filesystem::path cardFolder; // as given; "." when given empty
    // The folder listed; when there is none, cardFolder / "MP3".
    std::filesystem::path mp3Folder;
    // Slide n at [n - 1], one for each slide checked. All without tracks
    // when the folder was not listed.
    std::vector<SlideTracks> slides;
};

// Looks for the tracks of slides 1 .. slides (held to 0 .. kMostSlidesChecked)
// in the MP3 folder of cardFolder, the folder that holds config.txt (empty:
// the working folder). Every failure of the file system is part of the
// result; nothing is thrown but std::bad_alloc.
CardTracks CheckCardTracks(const std::filesystem::path& cardFolder, std::int32_t slides);

// In ascending order.
std::vector<std::int32_t> SlidesWithoutTrack(const CardTracks& tracks);
std::vector<std::int32_t> SlidesWithSeveralTracks(const CardTracks& tracks);
