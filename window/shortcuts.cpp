#include "shortcuts.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include "tform1.h"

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

void AddCommandShortcuts(TForm1& form)
{
    AddShortcut(&form, form.Button1, QKeySequence::Open);
    AddShortcut(&form, form.Button2, QKeySequence::Save);
    AddShortcut(&form, form.Button3, QKeySequence::New);
    AddShortcut(&form, form.Button4, QKeySequence::Quit);
}
