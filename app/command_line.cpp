#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include "card_check.h"
#include "console_output.h"
#include "qt_options.h"

namespace {

const QString kProgram = QStringLiteral(SLIDEVIEWER_PROGRAM);

// The same as the manual page's SYNOPSIS, OPTIONS and EXIT STATUS.
const char* const kHelp = R"(Usage: slideviewer-config [QT-OPTION]... [FILE]
  or:  slideviewer-config --check PATH
  or:  slideviewer-config --help | --version

Edit config.txt, the settings file of a motorised 3D slide viewer, in a
window. FILE is loaded once the window shows, as if chosen with "Load
Config.txt"; a config.txt in the working folder still comes first.

Options:
  --check PATH   Print the settings of the card's file without a window:
                 PATH is the card's folder (its config.txt is read) or the
                 file itself. With MP3 audio on, also check that the
                 folder MP3 beside the file holds one track for each
                 slide. Nothing is written.
  -h, --help     Print this help and exit.
  -v, --version  Print the version and exit.

Qt's own options, such as -platform NAME, -style NAME and -reverse, work as
Qt documents them.

Exit status:
  0  The window was closed; --help and --version. --check: the card is
     ready.
  1  --check: the settings were read, but MP3 audio is on and the MP3
     folder is missing or cannot be read, or a slide has no track or more
     than one.
  2  --check: no settings file could be read. Or a wrong command line.
)";

CommandLine Asking(CommandLine::Action action, const QString& path = {})
{
    return { action, path, {} };
}

CommandLine Refusal(const QString& error)
{
    return { CommandLine::Action::Refuse, {}, error };
}

} // namespace

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv holds the names in the system's code page, which may lack letters
    // of a file's name; QCoreApplication::arguments() reads them from here.
    int count = 0;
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
    const WithoutQtOptions ours = TakeOutQtOptions(arguments);
    if (!ours.error.isEmpty())
        return Refusal(ours.error);

    QCommandLineParser parser;
    // "-check" and "--check" alike, as Qt's own options take one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    parser.addOptions({ check, help, version });
    // parse() wants the program's name first.
    if (!parser.parse(QStringList { kProgram } + ours.arguments))
        return Refusal(parser.errorText());

    if (parser.isSet(help))
        return Asking(CommandLine::Action::ShowHelp);
    if (parser.isSet(version))
        return Asking(CommandLine::Action::ShowVersion);
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(check)) {
        if (!files.isEmpty())
            return Refusal(QStringLiteral("--check takes no FILE."));
        return Asking(CommandLine::Action::Check, parser.value(check));
    }
    if (files.size() > 1)
        return Refusal(QStringLiteral("One FILE at most."));
    return Asking(CommandLine::Action::ShowWindow, files.value(0));
}

int AnswerOnConsole(const CommandLine& commandLine)
{
    UseStartingConsole();
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        PrintOut(kHelp);
        return 0;
    case CommandLine::Action::ShowVersion:
        PrintOutLine(SLIDEVIEWER_PROGRAM " " SLIDEVIEWER_VERSION);
        return 0;
    case CommandLine::Action::Check:
        return CheckCard(commandLine.path);
    case CommandLine::Action::Refuse:
    case CommandLine::Action::ShowWindow:
        break;
    }
    PrintErrorLine(QStringLiteral("%1: %2 Try '%1 --help'.").arg(kProgram, commandLine.error).toStdString());
    return kWrongCommandLine;
}
