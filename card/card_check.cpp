/*
 * Builds the card report and turns it into text. RunCardCheck derives the card's folder from the
 * settings file's path and appends the findings of each check in a fixed order, which is also the
 * order of importance, since LabelText shows the first one that needs attention. A failed check
 * does not stop the later ones. LabelText and ReportLines work only on the finished report and do
 * not touch the card again.
 */
#include "card_check.h"

#include <algorithm>

#include "card_tracks.h"
#include "file_system.h"
#include "path_status.h"
#include "path_text.h"
#include "settings_file.h"
#include "shown_text.h"
#include "track_report.h"
#include "value_ranges.h"

namespace fs = std::filesystem;

namespace {

void Append(std::vector<Finding>& findings, std::vector<Finding> more)
{
    for (Finding& finding : more)
        findings.push_back(std::move(finding));
}

std::vector<Finding> FileSystemFindings(const fs::path& cardFolder)
{
    const FolderFileSystem fileSystem = FileSystemOf(cardFolder);
    const std::optional<std::string> unreadable = UnreadableFileSystem(fileSystem);
    if (!unreadable)
        return {};
    std::vector<std::string> details;
    // Without a known device the finding still stands, only without the line of advice.
    if (!fileSystem.device.empty())
        details.push_back(ShownPath(cardFolder) + " is on " + ShownName(fileSystem.device) + ", formatted "
            + *unreadable + "; format the card FAT32 (FAT16 up to 2 GB) and copy its files back");
    return { { "The card is formatted " + *unreadable + "; the viewer reads FAT32 or FAT16", true,
        std::move(details) } };
}

std::vector<Finding> TrackFindings(const fs::path& cardFolder, const ViewerSettings& settings)
{
    if (settings.Mp3Enabled == 0)
        return {};
    // The smaller of the two settings limits the check: 100 slides with a DrumSize of 80 checks no
    // more than 80.
    const CardTracks tracks
        = CheckCardTracks(cardFolder, SlidesToCheck(settings.AmountOfSlides, settings.DrumSize));
    // The summary is added even when the tracks are in order, so that the label has something to
    // show when nothing needs attention.
    std::vector<Finding> findings { { TrackSummary(tracks), TracksNeedAttention(tracks), TrackDetails(tracks) } };
    if (const std::string beside = TracksBesideConfigText(tracks); !beside.empty())
        findings.push_back({ beside, true, {} });
    return findings;
}

bool Exists(const fs::path& path)
{
    // A path whose state cannot be determined counts as absent, so RunCardCheck reports such a
    // settings file as gone.
    const PathKind kind = KindAt(path);
    return kind != PathKind::Nothing && kind != PathKind::Unknown;
}

} // namespace

bool CardReport::NeedsAttention() const
{
    return std::any_of(
        findings.begin(), findings.end(), [](const Finding& finding) { return finding.needsAttention; });
}

CardReport RunCardCheck(const CardCheckInput& input)
{
    CardReport check;
    // A bare file name has an empty parent path, which CheckCardTracks takes as the current
    // folder.
    const fs::path cardFolder = input.settingsFile.parent_path();
    if (input.fileExpected && !Exists(input.settingsFile)) {
        check.findings.push_back({ ShownName(PathText(input.settingsFile.filename()))
                + " is no longer there; was the card taken out?",
            true, {} });
    }
    const std::string name = ListedName(input.settingsFile);
    Append(check.findings, FileSystemFindings(cardFolder));
    Append(check.findings, FileNameFindings(name));
    if (input.lastLoad)
        Append(check.findings, LoadFindings(name, *input.lastLoad));
    if (const std::string outOfRange = OutOfRangeText(input.settings); !outOfRange.empty())
        check.findings.push_back({ outOfRange, true, {} });
    Append(check.findings, TrackFindings(cardFolder, input.settings));
    return check;
}

std::string LabelText(const CardReport& check)
{
    const auto& findings = check.findings;
    const auto first = std::find_if(
        findings.begin(), findings.end(), [](const Finding& finding) { return finding.needsAttention; });
    if (first == findings.end())
        return findings.empty() ? std::string() : findings.front().text;
    // Counting starts after the first match, so findings flagged yes, no, yes give the first text
    // and " (and 1 more)".
    const auto others = std::count_if(
        first + 1, findings.end(), [](const Finding& finding) { return finding.needsAttention; });
    return others == 0 ? first->text : first->text + " (and " + std::to_string(others) + " more)";
}

std::vector<std::string> ReportLines(const CardReport& check)
{
    std::vector<std::string> lines;
    for (const Finding& finding : check.findings)
        lines.push_back(finding.text);
    for (const Finding& finding : check.findings)
        lines.insert(lines.end(), finding.details.begin(), finding.details.end());
    return lines;
}
