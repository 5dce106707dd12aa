#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "folder_listing.h"

// The names the track operations give files in the card's MP3 folder. A
// track's name starts with its slide as four digits ("0003 Canal tour.mp3");
// what follows them (" Canal tour.mp3") is the name's rest, which a track
// keeps when it moves to another slide. While an operation works, the files
// of its own have hidden names (a leading dot), which the viewer and the card
// check pass over, and which no other program makes:
// - ".copy-Ab3xYz.part": a copy on its way to the card; left behind, it is
//   removed.
// - ".swap-0003-0004 Canal tour.mp3": the track " Canal tour.mp3" on its way
//   from slide 3 to slide 4; left behind, it is put under one of the two.
// Names are compared unit by unit, as the folder lists them.

// Slide `slide` (1 to 9999) as four digits: "0003".
std::string SlideDigits(std::int32_t slide);

// Whether `name` starts with the four digits `digits`.
bool StartsWithDigits(const std::filesystem::path& name, std::string_view digits);
// The four digits `name` starts with, or nothing.
std::optional<std::string> DigitsOf(const std::filesystem::path& name);

// `name` with its first four characters, its slide's digits, replaced by
// `digits`.
std::filesystem::path WithDigits(const std::filesystem::path& name, std::string_view digits);
// The name of a track of the slide `digits` whose name's rest is `rest`.
std::filesystem::path NameOnSlide(std::string_view digits, const std::filesystem::path& rest);

// A fresh name for a copy on its way: ".copy-" and six random letters or
// digits, ".part".
std::filesystem::path PartialCopyName();
bool IsPartialCopyName(NativeName name);

// The hidden name of the track `trackName`, which starts with `fromDigits`,
// on its way to the slide `toDigits`.
std::filesystem::path BetweenSlidesName(
    const std::filesystem::path& trackName, std::string_view fromDigits, std::string_view toDigits);

// What a hidden name of a track between two slides says.
struct BetweenSlides {
    std::string fromDigits;
    std::string toDigits;
    std::filesystem::path rest; // " Canal tour.mp3", ".mp3"
};
std::optional<BetweenSlides> ReadBetweenSlidesName(NativeName name);

// The slide's four digits of a name the viewer plays as a track: not
// hidden, starting with four digits, ending in .mp3 in any letter case.
std::optional<std::string> TrackDigits(NativeName name);

// Whether a card that ignores letter case (FAT, and every card on Windows)
// could take the two names for one: names of ASCII only that are equal but
// for the case of their letters, or names of the same length in which each
// character beyond ASCII could be the other's in another case.
bool CouldBeOneName(const std::filesystem::path& a, const std::filesystem::path& b);
