#pragma once

#include <QDir>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

#include "window_fixture.h"

class QFileDialog;

// What the file commands' tests share: the files they start from, the error
// report and the open-file dialog answered as a user would.

inline const QString kConfig = QStringLiteral("config.txt");
inline const QString kReportTail = QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                                                  "Press Cancel to kill the program.");

// Value lines of the file that the tests start next to: A=12, B=0, C=0,
// D=30, E=0, F=1, H=30.
inline const char* const kWrittenFixture = "config_12_0_0_30_0_1_30.txt";

// What the error report showed.
struct Report {
    bool shown = false;
    QString title;
    QString text;
};

// Notes the next error report and presses its OK button.
void PressOkOnNextReport(Report& seen);

// While it lives, notes an error report that comes up, if one does, and
// presses its OK button: for a command that may fail or not.
class OkOnAnyReport {
public:
    explicit OkOnAnyReport(Report& seen);
    OkOnAnyReport(const OkOnAnyReport&) = delete;
    OkOnAnyReport& operator=(const OkOnAnyReport&) = delete;

private:
    QTimer timer_;
};

// Answers the next open-file dialog with `answer`, which must close it.
void AnswerOpenDialog(std::function<void(QFileDialog&)> answer);

// Puts `name` (a path, or a name in the dialog's folder) into the dialog's
// file name field and clicks Open.
void Choose(QFileDialog& dialog, const QString& name);

class FileCommandsTest : public WindowTest {
protected:
    void Press(QPushButton* button);

    // Presses "Load Config.txt" and chooses `path` in the dialog; with
    // `report`, expects the reading to fail and presses OK on the report.
    void LoadChoosing(const QString& path, Report* report = nullptr);

    // Every file and folder in the working directory, hidden ones too.
    QStringList WorkFiles() const;

    WindowState State() const { return StateOf(*form_); }
};
