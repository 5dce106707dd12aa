#include "settings_as_loaded.h"

#include "config_format.h"
#include "number_text.h"
#include "value_limits.h"

namespace {

// The boxes of the window that the values depend on, ticked or not, as the
// window's start leaves them before it reads a file.
struct Boxes {
    bool fade = true; // "Fade in-out slide illumination?"
    bool returnToFirst = false; // "Return to first slide?"
    bool mp3 = false; // "MP3 audio"
    bool fixedInterval = false; // "Fixed slide exchange interval?"
    bool lampAlwaysOn = false; // "lamp is alway's on"
};

// The values as the window's start leaves them before it reads a file: the
// first values, the interval through its field's limit. Its box is ticked
// only once the file is read (below), which then keeps the lamp on.
ViewerSettings StartValues()
{
    ViewerSettings settings;
    settings.FixedInterval = LimitFixedInterval(0);
    return settings;
}

// A box set from a value while a file is read: its handler makes the value
// 1 or 0 only when the box changes.
void SetSwitch(bool& box, std::int32_t& value)
{
    if (box == (value != 0))
        return;
    box = value != 0;
    value = box ? 1 : 0;
}

void Apply(ViewerSettings& settings, Boxes& boxes, const ValueLine& line)
{
    const std::int32_t value = TextToInteger(line.text);
    switch (line.key) {
    case kKeyAmountOfSlides:
        settings.AmountOfSlides = value;
        settings.DrumSize = DrumSizeFor(value);
        break;
    case kKeyFadeInOut:
        settings.FadeInOut = value;
        SetSwitch(boxes.fade, settings.FadeInOut);
        break;
    case kKeyLampOffDelay:
        // Through the field's limit; the box follows, its handler idle.
        settings.LampOffDelay = LimitLampOffDelay(value);
        boxes.lampAlwaysOn = settings.LampOffDelay == 0;
        break;
    case kKeyReturnToFirst:
        settings.ReturnToFirst = value;
        boxes.returnToFirst = boxes.returnToFirst || value > 0;
        break;
    case kKeyFixedInterval:
        settings.FixedInterval = value;
        boxes.fixedInterval = boxes.fixedInterval && value != 0;
        break;
    case kKeyMp3Enabled:
        settings.Mp3Enabled = value;
        SetSwitch(boxes.mp3, settings.Mp3Enabled);
        break;
    case kKeyAudioVolume:
        settings.AudioVolume = value;
        break;
    default:
        break;
    }
}

} // namespace

ViewerSettings SettingsAsLoaded(const std::vector<ValueLine>& valueLines)
{
    ViewerSettings settings = StartValues();
    Boxes boxes;
    for (const ValueLine& line : valueLines)
        Apply(settings, boxes, line);
    // Once the file is read, a fixed interval ticks its box if it is not,
    // which clears the return time and keeps the lamp on. The drum follows
    // the amount of slides already, so the radio buttons change no value.
    if (settings.FixedInterval > 0 && !boxes.fixedInterval) {
        settings.ReturnToFirst = 0;
        settings.LampOffDelay = 0;
    }
    return settings;
}
