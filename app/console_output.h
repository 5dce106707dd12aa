#pragma once

#include <string_view>

// Where the console answers go: standard output and standard error, as UTF-8
// text. The program is a window program on Windows, which has no console of
// its own and whose output reaches the console it was started from only once
// it attaches to it.

// On Windows, attaches to the console of the process that started the
// program, for the standard streams that are not redirected to a file or a
// pipe. Elsewhere it does nothing.
void UseStartingConsole();

// Write `utf8` to standard output or standard error as it is, and return
// whether all of it got there: a closed pipe or a full disk is a failure.
bool PrintOut(std::string_view utf8);
bool PrintError(std::string_view utf8);
