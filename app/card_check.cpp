/*
 * Checks a card from the console and prints as it goes. CheckCard turns the path into one settings
 * file, gathers its value lines into a SettingsRead, prints the values and then the track check,
 * and returns the exit status. A path that gives no file, or a file that cannot be opened, ends
 * the check before anything goes to standard output. The read has to come before the rest, since
 * PrintTracks takes from the settings whether there are tracks to check and for how many slides.
 */
#include "card_check.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "card_tracks.h"
#include "config_file.h"
#include "console_output.h"
#include "number_text.h"
#include "track_report.h"
#include "utf8_path.h"
#include "value_keys.h"
#include "value_limits.h"

namespace {

// The window's label of each setting, in the order of kValueKeys.
constexpr std::array<std::pair<char, std::string_view>, kValueLineCount> kLabels { {
    { kKeyAmountOfSlides, "Amount of slides in drum:" },
    { kKeyFadeInOut, "Fade in-out slide illumination?" },
    { kKeyLampOffDelay, "Turn off lamp after x seconds: " },
    { kKeyReturnToFirst, "Return to first slide in seconds" },
    { kKeyFixedInterval, "Fixed interval slide exchange seconds?" },
    { kKeyMp3Enabled, "MP3 audio" },
    { kKeyAudioVolume, "Audio Volume" },
} };

// PrintSettings pairs kLabels with kValueKeys by index alone, so a setting moved in one array only
// would get another setting's label. The assertion below turns that into a build error.
constexpr bool LabelsFollowTheKeys()
{
    for (std::size_t i = 0; i < kLabels.size(); ++i)
        if (kLabels[i].first != kValueKeys[i].key)
            return false;
    return true;
}
static_assert(LabelsFollowTheKeys());

constexpr std::string_view kIndent = "  ";

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// A path as the user's system writes it (with backslashes on Windows).
std::string NativeText(const QString& path)
{
    return Utf8(QDir::toNativeSeparators(path));
}

std::string Quoted(const QString& path)
{
    return '"' + NativeText(path) + '"';
}

struct SettingsRead {
    ViewerSettings settings; // the window's first values where the file holds none
    // One character for each value line stored. A key stored twice stands here twice, which does
    // no harm: PrintSettings only asks whether it occurs.
    std::string keysRead;
};

// The file PATH names, or why there is none to read.
struct SettingsFile {
    // Empty when there is nothing to read; CheckCard goes by that, and failure then holds the
    // reason.
    QString file;
    std::string failure;
};

SettingsFile FindSettingsFile(const QString& path)
{
    const QFileInfo given(path);
    const QString absolute = given.absoluteFilePath();
    if (given.isDir()) {
        // For the folder /media/card this is /media/card/config.txt. Whether it exists and whether
        // it is a file are asked separately, so that a folder named config.txt gets its own
        // message instead of being reported as absent.
        const QString file = QDir(absolute).filePath(QStringLiteral("config.txt"));
        if (!QFileInfo::exists(file))
            return { {}, "no config.txt in folder " + Quoted(absolute) };
        return QFileInfo(file).isFile() ? SettingsFile { file, {} }
                                        : SettingsFile { {}, Quoted(file) + " is not a file" };
    }
    if (!given.exists())
        return { {}, "no file or folder " + Quoted(absolute) };
    // A pipe or a device is not opened: reading one could wait for ever.
    if (!given.isFile())
        return { {}, Quoted(absolute) + " is not a file" };
    return { absolute, {} };
}

// A path as the card's storage takes it.
std::filesystem::path StoragePath(const QString& path)
{
    return PathFromUtf8(NativeText(path));
}

void PrintSettings(const SettingsRead& read)
{
    std::size_t width = 0;
    for (const auto& keyAndLabel : kLabels)
        width = std::max(width, keyAndLabel.second.size());
    for (std::size_t i = 0; i < kValueKeys.size(); ++i) {
        const auto& [key, field] = kValueKeys[i];
        std::string line = std::string(kIndent) + std::string(kLabels[i].second);
        // Pads the line so that the values stand in one column. The longest label has 38
        // characters, so each line grows to 2 + 38 + 2 = 42 before its value; indent and label
        // take 40 at most, so nothing is cut off.
        line.resize(kIndent.size() + width + 2, ' ');
        line += IntegerToText(read.settings.*field);
        // The value printed is then the one ViewerSettings started with, and the mark keeps it
        // from being taken for the card's own.
        if (read.keysRead.find(key) == std::string::npos)
            line += " (not in the file)";
        PrintOutLine(line);
    }
}

// The track check as the window's TrackCheck shows it, and its details
// below. Returns whether the tracks need attention.
bool PrintTracks(const QString& file, const ViewerSettings& settings)
{
    // Audio that is off is no reason for attention: the card's folder is not looked at, and
    // CheckCard returns kCardReady.
    if (settings.Mp3Enabled == 0) {
        PrintOutLine("MP3 audio is off: the tracks are not checked");
        return false;
    }
    // The drum a load sets.
    const std::int32_t drumSize = DrumSizeFor(settings.AmountOfSlides);
    // The tracks are looked for from the folder that holds the settings file, so naming the card's
    // folder or its config.txt gives the same check.
    const CardTracks tracks = CheckCardTracks(
        StoragePath(QFileInfo(file).absolutePath()), SlidesToCheck(settings.AmountOfSlides, drumSize));
    PrintOutLine(TrackSummary(tracks));
    const std::string details = TrackDetails(tracks);
    // Indents each line of the details. Without a further line feed, find gives npos and min turns
    // it into the text's end. For "a\nb", of size 3, start goes 0, 2, 4: "a" and "b" are printed
    // and 4 ends the loop. Empty details print one line of indent alone.
    for (std::size_t start = 0; start <= details.size();) {
        const std::size_t end = std::min(details.find('\n', start), details.size());
        PrintOutLine(std::string(kIndent) + details.substr(start, end - start));
        start = end + 1;
    }
    return TracksNeedAttention(tracks);
}

} // namespace

int CheckCard(const QString& path)
{
    const SettingsFile found = FindSettingsFile(path);
    if (found.file.isEmpty()) {
        PrintErrorLine(SLIDEVIEWER_PROGRAM ": " + found.failure);
        return kNoSettingsFile;
    }

    SettingsRead read;
    // A key is noted only when StoreValueLine takes the line, so a line it turns down does not
    // make the setting count as read.
    const ReadOutcome outcome
        = ReadConfigFile(StoragePath(found.file), [&read](char key, std::string_view text) {
              if (StoreValueLine(read.settings, key, text))
                  read.keysRead += key;
          });
    // A file that was found may still refuse to open, for want of permission for example. It
    // shares its status with a file not found.
    if (outcome == ReadOutcome::CannotOpen) {
        PrintErrorLine(SLIDEVIEWER_PROGRAM ": unable to open file " + Quoted(found.file));
        return kNoSettingsFile;
    }

    PrintOutLine("Settings file: " + NativeText(found.file));
    PrintSettings(read);
    return PrintTracks(found.file, read.settings) ? kTracksNeedAttention : kCardReady;
}
