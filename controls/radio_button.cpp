#include "radio_button.h"

RadioButton::RadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
}

void RadioButton::SetTicked(bool ticked)
{
    if (ticked == isChecked())
        return;
    if (ticked && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly);
        for (RadioButton* sibling : siblings)
            if (sibling != this)
                sibling->SetTicked(false);
    }
    // The button stays auto-exclusive for the rest of Qt (keyboard moves
    // between the two, a screen reader calls it a radio button); only this
    // change goes around the group's rule.
    setAutoExclusive(false);
    setChecked(ticked);
    setAutoExclusive(true);
}

void RadioButton::nextCheckState()
{
    if (!isChecked())
        SetTicked(true);
}
