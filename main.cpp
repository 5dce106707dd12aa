#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "command_line.h"
#include "tform1.h"

int main(int argc, char* argv[])
{
    const CommandLine commandLine = ParseCommandLine(ProgramArguments(argc, argv));
    if (commandLine.action != CommandLine::Action::ShowWindow) {
        // No display: a QApplication would end the program without one.
        QCoreApplication application(argc, argv);
        return AnswerOnConsole(commandLine);
    }

    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    if (!commandLine.path.isEmpty()) {
        // Once the window shows, as if chosen in the dialog, which hands
        // over a full path.
        const QString file = QFileInfo(commandLine.path).absoluteFilePath();
        QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenFile(file); });
    }
    // Closing the window ends the program; nothing is saved on the way out.
    return application.exec();
}
