// Is the card ready for the viewer? CardCheck, beside "Fade in-out slide
// illumination?", shows the first thing that keeps it from being ready (the
// card's file system, the file's name and layout, a value out of range, the
// MP3 tracks), or, with MP3 audio on and nothing amiss, how many tracks were
// found. Its tooltip lists every finding and the details. It only looks: it
// changes nothing else. It looks again whenever what it depends on may have
// changed: the file, any setting, a save, and the window becoming active
// again, since the user may have changed the card meanwhile. The card is read
// off the window's thread, since a slow or failing card may take its time.
#include "tform1.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "background_job.h"
#include "card_check.h"
#include "edit_field.h"
#include "path_status.h"
#include "radio_button.h"
#include "utf8_path.h"
#include "utf8_text.h"
#include "warning_label.h"

namespace {

QString Lines(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << FromUtf8(line);
    return texts.join(QLatin1Char('\n'));
}

} // namespace

void TForm1::ConnectCardCheck()
{
    cardCheckJob_ = std::make_unique<BackgroundJob<CardReport>>(
        this, [this](const CardReport& report) { ShowCardCheck(report); });
    // Qt runs these after the handlers of the same events, connected first.
    const auto check = [this] { CheckCard(); };
    for (QPushButton* command : { Button1, Button2, Button3 })
        connect(command, &QPushButton::clicked, this, check);
    for (EditField* field : { Edit2, Edit3, Edit4, Edit5, Edit6 })
        connect(field, &EditField::editingDone, this, check);
    for (QCheckBox* box : { CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5 })
        connect(box, &QCheckBox::toggled, this, check);
    for (RadioButton* radio : { RadioButton1, RadioButton2 })
        connect(radio, &RadioButton::toggled, this, check);
}

void TForm1::NoteLoadForCardCheck(const ConfigFileRead& read)
{
    loadedFile_ = fileOnCard_ = ViewerSettings.ConfigPath;
    lastLoad_ = read;
}

void TForm1::NoteSaveForCardCheck()
{
    fileOnCard_ = ViewerSettings.ConfigPath;
    lastLoad_.reset();
}

void TForm1::NoteNewFileForCardCheck()
{
    lastLoad_.reset();
}

void TForm1::CheckCard()
{
    // The Tracks window works in the same folder.
    TracksButton->setEnabled(!ViewerSettings.ConfigPath.empty());
    // Once the event that asks for it has run its course: a change of one
    // setting runs the handlers of several, and each asks.
    if (cardCheckAsked_)
        return;
    cardCheckAsked_ = true;
    QTimer::singleShot(0, this, [this] {
        if (cardCheckAsked_)
            StartCardCheck();
    });
}

void TForm1::StartCardCheck()
{
    // This check answers every ask before it.
    cardCheckAsked_ = false;
    if (ViewerSettings.ConfigPath.empty()) {
        CardCheck->hide();
        return;
    }
    CardCheckInput input;
    // The file in full, as the tooltip names its folder.
    input.settingsFile = FullPathOf(PathFromUtf8(ViewerSettings.ConfigPath));
    input.settings = ViewerSettings;
    if (loadedFile_ == ViewerSettings.ConfigPath)
        input.lastLoad = lastLoad_;
    input.fileExpected = fileOnCard_ == ViewerSettings.ConfigPath;
    cardCheckJob_->Run([input] { return RunCardCheck(input); });
}

bool TForm1::CardCheckPending() const
{
    return cardCheckAsked_ || cardCheckJob_->Pending();
}

void TForm1::ShowCardCheck(const CardReport& report)
{
    // The text is set before the label shows, so that a screen reader hears
    // the result alone.
    CardCheck->setText(FromUtf8(LabelText(report)));
    CardCheck->SetWarning(report.NeedsAttention());
    CardCheck->setToolTip(Lines(ReportLines(report)));
    CardCheck->setVisible(!ViewerSettings.ConfigPath.empty() && !report.findings.empty());
    if (announceCardCheck_) {
        announceCardCheck_ = false;
        CardCheck->Announce();
    }
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CheckCard();
}
