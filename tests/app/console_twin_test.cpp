// Windows: slideviewer-config.com, the console program beside the window
// program, which command prompts start and wait for. It answers as the .exe
// does, whatever its output is taken by, and returns at once when the
// window opens.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "built_program.h"
#include "card_folder.h"
#include "console_screen.h"

namespace {

const QString kConsoleTwin = QFileInfo(QStringLiteral(CONSOLE_TWIN)).absoluteFilePath();

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The Subsystem field of a program's PE header; 0 where there is none.
WORD Subsystem(const QString& program)
{
    QFile file(program);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(4096);
    IMAGE_DOS_HEADER dos {};
    IMAGE_NT_HEADERS64 nt {};
    if (head.size() < static_cast<qsizetype>(sizeof dos))
        return 0;
    std::memcpy(&dos, head.constData(), sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0
        || head.size() < dos.e_lfanew + static_cast<qsizetype>(sizeof nt))
        return 0;
    std::memcpy(&nt, head.constData() + dos.e_lfanew, sizeof nt);
    return nt.Signature == IMAGE_NT_SIGNATURE ? nt.OptionalHeader.Subsystem : 0;
}

TEST(ConsoleTwinTest, IsAConsoleProgramBesideTheWindowProgram)
{
    EXPECT_EQ(QFileInfo(kConsoleTwin).absolutePath(), QFileInfo(kProgram).absolutePath());
    EXPECT_EQ(QFileInfo(kConsoleTwin).fileName(), QFileInfo(kProgram).completeBaseName() + ".com");
    EXPECT_EQ(Subsystem(kConsoleTwin), IMAGE_SUBSYSTEM_WINDOWS_CUI);
    EXPECT_EQ(Subsystem(kProgram), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// A console wide enough that no line of an answer wraps: they name the
// card's folder.
void WidenSoThatNoLineWraps(HANDLE screen)
{
    CONSOLE_SCREEN_BUFFER_INFO info {};
    GetConsoleScreenBufferInfo(screen, &info);
    EXPECT_TRUE(SetConsoleScreenBufferSize(screen, { 400, info.dwSize.Y })) << GetLastError();
}

// Where a started program's standard output and error go.
enum class Output { Pipes, Files, Console };

struct Answer {
    DWORD status = 255;
    std::string out; // on the console: what it shows, of both
    std::string err;
};

// A program started as a prompt starts it: with this command line, whatever
// it names as the program, and its standard output and error to `output`.
// It runs in a job of its own, which also holds what it starts, and which
// ends with this object.
class Started {
public:
    Started(const QString& program, std::wstring commandLine, Output output)
        : output_(output)
        , job_(CreateJobObjectW(nullptr, nullptr))
    {
        SECURITY_ATTRIBUTES inheritable { sizeof inheritable, nullptr, TRUE };
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        switch (output) {
        case Output::Pipes:
            for (HANDLE* read : { &outRead_, &errRead_ }) {
                HANDLE write = nullptr;
                CreatePipe(read, &write, &inheritable, 1 << 20);
                SetHandleInformation(*read, HANDLE_FLAG_INHERIT, 0);
                childEnds_.push_back(write);
            }
            break;
        case Output::Files:
            for (const QString& name : { QStringLiteral("out"), QStringLiteral("err") })
                childEnds_.push_back(CreateFileW(Native(files_.filePath(name)).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS, 0, nullptr));
            break;
        case Output::Console:
            console_ = std::make_unique<ConsoleScreen>();
            WidenSoThatNoLineWraps(console_->Screen());
            for (int i = 0; i < 2; ++i)
                childEnds_.push_back(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
            break;
        }
        startup.hStdOutput = childEnds_[0];
        startup.hStdError = childEnds_[1];

        PROCESS_INFORMATION started {};
        if (!CreateProcessW(Native(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                CREATE_SUSPENDED, nullptr, nullptr, &startup, &started)) {
            ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
            return;
        }
        EXPECT_TRUE(AssignProcessToJobObject(job_, started.hProcess)) << GetLastError();
        ResumeThread(started.hThread);
        CloseHandle(started.hThread);
        process_ = started.hProcess;
        // Only the program holds them now.
        for (HANDLE end : childEnds_)
            CloseHandle(end);
    }
    ~Started()
    {
        TerminateJobObject(job_, 255);
        for (HANDLE handle : { process_, outRead_, errRead_, job_ })
            if (handle != nullptr)
                CloseHandle(handle);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    // Whether the program ended within 60 s.
    bool Ended() const
    {
        return process_ != nullptr && WaitForSingleObject(process_, 60000) == WAIT_OBJECT_0;
    }

    // The processes of the job that still run: the program and what it
    // started.
    DWORD Running() const
    {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting {};
        QueryInformationJobObject(
            job_, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr);
        return accounting.ActiveProcesses;
    }

    // Once the program has ended: its status and what it wrote.
    Answer Collect() const
    {
        Answer answer;
        GetExitCodeProcess(process_, &answer.status);
        switch (output_) {
        case Output::Pipes:
            answer.out = Drain(outRead_);
            answer.err = Drain(errRead_);
            break;
        case Output::Files:
            answer.out = FileText(QStringLiteral("out"));
            answer.err = FileText(QStringLiteral("err"));
            break;
        case Output::Console:
            answer.out = console_->Text();
            break;
        }
        return answer;
    }

    // Whether something still holds a file the program's output went to:
    // its handles would keep a prompt's pipe open likewise.
    bool OutputHeld() const
    {
        for (const QString& name : { QStringLiteral("out"), QStringLiteral("err") }) {
            const HANDLE alone = CreateFileW(
                Native(files_.filePath(name)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (alone == INVALID_HANDLE_VALUE)
                return true;
            CloseHandle(alone);
        }
        return false;
    }

private:
    static std::string Drain(HANDLE pipe)
    {
        std::string text;
        DWORD available = 0;
        while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string chunk(available, '\0');
            DWORD read = 0;
            if (!ReadFile(pipe, chunk.data(), available, &read, nullptr))
                break;
            text.append(chunk, 0, read);
        }
        return text;
    }

    std::string FileText(const QString& name) const
    {
        QFile file(files_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
    }

    Output output_;
    QTemporaryDir files_;
    std::unique_ptr<ConsoleScreen> console_;
    std::vector<HANDLE> childEnds_;
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    HANDLE outRead_ = nullptr;
    HANDLE errRead_ = nullptr;
};

Answer AnswerOf(const QString& program, const std::wstring& commandLine, Output output)
{
    const Started started(program, commandLine, output);
    if (!started.Ended())
        ADD_FAILURE() << "still running after 60 s: " << QString::fromStdWString(commandLine).toStdString();
    return started.Collect();
}

// The lines of `text` without the blanks at their ends, and without empty
// ones, as a console's rows show them; each after a line end.
std::string ShownLines(const std::string& text)
{
    std::string shown;
    for (const QByteArray& line : QByteArray::fromStdString(text).split('\n'))
        if (!line.trimmed().isEmpty())
            shown += '\n' + line.trimmed().toStdString();
    return shown + '\n';
}

// A card in a folder whose name holds blanks and letters beyond ASCII:
// config.txt for 12 slides with audio, and the tracks for the first ones.
class CardWithTracks {
public:
    explicit CardWithTracks(int tracks)
    {
        card_.Put(kName + QStringLiteral("/config.txt"), ConfigWithValues(kTwelveWithAudio));
        for (int slide = 1; slide <= tracks; ++slide)
            card_.Put(kName + QStringLiteral("/MP3/%1 Dia.mp3").arg(slide, 4, 10, QLatin1Char('0')),
                FixtureBytes("audio/track.mp3"));
    }
    QString Path() const { return card_.Path(kName); }

private:
    static inline const QString kName = QStringLiteral("Karte Größe Ω");
    Card card_;
};

struct TwinCase {
    const char* name;
    int tracks; // for the first slides of 12
    const wchar_t* programName; // as the command line names the .com
    const wchar_t* arguments; // %1: the card's folder
    Output output;
    DWORD status;
    bool namesTheCard; // the answer names the card's folder
};

void PrintTo(const TwinCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleTwinAnswerTest : public ::testing::TestWithParam<TwinCase> { };

// The .com started with the command line as given, the .exe with the same
// arguments after its own name. Both must give the same answer.
TEST_P(ConsoleTwinAnswerTest, IsTheWindowProgramsAnswer)
{
    const TwinCase& c = GetParam();
    const CardWithTracks card(c.tracks);
    const std::wstring arguments = QString::fromWCharArray(c.arguments)
                                       .replace(QStringLiteral("%1"), QDir::toNativeSeparators(card.Path()))
                                       .toStdWString();

    const Answer program = AnswerOf(kProgram, L'"' + Native(kProgram) + L"\" " + arguments, Output::Pipes);
    const Answer twin = AnswerOf(kConsoleTwin, c.programName + arguments, c.output);

    EXPECT_EQ(program.status, c.status) << program.out << program.err;
    if (c.namesTheCard) {
        EXPECT_NE((program.out + program.err).find(QDir::toNativeSeparators(card.Path()).toStdString()),
            std::string::npos)
            << program.out << program.err;
    }
    EXPECT_EQ(twin.status, program.status);
    if (c.output == Output::Console) {
        EXPECT_EQ(ShownLines(twin.out), ShownLines(program.out + program.err));
    } else {
        EXPECT_EQ(twin.out, program.out);
        EXPECT_EQ(twin.err, program.err);
    }
}

// Each exit status, each way of taking the output, and each way a command
// line names the program: as cmd passes it on (as typed), quoted (as
// PowerShell passes a path with blanks), followed by a tab. Qt's options and
// the other spellings of --check are the .exe's to read.
const TwinCase kTwinCases[] = {
    { "ReadyCardOnTheConsole", 12, L"slideviewer-config ", L"--check \"%1\"", Output::Console, 0, true },
    { "TrackMissingThroughPipes", 11,
        L"\"C:\\Program Files\\Slide Viewer Config\\bin\\slideviewer-config.com\" ",
        L"-platform offscreen --check=\"%1\"", Output::Pipes, 1, true },
    // A backslash before a quote makes it a letter of the name.
    { "MissingFileToFiles", 12, L"slideviewer-config.com\t", L"-check \"%1\\no such \\\"file\\\"\\\\\"",
        Output::Files, 2, true },
    { "WrongCommandLineThroughPipes", 12, L"\"slideviewer-config\" ", L"--bogus \"%1\"", Output::Pipes, 2,
        false },
};

INSTANTIATE_TEST_SUITE_P(Answers, ConsoleTwinAnswerTest, ::testing::ValuesIn(kTwinCases),
    [](const auto& info) { return std::string(info.param.name); });

// Types `lines` (each ending in '\r', Enter) into a command prompt on the
// test's console, as a user types them, then "exit"; returns what the
// console shows. Like Windows' own, Wine's cmd returns to its prompt at once
// when it has started a window program from a line typed into it.
std::string TypedAtAPrompt(const QString& workingFolder, const std::wstring& lines)
{
    ConsoleScreen console;
    EXPECT_TRUE(console.Usable());
    WidenSoThatNoLineWraps(console.Screen());
    SECURITY_ATTRIBUTES inheritable { sizeof inheritable, nullptr, TRUE };
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    for (const wchar_t letter : lines + L"exit\r") {
        INPUT_RECORD keys[2] {};
        for (int i = 0; i < 2; ++i) {
            keys[i].EventType = KEY_EVENT;
            keys[i].Event.KeyEvent.bKeyDown = i == 0;
            keys[i].Event.KeyEvent.wRepeatCount = 1;
            keys[i].Event.KeyEvent.wVirtualKeyCode = letter == L'\r' ? VK_RETURN : 0;
            keys[i].Event.KeyEvent.uChar.UnicodeChar = letter;
        }
        DWORD written = 0;
        WriteConsoleInputW(input, keys, 2, &written);
    }

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring commandLine = L"cmd.exe";
    PROCESS_INFORMATION prompt {};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
            Native(workingFolder).c_str(), &startup, &prompt)) {
        EXPECT_EQ(WaitForSingleObject(prompt.hProcess, 60000), WAIT_OBJECT_0) << "the prompt did not end";
        TerminateProcess(prompt.hProcess, 255);
        CloseHandle(prompt.hThread);
        CloseHandle(prompt.hProcess);
    } else {
        ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
    }
    CloseHandle(input);
    CloseHandle(output);
    return console.Text();
}

// What the program brought the prompt there for: typed as a user types it,
// without the extension, cmd takes the .com, waits for its answer and
// then has its exit status.
TEST(ConsoleTwinTest, TypedAtAPromptIsWaitedFor)
{
    const CardWithTracks card(11);
    const std::wstring arguments = L" --check \"" + Native(card.Path()) + L'"';
    const Answer program = AnswerOf(kProgram, L'"' + Native(kProgram) + L'"' + arguments, Output::Pipes);
    ASSERT_EQ(program.status, 1u) << program.out << program.err;

    const QString programFolder = QFileInfo(kProgram).absolutePath();
    const std::string shown = TypedAtAPrompt(programFolder,
        L'"' + Native(programFolder + QStringLiteral("/slideviewer-config")) + L'"' + arguments + L"\r"
            + L"echo status %ERRORLEVEL%\r");

    // The answer shows before the next prompt, with the check's status.
    const std::size_t answer = shown.find(ShownLines(program.out));
    ASSERT_NE(answer, std::string::npos) << shown;
    EXPECT_NE(shown.find("\nstatus 1\n", answer), std::string::npos) << shown;
}

TEST(ConsoleTwinTest, ReturnsAtOnceWhenTheWindowOpens)
{
    const CardWithTracks card(12);
    const QString file = QDir::toNativeSeparators(card.Path() + QStringLiteral("/config.txt"));
    const Started twin(kConsoleTwin,
        (QStringLiteral("slideviewer-config -platform offscreen \"") + file + QLatin1Char('"'))
            .toStdWString(),
        Output::Files);

    ASSERT_TRUE(twin.Ended());
    EXPECT_EQ(twin.Collect().status, 0u);
    EXPECT_EQ(twin.Running(), 1u) << "the window is not open";
    EXPECT_FALSE(twin.OutputHeld());
}

TEST(ConsoleTwinTest, SaysSoWhenTheWindowProgramIsNotBesideIt)
{
    const QTemporaryDir alone;
    const QString copy = alone.filePath(QFileInfo(kConsoleTwin).fileName());
    ASSERT_TRUE(QFile::copy(kConsoleTwin, copy));

    const Answer answer = AnswerOf(copy, L"slideviewer-config --version", Output::Pipes);

    EXPECT_EQ(answer.status, 2u);
    EXPECT_EQ(answer.out, "");
    const std::string missing
        = QDir::toNativeSeparators(alone.filePath(QFileInfo(kProgram).fileName())).toStdString();
    EXPECT_TRUE(answer.err.starts_with("slideviewer-config: cannot start \"" + missing + "\": "))
        << answer.err;
}

} // namespace
