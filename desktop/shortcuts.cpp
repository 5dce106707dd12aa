#include "shortcuts.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {

QList<QKeySequence> CommandKeys(QKeySequence::StandardKey command)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    // Windows has no standard key for Quit; its programs mostly take the
    // one the other desktops use.
    if (keys.isEmpty() && command == QKeySequence::Quit)
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return keys;
}

void AddShortcut(QWidget* window, QPushButton* button, QKeySequence::StandardKey command)
{
    const QList<QKeySequence> keys = CommandKeys(command);
    if (keys.isEmpty())
        return;
    auto* shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (!button->isEnabled() || QApplication::activeModalWidget())
            return;
        // What a mouse press on the button does before the click: it takes
        // the focus (whatever its focus policy), which finishes the field.
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    });
    button->setToolTip(keys.constFirst().toString(QKeySequence::NativeText));
}

} // namespace

void AddCommandShortcuts(
    QWidget* window, QPushButton* open, QPushButton* save, QPushButton* create, QPushButton* quit)
{
    AddShortcut(window, open, QKeySequence::Open);
    AddShortcut(window, save, QKeySequence::Save);
    AddShortcut(window, create, QKeySequence::New);
    AddShortcut(window, quit, QKeySequence::Quit);
}
