#include "program.h"

#include <QApplication>

#include "command_line.h"
#include "console_twin_return.h"
#include "filled_check_mark_style.h"
#include "font_config_preload.h"
#include "named_file.h"
#include "one_heap.h"
#include "tform1.h"

int RunProgram(int argc, char* argv[])
{
    const CommandLine commandLine = ParseCommandLine(ProgramArguments(argc, argv));
    if (commandLine.action != CommandLine::Action::ShowWindow) {
        // No display: a QApplication would end the program without one.
        QCoreApplication application(argc, argv);
        return AnswerOnConsole(commandLine);
    }

    // Before fontconfig's thread starts: the configuration it reads then lies
    // in the window's heap, whose holes Qt fills, and not in a heap of its
    // own that keeps them (0.1 MiB less resident). The two threads take turns
    // at one lock while QApplication is made, which costs the first picture
    // less than the scatter between starts (measured).
    ShareOneHeap();
    FontConfigPreload fontConfig;
    LetConsoleTwinReturn();
    QApplication application(argc, argv);
    fontConfig.Wait();
    FillFusionCheckMarks();
    TForm1 Form1;
    Form1.show();
    if (!commandLine.path.isEmpty())
        OpenNamedFileOnceShown(Form1, commandLine.path);
    // Closing the window ends the program; nothing is saved on the way out.
    return application.exec();
}
