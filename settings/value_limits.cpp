/*
 * Holds single settings to their ranges and picks a drum size from a slide count, each function
 * working on its arguments alone.
 */
#include "value_limits.h"

std::int32_t LimitAmountOfSlides(std::int32_t value, std::int32_t drumSize)
{
    if (value > 10 && drumSize == 10)
        value = 10;
    // A drumSize other than 10 or 21 sets no upper limit; the lower limit of 1 holds regardless.
    if (value > 21 && drumSize == 21)
        value = 21;
    if (value < 1)
        value = 1;
    return value;
}

std::int32_t LimitLampOffDelay(std::int32_t value)
{
    if (value > 300)
        value = 300;
    if (value < 1)
        value = 0;
    return value;
}

std::int32_t LimitReturnToFirst(std::int32_t value)
{
    if (value > 300)
        value = 300;
    if (value < 0)
        value = 0;
    return value;
}

std::int32_t LimitFixedInterval(std::int32_t value)
{
    if (value < 5)
        value = 5;
    if (value > 300)
        value = 300;
    return value;
}

std::int32_t LimitAudioVolume(std::int32_t value)
{
    if (value < 0)
        value = 0;
    if (value > 30)
        value = 30;
    return value;
}

std::int32_t DrumSizeFor(std::int32_t amountOfSlides)
{
    // 10 slides give 10 and 11 give 21; zero and negative amounts give 10.
    return amountOfSlides > 10 ? 21 : 10;
}
