#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config_file.h"
#include "finding.h"
#include "viewer_settings.h"

// Is the card ready for the viewer? The whole check, file system, settings
// file and tracks, as one ordered list of findings that the window's label
// and --check both show. It reads the card (names, the mount table, the head
// of each track) and writes nothing.

struct CardCheckInput {
    // The settings file being edited, in full; its folder is the card's.
    std::filesystem::path settingsFile;
    // As the window holds them now.
    ViewerSettings settings;
    // What the last load found in the file, until a save or "New config.txt"
    // gives it the layout the writer gives it.
    std::optional<ConfigFileRead> lastLoad;
    // The file was loaded or saved, so that its absence means the card was
    // taken out.
    bool fileExpected = false;
};

struct CardReport {
    // In this order: the file gone; the card's file system; the file's name;
    // what the last load found; values out of range; with MP3 audio on, the
    // tracks and the tracks beside config.txt.
    std::vector<Finding> findings;

    bool NeedsAttention() const;
};

CardReport RunCardCheck(const CardCheckInput& input);

// The window's label: the first finding that needs attention, then " (and 1
// more)" or " (and N more)" for the others that do; without one, the first
// finding (the tracks found); "" when there is none.
std::string LabelText(const CardReport& check);

// Every finding's text, one a line, then every finding's details.
std::vector<std::string> ReportLines(const CardReport& check);
