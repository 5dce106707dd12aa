// Windows: the console answers of the program, a window program, reach the
// console it was started from.
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <windows.h>

#include "built_program.h"
#include "card_folder.h"

namespace {

// The console answers of a window program started from a console, as
// Windows starts one from a command prompt: not attached to the console,
// and with no standard handles. The answers must reach that console.
class StartingConsole {
public:
    // The test's console where it has one (as under Wine, started on a
    // terminal), otherwise a console of its own; the test's standard handles
    // are kept.
    StartingConsole()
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
    ~StartingConsole()
    {
        if (screen_ != INVALID_HANDLE_VALUE)
            CloseHandle(screen_);
        if (allocated_)
            FreeConsole();
        for (int i = 0; i < 3; ++i)
            SetStdHandle(kStandard[i], kept_[i]);
    }
    StartingConsole(const StartingConsole&) = delete;
    StartingConsole& operator=(const StartingConsole&) = delete;

    bool Usable() const { return screen_ != INVALID_HANDLE_VALUE; }

    // Runs the program as a prompt runs a window program; returns its exit
    // status.
    DWORD Run(const QString& arguments) const
    {
        std::wstring commandLine
            = (QLatin1Char('"') + QDir::toNativeSeparators(kProgram) + QStringLiteral("\" ") + arguments)
                  .toStdWString();
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                nullptr, &startup, &process)) {
            ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
            return 255;
        }
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        DWORD status = 255;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return status;
    }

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

struct ConsoleCase {
    const char* name;
    const char* arguments;
    DWORD status;
    const char* shown; // a line the console shows
};

void PrintTo(const ConsoleCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartingConsoleTest : public ::testing::TestWithParam<ConsoleCase> { };

TEST_P(StartingConsoleTest, ShowsTheAnswer)
{
    Card card;
    card.PutConfig(kTwelveWithAudio);
    card.PutTracks(1, 11);
    StartingConsole console;
    ASSERT_TRUE(console.Usable());

    const DWORD status
        = console.Run(QString::fromLatin1(GetParam().arguments).replace(QStringLiteral("%1"), card.Path()));
    const std::string shown = console.Text();

    EXPECT_EQ(status, GetParam().status);
    EXPECT_NE(shown.find(std::string("\n") + GetParam().shown + "\n"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Answers, StartingConsoleTest,
    ::testing::Values(ConsoleCase { "Version", "--version", 0, "slideviewer-config " PROJECT_VERSION },
        ConsoleCase { "Help", "--help", 0, "or:  slideviewer-config --check PATH" },
        ConsoleCase { "Refusal", "--bogus", 2,
            "slideviewer-config: Unknown option 'bogus'. Try 'slideviewer-config --help'." },
        ConsoleCase { "Check", "--check \"%1\"", 1, "MP3 tracks: 11 of 12 found, none for slide 12" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
