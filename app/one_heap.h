#pragma once

// Has the threads started from now on (fontconfig's, Qt's, the card check, a
// copy of tracks) take their memory from the heap that is already there,
// instead of the C library giving each new thread a heap of its own, which
// keeps what the thread freed to itself: resident for as long as the window
// is open.
void ShareOneHeap();
