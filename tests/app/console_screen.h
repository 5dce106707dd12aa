#pragma once

#include <QString>

#include <string>

#include <windows.h>

// The console of a test program on Windows, and what it shows: the test's
// console where it has one (as under Wine, started on a terminal), otherwise
// a console of its own. The test's standard handles are kept.
class ConsoleScreen {
public:
    ConsoleScreen()
    {
        for (int i = 0; i < 3; ++i)
            kept_[i] = GetStdHandle(kStandard[i]);
        screen_ = OpenScreen();
        if (screen_ == INVALID_HANDLE_VALUE) {
            FreeConsole();
            allocated_ = AllocConsole();
            screen_ = OpenScreen();
        }
        firstRow_ = Cursor().Y;
    }
    ~ConsoleScreen()
    {
        if (screen_ != INVALID_HANDLE_VALUE)
            CloseHandle(screen_);
        if (allocated_)
            FreeConsole();
        for (int i = 0; i < 3; ++i)
            SetStdHandle(kStandard[i], kept_[i]);
    }
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    bool Usable() const { return screen_ != INVALID_HANDLE_VALUE; }
    HANDLE Screen() const { return screen_; }

    // What the console shows since this object was made, its rows joined
    // by line ends, blanks at their ends dropped.
    std::string Text() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info {};
        GetConsoleScreenBufferInfo(screen_, &info);
        std::string text = "\n";
        for (SHORT row = firstRow_; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen_, cells.data(), info.dwSize.X, { 0, row }, &read);
            text
                += QString::fromWCharArray(cells.data(), static_cast<qsizetype>(read)).trimmed().toStdString()
                + "\n";
        }
        return text;
    }

private:
    static HANDLE OpenScreen()
    {
        const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        if (screen != INVALID_HANDLE_VALUE && !GetConsoleMode(screen, &mode)) {
            CloseHandle(screen);
            return INVALID_HANDLE_VALUE;
        }
        return screen;
    }

    COORD Cursor() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info {};
        GetConsoleScreenBufferInfo(screen_, &info);
        return info.dwCursorPosition;
    }

    static constexpr DWORD kStandard[3] = { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE };
    HANDLE kept_[3] {};
    bool allocated_ = false;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    SHORT firstRow_ = 0;
};
