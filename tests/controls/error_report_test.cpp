// The error report: it shows the failure, OK goes back to a usable window
// with what the handler did before the failure kept, and Cancel ends the
// program.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>

#include "error_report.h"
#include "window_fixture.h"

namespace {

TEST(ErrorReportText, AddsAFullStopOnlyWhenMissing)
{
    // The tail follows every message, so each case differs only in the full stop. An empty message
    // has none either and becomes a lone ".".
    const QString tail = QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                                        "Press Cancel to kill the program.");
    EXPECT_EQ(ErrorReportText(QStringLiteral("Unable to open file \"a.txt\"")),
        "Unable to open file \"a.txt\"." + tail);
    EXPECT_EQ(ErrorReportText(QStringLiteral("Done.")), "Done." + tail);
    EXPECT_EQ(ErrorReportText(QString()), "." + tail);
}

using ErrorReportTest = WindowTest;

TEST_F(ErrorReportTest, OkKeepsWhatWasDoneAndTheWindowUsable)
{
    StartWindow();
    // Filled while the box is open and checked after RunHandler() returns, when the box has been
    // answered.
    QString title;
    QString text;
    bool okIsDefault = false;
    // The answer has to be arranged before the failure: the box is modal, and RunHandler() does
    // not return until something closes it.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test; it keeps the
        // null pointer from being used below.
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });

    RunHandler(form_.get(), [&] {
        form_->ViewerSettings.AudioVolume = 12; // a change made before the failure
        throw CommandFailure(QStringLiteral("Unable to open file \"x\""));
    });

    EXPECT_EQ(title, "controls_tests");
    EXPECT_EQ(text, ErrorReportText(QStringLiteral("Unable to open file \"x\"")));
    EXPECT_TRUE(okIsDefault);
    // The handler's change came before the throw, and OK must not undo it.
    EXPECT_EQ(form_->ViewerSettings.AudioVolume, 12);

    // The window still has to take input after the report, so a click must reach the settings.
    ClickBox(form_->CheckBox4);
    EXPECT_EQ(form_->ViewerSettings.FixedInterval, 0);
}

TEST_F(ErrorReportTest, ShowsTheTextAsItIsWithItsLineBreaks)
{
    StartWindow();
    // Paths that look like markup.
    const QString failures[] = {
        QStringLiteral("Unable to open file \"/media/card/<b>viewer</b>/config.txt\""),
        QStringLiteral("Unable to create file \"/media/a&lt;b/config.txt\""),
    };
    for (const QString& failure : failures) {
        // Starts as a value the check below rejects, so a label that was not found fails the test
        // instead of passing unnoticed.
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        QImage shown;
        QImage asPlainText;
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box);
            // The label that draws the text, as the user sees it, then drawn
            // again as plain text.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                format = label->textFormat();
                text = label->text();
                // The picture has to be taken before the format is changed. Read as markup, "<b>"
                // would vanish and "&lt;" would turn into "<", so the two pictures would differ.
                shown = label->grab().toImage();
                label->setTextFormat(Qt::PlainText);
                asPlainText = label->grab().toImage();
            }
            box->button(QMessageBox::Ok)->click();
        });
        RunHandler(form_.get(), [&] { throw CommandFailure(failure); });

        EXPECT_EQ(format, Qt::PlainText) << failure.toStdString();
        EXPECT_EQ(text, ErrorReportText(failure));
        // Two null images compare equal, so without this check the comparison below could pass
        // with nothing drawn.
        EXPECT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == asPlainText) << failure.toStdString();
    }
}

using ErrorReportDeathTest = WindowTest;

TEST_F(ErrorReportDeathTest, CancelEscapeAndTheCloseBoxEndTheProgramWithCodeZero)
{
    // The three ways to refuse: the Cancel button, the Escape key and closing the box. All must
    // end the program alike.
    const std::function<void(QMessageBox*)> answers[] = {
        [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); },
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QMessageBox* box) { box->close(); },
    };
    // In this style the child process starts the test program afresh and runs this test up to the
    // statement, instead of going on from a bare fork, which is unreliable once other threads are
    // running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& answer : answers) {
        // The statement runs in the child process, window and all. Code 0 can only come from the
        // report ending the program, since a report that returned would reach the exit with code
        // 3.
        EXPECT_EXIT(
            {
                StartWindow();
                RemoveWorkDir(); // the report ends this process at once
                AnswerNextModal([&](QWidget* modal) { answer(qobject_cast<QMessageBox*>(modal)); });
                RunHandler(form_.get(), [] { throw CommandFailure(QStringLiteral("Failure")); });
                std::_Exit(3); // the report returned
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
