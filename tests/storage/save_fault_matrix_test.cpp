// A save against every failure of the card: each file operation of a save,
// and of the rewrite in place that stands in when no new copy can be made,
// fails in turn with each of the errors a card gives (fault matrix), or the
// program is killed there (crash matrix). config.txt always holds exactly its
// old bytes or exactly the new ones, the save is Done only once the new bytes
// are on the disk, and nothing else is left in the folder.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "config_file.h"
#include "file_faults.h"
#include "in_place_rewrite.h"
#include "save_ends.h"
#include "work_folder.h"

namespace {

const std::string kConfig = "config.txt";

// The card as it stands for both saves of a case.
const std::vector<FileFault> kAnyCard = {};
// A FAT or exFAT card: no unnamed files, so the new copy is named from the start.
const std::vector<FileFault> kNoUnnamedFiles = { { FileOp::CreateUnnamed, 0, EOPNOTSUPP } };
// A folder that refuses new files (or a card with no free cluster): config.txt
// is rewritten in place.
const std::vector<FileFault> kRefusesNewFiles = { { FileOp::CreateUnnamed, 0, EACCES } };

// One operation: its kind and how many of that kind came before it, plus one.
struct Step {
    FileOp op = FileOp::Open;
    int nth = 0; // 0: none
};

// The operations of a save in their order, each card as it stands.
const std::vector<Step> kSaveThroughUnnamedCopy
    = { { FileOp::OpenFolder, 1 }, { FileOp::CreateUnnamed, 1 }, { FileOp::Stat, 1 }, { FileOp::Chmod, 1 },
          { FileOp::Write, 1 }, { FileOp::DataSync, 1 }, { FileOp::Link, 1 }, { FileOp::Close, 1 },
          { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::Close, 2 } };
const std::vector<Step> kSaveThroughNamedCopy
    = { { FileOp::OpenFolder, 1 }, { FileOp::CreateUnnamed, 1 }, { FileOp::CreateNamed, 1 },
          { FileOp::Stat, 1 }, { FileOp::Chmod, 1 }, { FileOp::Write, 1 }, { FileOp::DataSync, 1 },
          { FileOp::Close, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::Close, 2 } };
const std::vector<Step> kSaveInPlace = { { FileOp::OpenFolder, 1 }, { FileOp::CreateUnnamed, 1 },
    { FileOp::Close, 1 }, { FileOp::Open, 1 }, { FileOp::Read, 1 }, { FileOp::Read, 2 }, { FileOp::Write, 1 },
    { FileOp::Truncate, 1 }, { FileOp::DataSync, 1 }, { FileOp::Close, 2 } };

std::string ToText(const Step& step)
{
    return std::string(NameOf(step.op)) + std::to_string(step.nth);
}

struct FaultRow {
    const char* card;
    std::vector<FileFault> standing;
    Step step; // fails once with the case's error
    Step then; // then fails once with the same error too, when given
    // How the save ends when the error is a refusal (EACCES, EROFS), a
    // lack of room (ENOSPC), or another failure (EIO).
    Ends refused;
    Ends noRoom;
    Ends failing;
    NewFile length = NewFile::Shorter;
};

// Before the copy exists, a refusal or a lack of room is no reason to give
// up: config.txt is rewritten in place. Once it exists, only a lack of room
// is. A failed sync of the folder comes after the rename: the new bytes are
// in place but not known to be on the disk, so they are not "Saved".
const FaultRow kFaultRows[] = {
    { "AnyCard", kAnyCard, { FileOp::OpenFolder, 1 }, {}, S, S, CO },
    { "AnyCard", kAnyCard, { FileOp::CreateUnnamed, 1 }, {}, S, S, CO },
    // The old file's mode cannot be read: the copy does without.
    { "AnyCard", kAnyCard, { FileOp::Stat, 1 }, {}, S, S, S },
    { "AnyCard", kAnyCard, { FileOp::Chmod, 1 }, {}, S, S, S },
    { "AnyCard", kAnyCard, { FileOp::Write, 1 }, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { FileOp::DataSync, 1 }, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { FileOp::Link, 1 }, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { FileOp::Close, 1 }, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { FileOp::Rename, 1 }, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { FileOp::Sync, 1 }, {}, WN, WN, WN },
    { "AnyCard", kAnyCard, { FileOp::Close, 2 }, {}, S, S, S },

    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::CreateNamed, 1 }, {}, S, S, CO },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Stat, 1 }, {}, S, S, S },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Chmod, 1 }, {}, S, S, S },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Write, 1 }, {}, WO, S, WO },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::DataSync, 1 }, {}, WO, S, WO },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Close, 1 }, {}, WO, S, WO },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Rename, 1 }, {}, WO, S, WO },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Sync, 1 }, {}, WN, WN, WN },
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Close, 2 }, {}, S, S, S },

    // In place: neither a new copy nor config.txt itself can be opened for
    // writing; then every later failure puts the old bytes back.
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Open, 1 }, {}, CO, CO, CO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Read, 1 }, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Read, 2 }, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Write, 1 }, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Truncate, 1 }, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Close, 2 }, {}, WN, WN, WN },
    // ...and the putting back fails too, once: it is tried again.
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Write, 1 }, { FileOp::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Write, 1 }, { FileOp::Truncate, 1 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Write, 1 }, { FileOp::DataSync, 1 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Truncate, 1 }, { FileOp::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Truncate, 1 }, { FileOp::Truncate, 2 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::Truncate, 1 }, { FileOp::DataSync, 1 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::Truncate, 2 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::DataSync, 2 }, WO, WO, WO },
};

struct CardError {
    const char* name;
    int error;
};

const CardError kCardErrors[] = {
    { "ENOSPC", ENOSPC },
    { "EIO", EIO },
    { "EACCES", EACCES },
    { "EROFS", EROFS },
};

Ends EndOf(const FaultRow& row, int error)
{
    switch (error) {
    case EACCES:
    case EROFS:
        return row.refused;
    case ENOSPC:
        return row.noRoom;
    default:
        return row.failing;
    }
}

using FaultCase = std::tuple<FaultRow, CardError>;

void PrintTo(const FaultCase& c, std::ostream* os)
{
    const auto& [row, error] = c;
    *os << row.card << " " << ToText(row.step) << (row.then.nth ? " then " + ToText(row.then) : "") << " "
        << error.name;
}

std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    const auto& [row, error] = info.param;
    return std::to_string(info.index) + "_" + row.card + "_" + ToText(row.step)
        + (row.then.nth ? "_then_" + ToText(row.then) : "") + "_" + error.name;
}

class SaveFaultTest : public WorkFolderTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(SaveFaultTest, LeavesOldOrNewBytesAndNothingElse)
{
    const auto& [row, error] = GetParam();
    const std::string old = WithVolume(OldVolume(row.length));
    const std::string saved = WithVolume(NewVolume(row.length));
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));

    std::vector<FileFault> faults = row.standing;
    faults.push_back({ row.step.op, row.step.nth, error.error });
    if (row.then.nth)
        faults.push_back({ row.then.op, row.then.nth, error.error });
    const Ends ends = EndOf(row, error.error);
    SaveOutcome outcome {};
    {
        FileFaults card(Folder(), faults);
        outcome = WriteConfigFile(kConfig, saved);
    }

    EXPECT_EQ(ReadFile(kConfig), HeldBytes(HoldsAfter(ends), old, saved));
    EXPECT_EQ(Files(), std::vector { kConfig });
    EXPECT_EQ(ReportOf(outcome), ReportOf(ends)) << ::testing::PrintToString(outcome);

    // The fault was passing: the next save goes through.
    {
        FileFaults card(Folder(), row.standing);
        EXPECT_EQ(WriteConfigFile(kConfig, saved), SaveOutcome::Done);
    }
    EXPECT_EQ(ReadFile(kConfig), saved);
    EXPECT_EQ(Files(), std::vector { kConfig });
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveFaultTest,
    ::testing::Combine(::testing::ValuesIn(kFaultRows), ::testing::ValuesIn(kCardErrors)), FaultCaseName);

// Where no copy can be made and config.txt cannot be rewritten in place
// either, the save fails as it always did and nothing is created or changed.
struct NoRewriteCase {
    const char* name;
    // config.txt before the save, or nullptr for none.
    std::string (*old)();
};

void PrintTo(const NoRewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

const NoRewriteCase kNoRewrites[] = {
    // "New config.txt" names a file that is not there yet.
    { "MissingAfterNewConfig", nullptr },
    // Too large to hold its old bytes in memory to put them back.
    { "LargerThanTheLimit", [] { return std::string(kInPlaceLimit, '#') + WithVolume("30"); } },
};

class NoRewriteTest : public WorkFolderTest, public ::testing::WithParamInterface<NoRewriteCase> { };

TEST_P(NoRewriteTest, FailsAsUnableToCreate)
{
    const std::string old = GetParam().old ? GetParam().old() : std::string();
    if (GetParam().old) {
        ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));
    }

    SaveOutcome outcome {};
    {
        FileFaults card(Folder(), kRefusesNewFiles);
        outcome = WriteConfigFile(kConfig, WithVolume("5"));
    }

    EXPECT_EQ(ReportOf(outcome), Reported::UnableToCreate) << ::testing::PrintToString(outcome);
    EXPECT_EQ(ReadFile(kConfig), GetParam().old ? old : "<missing>");
    EXPECT_EQ(Files(), GetParam().old ? std::vector { kConfig } : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Storage, NoRewriteTest, ::testing::ValuesIn(kNoRewrites),
    [](const auto& info) { return std::string(info.param.name); });

struct CrashRow {
    const char* card;
    std::vector<FileFault> standing;
    Step failed; // fails with EIO first, when given
    Step killed;
    Holds holds;
    // Whether a named copy (config.txt.XXXXXX) may be left beside it.
    bool copyMayRemain;
    NewFile length = NewFile::Shorter;
};

const CrashRow kCrashRows[] = {
    { "AnyCard", kAnyCard, {}, { FileOp::OpenFolder, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::CreateUnnamed, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::Stat, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::Chmod, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::Write, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::DataSync, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { FileOp::Link, 1 }, Holds::Old, false },
    // Linux cannot put an unnamed file in a named one's place: the copy is
    // linked to a name of its own and renamed over config.txt just after.
    { "AnyCard", kAnyCard, {}, { FileOp::Close, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { FileOp::Rename, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { FileOp::Sync, 1 }, Holds::New, false },
    { "AnyCard", kAnyCard, {}, { FileOp::Close, 2 }, Holds::New, false },

    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::CreateNamed, 1 }, Holds::Old, false },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Stat, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Chmod, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Write, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::DataSync, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Close, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Rename, 1 }, Holds::Old, true },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Sync, 1 }, Holds::New, false },
    { "NoUnnamedFiles", kNoUnnamedFiles, {}, { FileOp::Close, 2 }, Holds::New, false },
    // A failed copy is removed again; killed before that, it stays.
    { "NoUnnamedFiles", kNoUnnamedFiles, { FileOp::Rename, 1 }, { FileOp::Unlink, 1 }, Holds::Old, true },

    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Open, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Read, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Read, 2 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Write, 1 }, Holds::Old, false },
    // The one moment a file rewritten in place is neither: no single
    // operation both writes a file and shortens it.
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Truncate, 1 }, Holds::NewOverOld, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Truncate, 1 }, Holds::New, false, NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::DataSync, 1 }, Holds::New, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { FileOp::Close, 2 }, Holds::New, false },
    // Killed while the old bytes are put back after a failed sync.
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::Write, 2 }, Holds::New, false },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::Truncate, 2 }, Holds::Old,
        false },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::Truncate, 2 },
        Holds::OldOverNew, false, NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { FileOp::DataSync, 1 }, { FileOp::DataSync, 2 }, Holds::Old,
        false },
};

void PrintTo(const CrashRow& row, std::ostream* os)
{
    *os << row.card << (row.failed.nth ? " " + ToText(row.failed) + " failed," : "") << " killed at "
        << ToText(row.killed);
}

class SaveCrashTest : public WorkFolderTest, public ::testing::WithParamInterface<CrashRow> { };

TEST_P(SaveCrashTest, LeavesOldOrNewBytes)
{
    const CrashRow& row = GetParam();
    const std::string old = WithVolume(OldVolume(row.length));
    const std::string saved = WithVolume(NewVolume(row.length));
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));

    std::vector<FileFault> faults = row.standing;
    if (row.failed.nth)
        faults.push_back({ row.failed.op, row.failed.nth, EIO });
    faults.push_back({ row.killed.op, row.killed.nth, kKill });
    const pid_t saver = fork();
    ASSERT_GE(saver, 0) << std::strerror(errno);
    if (saver == 0) {
        // The save, as the window's "Save Config.txt" makes it.
        FileFaults card(Folder(), faults);
        WriteConfigFile(kConfig, saved);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save never reached the operation";

    EXPECT_EQ(ReadFile(kConfig), HeldBytes(row.holds, old, saved));
    std::vector<std::string> others = Files();
    std::erase(others, kConfig);
    if (row.copyMayRemain) {
        EXPECT_LE(others.size(), 1u);
        const std::regex copyName("config\\.txt\\.[A-Za-z0-9]{6}");
        for (const std::string& other : others)
            EXPECT_TRUE(std::regex_match(other, copyName)) << other;
    } else {
        EXPECT_EQ(others, std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveCrashTest, ::testing::ValuesIn(kCrashRows),
    [](const ::testing::TestParamInfo<CrashRow>& info) {
        const CrashRow& row = info.param;
        return std::to_string(info.index) + "_" + row.card
            + (row.failed.nth ? "_" + ToText(row.failed) + "_failed" : "") + "_killed_at_"
            + ToText(row.killed);
    });

// The order of a save: the new bytes written and synced, put in place, the
// folder synced, and only then is the save Done; on each kind of card.
struct OrderRow {
    const char* card;
    std::vector<FileFault> standing;
    std::vector<Step> steps;
};

void PrintTo(const OrderRow& row, std::ostream* os)
{
    *os << row.card;
}

const OrderRow kOrderRows[] = {
    { "AnyCard", kAnyCard, kSaveThroughUnnamedCopy },
    { "NoUnnamedFiles", kNoUnnamedFiles, kSaveThroughNamedCopy },
    { "RefusesNewFiles", kRefusesNewFiles, kSaveInPlace },
};

class SaveOrderTest : public WorkFolderTest, public ::testing::WithParamInterface<OrderRow> { };

TEST_P(SaveOrderTest, IsDoneOnlyAfterTheLastOperation)
{
    const OrderRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, WithVolume("30")));

    std::vector<std::string> seen;
    // Whether the save had come back when each operation was seen.
    std::vector<bool> returnedSeen;
    bool returned = false;
    SaveOutcome outcome {};
    {
        FileFaults card(Folder(), row.standing, [&](FileOp op) {
            seen.push_back(NameOf(op));
            returnedSeen.push_back(returned);
        });
        outcome = WriteConfigFile(kConfig, WithVolume("5"));
        returned = true;
    }

    std::vector<std::string> expected;
    for (const Step& step : row.steps)
        expected.push_back(NameOf(step.op));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::count(returnedSeen.begin(), returnedSeen.end(), true), 0);
    EXPECT_EQ(outcome, SaveOutcome::Done);
    EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveOrderTest, ::testing::ValuesIn(kOrderRows),
    [](const auto& info) { return std::string(info.param.card); });

} // namespace
