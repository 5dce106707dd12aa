#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config_format.h"
#include "viewer_settings.h"

// Which field of the record each value line of config.txt stores into.
struct ValueKey {
    char key;
    std::int32_t ViewerSettings::*field;
};

// In the order the file holds them.
inline constexpr std::array<ValueKey, kValueLineCount> kValueKeys { {
    { kKeyAmountOfSlides, &ViewerSettings::AmountOfSlides },
    { kKeyFadeInOut, &ViewerSettings::FadeInOut },
    { kKeyLampOffDelay, &ViewerSettings::LampOffDelay },
    { kKeyReturnToFirst, &ViewerSettings::ReturnToFirst },
    { kKeyFixedInterval, &ViewerSettings::FixedInterval },
    { kKeyMp3Enabled, &ViewerSettings::Mp3Enabled },
    { kKeyAudioVolume, &ViewerSettings::AudioVolume },
} };

// Stores a value line's number, as TextToInteger reads its text, in the
// field its key names: the value as read, before any limit. Returns false,
// changing nothing, for a key that names no setting.
bool StoreValueLine(ViewerSettings& settings, char key, std::string_view valueText);
