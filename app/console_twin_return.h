#pragma once

// Called once the command line asks for the window. When
// slideviewer-config.com (console_twin/) started the program and waits for
// its console answer, it is told to return now; the standard handles it
// passed on are let go first, so that whatever reads the .com's output does
// not wait for the window to close. Otherwise, and on other systems, it does
// nothing.
void LetConsoleTwinReturn();
