#pragma once

#include <cstdint>
#include <string_view>

// What a file's name says of it as a track. For slide n the viewer plays a
// file whose name starts with n as four digits and ends in .mp3, any letter
// case: "0001 Welcome.mp3", "0002.MP3", and "00012.mp3" for slide 1. What lies
// between is a remark, whatever it is. Only the name is looked at.

enum class TrackNameVerdict {
    Track, // four digits first, .mp3 last
    NotMeant, // nothing in it looks like a track: "notes.txt", "Thumbs.db"
    // Names that look meant as a track (they start with a digit, or end in
    // an audio file's extension) but are none:
    Hidden, // "._0001 a.mp3", ".0001.mp3": another system's leftovers
    ControlCharacter, // a name no card's file system can hold
    NoFourDigits, // "1.mp3", "01 intro.mp3", "Intro.mp3"
    NotMp3, // "0003 narration.wav", "0003.mp3.txt"
};

struct TrackName {
    TrackNameVerdict verdict = TrackNameVerdict::NotMeant;
    // For a Track: the number its four digits give, 0 to 9999.
    std::int32_t number = 0;
};

// `name` is a file's name, in UTF-8.
TrackName ReadTrackName(std::string_view name);

// The remark of a track's name: what lies between its four digits and .mp3,
// less the blanks around it: "Canal tour" for "0001 Canal tour.mp3", "" for
// "0001.mp3".
std::string_view TrackRemark(std::string_view trackName);
