#include "font_config_preload.h"

#include <system_error>

#if defined(SLIDEVIEWER_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

FontConfigPreload::FontConfigPreload()
{
#if defined(SLIDEVIEWER_FONTCONFIG)
    try {
        // FcInit makes the configuration Qt's own FcInit then finds.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself, as ever.
    }
#endif
}

FontConfigPreload::~FontConfigPreload()
{
    Wait();
}

void FontConfigPreload::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
