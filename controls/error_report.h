#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

// A command that could not do its work, such as a file that cannot be opened.
// It ends the handler that raised it and every handler it was nested in.
class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const QString& text);
};

// Runs an event handler and shows any failure it raises in the error report.
// Every handler the toolkit calls goes through here: exceptions must not
// cross Qt's event loop.
void RunHandler(QWidget* window, const std::function<void()>& handler);

// The error report's text for a failure.
QString ErrorReportText(const QString& failureText);

// Shows the modal error report. OK returns; Cancel, Escape or the close box
// end the program at once with exit code 0.
void ShowErrorReport(QWidget* window, const QString& failureText);
