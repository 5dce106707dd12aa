#pragma once

#include <string>
#include <vector>

// One thing the card check found, as the window's label and the command
// line show it.
struct Finding {
    std::string text; // one line
    // Whether it keeps the card from being ready; a finding that does not
    // only informs (how many tracks were found, all of them).
    bool needsAttention = true;
    // Further lines for the tooltip and the console, after every finding.
    std::vector<std::string> details;
};
