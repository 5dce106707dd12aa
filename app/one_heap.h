#pragma once

// Has the program's few threads (fontconfig's start, the card check, a copy
// of tracks) take their memory from the main thread's heap. The C library
// would give each new thread a heap of its own, which keeps what the thread
// freed to itself: about 0.2 MiB more resident for as long as the window is
// open, for threads that allocate little and seldom at the same time.
void ShareOneHeap();
