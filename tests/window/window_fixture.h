#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tform1.h"

// A fresh working directory for each test, optionally with a config.txt in
// it, and the real window started there, shown and active.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes `bytes` as config.txt in the working directory.
    void PutConfig(const std::string& bytes, const QString& name = QStringLiteral("config.txt"));
    // Creates and shows Form1 in the working directory, as the program does.
    void StartWindow();

    QString WorkPath(const QString& name) const { return workDir_.filePath(name); }
    std::string ReadWorkFile(const QString& name) const;

    QTemporaryDir workDir_;
    QString previousDir_ = QDir::currentPath();
    std::unique_ptr<TForm1> form_;
    bool changedDir_ = ChangeToWorkDir();

private:
    bool ChangeToWorkDir();
};

// The bytes of config.txt whose seven value lines are `valueLines`, each
// followed by CR LF, after a minimal header and the separator.
std::string ConfigWithValues(const std::string& valueLines);

// Reads a fixture file of the tests.
std::string FixtureBytes(const std::string& name);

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
