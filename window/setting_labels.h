#pragma once

#include <QString>

#include <array>
#include <string_view>

#include "config_format.h"

// What the window calls each setting of the file: the text of the control
// that names its field or is its box. The window's design and --check both
// take the texts from here.
struct SettingLabel {
    char key;
    std::string_view text;
};

// In the file's order.
inline constexpr std::array<SettingLabel, kValueLineCount> kSettingLabels { {
    { kKeyAmountOfSlides, "Amount of slides in drum:" }, // Label3
    { kKeyFadeInOut, "Fade in-out slide illumination?" }, // CheckBox1
    { kKeyLampOffDelay, "Turn off lamp after x seconds: " }, // Label7
    { kKeyReturnToFirst, "Return to first slide in seconds" }, // Label5
    { kKeyFixedInterval, "Fixed interval slide exchange seconds?" }, // Label8
    { kKeyMp3Enabled, "MP3 audio" }, // CheckBox3
    { kKeyAudioVolume, "Audio Volume" }, // Label4
} };

// The label of the setting stored under `key`.
QString LabelOf(char key);
