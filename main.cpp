#include <QApplication>

#include "tform1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    // Closing the window ends the program; nothing is saved on the way out.
    return application.exec();
}
