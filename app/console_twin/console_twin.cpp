// slideviewer-config.com, the program as a command prompt starts it.
// slideviewer-config.exe is a window program, and cmd and PowerShell do not
// wait for one: the prompt would come back before its console answer, and
// with the exit status of the command before. They take this console
// program first (PATHEXT lists .COM before .EXE). It starts the .exe beside
// it with the same arguments and standard output and error, waits for it
// and returns its exit status; when the .exe opens its window instead, it
// says so (window_opening_event.h), and this program returns at once.
#include <windows.h>

#include <cstdint>
#include <string>

#include "window_opening_event.h"

namespace {

// The .exe's status for "could not check".
constexpr int kCannotStart = 2;

std::wstring OwnPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The window program in this program's folder: never one that PATH finds.
std::wstring WindowProgram()
{
    std::wstring path = OwnPath();
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"" WINDOW_PROGRAM_FILE;
}

// What follows the program's name on the command line, untouched, so that
// quotes, blanks and every letter reach the .exe as typed. The name ends
// where CommandLineToArgvW, which the .exe reads its arguments with, ends it:
// at the next quote when it starts with one, otherwise at a blank.
const wchar_t* AfterProgramName(const wchar_t* commandLine)
{
    const wchar_t* end = commandLine;
    if (*end == L'"') {
        do
            ++end;
        while (*end != L'\0' && *end != L'"');
        return *end == L'"' ? end + 1 : end;
    }
    while (*end != L'\0' && *end != L' ' && *end != L'\t')
        ++end;
    return end;
}

// A standard handle that leads to a file or a pipe, made inheritable. A
// console's is not passed on: a window program reaches a console through its
// handles only once attached to it, which the .exe does itself.
HANDLE PassedOn(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode)
        || !SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        return nullptr;
    return handle;
}

std::wstring SystemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    return message;
}

// As the .exe writes its lines: UTF-16 to a console, UTF-8 elsewhere.
void PrintErrorLine(const std::wstring& line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring text = line + L"\r\n";
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    WriteFile(error, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

} // namespace

int main()
{
    const std::wstring program = WindowProgram();
    std::wstring commandLine = L'"' + program + L'"' + AfterProgramName(GetCommandLineW());

    SECURITY_ATTRIBUTES inheritable { sizeof inheritable, nullptr, TRUE };
    // Without it, the window too is waited for: late, but no harm.
    const HANDLE windowOpening = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    if (windowOpening != nullptr)
        SetEnvironmentVariableW(kWindowOpeningEventVariable,
            std::to_wstring(reinterpret_cast<std::uintptr_t>(windowOpening)).c_str());

    // No input: the program reads none.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = PassedOn(STD_OUTPUT_HANDLE);
    startup.hStdError = PassedOn(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
            &startup, &started)) {
        PrintErrorLine(
            L"" SLIDEVIEWER_PROGRAM ": cannot start \"" + program + L"\": " + SystemMessage(GetLastError()));
        return kCannotStart;
    }
    CloseHandle(started.hThread);

    const HANDLE ends[] = { started.hProcess, windowOpening };
    if (WaitForMultipleObjects(windowOpening != nullptr ? 2 : 1, ends, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        return 0; // the window runs on
    DWORD status = kCannotStart;
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}
