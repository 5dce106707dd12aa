// The floor for a Qt Widgets program's start-up: one window of the program's
// size with one label and one button, shown at once. bench/startup measures
// slideviewer-config against it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up reference"));
    window.setFixedSize(738, 281);
    QLabel label(QStringLiteral("An empty Qt Widgets window"), &window);
    label.setGeometry(16, 8, 228, 15);
    QPushButton button(QStringLiteral("Close"), &window);
    button.setGeometry(16, 32, 96, 25);
    QObject::connect(&button, &QPushButton::clicked, &window, &QWidget::close);
    window.show();
    return application.exec();
}
