#pragma once

// The whole program: the window, or, as the command line asks, an answer on
// the console without one. Returns the exit status.
int RunProgram(int argc, char* argv[]);
