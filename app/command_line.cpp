/*
 * Turns the program's arguments into one CommandLine and, for anything but the window, into
 * console output and an exit status. ProgramArguments collects the text, and ParseCommandLine
 * takes out Qt's options and settles on one action. AnswerOnConsole has Answer build the complete
 * text first and prints it afterwards, so the status returned can still change when the printing
 * fails.
 */
#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "check_command.h"
#include "console_output.h"
#include "qt_options.h"

namespace {

// Used where a program name is needed whatever the real first argument was: in front of the
// arguments given to parse(), and in the text of a refusal.
const QString kProgram = QStringLiteral(SLIDEVIEWER_PROGRAM);

// The same as the manual page's SYNOPSIS, OPTIONS and EXIT STATUS.
const char* const kHelp = R"(Usage: slideviewer-config [QT-OPTION]... [FILE]
  or:  slideviewer-config --check PATH
  or:  slideviewer-config --help | --version

Edit config.txt, the settings file of a motorised 3D slide viewer, in a
window. FILE is loaded once the window shows, as if chosen with "Load
Config.txt"; a config.txt in the working folder still comes first.

Options:
  --check PATH   Is the card ready for the viewer? PATH is the card's
                 folder (its config.txt is read) or the file itself.
                 Prints the settings the window would hold after loading
                 the file, then whatever keeps the card from being ready,
                 then the details. Nothing is written. It checks:
                 - the card's file system: the viewer reads FAT32 or
                   FAT16, not exFAT or NTFS;
                 - the file's name: the viewer reads config.txt;
                 - the file: lines ended in LF only, no settings at all,
                   a setting missing or given twice;
                 - values out of the ranges the window holds them to;
                 - with MP3 audio on, the folder MP3 beside the file: one
                   track of MP3 audio for each slide, named 0001 ... for
                   slide 1; files that look meant as tracks but do not
                   count, and tracks lying beside the file instead.
  -h, --help     Print this help and exit.
  -v, --version  Print the version and exit.

Qt's own options, such as -platform NAME, -style NAME and -reverse, work as
Qt documents them.

Exit status:
  0  The window was closed; --help and --version. --check: the card is
     ready, nothing needs attention.
  1  --check: something needs attention (a file that holds no settings
     too).
  2  --check: could not check: no settings file at PATH, it cannot be
     opened, or a read failed partway. A wrong command line. Standard
     output that cannot be written.
)";

CommandLine Asking(CommandLine::Action action, const QString& path = {})
{
    return { action, path, {} };
}

CommandLine Refusal(const QString& error)
{
    return { CommandLine::Action::Refuse, {}, error };
}

// The window, loading the one FILE given, if any.
CommandLine WindowFor(const QStringList& files)
{
    if (files.size() > 1)
        return Refusal(QStringLiteral("One FILE at most."));
    // value(0) of an empty list is an empty string, where at(0) would be out of range. An empty
    // path therefore means a window with nothing to load.
    return Asking(CommandLine::Action::ShowWindow, files.value(0));
}

} // namespace

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv holds the names in the system's code page, which may lack letters
    // of a file's name; QCoreApplication::arguments() reads them from here.
    int count = 0;
    // The array and its strings are one block that the caller has to free, once, after each string
    // is copied into a QString. If the call fails, the argv loop below serves instead.
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    // Has to come before the test for dashes and the parser: an option such as -platform would
    // otherwise be refused as unknown.
    const WithoutQtOptions ours = TakeOutQtOptions(arguments);
    if (!ours.error.isEmpty())
        return Refusal(ours.error);

    // Names alone are the usual start (none, or the file to open) and need
    // no parser: Qt's would bring in code that such a start never runs
    // otherwise (64 KiB of Qt Core resident).
    if (std::none_of(ours.arguments.cbegin(), ours.arguments.cend(),
            [](const QString& argument) { return argument.startsWith(u'-'); }))
        return WindowFor(ours.arguments);

    QCommandLineParser parser;
    // "-check" and "--check" alike, as Qt's own options take one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Naming a value is what makes --check take one. Given last with nothing after it, it makes
    // parse() fail, and the parser's own text becomes the refusal.
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    parser.addOptions({ check, help, version });
    // parse() wants the program's name first.
    if (!parser.parse(QStringList { kProgram } + ours.arguments))
        return Refusal(parser.errorText());

    // Help is asked about first, then the version, so either one wins over the rest: "--check card
    // --help" prints the help and checks nothing.
    if (parser.isSet(help))
        return Asking(CommandLine::Action::ShowHelp);
    if (parser.isSet(version))
        return Asking(CommandLine::Action::ShowVersion);
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(check)) {
        // In "--check a b" the option takes a as its value and b is left over as a name. It is
        // refused rather than silently ignored.
        if (!files.isEmpty())
            return Refusal(QStringLiteral("--check takes no FILE."));
        // value() gives the last one when the option is repeated: "--check a --check b" checks b.
        return Asking(CommandLine::Action::Check, parser.value(check));
    }
    return WindowFor(files);
}

// Makes the answer without printing it. A wrong command line is the case that leaves the switch
// and is answered at the end.
ConsoleAnswer Answer(const CommandLine& commandLine)
{
    ConsoleAnswer answer;
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        // Set directly, not through Out(), which takes one line and would turn each line feed of
        // the help into '?'.
        answer.out = kHelp;
        return answer;
    case CommandLine::Action::ShowVersion:
        answer.Out(SLIDEVIEWER_PROGRAM " " SLIDEVIEWER_VERSION);
        return answer;
    case CommandLine::Action::Check:
        return CheckCardAt(commandLine.path);
    case CommandLine::Action::Refuse:
    // ShowWindow has no console answer. Passed here it would come out as a refusal with an empty
    // reason, so the caller has to open the window itself.
    case CommandLine::Action::ShowWindow:
        break;
    }
    answer.status = kWrongCommandLine;
    // Both texts go into one arg() call, which fills the places in a single pass. An error that
    // quotes an argument containing "%1" keeps it as typed; chained calls would replace it.
    answer.Err(QStringLiteral("%1: %2 Try '%1 --help'.").arg(kProgram, commandLine.error).toStdString());
    return answer;
}

int AnswerOnConsole(const CommandLine& commandLine)
{
    // Has to come before the first write, as it may change where the standard handles lead.
    UseStartingConsole();
#ifdef SIGPIPE
    // A reader that went away is a failed write, which is reported, not a
    // signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const ConsoleAnswer answer = Answer(commandLine);
    // Cleared after the answer is built, since the check may leave an old errno behind that would
    // be blamed for the write. A failed write that sets none then gets the general text.
    errno = 0;
    // A failed write replaces the answer's own status and its error text: only the line about the
    // output is printed.
    if (!PrintOut(answer.out)) {
        const std::string why = errno != 0 ? std::strerror(errno) : "the output failed";
        PrintError(SLIDEVIEWER_PROGRAM ": cannot write to standard output: " + why + "\n");
        return kAnswerNotWritten;
    }
    // The result is not looked at: with standard error gone, there is nowhere left to report it.
    PrintError(answer.err);
    return answer.status;
}
