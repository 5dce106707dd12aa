// What the window shows after a save, for each outcome the storage gives: the
// status and its picture, and for a failure the error report. Which failures
// of the card lead to which outcome is tested in tests/storage.
#include <QTest>

#include <cerrno>
#include <ostream>
#include <vector>

#include "edit_field.h"
#include "file_commands_fixture.h"
#include "file_faults.h"
#include "passive_label.h"

namespace {

// A card that fails so that the save ends with one outcome.
struct OutcomeRow {
    const char* outcome;
    std::vector<FileFault> faults;
    // The report's opening words, or nullptr for none: saved.
    const char* report;
    // Whether config.txt holds the new bytes afterwards.
    bool newBytes;
};

void PrintTo(const OutcomeRow& row, std::ostream* os)
{
    *os << row.outcome;
}

const OutcomeRow kOutcomes[] = {
    { "Done", {}, nullptr, true },
    // Neither a new copy nor config.txt itself can be opened for writing.
    { "CreateRefused", { { FileOp::CreateUnnamed, 0, EACCES }, { FileOp::Open, 0, EACCES } },
        "Unable to create file", false },
    { "CreateFailed", { { FileOp::OpenFolder, 0, EIO } }, "Unable to create file", false },
    // No room for the copy, and config.txt cannot be rewritten in place.
    { "WriteNoRoom", { { FileOp::Write, 0, ENOSPC }, { FileOp::Open, 0, EACCES } }, "Unable to write file",
        false },
    { "WriteFailed", { { FileOp::Write, 0, EIO } }, "Unable to write file", false },
    // Only the last sync failed: the new bytes are there, but not known to be
    // on the card.
    { "WriteFailedAfterThePlacing", { { FileOp::Sync, 0, EIO } }, "Unable to write file", true },
};

class SaveReportTest : public FileCommandsTest, public ::testing::WithParamInterface<OutcomeRow> { };

TEST_P(SaveReportTest, ShowsTheStatusAndReportOfTheOutcome)
{
    const OutcomeRow& row = GetParam();
    const std::string old = ConfigWithValues(WrittenFixtureLines("30"));
    const std::string saved = ConfigWithValues(WrittenFixtureLines("5"));
    ASSERT_NO_FATAL_FAILURE(PutConfig(old));
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    TypeAndEnter(form_->Edit6, QStringLiteral("5"));

    Report report;
    if (row.report)
        PressOkOnNextReport(report);
    {
        FileFaults card(workDir_.path().toStdString(), row.faults);
        Press(form_->Button2);
    }

    if (row.report) {
        EXPECT_TRUE(report.shown);
        EXPECT_EQ(report.text, QString::fromUtf8(row.report) + " \"config.txt\"." + kReportTail);
        EXPECT_TRUE(StateHas(State(),
            { { "Label6.text", "Not saved" }, { "Image3.visible", "1" }, { "Image4.visible", "0" } }));
    } else {
        EXPECT_TRUE(StateHas(
            State(), { { "Label6.text", "Saved" }, { "Image3.visible", "0" }, { "Image4.visible", "1" } }));
    }
    EXPECT_EQ(ReadWorkFile(kConfig), row.newBytes ? saved : old);
    EXPECT_EQ(WorkFiles(), QStringList { kConfig });
}

INSTANTIATE_TEST_SUITE_P(Window, SaveReportTest, ::testing::ValuesIn(kOutcomes),
    [](const auto& info) { return std::string(info.param.outcome); });

} // namespace
