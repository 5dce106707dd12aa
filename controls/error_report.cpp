#include "error_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

CommandFailure::CommandFailure(const QString& text)
    : std::runtime_error(text.toStdString())
{
}

void RunHandler(QWidget* window, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowErrorReport(window, QString::fromUtf8(failure.what()));
    }
}

QString ErrorReportText(const QString& failureText)
{
    QString text = failureText;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
        + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                         "Press Cancel to kill the program.");
}

void ShowErrorReport(QWidget* window, const QString& failureText)
{
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QMessageBox box(QMessageBox::Critical, title, ErrorReportText(failureText),
        QMessageBox::Ok | QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("ErrorReport"));
    // A path may hold anything, "<b>" and "&lt;" too: shown as it is, with
    // its line breaks.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    if (box.exec() == QMessageBox::Ok)
        return;
    // "Kill the program": no saving, no clean-up that could touch the card.
    std::fflush(nullptr);
    std::_Exit(0);
}
