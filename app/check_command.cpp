/*
 * Builds the whole answer to a card check, text and status, without printing any of it.
 * CheckCardAt finds the settings file and reads it, and the first step that fails ends the check
 * with kCouldNotCheck. Otherwise one read result serves three uses: the settings shown, the marks
 * on those the file lacks, and the input of RunCardCheck. The report then supplies the findings,
 * their details and the status.
 */
#include "check_command.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "card_check.h"
#include "config_file.h"
#include "native_path.h"
#include "number_text.h"
#include "settings_as_loaded.h"
#include "settings_file.h"
#include "setting_labels.h"
#include "utf8_path.h"
#include "value_keys.h"

namespace {

constexpr std::string_view kIndent = "  ";

std::string Quoted(const QString& path)
{
    return '"' + NativePathText(path) + '"';
}

// A path as the card's storage takes it.
std::filesystem::path StoragePath(const QString& path)
{
    return PathFromUtf8(NativePathText(path));
}

// "; it holds "config.txt.txt": rename it to config.txt", for the names in
// the folder that were probably meant; "" for none.
std::string NamesMeantText(const QString& folder)
{
    const std::vector<std::string> names = NamesMeantAsConfig(StoragePath(folder));
    if (names.empty())
        return {};
    std::string text = "; it holds ";
    // The first name gets only its quotes, later ones a comma before them: a.txt and b.txt give
    // "a.txt", "b.txt", followed by the advice to rename one of them.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + names[i] + '"';
    return text + (names.size() == 1 ? ": rename it to config.txt" : ": rename one of them to config.txt");
}

// The file PATH names, or why there is none to read.
struct SettingsFile {
    // Empty when there is nothing to read; failure then says why, and CheckCardAt passes it on as
    // the answer.
    QString file;
    std::string failure;
};

SettingsFile FindSettingsFile(const QString& path)
{
    const QFileInfo given(path);
    const QString absolute = given.absoluteFilePath();
    if (given.isDir()) {
        const QString file = QDir(absolute).filePath(QStringLiteral("config.txt"));
        // The names that were probably meant are looked up only here, where the folder exists but
        // its config.txt does not.
        if (!QFileInfo::exists(file))
            return { {}, "no config.txt in folder " + Quoted(absolute) + NamesMeantText(absolute) };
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

// Labels and keys are matched by index, so kSettingLabels and kValueKeys must list the settings in
// the same order.
void AddSettings(ConsoleAnswer& answer, const ViewerSettings& settings, const ConfigFileRead& read)
{
    std::size_t width = 0;
    for (const SettingLabel& label : kSettingLabels)
        width = std::max(width, label.text.size());
    for (std::size_t i = 0; i < kValueKeys.size(); ++i) {
        const auto& [key, field] = kValueKeys[i];
        std::string line = std::string(kIndent) + std::string(kSettingLabels[i].text);
        // The longest label sets the column: each value starts two blanks after it.
        line.resize(kIndent.size() + width + 2, ' ');
        line += IntegerToText(settings.*field);
        // Only the key is compared, so a line whose text was of no use still counts as being in
        // the file.
        if (std::none_of(read.valueLines.begin(), read.valueLines.end(),
                [key](const ValueLine& valueLine) { return valueLine.key == key; }))
            line += " (not in the file)";
        answer.Out(line);
    }
}

// Leaves the answer's standard output text empty: a check that could not be made shows no partial
// result.
ConsoleAnswer CouldNotCheck(const std::string& why)
{
    ConsoleAnswer answer;
    answer.status = kCouldNotCheck;
    answer.Err(SLIDEVIEWER_PROGRAM ": " + why);
    return answer;
}

} // namespace

ConsoleAnswer CheckCardAt(const QString& path)
{
    const SettingsFile found = FindSettingsFile(path);
    if (found.file.isEmpty())
        return CouldNotCheck(found.failure);

    const ConfigFileRead read = ReadConfigFile(StoragePath(found.file));
    // Both failures return before any report is made. After a read that broke off, settings
    // further down the file would look missing though they were merely not reached.
    switch (read.outcome) {
    case ReadOutcome::CannotOpen:
        return CouldNotCheck("unable to open file " + Quoted(found.file));
    case ReadOutcome::ReadFailed:
        return CouldNotCheck("unable to read file " + Quoted(found.file) + ": a read failed partway");
    case ReadOutcome::Read:
        break;
    }

    CardCheckInput input;
    input.settingsFile = StoragePath(found.file);
    input.settings = SettingsAsLoaded(read.valueLines);
    input.lastLoad = read;
    const CardReport report = RunCardCheck(input);

    ConsoleAnswer answer;
    answer.Out("Settings file: " + NativePathText(found.file));
    AddSettings(answer, input.settings, read);
    // The findings and their details take two passes, so that the verdicts stand together at the
    // top. Findings A and B with one detail each come out as A, B, detail of A, detail of B.
    for (const Finding& finding : report.findings)
        answer.Out(finding.text);
    if (input.settings.Mp3Enabled == 0)
        answer.Out("MP3 audio is off: the tracks are not checked");
    for (const Finding& finding : report.findings)
        for (const std::string& detail : finding.details)
            answer.Out(std::string(kIndent) + detail);
    // The report alone decides the status; the line about MP3 audio being off has no effect on it.
    answer.status = report.NeedsAttention() ? kCardNeedsAttention : kCardReady;
    return answer;
}
