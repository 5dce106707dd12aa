#pragma once

#include <vector>

#include "config_file.h"
#include "viewer_settings.h"

// The settings the window holds once it has started next to a file and
// loaded it: its start values after the interlocks and the field limits,
// each value line applied as a load applies it (the boxes it ticks or
// unticks, and what their handlers do while a file is read), then the
// interlocks that run once the file is read. So a line missing from the file
// leaves the window's start value, and a save from the window would write
// exactly these values. What --check prints.
ViewerSettings SettingsAsLoaded(const std::vector<ValueLine>& valueLines);
