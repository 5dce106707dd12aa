/*
 * Tests the functions that bring settings into their ranges. The amount of slides depends on the
 * drum size and has its own table, as has the choice of drum size from an amount; the other limits
 * take one value and share a table of function pointers.
 */
#include "value_limits.h"

#include <gtest/gtest.h>

namespace {

struct SlidesCase {
    std::int32_t value;
    std::int32_t drumSize;
    std::int32_t expected;
};

TEST(LimitAmountOfSlides, HoldsTheCountToTheDrum)
{
    // The result lies between 1 and the drum size. 15 becomes 10 with a drum of 10 but stays 15
    // with a drum of 21, and 0 or less becomes 1.
    const SlidesCase cases[] = {
        { 15, 10, 10 },
        { 15, 21, 15 },
        { 40, 21, 21 },
        { 0, 21, 1 },
        { -3, 10, 1 },
        { 10, 10, 10 },
        { 21, 21, 21 },
        { 22, 21, 21 },
        { 11, 10, 10 },
        { INT32_MIN, 21, 1 },
        { INT32_MAX, 10, 10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitAmountOfSlides(c.value, c.drumSize), c.expected)
            << c.value << " with drum size " << c.drumSize;
}

TEST(DrumSizeFor, TakesTheLargeDrumAboveTenSlides)
{
    // The change lies between 10 and 11. Amounts outside the range still get a drum: 40 gives 21
    // and -3 gives 10.
    const std::int32_t cases[][2] = {
        { 10, 10 }, { 11, 21 }, { 21, 21 }, { 40, 21 }, { 0, 10 }, { -3, 10 }, { INT32_MIN, 10 }, { INT32_MAX, 21 },
    };
    for (const auto& [amount, drumSize] : cases)
        EXPECT_EQ(DrumSizeFor(amount), drumSize) << amount << " slides";
}

struct LimitCase {
    // The function under test, so that one loop can run several limits; `name` is there for the
    // failure message, as a pointer prints no name.
    std::int32_t (*limit)(std::int32_t);
    const char* name;
    std::int32_t value;
    std::int32_t expected;
};

TEST(Limits, EachStepTestsTheValueTheStepBeforeLeft)
{
    // The ranges shown are 0 to 300 for LampOffDelay and ReturnToFirst, 5 to 300 for FixedInterval
    // and 0 to 30 for AudioVolume. For FixedInterval 0 is not kept: like 4 and -20 it becomes 5.
    const LimitCase cases[] = {
        { LimitLampOffDelay, "LampOffDelay", 0, 0 },
        { LimitLampOffDelay, "LampOffDelay", 1, 1 },
        { LimitLampOffDelay, "LampOffDelay", 5, 5 },
        { LimitLampOffDelay, "LampOffDelay", 300, 300 },
        { LimitLampOffDelay, "LampOffDelay", 301, 300 },
        { LimitLampOffDelay, "LampOffDelay", -7, 0 },
        { LimitLampOffDelay, "LampOffDelay", INT32_MIN, 0 },
        { LimitReturnToFirst, "ReturnToFirst", -1, 0 },
        { LimitReturnToFirst, "ReturnToFirst", 0, 0 },
        { LimitReturnToFirst, "ReturnToFirst", 300, 300 },
        { LimitReturnToFirst, "ReturnToFirst", 1000, 300 },
        { LimitFixedInterval, "FixedInterval", 0, 5 },
        { LimitFixedInterval, "FixedInterval", 4, 5 },
        { LimitFixedInterval, "FixedInterval", -20, 5 },
        { LimitFixedInterval, "FixedInterval", 5, 5 },
        { LimitFixedInterval, "FixedInterval", 301, 300 },
        { LimitAudioVolume, "AudioVolume", 31, 30 },
        { LimitAudioVolume, "AudioVolume", -1, 0 },
        { LimitAudioVolume, "AudioVolume", 0, 0 },
        { LimitAudioVolume, "AudioVolume", 30, 30 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.limit(c.value), c.expected) << "Limit" << c.name << "(" << c.value << ")";
}

} // namespace
