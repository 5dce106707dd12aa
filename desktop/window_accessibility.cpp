/*
 * Registers a process-wide accessibility factory that answers for one class name, kept in a
 * function-local static.
 */
#include "window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace {

// The class served; Qt's factories are plain functions.
QString& ServedClass()
{
    static QString className;
    return className;
}

QAccessibleInterface* WindowFactory(const QString& key, QObject* object)
{
    // Returning null lets Qt try its other factories.
    if (key != ServedClass() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void PresentAsWindow(const char* className)
{
    // A later call replaces the name, so one class is served at a time.
    ServedClass() = QString::fromLatin1(className);
    static const bool installed = (QAccessible::installFactory(WindowFactory), true);
    (void)installed;
}
