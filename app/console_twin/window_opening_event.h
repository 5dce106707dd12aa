#pragma once

// How slideviewer-config.exe tells slideviewer-config.com, which started it
// and waits for its console answer, that it opens its window instead, so
// that the .com returns at once. The .com passes on an inheritable event,
// the number of its handle in decimal in this environment variable, and the
// .exe sets it once its command line asks for the window. So the .exe alone
// reads the command line, and the two cannot take it differently.
inline constexpr wchar_t kWindowOpeningEventVariable[] = L"SLIDEVIEWER_CONFIG_WINDOW_OPENING_EVENT";
