/*
 * Checks each setting against a table of permitted values and lists those outside it.
 * OutOfRangeText goes through the table in order, so the order of its rows is the order of the
 * text. It only reports, and leaves the settings as they are.
 */
#include "value_ranges.h"

#include <array>
#include <cstdint>

#include "config_format.h"
#include "number_text.h"

namespace {

// A pointer to member picks the setting, holds tests it, and text words the same limits for the
// user, so holds and text must be changed together.
struct ValueRange {
    char key;
    std::int32_t ViewerSettings::*field;
    bool (*holds)(std::int32_t value);
    const char* text;
};

// A row missing from the array would be filled with null pointers, and the loop below would call
// its null holds. FixedInterval has a gap: 0 and 5 pass, 3 does not.
constexpr std::array<ValueRange, kValueLineCount> kRanges { {
    { kKeyAmountOfSlides, &ViewerSettings::AmountOfSlides, [](std::int32_t v) { return v >= 1 && v <= 21; },
        "1 to 21" },
    { kKeyFadeInOut, &ViewerSettings::FadeInOut, [](std::int32_t v) { return v == 0 || v == 1; }, "0 or 1" },
    { kKeyLampOffDelay, &ViewerSettings::LampOffDelay, [](std::int32_t v) { return v >= 0 && v <= 300; },
        "0 to 300" },
    { kKeyReturnToFirst, &ViewerSettings::ReturnToFirst, [](std::int32_t v) { return v >= 0 && v <= 300; },
        "0 to 300" },
    { kKeyFixedInterval, &ViewerSettings::FixedInterval,
        [](std::int32_t v) { return v == 0 || (v >= 5 && v <= 300); }, "0, or 5 to 300" },
    { kKeyMp3Enabled, &ViewerSettings::Mp3Enabled, [](std::int32_t v) { return v == 0 || v == 1; }, "0 or 1" },
    { kKeyAudioVolume, &ViewerSettings::AudioVolume, [](std::int32_t v) { return v >= 0 && v <= 30; },
        "0 to 30" },
} };

} // namespace

std::string OutOfRangeText(const ViewerSettings& settings)
{
    std::string text;
    for (const ValueRange& range : kRanges) {
        const std::int32_t value = settings.*range.field;
        if (range.holds(value))
            continue;
        text += text.empty() ? "Out of range: " : ", ";
        text += std::string(1, range.key) + "=" + IntegerToText(value) + " (" + range.text + ")";
    }
    return text;
}
