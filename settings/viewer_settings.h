#pragma once

#include <cstdint>
#include <string>

// The viewer's seven settings, the drum size the window limits the slide
// count by, and the window's three state values. Plain data: the window owns
// one instance for the whole run and keeps its controls in step with it.
// The initial values are the first values the window starts from.
struct ViewerSettings {
    // The values written to config.txt, under the key letter in the comment.
    std::int32_t AmountOfSlides = 10; // A
    std::int32_t FadeInOut = 1; // B: 1 fades the lamp, 0 switches it
    std::int32_t LampOffDelay = 60; // C: seconds; 0 keeps the lamp on
    std::int32_t ReturnToFirst = 0; // D: seconds; 0 never returns
    std::int32_t FixedInterval = 0; // E: seconds; 0 no automatic change
    std::int32_t Mp3Enabled = 0; // F: 1 plays a track per slide
    std::int32_t AudioVolume = 25; // H: 0 (off) to 30 (full)

    // 10 or 21: the viewer model. Not stored in the file.
    std::int32_t DrumSize = 10;

    // The file being edited, absolute or relative to the working directory.
    std::string ConfigPath;
    // "New config.txt" was pressed; stays set until the program ends.
    bool NewConfig = false;
    // A file is being read; the window's handlers skip most of their work.
    bool Loading = false;
};
