#pragma once

#include <cstdint>

// The ranges the window holds a field to when the user finishes editing it.
// Each step tests the value as the step before left it, so the order of the
// steps matters (LimitFixedInterval never gives 0, LimitLampOffDelay turns
// everything below 1 into 0).

std::int32_t LimitAmountOfSlides(std::int32_t value, std::int32_t drumSize);
std::int32_t LimitLampOffDelay(std::int32_t value);
std::int32_t LimitReturnToFirst(std::int32_t value);
std::int32_t LimitFixedInterval(std::int32_t value);
std::int32_t LimitAudioVolume(std::int32_t value);

// The drum that a file's amount of slides asks for, whatever number it holds:
// the 21-slide drum for more than 10 slides, the 10-slide drum otherwise.
std::int32_t DrumSizeFor(std::int32_t amountOfSlides);
