#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config_file.h"
#include "finding.h"

// What the check says of the settings file itself: its name and what the
// last load found in it.

// The name the viewer reads: config.txt, in any letter case (FAT ignores case).
bool IsViewersFileName(std::string_view name);

// Whether a file of this name was probably meant as config.txt: a second
// download ("config (1).txt"), a name with a hidden extension doubled
// ("config.txt.txt"), or config.txt in other letters ("Config.txt").
bool LooksMeantAsConfig(std::string_view name);

// The file's own name as its folder lists it, in UTF-8: where the path was
// typed in other letters than the folder holds, the folder's ("config.txt"
// for "CONFIG.TXT" on a FAT card). The path's own name when the folder
// holds no such entry or cannot be listed.
std::string ListedName(const std::filesystem::path& file);

// The names in `folder` that LooksMeantAsConfig, in byte order, UTF-8.
std::vector<std::string> NamesMeantAsConfig(const std::filesystem::path& folder);

// "The viewer reads config.txt; this file is named NAME", or none for the
// viewer's own name.
std::vector<Finding> FileNameFindings(std::string_view name);

// What the load of the file `name` found in it, in this order: LF-only line
// ends, read all the same ("NAME's lines end in LF only; the viewer needs CR
// LF, which a save writes"); no separator, so no settings ("NAME holds no
// settings: no line starts with "-""); keys that no value line has ("NAME has
// no line for A, H"); keys more than one has ("NAME has more than one line
// for B").
std::vector<Finding> LoadFindings(std::string_view name, const ConfigFileRead& read);
