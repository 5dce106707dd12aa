#pragma once

#include <QString>
#include <QStringList>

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

// Answers on the console what is not the window: the help, the version, a
// refusal on one line of standard error, or the check. Needs a
// QCoreApplication. Returns the exit status.
int AnswerOnConsole(const CommandLine& commandLine);
