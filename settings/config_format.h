#pragma once

// The key letters of the value lines in config.txt. There is no key 'G'.
inline constexpr char kKeyAmountOfSlides = 'A';
inline constexpr char kKeyFadeInOut = 'B';
inline constexpr char kKeyLampOffDelay = 'C';
inline constexpr char kKeyReturnToFirst = 'D';
inline constexpr char kKeyFixedInterval = 'E';
inline constexpr char kKeyMp3Enabled = 'F';
inline constexpr char kKeyAudioVolume = 'H';

// The number of value lines that follow the separator line.
inline constexpr int kValueLineCount = 7;
