#pragma once

#include <QString>
#include <QStringList>

// Qt's own options, which QApplication takes out of the command line before
// the program sees it (those that QGuiApplication, QApplication and the X11
// platform document: -platform NAME, -style NAME or -style=NAME, -reverse,
// ...). Each may begin with "--" as well as "-".

struct WithoutQtOptions {
    QStringList arguments; // the others, in their order
    QString error; // an option of Qt's that wants a value and has none
};

// `arguments` without the program's name (the first) and without Qt's
// options and their values. Like Qt, it looks at every argument, also after
// "--".
WithoutQtOptions TakeOutQtOptions(const QStringList& arguments);
