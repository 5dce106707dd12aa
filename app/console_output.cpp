#include "console_output.h"

#include <QString>

#include <cstdio>
#include <optional>
#include <string>

#include "utf8_text.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Whether the standard handle is redirected: to a file, a pipe or a device
// such as NUL, but not to a console.
bool IsRedirected(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN
        && !GetConsoleMode(handle, &mode);
}

// A console takes UTF-16, whatever its code page. None: the handle is no
// console.
std::optional<bool> WriteToConsole(DWORD standardHandle, std::string_view utf8)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::nullopt;
    const QString text = FromUtf8(utf8);
    DWORD written = 0;
    return WriteConsoleW(handle, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr)
        && written == static_cast<DWORD>(text.size());
}
#endif

// A file or a pipe gets the UTF-8 bytes, through the C library's stream.
bool Write(std::FILE* stream, std::string_view utf8)
{
#ifdef Q_OS_WIN
    if (const std::optional<bool> written
        = WriteToConsole(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, utf8))
        return *written;
    // Started without a console and not redirected, the stream leads
    // nowhere, and the C library would take a write for a bad call.
    if (_fileno(stream) < 0)
        return true;
#endif
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
    return std::fflush(stream) == 0 && written;
}

} // namespace

void UseStartingConsole()
{
#ifdef Q_OS_WIN
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const bool outRedirected = IsRedirected(out);
    const bool errorRedirected = IsRedirected(error);
    if (outRedirected && errorRedirected)
        return;
    // Fails where the program is attached to a console already, as Wine
    // attaches a window program started from one; CONOUT$ is then that
    // console. slideviewer-config.com passes on no console's handles: the
    // program attaches to the .com's console here.
    AttachConsole(ATTACH_PARENT_PROCESS);
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    // Attaching may have set the redirected handles to the console too.
    SetStdHandle(STD_OUTPUT_HANDLE, outRedirected ? out : console);
    SetStdHandle(STD_ERROR_HANDLE, errorRedirected ? error : console);
#endif
}

bool PrintOut(std::string_view utf8)
{
    return Write(stdout, utf8);
}

bool PrintError(std::string_view utf8)
{
    return Write(stderr, utf8);
}
