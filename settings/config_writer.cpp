/*
 * Builds the whole of config.txt in memory, the fixed header first and then one bracketed line per
 * setting, in a form that ReadValueLines can read back.
 */
#include "config_writer.h"

#include <string_view>

#include "config_format.h"
#include "number_text.h"

namespace {

// Only the last text may begin a line with "-", because the reader takes the first such line for
// the separator. Its two literals have no comma between them and form one line.
constexpr std::string_view kHeader[] = {
    "Configuration of 3D rotary viewer of Vandrel.\r\n\r\n",
    "A = amount of slides\r\n",
    "B = Fade in-out of slide illumination? 0=no, 1=yes\r\n",
    "C = Turn off lamp delay; 0=no or 10-300 seconds\r\n",
    "D = Return to first slide; 0=no, 10-300 seconds\r\n",
    "E = Fixed interval slide advance; 0=no, 5-300 seconds\r\n",
    "F = MP3 enabled; 0=no, 1=yes\r\n",
    "H = Audio volume; 0=off 30=full\r\n\r\n",
    "-----------------Change settings below this line. "
    "Warning! only change the value, not the character----------------\r\n",
};

void AppendValueLine(std::string& out, char key, std::int32_t value)
{
    // The reader expects the key at index 1 and the value from index 3 up to "]": 10 slides give
    // "[A=10]".
    out += '[';
    out += key;
    out += '=';
    out += IntegerToText(value);
    out += "]\r\n";
}

} // namespace

std::string ConfigFileBytes(const ViewerSettings& settings)
{
    std::string out;
    for (std::string_view text : kHeader)
        out += text;
    AppendValueLine(out, kKeyAmountOfSlides, settings.AmountOfSlides);
    AppendValueLine(out, kKeyFadeInOut, settings.FadeInOut);
    AppendValueLine(out, kKeyLampOffDelay, settings.LampOffDelay);
    AppendValueLine(out, kKeyReturnToFirst, settings.ReturnToFirst);
    AppendValueLine(out, kKeyFixedInterval, settings.FixedInterval);
    AppendValueLine(out, kKeyMp3Enabled, settings.Mp3Enabled);
    AppendValueLine(out, kKeyAudioVolume, settings.AudioVolume);
    return out;
}
