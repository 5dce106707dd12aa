/*
 * Registers a Qt accessibility factory that reports the main window with the Window role.
 */
#include "window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "tform1.h"

namespace {

QAccessibleInterface* WindowFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(TForm1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TForm1*>(object), QAccessible::Window);
    // Null leaves every other class to Qt's remaining factories.
    return nullptr;
}

} // namespace

void PresentMainWindowAsWindow()
{
    // The static's initialiser runs once, so repeated calls install one factory.
    static const bool installed = (QAccessible::installFactory(WindowFactory), true);
    (void)installed;
}
