#include "temporary_application_font.h"

#include <QGuiApplication>

// QGuiApplication's, not QApplication's: that one would also drop the fonts
// the desktop gives classes of widgets (menus, message boxes).
TemporaryApplicationFont::TemporaryApplicationFont(const QFont& font)
    : own_(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

TemporaryApplicationFont::~TemporaryApplicationFont()
{
    QGuiApplication::setFont(own_);
}
