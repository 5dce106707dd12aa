#pragma once

#include <QFont>

// Makes `font` the application's font until it goes out of scope, then puts
// the application's own back. A text field lays out its empty text as it is
// created, in the application's font, before it takes its window's: created
// meanwhile, the window's fields load no font that the window never shows.
// Qt then counts the application's font as set by the program, so a change
// of the desktop's font while the program runs no longer reaches it.
class TemporaryApplicationFont {
public:
    explicit TemporaryApplicationFont(const QFont& font);
    ~TemporaryApplicationFont();

    TemporaryApplicationFont(const TemporaryApplicationFont&) = delete;
    TemporaryApplicationFont& operator=(const TemporaryApplicationFont&) = delete;

private:
    QFont own_;
};
