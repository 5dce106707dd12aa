/*
 * Converts by explicit length, so the view needs no terminating null.
 */
#include "utf8_text.h"

QString FromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
