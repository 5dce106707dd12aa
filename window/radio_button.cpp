/*
 * Radio buttons that exclude their siblings by hand, so that code can also clear them all.
 */
#include "radio_button.h"

RadioButton::RadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    // Qt refuses to untick the ticked button of an auto-exclusive group.
    setAutoExclusive(false);
}

void RadioButton::SetTicked(bool ticked)
{
    if (ticked && !isChecked() && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly);
        for (RadioButton* sibling : siblings)
            if (sibling != this)
                sibling->setChecked(false);
    }
    setChecked(ticked);
}

void RadioButton::nextCheckState()
{
    // A click never unticks.
    if (!isChecked())
        SetTicked(true);
}
