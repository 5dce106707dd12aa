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
#include "console_screen.h"

namespace {

// Runs the program as a prompt runs a window program: not attached to the
// console, and with no standard handles. Returns its exit status.
DWORD RunAsAPromptRunsAWindowProgram(const QString& arguments)
{
    // CreateProcessW may write into its command line, so this must be a modifiable buffer. The
    // program is taken from the first token, as no application name is passed, and the quotes keep
    // a path with spaces in one piece.
    std::wstring commandLine
        = (QLatin1Char('"') + QDir::toNativeSeparators(kProgram) + QStringLiteral("\" ") + arguments)
              .toStdWString();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
            nullptr, &startup, &process)) {
        ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
        // 255 is none of the statuses the cases expect (0, 1 and 2), so a failed start cannot pass
        // for an answer.
        return 255;
    }
    // Not an ASSERT, which needs a void function; going on also lets the handles be closed. After
    // a timeout the exit code reads STILL_ACTIVE (259), which matches no case either.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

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
    ConsoleScreen console;
    ASSERT_TRUE(console.Usable());

    // Only the Check case holds %1; its quotes keep the card's path one argument. The call returns
    // after waiting for the program to end, so the screen is read once the answer is out.
    const DWORD status = RunAsAPromptRunsAWindowProgram(
        QString::fromLatin1(GetParam().arguments).replace(QStringLiteral("%1"), card.Path()));
    const std::string shown = console.Text();

    EXPECT_EQ(status, GetParam().status);
    // The line breaks on both sides demand a whole line, with another line before it on the
    // screen.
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
