/*
 * Judges a settings file by its name and by what its load found, and words the results as
 * findings. The name tests and folder searches all compare through Lower, so letter case never
 * decides them. Both searches drop ListFolder's result: a folder that cannot be listed yields no
 * error, just the path's own name or whatever names were gathered. Names pass through ShownName
 * before they enter a finding.
 */
#include "settings_file.h"

#include <algorithm>

#include "ascii.h"
#include "config_format.h"
#include "folder_listing.h"
#include "path_text.h"
#include "shown_text.h"
#include "value_keys.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kViewersName = "config.txt";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

std::string NameOf(const FolderEntry& entry)
{
    return PathText(fs::path(entry.Name()));
}

// "A, H": the keys in the file's order.
std::string KeyList(const std::string& keys)
{
    std::string list;
    for (const char key : keys) {
        if (!list.empty())
            list += ", ";
        list += key;
    }
    return list;
}

} // namespace

bool IsViewersFileName(std::string_view name)
{
    return Lower(name) == kViewersName;
}

bool LooksMeantAsConfig(std::string_view name)
{
    const std::string lower = Lower(name);
    // "config (1).txt" passes by its ending and "config.txt.bak" by its longer start; "my
    // config.txt" fails at the first test. The viewer's own name passes too.
    return lower.starts_with("config") && (lower.ends_with(".txt") || lower.starts_with(kViewersName));
}

std::string ListedName(const fs::path& file)
{
    const std::string own = PathText(file.filename());
    std::string listed;
    (void)ListFolder(file.has_parent_path() ? file.parent_path() : fs::path("."),
        [&own, &listed](const FolderEntry& entry) {
            const std::string name = NameOf(entry);
            // An exact match wins wherever it comes in the listing. A name differing only in case
            // is taken only while nothing is held, so it can't displace an exact match or an
            // earlier variant.
            if (name == own || (listed.empty() && Lower(name) == Lower(own)))
                listed = name;
        });
    return listed.empty() ? own : listed;
}

std::vector<std::string> NamesMeantAsConfig(const fs::path& folder)
{
    std::vector<std::string> names;
    (void)ListFolder(folder, [&names](const FolderEntry& entry) {
        std::string name = NameOf(entry);
        if (LooksMeantAsConfig(name))
            names.push_back(std::move(name));
    });
    // Sorted so that the result doesn't depend on the order in which the folder lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Finding> FileNameFindings(std::string_view name)
{
    if (IsViewersFileName(name))
        return {};
    return { { "The viewer reads config.txt; this file is named " + ShownName(name), true, {} } };
}

std::vector<Finding> LoadFindings(std::string_view name, const ConfigFileRead& read)
{
    const std::string shown = ShownName(name);
    if (!read.separatorFound)
        return { { shown + " holds no settings: no line starts with \"-\"", true, {} } };
    std::vector<Finding> findings;
    if (read.lineEnds == LineEnds::Lf)
        findings.push_back({ shown + "'s lines end in LF only; the viewer needs CR LF, which a save writes", true, {} });
    std::string missing;
    std::string repeated;
    for (const ValueKey& valueKey : kValueKeys) {
        // A key with exactly one line enters neither string. For keys A, B and H and lines B, B
        // and H, missing becomes "A" and repeated "B".
        const auto lines = std::count_if(read.valueLines.begin(), read.valueLines.end(),
            [&valueKey](const ValueLine& line) { return line.key == valueKey.key; });
        if (lines == 0)
            missing += valueKey.key;
        else if (lines > 1)
            repeated += valueKey.key;
    }
    if (!missing.empty())
        findings.push_back({ shown + " has no line for " + KeyList(missing), true, {} });
    if (!repeated.empty())
        findings.push_back({ shown + " has more than one line for " + KeyList(repeated), true, {} });
    return findings;
}
