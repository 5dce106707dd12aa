#pragma once

// Has the threads started from now on (the card check, a copy of tracks) take
// their memory from a heap that is already there, instead of the C library
// giving each new thread a heap of its own, which keeps what the thread freed
// to itself: resident for as long as the window is open, for threads that
// allocate little and seldom at the same time.
void ShareOneHeap();
