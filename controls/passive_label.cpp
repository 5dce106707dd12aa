/*
 * A press goes to QLabel first, then finishes the window's focused edit.
 */
#include "passive_label.h"

#include "edit_field.h"

void PassiveLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    FinishEditingInFocusedField(window());
}
