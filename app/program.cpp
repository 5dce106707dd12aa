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

    FontConfigPreload fontConfig;
    LetConsoleTwinReturn();
    QApplication application(argc, argv);
    fontConfig.Wait();
    // Only now: fontconfig's thread allocates as fast as QApplication does,
    // and on one heap the two would wait for each other's turn at its lock
    // (1 ms later to the first picture, measured).
    ShareOneHeap();
    FillFusionCheckMarks();
    TForm1 Form1;
    Form1.show();
    if (!commandLine.path.isEmpty())
        OpenNamedFileOnceShown(Form1, commandLine.path);
    // Closing the window ends the program; nothing is saved on the way out.
    return application.exec();
}
