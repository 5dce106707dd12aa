// Runs the window tests inside one QApplication, offscreen unless told
// otherwise, so that focus, Enter and clicks behave as they do for a user.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Wine passes on no variable whose name begins with QT_: the scale of a
    // run at 200% comes under a name of its own.
    if (!qEnvironmentVariableIsEmpty("WINDOW_TESTS_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", qgetenv("WINDOW_TESTS_SCALE_FACTOR"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
