#pragma once

// Has screen readers meet every top-level window of the class named
// `className` as a window (AT-SPI "frame") named by its caption, as they meet
// the main window of any program, rather than as an anonymous panel
// ("filler"), Qt's role for a top-level plain QWidget. Only a window has its
// activation announced with its caption. Call it before a window of that
// class is made, or at the start of its constructor.
void PresentAsWindow(const char* className);
