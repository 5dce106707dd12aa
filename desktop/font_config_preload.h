#pragma once

#include <thread>

// Has fontconfig read its configuration, the system's XML files and font
// caches (the largest single part of the program's start), on a thread of its
// own while QApplication connects to the display, instead of on the window's
// thread when its first text field asks Qt for a font. Where Qt takes its
// fonts from elsewhere (Windows, macOS), it does nothing.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Until fontconfig has its configuration: call it before the first font
    // is asked for, or Qt reads the configuration a second time meanwhile.
    void Wait();

private:
    std::thread thread_;
};
