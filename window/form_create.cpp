// Start-up: the record's first values, the interlocks and limits run once so
// that the window is consistent, then config.txt from the working directory
// if there.
#include "tform1.h"

#include <QCheckBox>

#include "edit_field.h"
#include "field_text.h"
#include "passive_label.h"
#include "status_label.h"

void TForm1::FormCreate()
{
    // The first values are the record's own (viewer_settings.h).
    const ::ViewerSettings first;

    ViewerSettings.NewConfig = false;
    ViewerSettings.Loading = false;

    ShowTooltips();

    ViewerSettings.DrumSize = first.DrumSize;

    Edit1->setText(QStringLiteral("?"));
    ShowNumber(Edit2, first.AmountOfSlides);
    ViewerSettings.AmountOfSlides = first.AmountOfSlides;
    ViewerSettings.FadeInOut = first.FadeInOut;
    CheckBox1->setChecked(true);

    ShowNumber(Edit3, first.LampOffDelay);
    ViewerSettings.LampOffDelay = first.LampOffDelay;
    CheckBox2->setChecked(false);

    ShowNumber(Edit4, first.ReturnToFirst);
    ViewerSettings.ReturnToFirst = first.ReturnToFirst;
    ShowNumber(Edit5, first.FixedInterval);
    ViewerSettings.FixedInterval = first.FixedInterval;
    CheckBox3->setChecked(false);
    CheckBox5->setChecked(false);

    Validize();
    CheckBox4Change();
    CheckBox5Change();

    Edit2EditingDone();
    Edit3EditingDone();
    Edit4EditingDone();
    Edit5EditingDone();

    ViewerSettings.Mp3Enabled = first.Mp3Enabled;
    ViewerSettings.AudioVolume = first.AudioVolume;
    ShowNumber(Edit6, first.AudioVolume);

    Image3->hide();
    Image4->hide();

    Label6->setText(QStringLiteral("Not loaded"));

    Read_settings();
}
