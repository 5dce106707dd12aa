/*
 * Adds lines to the text of either stream, both by way of AddLine.
 */
#include "console_answer.h"

namespace {

void AddLine(std::string& text, std::string_view line)
{
    for (const char byte : line) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters.
        const auto code = static_cast<unsigned char>(byte);
        text += code < 0x20 || code == 0x7f ? '?' : byte;
    }
    text += '\n';
}

} // namespace

void ConsoleAnswer::Out(std::string_view line)
{
    AddLine(out, line);
}

void ConsoleAnswer::Err(std::string_view line)
{
    AddLine(err, line);
}
