#pragma once

#include <QLineEdit>

#include <functional>

// A single-line number field with an "editing done" event in the manner the
// window's handlers expect, which QLineEdit::editingFinished is not: it runs
// every time Enter is released in the field and every time the field loses the
// keyboard focus while the window is active, whether or not the text changed.
// Disabling the field while it has the focus takes the focus away from it
// (to no other control) and so runs the handler at once.
class EditField : public QLineEdit {
    Q_OBJECT

public:
    explicit EditField(QWidget* parent);

    void SetEditingDoneHandler(std::function<void()> handler);

    // Runs the handler as if the user had finished editing.
    void FinishEditing();

signals:
    // After the editing-done handler, for what follows a finished field.
    void editingDone();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::function<void()> editingDone_;
};

// Runs the editing-done handler of the field that has the focus in
// `window`, if any: what a mouse press on a label or picture does.
void FinishEditingInFocusedField(QWidget* window);
