#pragma once

#include <string>

#include "viewer_settings.h"

// The values the viewer can use, as the window holds each field to them:
// A 1 to 21, B 0 or 1, C 0 to 300, D 0 to 300, E 0 or 5 to 300, F 0 or 1,
// H 0 to 30. A file may give any number, and the window keeps it as read
// until the user edits the field.

// "Out of range: D=1000 (0 to 300), H=-4 (0 to 30)", in key order, each
// value as the record holds it; "" when every value is in range.
std::string OutOfRangeText(const ViewerSettings& settings);
