/*
 * Prints UTF-8 text to standard output or standard error, and on Windows can connect both to the
 * console the program was started from. UseStartingConsole has to run before the first print, or
 * text for an unconnected stream does not reach that console. The print functions all end in
 * Write, which tries the console first on Windows and otherwise writes the bytes as they are.
 */
#include "console_output.h"

#include <QString>

#include <cstdio>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Whether the standard handle leads to a file, a pipe or a console.
bool IsConnected(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A console takes UTF-16 whatever its code page; a file or a pipe gets the
// UTF-8 bytes.
bool WriteToConsole(std::FILE* stream, std::string_view utf8)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, so its failure tells Write to send bytes to a
    // file or a pipe.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    DWORD written = 0;
    WriteConsoleW(handle, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr);
    return true;
}
#endif

void Write(std::FILE* stream, std::string_view utf8)
{
#ifdef Q_OS_WIN
    if (WriteToConsole(stream, utf8))
        return;
#endif
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    // Flushed after each write, so that the text does not wait in the stream's buffer.
    std::fflush(stream);
}

// Control characters become '?', so a line break inside a file name cannot split the line. Bytes
// from 0x80 up pass unchanged, which keeps UTF-8 characters whole.
std::string OneLine(std::string_view utf8)
{
    std::string line(utf8);
    for (char& byte : line) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7f)
            byte = '?';
    }
    return line + '\n';
}

} // namespace

void UseStartingConsole()
{
#ifdef Q_OS_WIN
    // Both are tested before attaching, so the answers tell how the program was started.
    const bool outConnected = IsConnected(STD_OUTPUT_HANDLE);
    const bool errorConnected = IsConnected(STD_ERROR_HANDLE);
    // AttachConsole fails when the parent has no console, and the streams then stay as they were.
    if ((outConnected && errorConnected) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Only an unconnected stream is reopened. Started with its output sent to a file, the program
    // keeps writing there while errors go to the console.
    if (!outConnected)
        std::freopen("CONOUT$", "w", stdout);
    if (!errorConnected)
        std::freopen("CONOUT$", "w", stderr);
#endif
}

// The text goes out unchanged, so unlike the line functions it keeps its own line breaks and gets
// none added.
void PrintOut(std::string_view utf8)
{
    Write(stdout, utf8);
}

void PrintOutLine(std::string_view utf8)
{
    Write(stdout, OneLine(utf8));
}

void PrintErrorLine(std::string_view utf8)
{
    Write(stderr, OneLine(utf8));
}
