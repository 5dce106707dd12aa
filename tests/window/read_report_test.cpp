// A card that fails while config.txt is read: the read error is no end of the
// file. The window reports it as a file that cannot be opened and applies
// nothing of what it read before the error.
#include <cerrno>

#include "file_commands_fixture.h"
#include "file_faults.h"

namespace {

using ReadReportTest = FileCommandsTest;

TEST_F(ReadReportTest, AReadErrorPartwayIsReportedAndNothingIsApplied)
{
    // The settings lie beyond the first block the reader asks for, so that
    // the failing read comes after a good one.
    const std::string file = std::string(100 * 1024, 'x') + "\r\n" + ConfigWithValues(WrittenFixtureLines());
    ASSERT_NO_FATAL_FAILURE(PutConfig(file, QStringLiteral("card.txt")));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    const WindowState before = State();

    Report report;
    bool chosen = false;
    AnswerOpenDialog([&](QFileDialog& dialog) {
        chosen = true;
        PressOkOnNextReport(report);
        Choose(dialog, WorkPath(QStringLiteral("card.txt")));
    });
    {
        FileFaults card(workDir_.path().toStdString(), { { FileOp::Read, 2, EIO } });
        Press(form_->Button1);
    }

    ASSERT_TRUE(chosen);
    EXPECT_TRUE(report.shown);
    const QString shown = QDir::toNativeSeparators(WorkPath(QStringLiteral("card.txt")));
    EXPECT_EQ(report.text, "Unable to open file \"" + shown + "\"." + kReportTail);
    WindowState expected = before;
    expected["ConfigPath"] = expected["Edit1.text"] = shown.toStdString();
    expected["TracksButton.enabled"] = "1";
    WindowState after = State();
    for (auto* state : { &expected, &after })
        for (const char* label : { "CardCheck.text", "CardCheck.visible" })
            state->erase(label);
    EXPECT_EQ(after, expected);
}

} // namespace
