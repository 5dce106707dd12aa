#pragma once

#include <QWidget>

#include "status_label.h"
#include "viewer_settings.h"

class QCheckBox;
class QPushButton;
class EditField;
class PassiveLabel;
class RadioButton;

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
    QPushButton* Button1;
    EditField* Edit1;
    PassiveLabel* Label1;
    QPushButton* Button2;
    RadioButton* RadioButton1;
    RadioButton* RadioButton2;
    PassiveLabel* Label3;
    EditField* Edit2;
    QCheckBox* CheckBox1;
    PassiveLabel* Label5;
    EditField* Edit3;
    QCheckBox* CheckBox2;
    PassiveLabel* Label7;
    EditField* Edit4;
    PassiveLabel* Label8;
    EditField* Edit5;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    PassiveLabel* Image1;
    PassiveLabel* Image2;
    PassiveLabel* Image3;
    PassiveLabel* Image4;
    EditField* Edit6;
    PassiveLabel* Label4;
    StatusLabel* Label6;
    QPushButton* Button3;
    QPushButton* Button4;

    // Start-up.
    void FormCreate(QObject* Sender);

    // File commands.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Read_settings();
    void Save_settings();
    // What choosing a file in the open-file dialog does: its full path
    // becomes ConfigPath, shows in Edit1, and Read_settings runs.
    void LoadChosenFile(const QString& path);

    // Interlocks.
    void Validize();
    void CheckBox1Change(QObject* Sender);
    void CheckBox2Change(QObject* Sender);
    void CheckBox3Change(QObject* Sender);
    void CheckBox4Change(QObject* Sender);
    void CheckBox5Change(QObject* Sender);
    void RadioButton1Change(QObject* Sender);
    void RadioButton2Change(QObject* Sender);

    // Field finishing.
    void Edit2EditingDone(QObject* Sender);
    void Edit3EditingDone(QObject* Sender);
    void Edit4EditingDone(QObject* Sender);
    void Edit5EditingDone(QObject* Sender);
    void Edit6EditingDone(QObject* Sender);

private:
    void CreateControls();
    void ConnectHandlers();
    void ShowTooltips();
    void ApplyValueLine(char key, const std::string& text);
    // The status after a save: the green tick and "Saved", or the red cross
    // and "Not saved".
    void ShowSaved(bool saved);
};
