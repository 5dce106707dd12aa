#pragma once

#include <string>
#include <vector>

// What the benchmarks measure of their own process, and of a second run of
// themselves, so that the peak memory of one measurement is not mixed with
// another's.

// The most memory the process has held, in KiB.
long PeakMemoryKiB();

// Runs this program again with `arguments` and returns the number it prints
// on standard output, or -1 when it cannot be run or fails (with a message
// on standard error).
long NumberFromRunOfItself(const std::vector<std::string>& arguments);
