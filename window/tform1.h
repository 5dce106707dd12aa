#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "config_file.h"
#include "viewer_settings.h"

class QCheckBox;
class QPushButton;
class EditField;
class PassiveLabel;
class RadioButton;
class StatusLabel;
class WarningLabel;
struct CardReport;
template <class Result> class BackgroundJob;

// The one window of the program. It owns the settings record and keeps the
// controls and the record in step: the handlers below are the only code that
// changes either, and the file is always written from the record.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    ::ViewerSettings ViewerSettings;

    // The controls, in creation order. Each one's objectName is its name.
    QPushButton* Button1; // "Load Config.txt"
    EditField* Edit1; // the path of the file being edited, for display only
    PassiveLabel* Label1; // "Vandrel 3D slide rotary viewer configuration"
    QPushButton* Button2; // "Save Config.txt"
    RadioButton* RadioButton1; // "10-slide rotary viewer": DrumSize 10
    RadioButton* RadioButton2; // "21-slide rotary viewer": DrumSize 21
    PassiveLabel* Label3; // "Amount of slides in drum:", Edit2's label
    EditField* Edit2; // AmountOfSlides
    QCheckBox* CheckBox1; // "Fade in-out slide illumination?": FadeInOut
    PassiveLabel* Label5; // "Return to first slide in seconds", Edit4's label
    EditField* Edit3; // LampOffDelay
    QCheckBox* CheckBox2; // "Return to first slide?": ReturnToFirst above 0
    PassiveLabel* Label7; // "Turn off lamp after x seconds: ", Edit3's label
    EditField* Edit4; // ReturnToFirst
    PassiveLabel* Label8; // "Fixed interval slide exchange seconds?", Edit5's label
    EditField* Edit5; // FixedInterval
    QCheckBox* CheckBox3; // "MP3 audio": Mp3Enabled
    QCheckBox* CheckBox4; // "Fixed slide exchange interval?": FixedInterval above 0
    QCheckBox* CheckBox5; // "lamp is alway's on": LampOffDelay 0
    PassiveLabel* Image1; // photograph of the 10-slide viewer
    PassiveLabel* Image2; // photograph of the 21-slide viewer
    PassiveLabel* Image3; // red cross: not saved
    PassiveLabel* Image4; // green tick: saved
    EditField* Edit6; // AudioVolume
    PassiveLabel* Label4; // "Audio Volume", Edit6's label
    StatusLabel* Label6; // the status: "Not loaded", "Loaded", "Saved", "Not saved"
    QPushButton* Button3; // "New config.txt"
    QPushButton* Button4; // "Cancel and exit"
    // Whether the card is ready for the viewer: its file system, the file,
    // the values and, with MP3 audio, the tracks.
    WarningLabel* CardCheck;
    // "Tracks...": the Tracks window, which puts the slides' MP3 tracks on
    // the card.
    QPushButton* TracksButton;

    // Start-up.
    void FormCreate();

    // File commands.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Read_settings();
    void Save_settings();
    // What choosing a file in the open-file dialog does: its full path
    // becomes ConfigPath, shows in Edit1, and Read_settings runs.
    void LoadChosenFile(const QString& path);
    // A file handed to the window from outside (dropped on it, or named on
    // the command line) is opened as a click on "Load Config.txt" and a
    // choice of that file in its dialog would: any failure is reported.
    void OpenFile(const QString& path);

    // The card checked again, off the window's thread: CardCheck shows what
    // was found once the check is done.
    void CheckCard();
    // Whether a check asked for has yet to show its result.
    bool CardCheckPending() const;

    // The Tracks window, on the card's folder (the folder of ConfigPath);
    // with `files`, those are added there as if chosen in it.
    void TracksButtonClick();
    void OpenTracks(const QStringList& files = {});

    // Interlocks.
    void Validize();
    void CheckBox1Change();
    void CheckBox2Change();
    void CheckBox3Change();
    void CheckBox4Change();
    void CheckBox5Change();
    void RadioButton1Change();
    void RadioButton2Change();

    // Field finishing.
    void Edit2EditingDone();
    void Edit3EditingDone();
    void Edit4EditingDone();
    void Edit5EditingDone();
    void Edit6EditingDone();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ConnectDesktop();
    void ConnectCardCheck();
    void ConnectTracks();
    // What the card check is told of the file: what a load found in it, or
    // that a save or "New config.txt" gave it the writer's layout.
    void NoteLoadForCardCheck(const ConfigFileRead& read);
    void NoteSaveForCardCheck();
    void NoteNewFileForCardCheck();
    void StartCardCheck();
    void ShowCardCheck(const CardReport& report);
    void ShowTooltips();
    void ApplyValueLine(char key, const std::string& text);
    // The status after a save: the green tick and "Saved", or the red cross
    // and "Not saved".
    void ShowSaved(bool saved);

    // The card check's state: the file the last load read and what it found
    // there, and the file last loaded or saved, whose absence means the card
    // was taken out.
    std::string loadedFile_;
    std::optional<ConfigFileRead> lastLoad_;
    std::string fileOnCard_;
    bool cardCheckAsked_ = false;
    // The next result of the card check is read out: the Tracks window has
    // changed the card.
    bool announceCardCheck_ = false;
    std::unique_ptr<BackgroundJob<CardReport>> cardCheckJob_;
};
