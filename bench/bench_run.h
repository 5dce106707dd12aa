#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// What every benchmark run needs around its measurement: a folder of its own
// for the files it writes, a clock, the machine's load beside the figures,
// and tracks of MP3 audio to measure with.

// $TMPDIR, or /tmp.
std::string TempFolder();

// Makes the folder PROGRAM.XXXXXX in TempFolder(), returns what `measure`
// returns for it, and removes the folder again. A folder that cannot be made
// or removed is told on standard error, and the result is 1.
int MeasureInScratchFolder(const char* program, const std::function<int(const std::string& folder)>& measure);

double SecondsSince(std::chrono::steady_clock::time_point start);

// Prints the load average over the last minute beside the processors, with
// `whenBusy` after it when more than half of them are busy: the time that
// passes means little while other programs keep them busy.
void PrintLoad(const char* whenBusy);

// Silent frames of 128 kbit/s MPEG-1 Layer III at 44.1 kHz, 417 bytes each,
// as many as `bytes` holds.
std::string SilentMp3Audio(std::size_t bytes);
