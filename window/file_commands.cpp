// The four push buttons, and reading and saving config.txt.
#include "tform1.h"

#include <QCheckBox>
#include <QDir>

#include "config_file.h"
#include "config_format.h"
#include "config_writer.h"
#include "edit_field.h"
#include "error_report.h"
#include "field_text.h"
#include "native_path.h"
#include "number_text.h"
#include "open_dialog.h"
#include "passive_label.h"
#include "status_label.h"
#include "utf8_path.h"
#include "utf8_text.h"
#include "value_limits.h"

namespace {

// The card's file, in the working directory.
const std::string kWorkingConfig = "config.txt";

QString Quoted(const std::string& path)
{
    return QLatin1Char('"') + FromUtf8(path) + QLatin1Char('"');
}

// The opening words of the report on a save that failed; none when it did not.
const char* SaveFailureText(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::Done:
        return nullptr;
    case SaveOutcome::CreateRefused:
    case SaveOutcome::CreateFailed:
        return "Unable to create file ";
    case SaveOutcome::WriteNoRoom:
    case SaveOutcome::WriteFailed:
        return "Unable to write file ";
    }
    return "Unable to write file ";
}

// Clears Loading however Read_settings ends, so that a failed read leaves
// the handlers working.
class LoadingScope {
public:
    explicit LoadingScope(bool& loading)
        : loading_(loading)
    {
        loading_ = true;
    }
    ~LoadingScope() { loading_ = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& loading_;
};

} // namespace

void TForm1::Button1Click()
{
    const QString chosen = ChooseFileToOpen(this, QStringLiteral("Open existing file"), QDir::currentPath(),
        QStringLiteral("Text file *.txt (*.txt)"));
    if (chosen.isEmpty())
        return;

    LoadChosenFile(chosen);
}

void TForm1::LoadChosenFile(const QString& path)
{
    ViewerSettings.ConfigPath = NativePathText(path);
    ShowText(Edit1, ViewerSettings.ConfigPath);
    Read_settings();
}

void TForm1::Button2Click()
{
    Save_settings();
}

void TForm1::Button3Click()
{
    ViewerSettings.ConfigPath = kWorkingConfig;
    ShowText(Edit1, ViewerSettings.ConfigPath);
    ViewerSettings.NewConfig = true;
    NoteNewFileForCardCheck();
}

void TForm1::Button4Click()
{
    close();
}

void TForm1::Read_settings()
{
    const bool configPathIsFile = NamesExistingFile(PathFromUtf8(ViewerSettings.ConfigPath));
    // A config.txt next to the program always wins, even over a file the user
    // has just chosen.
    const bool workingConfigIsFile = NamesExistingFile(PathFromUtf8(kWorkingConfig));
    if (workingConfigIsFile) {
        ViewerSettings.ConfigPath = kWorkingConfig;
        ShowText(Edit1, ViewerSettings.ConfigPath);
    }

    if (configPathIsFile || workingConfigIsFile) {
        LoadingScope loading(ViewerSettings.Loading);
        // The file is read to the end of its value lines before any is
        // applied, so that a card failing partway changes nothing.
        const ConfigFileRead read = ReadConfigFile(PathFromUtf8(ViewerSettings.ConfigPath));
        if (read.outcome != ReadOutcome::Read)
            throw CommandFailure(QStringLiteral("Unable to open file ") + Quoted(ViewerSettings.ConfigPath));
        for (const ValueLine& line : read.valueLines) {
            ApplyValueLine(line.key, line.text);
            Label6->setText(QStringLiteral("Loaded"));
        }
        Label6->Announce();
        NoteLoadForCardCheck(read);
    }

    Validize();
}

void TForm1::ApplyValueLine(char key, const std::string& text)
{
    // Values are taken as they are; only the lamp delay goes through its
    // field's limit. Texts are shown as read, not re-formatted.
    const std::int32_t value = TextToInteger(text);
    switch (key) {
    case kKeyAmountOfSlides:
        ViewerSettings.AmountOfSlides = value;
        ShowTextAsRead(Edit2, text);
        ViewerSettings.DrumSize = DrumSizeFor(ViewerSettings.AmountOfSlides);
        break;
    case kKeyFadeInOut:
        ViewerSettings.FadeInOut = value;
        CheckBox1->setChecked(value != 0);
        break;
    case kKeyLampOffDelay:
        ViewerSettings.LampOffDelay = value;
        ShowTextAsRead(Edit3, text);
        Edit3EditingDone();
        CheckBox5->setChecked(ViewerSettings.LampOffDelay == 0);
        break;
    case kKeyReturnToFirst:
        ViewerSettings.ReturnToFirst = value;
        ShowTextAsRead(Edit4, text);
        if (ViewerSettings.ReturnToFirst > 0)
            CheckBox2->setChecked(true);
        break;
    case kKeyFixedInterval:
        ViewerSettings.FixedInterval = value;
        ShowTextAsRead(Edit5, text);
        if (ViewerSettings.FixedInterval == 0)
            CheckBox4->setChecked(false);
        break;
    case kKeyMp3Enabled:
        ViewerSettings.Mp3Enabled = value;
        CheckBox3->setChecked(value != 0);
        break;
    case kKeyAudioVolume:
        ViewerSettings.AudioVolume = value;
        ShowTextAsRead(Edit6, text);
        break;
    default:
        break;
    }
}

void TForm1::Save_settings()
{
    const std::filesystem::path path = PathFromUtf8(ViewerSettings.ConfigPath);
    if (!NamesExistingFile(path) && !ViewerSettings.NewConfig) {
        ShowSaved(false);
        return;
    }

    const SaveOutcome outcome = WriteConfigFile(path, ConfigFileBytes(ViewerSettings));
    // Never leave an earlier "Saved" showing after a save that failed.
    ShowSaved(outcome == SaveOutcome::Done);
    if (outcome == SaveOutcome::Done)
        NoteSaveForCardCheck();
    if (const char* failure = SaveFailureText(outcome))
        throw CommandFailure(QLatin1String(failure) + Quoted(ViewerSettings.ConfigPath));
}

void TForm1::ShowSaved(bool saved)
{
    Image3->setVisible(!saved);
    Image4->setVisible(saved);
    Label6->setText(saved ? QStringLiteral("Saved") : QStringLiteral("Not saved"));
    Label6->Announce();
}
