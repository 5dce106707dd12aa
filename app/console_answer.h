#pragma once

#include <string>
#include <string_view>

// What the program answers on the console, before it is printed: its two
// streams' text and its exit status. Each line added is one line, whatever
// it holds: a control character in it (a file's name may hold a line feed)
// becomes '?', so that no name can forge a line.
struct ConsoleAnswer {
    int status = 0;
    std::string out;
    std::string err;

    void Out(std::string_view line);
    void Err(std::string_view line);
};
