#pragma once

#include <QFileInfo>
#include <QString>

// The program under test, by its full path, taken as the test program
// starts: under Wine the build's paths name no drive and stand for the drive
// of the working directory, which a test may change.
inline const QString kProgram = QFileInfo(QStringLiteral(PROGRAM)).absoluteFilePath();
