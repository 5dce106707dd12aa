// The settings the window holds once it has loaded a file, as --check prints
// them. The same table is run against the real window in tests/app.
#include "settings_as_loaded.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Values = std::array<std::int32_t, 7>; // A, B, C, D, E, F, H

Values ValuesOf(const ViewerSettings& s)
{
    return { s.AmountOfSlides, s.FadeInOut, s.LampOffDelay, s.ReturnToFirst, s.FixedInterval, s.Mp3Enabled,
        s.AudioVolume };
}

std::vector<ValueLine> Lines(std::initializer_list<std::pair<char, const char*>> lines)
{
    std::vector<ValueLine> valueLines;
    for (const auto& [key, text] : lines)
        valueLines.push_back({ key, text });
    return valueLines;
}

TEST(SettingsAsLoaded, AreTheWindowsStartValuesWithEachLineApplied)
{
    const struct {
        const char* name;
        std::vector<ValueLine> lines;
        Values values;
        std::int32_t drum;
    } cases[] = {
        // Fixed interval 5 and the lamp always on: the window's start.
        { "no lines", {}, { 10, 1, 0, 0, 5, 0, 25 }, 10 },
        { "all seven", Lines({ { 'A', "12" }, { 'B', "0" }, { 'C', "0" }, { 'D', "30" }, { 'E', "0" }, { 'F', "1" },
                           { 'H', "30" } }),
            { 12, 0, 0, 30, 0, 1, 30 }, 21 },
        { "a fixed interval forces the lamp on and no return",
            Lines({ { 'A', "15" }, { 'B', "0" }, { 'C', "60" }, { 'D', "30" }, { 'E', "20" }, { 'F', "1" },
                { 'H', "12" } }),
            { 15, 0, 0, 0, 20, 1, 12 }, 21 },
        { "no interval line: the start's 5 forces them too", Lines({ { 'A', "3" }, { 'C', "60" }, { 'D', "30" } }),
            { 3, 1, 0, 0, 5, 0, 25 }, 10 },
        { "interval 0 frees the lamp", Lines({ { 'C', "60" }, { 'E', "0" } }), { 10, 1, 60, 0, 0, 0, 25 }, 10 },
        { "the lamp delay goes through its limit", Lines({ { 'C', "1000" }, { 'E', "0" } }),
            { 10, 1, 300, 0, 0, 0, 25 }, 10 },
        { "a negative lamp delay is 0", Lines({ { 'C', "-7" }, { 'E', "0" } }), { 10, 1, 0, 0, 0, 0, 25 }, 10 },
        // Without a fixed interval, the lamp delay of the start stays.
        { "other values are kept as read", Lines({ { 'A', "0" }, { 'D', "1000" }, { 'E', "0" }, { 'H', "-4" } }),
            { 0, 1, 60, 1000, 0, 0, -4 }, 10 },
        // The fade box is ticked at the start: a 2 changes nothing; audio
        // is off, so a 2 ticks its box, which writes 1.
        { "switches", Lines({ { 'B', "2" }, { 'F', "2" } }), { 10, 2, 0, 0, 5, 1, 25 }, 10 },
        { "fade off", Lines({ { 'B', "0" } }), { 10, 0, 0, 0, 5, 0, 25 }, 10 },
        { "a line twice: the last counts", Lines({ { 'A', "15" }, { 'A', "5" } }), { 5, 1, 0, 0, 5, 0, 25 }, 10 },
        { "texts converted as the window converts them", Lines({ { 'A', "07" }, { 'H', "$1F" }, { 'E', "x" } }),
            { 7, 1, 60, 0, 0, 0, 31 }, 10 },
        { "an unknown key changes nothing", Lines({ { 'G', "1" }, { 'a', "5" } }), { 10, 1, 0, 0, 5, 0, 25 }, 10 },
        { "a negative interval keeps the box ticked", Lines({ { 'E', "-3" }, { 'C', "60" } }),
            { 10, 1, 60, 0, -3, 0, 25 }, 10 },
        { "a return time without a fixed interval", Lines({ { 'D', "45" }, { 'E', "0" } }),
            { 10, 1, 60, 45, 0, 0, 25 }, 10 },
    };
    for (const auto& c : cases) {
        const ViewerSettings settings = SettingsAsLoaded(c.lines);
        EXPECT_EQ(ValuesOf(settings), c.values) << c.name;
        EXPECT_EQ(settings.DrumSize, c.drum) << c.name;
    }
}

} // namespace
