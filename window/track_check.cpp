// The MP3 tracks on the card, beside "Fade in-out slide illumination?": while
// "MP3 audio" is ticked and the window knows the card's folder (the folder of
// the file being edited), TrackCheck says whether every slide has its track.
// It changes nothing else, and is checked again whenever what it depends on
// may have changed: the file, the amount of slides, the drum, the audio box,
// a save, and the window becoming active again, since the user may have
// copied tracks meanwhile.
#include "tform1.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>

#include <filesystem>

#include "card_tracks.h"
#include "edit_field.h"
#include "radio_button.h"
#include "track_report.h"
#include "utf8_path.h"
#include "warning_label.h"

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The folder that holds the file, in full, as the tooltip names it.
std::filesystem::path FolderOf(const std::string& utf8Path)
{
    const std::filesystem::path path = PathFromUtf8(utf8Path);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return (error ? path : full).parent_path();
}

} // namespace

void TForm1::ConnectTrackCheck()
{
    // Qt runs these after the handlers of the same events, connected first.
    const auto check = [this] { CheckTracks(); };
    for (QPushButton* command : { Button1, Button2, Button3 })
        connect(command, &QPushButton::clicked, this, check);
    connect(Edit2, &EditField::editingDone, this, check);
    connect(RadioButton1, &RadioButton::toggled, this, check);
    connect(RadioButton2, &RadioButton::toggled, this, check);
    connect(CheckBox3, &QCheckBox::toggled, this, check);
}

void TForm1::CheckTracks()
{
    const bool shown = CheckBox3->isChecked() && !ViewerSettings.ConfigPath.empty();
    TrackCheck->setVisible(shown);
    if (!shown)
        return;
    const CardTracks tracks = CheckCardTracks(FolderOf(ViewerSettings.ConfigPath),
        SlidesToCheck(ViewerSettings.AmountOfSlides, ViewerSettings.DrumSize));
    TrackCheck->setText(Text(TrackSummary(tracks)));
    TrackCheck->SetWarning(TracksNeedAttention(tracks));
    TrackCheck->setToolTip(Text(TrackDetails(tracks)));
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CheckTracks();
}
