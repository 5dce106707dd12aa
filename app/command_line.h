#pragma once

#include <QString>
#include <QStringList>

#include "console_answer.h"

// What the program's arguments ask for. They are read before any
// application object exists: the window needs a display, and the answers on
// the console must not.
struct CommandLine {
    enum class Action {
        ShowWindow, // loading `path` once shown, when one is given
        Check, // --check `path`
        ShowHelp,
        ShowVersion,
        Refuse, // a command line the program does not take; `error` says why
    };
    Action action = Action::ShowWindow;
    QString path; // as given: relative paths are taken from the working directory
    QString error;
};

// The exit status of a command line the program does not take.
inline constexpr int kWrongCommandLine = 2;

// The arguments as Qt gives them (the program's name first), read before any
// application object exists: on Windows from the wide command line, so that
// every file name arrives whole.
QStringList ProgramArguments(int argc, char* argv[]);

// Qt's own options (qt_options.h) are passed over: QApplication takes them.
CommandLine ParseCommandLine(const QStringList& arguments);

// What is not the window: the help, the version, a refusal on one line of
// standard error, or the check.
ConsoleAnswer Answer(const CommandLine& commandLine);

// The exit status when standard output cannot take the answer.
inline constexpr int kAnswerNotWritten = 2;

// Prints the answer on the console and returns its exit status; when
// standard output cannot be written (a closed pipe, a full disk),
// kAnswerNotWritten and one line on standard error instead. Needs a
// QCoreApplication.
int AnswerOnConsole(const CommandLine& commandLine);
