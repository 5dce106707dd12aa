#pragma once

#include <string>

#include "viewer_settings.h"

// The bytes of config.txt as the viewer reads it: the explanatory header, the
// separator line and the seven value lines, every line ended by CR LF and
// nothing after the last one. Values are written as the record holds them,
// without limits.
std::string ConfigFileBytes(const ViewerSettings& settings);
