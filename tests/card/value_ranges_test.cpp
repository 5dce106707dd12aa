/*
 * Checks the text that names the viewer settings outside their ranges. Most cases change one field
 * of otherwise default settings through With() and compare the whole text, which is empty when
 * every value can be used; the last one changes two fields to check their order.
 */
#include "value_ranges.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

ViewerSettings With(std::int32_t ViewerSettings::*field, std::int32_t value)
{
    // The defaults have to be in range themselves, as the first case checks; otherwise other
    // settings would turn up in the text of every case. The pointer to member lets one helper set
    // whichever field a case is about.
    ViewerSettings settings;
    settings.*field = value;
    return settings;
}

TEST(OutOfRange, NamesEachValueTheViewerCannotUseInKeyOrder)
{
    // Values on a limit are paired with the ones just past it, such as 300 and 301 for C. E has a
    // gap: 0 is allowed and 1 to 4 are not, so 4 is refused and 5 passes. INT_MIN has no positive
    // counterpart in an int, so it must be printed without being negated as one.
    const struct {
        ViewerSettings settings;
        const char* text;
    } cases[] = {
        { ViewerSettings {}, "" },
        { With(&ViewerSettings::AmountOfSlides, 1), "" },
        { With(&ViewerSettings::AmountOfSlides, 21), "" },
        { With(&ViewerSettings::AmountOfSlides, 0), "Out of range: A=0 (1 to 21)" },
        { With(&ViewerSettings::AmountOfSlides, 22), "Out of range: A=22 (1 to 21)" },
        { With(&ViewerSettings::FadeInOut, 2), "Out of range: B=2 (0 or 1)" },
        { With(&ViewerSettings::FadeInOut, -1), "Out of range: B=-1 (0 or 1)" },
        { With(&ViewerSettings::LampOffDelay, 300), "" },
        { With(&ViewerSettings::LampOffDelay, 301), "Out of range: C=301 (0 to 300)" },
        { With(&ViewerSettings::ReturnToFirst, 1000), "Out of range: D=1000 (0 to 300)" },
        { With(&ViewerSettings::ReturnToFirst, -1), "Out of range: D=-1 (0 to 300)" },
        { With(&ViewerSettings::FixedInterval, 0), "" },
        { With(&ViewerSettings::FixedInterval, 5), "" },
        { With(&ViewerSettings::FixedInterval, 4), "Out of range: E=4 (0, or 5 to 300)" },
        { With(&ViewerSettings::FixedInterval, 301), "Out of range: E=301 (0, or 5 to 300)" },
        { With(&ViewerSettings::Mp3Enabled, 2), "Out of range: F=2 (0 or 1)" },
        { With(&ViewerSettings::AudioVolume, 30), "" },
        { With(&ViewerSettings::AudioVolume, -4), "Out of range: H=-4 (0 to 30)" },
        { With(&ViewerSettings::AudioVolume, INT_MIN), "Out of range: H=-2147483648 (0 to 30)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutOfRangeText(c.settings), c.text);

    // H is set before D, yet D comes first in the text: the order is that of the keys. "Out of
    // range:" appears once, with the values joined by commas.
    ViewerSettings several;
    several.AudioVolume = -4;
    several.ReturnToFirst = 1000;
    EXPECT_EQ(OutOfRangeText(several), "Out of range: D=1000 (0 to 300), H=-4 (0 to 30)");
}

} // namespace
