#include "edit_field.h"

#include <QFocusEvent>
#include <QKeyEvent>

EditField::EditField(QWidget* parent)
    : QLineEdit(parent)
{
}

void EditField::SetEditingDoneHandler(std::function<void()> handler)
{
    editingDone_ = std::move(handler);
}

void EditField::FinishEditing()
{
    if (editingDone_)
        editingDone_();
    emit editingDone();
}

void EditField::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        FinishEditing();
}

void EditField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a context menu is no end of
    // editing; every other way of losing the focus is.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        FinishEditing();
}

bool EditField::focusNextPrevChild(bool next)
{
    // Qt hands the focus of a field being disabled to the next control, which
    // would then finish editing in a field the user never touched. Refusing
    // makes Qt clear the focus instead.
    if (!isEnabled())
        return false;
    return QLineEdit::focusNextPrevChild(next);
}

void FinishEditingInFocusedField(QWidget* window)
{
    if (auto* field = qobject_cast<EditField*>(window->focusWidget()); field && field->hasFocus())
        field->FinishEditing();
}
