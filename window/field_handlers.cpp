// Finishing a number field: its text becomes a number, the number is held to
// its range and stored, the field's check box follows it, and the field shows
// the stored number last, after any nested handler wrote into it.
#include "tform1.h"

#include <QCheckBox>

#include "edit_field.h"
#include "field_text.h"
#include "value_limits.h"

void TForm1::Edit2EditingDone()
{
    ViewerSettings.AmountOfSlides = LimitAmountOfSlides(FieldValue(Edit2), ViewerSettings.DrumSize);
    ShowNumber(Edit2, ViewerSettings.AmountOfSlides);
}

void TForm1::Edit3EditingDone()
{
    ViewerSettings.LampOffDelay = LimitLampOffDelay(FieldValue(Edit3));
    if (ViewerSettings.LampOffDelay > 0) {
        CheckBox5->setEnabled(true);
        CheckBox5->setChecked(false);
    } else {
        CheckBox5->setEnabled(false);
        CheckBox5->setChecked(true);
    }
    ShowNumber(Edit3, ViewerSettings.LampOffDelay);
}

void TForm1::Edit4EditingDone()
{
    ViewerSettings.ReturnToFirst = LimitReturnToFirst(FieldValue(Edit4));
    CheckBox2->setChecked(ViewerSettings.ReturnToFirst > 0);
    ShowNumber(Edit4, ViewerSettings.ReturnToFirst);
}

void TForm1::Edit5EditingDone()
{
    // While a file is read the record already holds the value read; the
    // field's text is not the number yet.
    if (!ViewerSettings.Loading)
        ViewerSettings.FixedInterval = FieldValue(Edit5);
    ViewerSettings.FixedInterval = LimitFixedInterval(ViewerSettings.FixedInterval);
    CheckBox2->setEnabled(false);
    ShowNumber(Edit5, ViewerSettings.FixedInterval);
}

void TForm1::Edit6EditingDone()
{
    ViewerSettings.AudioVolume = LimitAudioVolume(FieldValue(Edit6));
    ShowNumber(Edit6, ViewerSettings.AudioVolume);
}
