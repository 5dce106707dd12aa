#pragma once

// Has screen readers meet the window as a window (AT-SPI "frame") named by
// its caption, as they meet the main window of any program, rather than as
// an anonymous panel ("filler"), Qt's role for a top-level plain QWidget. Only
// a window has its activation announced with its caption. Call it before the
// window is made, or at the start of its constructor.
void PresentMainWindowAsWindow();
