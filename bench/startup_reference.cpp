// The floor for a Qt Widgets program's start-up: one window of the program's
// size with one label and one button, shown at once. bench/startup measures
// slideviewer-config against it.
//
// With --text-field it also holds one empty line edit: the floor for any
// window with a text field, which must load the fonts before it is shown
// because a line edit lays out its text as it is created.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool withTextField = argc > 1 && std::strcmp(argv[1], "--text-field") == 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up reference"));
    window.setFixedSize(738, 281);
    QLabel label(QStringLiteral("An empty Qt Widgets window"), &window);
    label.setGeometry(16, 8, 228, 15);
    QPushButton button(QStringLiteral("Close"), &window);
    button.setGeometry(16, 32, 96, 25);
    QObject::connect(&button, &QPushButton::clicked, &window, &QWidget::close);
    if (withTextField) {
        auto* field = new QLineEdit(&window);
        field->setGeometry(120, 32, 344, 23);
    }
    window.show();
    return application.exec();
}
