// Start-up: the defaults, the interlocks and limits run once so that the
// window is consistent, then config.txt from the working directory if there.
#include "tform1.h"

#include <QCheckBox>

#include "edit_field.h"
#include "field_text.h"
#include "passive_label.h"

void TForm1::FormCreate(QObject* Sender)
{
    ViewerSettings.NewConfig = false;
    ViewerSettings.Loading = false;

    ShowTooltips();

    ViewerSettings.DrumSize = 10;

    Edit1->setText(QStringLiteral("?"));
    ShowNumber(Edit2, 10);
    ViewerSettings.AmountOfSlides = 10;
    ViewerSettings.FadeInOut = 1;
    CheckBox1->setChecked(true);

    ShowNumber(Edit3, 60);
    ViewerSettings.LampOffDelay = 60;
    CheckBox2->setChecked(false);

    ShowNumber(Edit4, 0);
    ViewerSettings.ReturnToFirst = 0;
    ShowNumber(Edit5, 0);
    ViewerSettings.FixedInterval = 0;
    CheckBox3->setChecked(false);
    CheckBox5->setChecked(false);

    Validize();
    CheckBox4Change(Sender);
    CheckBox5Change(Sender);

    Edit2EditingDone(Sender);
    Edit3EditingDone(Sender);
    Edit4EditingDone(Sender);
    Edit5EditingDone(Sender);

    ViewerSettings.Mp3Enabled = 0;
    ViewerSettings.AudioVolume = 25;
    ShowNumber(Edit6, 25);

    Image3->hide();
    Image4->hide();

    Label6->setText(QStringLiteral("Not loaded"));

    Read_settings();
}
