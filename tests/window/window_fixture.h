#pragma once

#include <QDir>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_file.h"
#include "status_label.h" // Label6, which most tests read
#include "tform1.h"

// Fails the test with `why` and closes the modal window without ending the
// program: OK on a message, never Cancel.
void FailAndClose(QWidget* modal, const std::string& why);

// Fails the test and closes any modal window left up for seconds, such as an
// error report that no answer was scheduled for, which would otherwise block
// the test for good. It presses OK, never Cancel, which ends the program.
class ModalWatchdog {
public:
    ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    QTimer timer_;
    QWidget* seen_ = nullptr;
    int ticks_ = 0;
};

// Test failures show a QString as its text, not as a list of characters.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The bytes of the file at `path`, or "<missing>" when it cannot be read.
std::string FileBytes(const QString& path);

// A fresh working directory for each test, optionally with a config.txt in
// it, and the real window started there, shown and active.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes `bytes` as config.txt in the working directory, or as `name`
    // (a name there or an absolute path).
    void PutConfig(const std::string& bytes, const QString& name = QStringLiteral("config.txt"));
    // Creates and shows Form1 in the working directory, as the program does,
    // and waits for its first card check.
    void StartWindow();

    // A name in the working directory; an absolute path stays as it is.
    QString WorkPath(const QString& name) const { return QDir(workDir_.path()).filePath(name); }
    std::string ReadWorkFile(const QString& name) const { return FileBytes(WorkPath(name)); }

    // Runs `body` in a child process (this test run again up to here), so
    // that what it changes in the process, such as a file-size limit, cannot
    // reach the other tests. The child passes when every expectation held.
    void ExpectPassesInChild(const std::function<void()>& body);
    // Leaves the working directory and removes it: for a child process that
    // ends without running destructors.
    void RemoveWorkDir();

    QTemporaryDir workDir_;
    QString previousDir_ = QDir::currentPath();
    std::unique_ptr<TForm1> form_;
    bool changedDir_ = ChangeToWorkDir();
    ModalWatchdog watchdog_;

private:
    bool ChangeToWorkDir();
};

class QAbstractButton;
class QLineEdit;

// What a user does: a click on a box's indicator, a click in a field and its
// text replaced by typing, Enter pressed and released.
void ClickBox(QAbstractButton* box);
void TypeInto(QLineEdit* field, const QString& text);
void TypeAndEnter(QLineEdit* field, const QString& text);

// Calls `answer` with the next modal window (a dialog or message) once it
// is up; schedule it before the action that opens the modal window.
void AnswerNextModal(std::function<void(QWidget* modal)> answer);

// What the window holds and shows, by name: the record's fields and state
// values ("AmountOfSlides", ..., "DrumSize", "ConfigPath", "NewConfig",
// "Loading") and, for each control, "<name>.enabled" and "<name>.visible",
// "<name>.text" for fields and labels, "<name>.ticked" for boxes.
using WindowState = std::map<std::string, std::string>;
WindowState StateOf(const TForm1& form);

// Whether `actual` has every entry of `expected`; names each one it lacks.
::testing::AssertionResult StateHas(const WindowState& actual, const WindowState& expected);

// A step a user takes: a click on the box or button named, or, with `typed`,
// that text typed into the field named and Enter; then what the window
// holds. A step that names no control is a precondition of the next.
struct UserStep {
    const char* control;
    const char* typed;
    WindowState after;
};

// Takes the steps in turn, each followed by its check once the card check
// it asked for has shown its result.
void TakeSteps(TForm1& form, const std::vector<UserStep>& steps);

// Runs the event loop until the card check the window asked for last has
// shown its result, however long the card takes (within reason).
void WaitForCardCheck(const TForm1& form);
