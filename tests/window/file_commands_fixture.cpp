/*
 * Answers the modal windows that the file commands bring up. The click that opens such a window
 * returns only after the window has closed, so an answer is set up before the click and runs
 * inside it. A window of another kind than the one awaited goes to CloseUnexpected, so that the
 * click can still return.
 */
#include "file_commands_fixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {

// Closes a modal window the test did not expect, without ending the program.
void CloseUnexpected(QWidget* modal)
{
    FailAndClose(modal, "was not expected");
}

void NoteReportAndPressOk(QWidget* modal, Report& seen)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->button(QMessageBox::Ok))
        return CloseUnexpected(modal);
    // The texts are copied before the click, which closes the box.
    seen = { true, box->windowTitle(), box->text() };
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

} // namespace

void PressOkOnNextReport(Report& seen)
{
    // `seen` is held by reference and written later, so it must outlive the wait for the report.
    AnswerNextModal([&seen](QWidget* modal) { NoteReportAndPressOk(modal, seen); });
}

OkOnAnyReport::OkOnAnyReport(Report& seen)
{
    QObject::connect(&timer_, &QTimer::timeout, [&seen] {
        if (QWidget* modal = QApplication::activeModalWidget())
            NoteReportAndPressOk(modal, seen);
    });
    timer_.start(10);
}

void AnswerOpenDialog(std::function<void(QFileDialog&)> answer)
{
    AnswerNextModal([answer = std::move(answer)](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            answer(*dialog);
        else
            CloseUnexpected(modal);
    });
}

// Neither selectFile(), which leaves the field alone once it has the focus,
// nor typing, whose completion list can take the Enter key, does this
// reliably.
void Choose(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!field || !open)
        return CloseUnexpected(&dialog);
    field->setText(name);
    QTest::mouseClick(open, Qt::LeftButton);
    // A dialog still open after the click did not accept the name; left open, it would block the
    // test.
    if (dialog.isVisible())
        CloseUnexpected(&dialog);
}

void FileCommandsTest::Press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void FileCommandsTest::LoadChoosing(const QString& path, Report* report)
{
    bool answered = false;
    AnswerOpenDialog([&](QFileDialog& dialog) {
        answered = true;
        // The report can be awaited only from here: set up before the dialog came, this answer
        // would have met the dialog instead.
        if (report)
            PressOkOnNextReport(*report);
        Choose(dialog, path);
    });
    Press(form_->Button1);
    EXPECT_TRUE(answered) << "no open-file dialog";
}

QStringList FileCommandsTest::WorkFiles() const
{
    return QDir(workDir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
