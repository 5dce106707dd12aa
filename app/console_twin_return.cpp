#include "console_twin_return.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "console_twin/window_opening_event.h"
#endif

namespace {

#ifdef _WIN32
// The event that the .com passed on, or null when no .com started the
// program.
HANDLE WindowOpeningEvent()
{
    wchar_t number[24] {};
    const DWORD length = GetEnvironmentVariableW(kWindowOpeningEventVariable, number, std::size(number));
    if (length == 0 || length >= std::size(number))
        return nullptr;
    // Not passed on to anything the window starts.
    SetEnvironmentVariableW(kWindowOpeningEventVariable, nullptr);
    std::uintptr_t handle = 0;
    for (DWORD i = 0; i < length; ++i) {
        if (number[i] < L'0' || number[i] > L'9')
            return nullptr;
        handle = handle * 10 + static_cast<std::uintptr_t>(number[i] - L'0');
    }
    return reinterpret_cast<HANDLE>(handle);
}
#endif

} // namespace

void LetConsoleTwinReturn()
{
#ifdef _WIN32
    const HANDLE windowOpening = WindowOpeningEvent();
    if (windowOpening == nullptr)
        return;
    // A pipe's reader sees its end only once every writer has let go. The C
    // library's streams hold the same handles: reopened on NUL, they close
    // them, and a stray write goes nowhere.
    std::freopen("NUL", "r", stdin);
    std::freopen("NUL", "w", stdout);
    std::freopen("NUL", "w", stderr);
    for (const DWORD standardHandle : { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE })
        SetStdHandle(standardHandle, nullptr);
    // The window needs no console; Wine attaches a window program started
    // from one.
    FreeConsole();
    SetEvent(windowOpening);
    CloseHandle(windowOpening);
#endif
}
