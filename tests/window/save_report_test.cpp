// What the window shows after a save, for each outcome the storage gives: the
// status and its picture, and for a failure the error report. Which failures
// of the card lead to which outcome is tested in tests/storage; the card is
// made to fail by the harness of those tests for each system (file_faults.h
// on Linux, win32_faults.h on Windows).
#include <QTest>

#include <ostream>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "win32_faults.h"
#else
#include <cerrno>

#include "file_faults.h"
#endif

#include "edit_field.h"
#include "file_commands_fixture.h"
#include "passive_label.h"
#include "utf8_path.h"

namespace {

#ifdef _WIN32
using CardFault = Win32Fault;
using FailingCard = Win32Faults;
#else
using CardFault = FileFault;
using FailingCard = FileFaults;
#endif

// A card that fails so that the save ends with one outcome.
struct OutcomeRow {
    const char* outcome;
    std::vector<CardFault> faults;
    // The report's opening words, or nullptr for none: saved.
    const char* report;
    // Whether config.txt holds the new bytes afterwards.
    bool newBytes;
    // Whether a copy of the save stays beside it: the card was pulled.
    bool copyRemains = false;
};

void PrintTo(const OutcomeRow& row, std::ostream* os)
{
    *os << row.outcome;
}

#ifdef _WIN32
const OutcomeRow kOutcomes[] = {
    { "Done", {}, nullptr, true },
    // Neither a new copy nor config.txt itself can be opened for writing.
    { "CreateRefused",
        { { Win32Op::Create, 1, ERROR_ACCESS_DENIED, true }, { Win32Op::Open, 1, ERROR_ACCESS_DENIED, true } },
        "Unable to create file", false },
    { "CreateFailed", { { Win32Op::Create, 1, ERROR_NOT_READY } }, "Unable to create file", false },
    // No room for the copy, and config.txt cannot be rewritten in place.
    { "WriteNoRoom",
        { { Win32Op::Write, 1, ERROR_DISK_FULL, true }, { Win32Op::Open, 1, ERROR_ACCESS_DENIED, true } },
        "Unable to write file", false },
    { "WriteFailed", { { Win32Op::Write, 1, ERROR_NOT_READY } }, "Unable to write file", false },
    // Only the flush of the move failed: the new bytes are there, but not
    // known to be on the card.
    { "WriteFailedAfterThePlacing", { { Win32Op::MoveFlush, 1, ERROR_NOT_READY } }, "Unable to write file",
        true },
    // Pulled out while the copy is written (the sixth call of a save, after
    // config.txt's attributes and access rights, and the copy made and given
    // them): every call fails from then on, so the copy cannot be removed.
    { "CardPulledWhileWriting", { { Win32Op::Any, 6, ERROR_DEVICE_NOT_CONNECTED, true } },
        "Unable to write file", false, true },
};
#else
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
#endif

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
        FailingCard card(PathFromUtf8(workDir_.path().toStdString()), row.faults);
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
    const QStringList files = WorkFiles();
    EXPECT_EQ(files.size(), row.copyRemains ? 2 : 1) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files.contains(kConfig));
}

INSTANTIATE_TEST_SUITE_P(Window, SaveReportTest, ::testing::ValuesIn(kOutcomes),
    [](const auto& info) { return std::string(info.param.outcome); });

} // namespace
