#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "track_table.h"
#include "tracks_dialog.h"

// Runs the event loop until the copy under way has ended: the table takes
// input again. Whether it did within a minute.
inline bool WaitUntilCopied(const TracksDialog& dialog)
{
    QElapsedTimer waited;
    waited.start();
    while (!dialog.Table->isEnabled() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(dialog.Table->isEnabled()) << "the copy did not end within 60 s";
    return dialog.Table->isEnabled();
}
