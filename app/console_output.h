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

// Writes `utf8` to standard output as it is.
void PrintOut(std::string_view utf8);

// Write `utf8` as one line: each control character in it (a file name may
// hold any) as '?', then a line end.
void PrintOutLine(std::string_view utf8);
void PrintErrorLine(std::string_view utf8);
