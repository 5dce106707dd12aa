// The settings that exclude one another: a fixed interval keeps the lamp on
// and never returns to the first slide, a lamp that is always on has no
// delay, the volume matters only with MP3 audio, and the slide count is
// bounded by the drum. Ticking a box from code runs its handler at once, so
// these handlers nest; every chain ends in Validize.
#include "tform1.h"

#include <QCheckBox>

#include "edit_field.h"
#include "field_text.h"
#include "passive_label.h"
#include "radio_button.h"

// Brings the controls in line with the boxes and the record. It may itself tick CheckBox4 or a
// radio button, whose handlers can lead back here; the nesting ends because Qt sends toggled only
// when a state really changes.
void TForm1::Validize()
{
    Edit1->setEnabled(false);
    if (ViewerSettings.FixedInterval > 0)
        CheckBox4->setChecked(true);
    if (CheckBox4->isChecked()) {
        CheckBox2->setEnabled(false);
        CheckBox5->setEnabled(false);
        Edit3->setEnabled(false);
        Edit4->setEnabled(false);
        Label5->setEnabled(false);
        Label7->setEnabled(false);
        Edit5->setEnabled(true);
        Label8->setEnabled(true);
    } else {
        CheckBox2->setEnabled(true);
        CheckBox5->setEnabled(true);
        Edit3->setEnabled(!CheckBox5->isChecked());
        Label7->setEnabled(!CheckBox5->isChecked());
        Edit4->setEnabled(CheckBox2->isChecked());
        Label5->setEnabled(CheckBox2->isChecked());
        Edit5->setEnabled(false);
        Label8->setEnabled(false);
    }
    // Any size but 10 ticks RadioButton2, and where that is a change its handler stores 21.
    if (ViewerSettings.DrumSize == 10) {
        RadioButton1->SetTicked(true);
        RadioButton2->SetTicked(false);
    } else {
        RadioButton1->SetTicked(false);
        RadioButton2->SetTicked(true);
    }
    Edit6->setEnabled(CheckBox3->isChecked());
    Label4->setEnabled(CheckBox3->isChecked());
}

void TForm1::CheckBox1Change()
{
    ViewerSettings.FadeInOut = CheckBox1->isChecked() ? 1 : 0;
}

void TForm1::CheckBox2Change()
{
    // A tick by hand starts from 10 seconds if 0 is stored, while 25 stays 25. During loading the
    // stored value is left alone.
    if (CheckBox2->isChecked() && !ViewerSettings.Loading) {
        if (ViewerSettings.ReturnToFirst == 0)
            ViewerSettings.ReturnToFirst = 10;
        ShowNumber(Edit4, ViewerSettings.ReturnToFirst);
    }
    // Unlike the tick, this also applies while Loading is set: unticking the box then wipes a
    // stored ReturnToFirst.
    if (!CheckBox2->isChecked()) {
        ViewerSettings.ReturnToFirst = 0;
        ShowNumber(Edit4, 0);
    }
    if (!ViewerSettings.Loading)
        Validize();
}

void TForm1::CheckBox3Change()
{
    ViewerSettings.Mp3Enabled = CheckBox3->isChecked() ? 1 : 0;
    if (!ViewerSettings.Loading)
        Validize();
}

void TForm1::CheckBox4Change()
{
    if (CheckBox4->isChecked() && !ViewerSettings.Loading) {
        if (ViewerSettings.FixedInterval == 0)
            ViewerSettings.FixedInterval = 10;
        ShowNumber(Edit5, ViewerSettings.FixedInterval);
        CheckBox2->setChecked(false);
        // Written here as well, since unticking a box that is already clear runs no handler.
        ViewerSettings.ReturnToFirst = 0;
        ShowNumber(Edit4, 0);
        CheckBox5->setChecked(true);
        ViewerSettings.LampOffDelay = 0;
        ShowNumber(Edit3, 0);
    }
    if (!CheckBox4->isChecked() && !ViewerSettings.Loading) {
        // Zeroed before Validize runs, which would tick the box again for any interval above 0.
        ViewerSettings.FixedInterval = 0;
        ShowNumber(Edit5, 0);
        // A delay of 0 leaves the lamp box ticked; a delay of 20 unticks it and is kept.
        CheckBox5->setChecked(ViewerSettings.LampOffDelay == 0);
    }
    if (!ViewerSettings.Loading)
        Validize();
}

void TForm1::CheckBox5Change()
{
    // Only a delay of 0 is replaced by 5, so CheckBox4Change can untick this box without losing a
    // stored delay.
    if (!CheckBox5->isChecked() && !ViewerSettings.Loading && ViewerSettings.LampOffDelay == 0) {
        ViewerSettings.LampOffDelay = 5;
        ShowNumber(Edit3, 5);
    }
    if (CheckBox5->isChecked() && !ViewerSettings.Loading) {
        ViewerSettings.LampOffDelay = 0;
        ShowNumber(Edit3, 0);
    }
    if (!ViewerSettings.Loading)
        Validize();
}

void TForm1::RadioButton1Change()
{
    // The signal also reports the untick; only the button being ticked sets the size.
    if (!RadioButton1->isChecked())
        return;
    ViewerSettings.DrumSize = 10;
    // 15 slides become 10; 8 stay 8.
    if (ViewerSettings.AmountOfSlides > 10) {
        ViewerSettings.AmountOfSlides = 10;
        ShowNumber(Edit2, 10);
    }
    RadioButton2->SetTicked(false);
}

void TForm1::RadioButton2Change()
{
    if (!RadioButton2->isChecked())
        return;
    // The slide count needs no cut here: what fits in 10 fits in 21.
    ViewerSettings.DrumSize = 21;
    RadioButton1->SetTicked(false);
}
