// The track operations against every failure of the card, on Linux: each
// file operation of each (track_scenarios.h) fails in turn, once or from then
// on, with the errors of a full, a write-protected and a pulled card; the card
// is pulled at each, so that it and every operation after it fail (fault
// matrix); or the program is killed there (crash matrix). Afterwards no track
// the user had is lost or shows twice, a copy cut short never shows under a
// track's name, the outcome says what failed and how, the hidden files left
// are the ones it names, and once RecoverLeftovers has cleared up, the card is
// as it was before the operation, or after it, or in a state the scenario
// names.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "file_faults.h"
#include "path_text.h"
#include "track_files.h"
#include "track_scenarios.h"
#include "work_folder.h"

namespace {

// What a failure of the operation at a step comes to.
enum class AtFailure {
    Fails, // the operation fails, as the card did
    // The outcome is the one of a card that works: a folder that was only
    // read from is closed, or the operation had failed already, with its
    // scenario's refusal.
    Unchanged,
};

struct Step {
    FileOp op;
    int nth;
    AtFailure atFailure = AtFailure::Fails;
};

constexpr AtFailure kUnchanged = AtFailure::Unchanged;

// Every operation of a scenario on a card that never fails, in order.
struct ScenarioSteps {
    const char* scenario;
    std::vector<Step> steps;
};

// Opening a folder (Open, or OpenFolder for the card's folder itself), its
// descriptor closed last; a copy's writes of 4 KiB; a rename to a free name
// looks first (Stat); a listing reads each entry, "." and ".." too, and its
// end (ReadFolder).
const ScenarioSteps kScenarioSteps[] = {
    { "EnsureFolderMakesIt",
        { { FileOp::OpenFolder, 1 }, { FileOp::MakeFolder, 1 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    { "EnsureFolderFindsIt",
        { { FileOp::OpenFolder, 1 }, { FileOp::MakeFolder, 1 }, { FileOp::Stat, 1 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    { "CopyToEmptySlide",
        { { FileOp::Open, 1 }, { FileOp::CreateNamed, 1 }, { FileOp::Write, 1 }, { FileOp::Write, 2 },
            { FileOp::Write, 3 }, { FileOp::DataSync, 1 }, { FileOp::Close, 1 }, { FileOp::Stat, 1 },
            { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::Close, 2, kUnchanged } } },
    { "CopyReplacingAnother",
        { { FileOp::Open, 1 }, { FileOp::CreateNamed, 1 }, { FileOp::Write, 1 }, { FileOp::Write, 2 },
            { FileOp::Write, 3 }, { FileOp::DataSync, 1 }, { FileOp::Close, 1 }, { FileOp::Stat, 1 },
            { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 },
            { FileOp::ReadFolder, 3 }, { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 },
            { FileOp::ReadFolder, 6 }, { FileOp::Unlink, 1 }, { FileOp::Sync, 2 },
            { FileOp::Close, 2, kUnchanged } } },
    { "CopyReplacingItsName",
        { { FileOp::Open, 1 }, { FileOp::CreateNamed, 1 }, { FileOp::Write, 1 }, { FileOp::Write, 2 },
            { FileOp::Write, 3 }, { FileOp::DataSync, 1 }, { FileOp::Close, 1 }, { FileOp::Rename, 1 },
            { FileOp::Sync, 1 }, { FileOp::Close, 2, kUnchanged } } },
    { "CopyReplacingTwo",
        { { FileOp::Open, 1 }, { FileOp::CreateNamed, 1 }, { FileOp::Write, 1 }, { FileOp::Write, 2 },
            { FileOp::Write, 3 }, { FileOp::DataSync, 1 }, { FileOp::Close, 1 }, { FileOp::Stat, 1 },
            { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 },
            { FileOp::ReadFolder, 3 }, { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 },
            { FileOp::ReadFolder, 6 }, { FileOp::Unlink, 1 }, { FileOp::Unlink, 2 }, { FileOp::Sync, 2 },
            { FileOp::Close, 2, kUnchanged } } },
    // The name is found taken and listed; then the copy is removed.
    { "CopyOntoAnotherFile",
        { { FileOp::Open, 1 }, { FileOp::CreateNamed, 1 }, { FileOp::Write, 1 }, { FileOp::Write, 2 },
            { FileOp::Write, 3 }, { FileOp::DataSync, 1 }, { FileOp::Close, 1 }, { FileOp::Stat, 1 },
            { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 }, { FileOp::ReadFolder, 3 },
            { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 }, { FileOp::ReadFolder, 6 },
            { FileOp::Unlink, 1, kUnchanged }, { FileOp::Close, 2, kUnchanged } } },
    // The first slide's track hidden, the second's renamed, the first's
    // renamed, each step synced.
    { "SwapTwo",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 },
            { FileOp::Stat, 2 }, { FileOp::Rename, 2 }, { FileOp::Sync, 2 }, { FileOp::Stat, 3 },
            { FileOp::Rename, 3 }, { FileOp::Sync, 3 }, { FileOp::Close, 1, kUnchanged } } },
    { "SwapSameNames",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 },
            { FileOp::Stat, 2 }, { FileOp::Rename, 2 }, { FileOp::Sync, 2 }, { FileOp::Stat, 3 },
            { FileOp::Rename, 3 }, { FileOp::Sync, 3 }, { FileOp::Close, 1, kUnchanged } } },
    { "MoveToEmptySlide",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    { "SwapSeveral",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Stat, 2 },
            { FileOp::Rename, 2 }, { FileOp::Sync, 1 }, { FileOp::Stat, 3 }, { FileOp::Rename, 3 },
            { FileOp::Sync, 2 }, { FileOp::Stat, 4 }, { FileOp::Rename, 4 }, { FileOp::Stat, 5 },
            { FileOp::Rename, 5 }, { FileOp::Sync, 3 }, { FileOp::Close, 1, kUnchanged } } },
    { "RenameRemark",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    // Through a hidden name.
    { "RenameLetterCase",
        { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Rename, 1 }, { FileOp::Sync, 1 },
            { FileOp::Stat, 2 }, { FileOp::Rename, 2 }, { FileOp::Sync, 2 },
            { FileOp::Close, 1, kUnchanged } } },
    // The new name is found taken.
    { "RenameOntoAnother", { { FileOp::Open, 1 }, { FileOp::Stat, 1 }, { FileOp::Close, 1, kUnchanged } } },
    { "RemoveTwo",
        { { FileOp::Open, 1 }, { FileOp::Unlink, 1 }, { FileOp::Unlink, 2 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    { "RecoverCopy",
        { { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 }, { FileOp::ReadFolder, 3 },
            { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 }, { FileOp::ReadFolder, 6 },
            { FileOp::Open, 1 }, { FileOp::Unlink, 1 }, { FileOp::Sync, 1 },
            { FileOp::Close, 1, kUnchanged } } },
    { "RecoverSwapGoesBack",
        { { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 }, { FileOp::ReadFolder, 3 },
            { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 }, { FileOp::Open, 1 }, { FileOp::Stat, 1 },
            { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::Close, 1, kUnchanged } } },
    { "RecoverSwapGoesOn",
        { { FileOp::ReadFolder, 1 }, { FileOp::ReadFolder, 2 }, { FileOp::ReadFolder, 3 },
            { FileOp::ReadFolder, 4 }, { FileOp::ReadFolder, 5 }, { FileOp::Open, 1 }, { FileOp::Stat, 1 },
            { FileOp::Rename, 1 }, { FileOp::Sync, 1 }, { FileOp::Close, 1, kUnchanged } } },
};

std::filesystem::path CardOf(const std::filesystem::path& folder)
{
    return folder / "card";
}

std::filesystem::path ComputerOf(const std::filesystem::path& folder)
{
    return folder / "computer";
}

std::string StepText(const Step& step)
{
    return std::string(NameOf(step.op)) + std::to_string(step.nth);
}

// The operations seen, as a table of steps is written.
std::string SeenText(const std::vector<FileOp>& seen)
{
    std::map<FileOp, int> counts;
    std::string text = "{ ";
    for (const FileOp op : seen)
        text += "{ FileOp::" + std::string(NameOf(op)) + ", " + std::to_string(++counts[op]) + " }, ";
    return text + "}";
}

// The hidden files that the outcome names as left, as the card's paths.
std::vector<std::string> LeftoversOf(const TrackOutcome& outcome, const std::filesystem::path& card)
{
    std::vector<std::string> leftovers;
    for (const std::filesystem::path& file : outcome.leftovers) {
        std::string path = PathText(file.lexically_relative(card));
        leftovers.push_back(path);
    }
    std::sort(leftovers.begin(), leftovers.end());
    return leftovers;
}

void PrintTo(const ScenarioSteps& steps, std::ostream* os)
{
    *os << steps.scenario;
}

class TrackOrderTest : public WorkFolderTest, public ::testing::WithParamInterface<ScenarioSteps> { };

TEST_P(TrackOrderTest, IsDoneOnlyAfterItsLastOperation)
{
    const TrackScenario& scenario = TrackScenarioNamed(GetParam().scenario);
    ASSERT_NO_FATAL_FAILURE(PutScenarioFiles(scenario, CardOf(Folder()), ComputerOf(Folder())));

    std::vector<FileOp> seen;
    // Whether the operation had come back when each operation was seen.
    std::vector<bool> returnedSeen;
    bool returned = false;
    TrackOutcome outcome;
    {
        FileFaults card(CardOf(Folder()), {}, [&](FileOp op) {
            seen.push_back(op);
            returnedSeen.push_back(returned);
        });
        outcome = scenario.run(CardOf(Folder()), ComputerOf(Folder()));
        returned = true;
    }

    std::vector<FileOp> expected;
    for (const Step& step : GetParam().steps)
        expected.push_back(step.op);
    EXPECT_EQ(seen, expected) << "seen: " << SeenText(seen);
    EXPECT_EQ(std::count(returnedSeen.begin(), returnedSeen.end(), true), 0);
    EXPECT_EQ(outcome.result, scenario.done ? TrackResult::Done : TrackResult::Failed);
    EXPECT_EQ(outcome.trouble, scenario.refusal);
    EXPECT_EQ(ReadCardFiles(CardOf(Folder())), scenario.after);
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackOrderTest, ::testing::ValuesIn(kScenarioSteps),
    [](const auto& info) { return std::string(info.param.scenario); });

// How long the card fails: at the step only, at it and every later operation
// of its kind, or at every operation from the step on, as a card pulled out.
enum class Lasting { Once, FromThenOn, Pulled };

struct CardError {
    const char* name;
    int error;
    CardTrouble trouble; // what the outcome is to call it
};

const CardError kFull = { "Full", ENOSPC, CardTrouble::NoRoom };
const CardError kWriteProtected = { "WriteProtected", EROFS, CardTrouble::Refused };
const CardError kPulled = { "Pulled", EIO, CardTrouble::Pulled };

struct FaultCase {
    const ScenarioSteps* scenario;
    std::size_t step; // in its steps
    CardError error;
    Lasting lasting;
};

std::string FaultText(const FaultCase& c)
{
    static const char* const kLasting[] = { "Once", "FromThenOn", "PulledFromThenOn" };
    return std::string(c.scenario->scenario) + "_" + StepText(c.scenario->steps[c.step]) + "_" + c.error.name
        + "_" + kLasting[static_cast<int>(c.lasting)];
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << FaultText(c);
}

std::vector<FaultCase> FaultCases()
{
    std::vector<FaultCase> cases;
    for (const ScenarioSteps& scenario : kScenarioSteps)
        for (std::size_t step = 0; step < scenario.steps.size(); ++step) {
            for (const Lasting lasting : { Lasting::Once, Lasting::FromThenOn })
                for (const CardError& error : { kFull, kWriteProtected, kPulled })
                    cases.push_back({ &scenario, step, error, lasting });
            cases.push_back({ &scenario, step, kPulled, Lasting::Pulled });
        }
    return cases;
}

FileFault FaultOf(const FaultCase& c)
{
    const Step& step = c.scenario->steps[c.step];
    if (c.lasting == Lasting::Pulled)
        return { FileOp::Any, static_cast<int>(c.step) + 1, c.error.error, true };
    return { step.op, step.nth, c.error.error, c.lasting == Lasting::FromThenOn };
}

class TrackFaultTest : public WorkFolderTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(TrackFaultTest, KeepsEveryTrackAndSaysWhatFailed)
{
    const FaultCase& c = GetParam();
    const TrackScenario& scenario = TrackScenarioNamed(c.scenario->scenario);
    const Step& step = c.scenario->steps[c.step];
    const std::filesystem::path card = CardOf(Folder());
    ASSERT_NO_FATAL_FAILURE(PutScenarioFiles(scenario, card, ComputerOf(Folder())));

    TrackOutcome outcome;
    std::vector<FileOp> seen;
    {
        FileFaults faults(card, { FaultOf(c) });
        outcome = scenario.run(card, ComputerOf(Folder()));
        seen = faults.Seen();
    }

    ASSERT_GT(seen.size(), c.step) << "the operation never came to the step";
    ASSERT_EQ(seen[c.step], step.op) << "the operation came to another step: " << SeenText(seen);
    switch (step.atFailure) {
    case AtFailure::Fails:
        EXPECT_EQ(outcome.result, TrackResult::Failed);
        EXPECT_EQ(outcome.trouble, c.error.trouble);
        EXPECT_EQ(outcome.systemError, static_cast<std::uint32_t>(c.error.error));
        EXPECT_FALSE(outcome.file.empty());
        EXPECT_FALSE(outcome.systemText.empty());
        break;
    case AtFailure::Unchanged:
        // A card pulled there fails the operations after it.
        if (c.lasting == Lasting::Pulled && outcome.trouble == c.error.trouble)
            break;
        EXPECT_EQ(outcome.result, scenario.done ? TrackResult::Done : TrackResult::Failed);
        EXPECT_EQ(outcome.trouble, scenario.refusal);
        break;
    }
    const CardFiles left = ReadCardFiles(card);
    EXPECT_TRUE(KeepsEveryTrack(scenario, left));
    // What the operation left, it names; hidden files that were there before
    // it (which RecoverLeftovers clears up), it names when it knows them.
    const std::vector<std::string> leftovers = LeftoversOf(outcome, card);
    if (OwnHiddenFiles(scenario.before).empty()) {
        EXPECT_EQ(OwnHiddenFiles(left), leftovers);
    } else {
        for (const std::string& leftover : leftovers)
            EXPECT_TRUE(left.count(leftover)) << leftover;
    }
    if (outcome.IsDone()) {
        EXPECT_EQ(left, scenario.after);
    }

    // The card works again: what was left is cleared up.
    EXPECT_TRUE(RecoverLeftovers(card / "MP3").outcome.IsDone());
    EXPECT_TRUE(IsAllowedEnd(scenario, ReadCardFiles(card)));
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackFaultTest, ::testing::ValuesIn(FaultCases()),
    [](const auto& info) { return std::to_string(info.index) + "_" + FaultText(info.param); });

struct CrashCase {
    const ScenarioSteps* scenario;
    std::size_t step;
};

std::string CrashText(const CrashCase& c)
{
    return std::string(c.scenario->scenario) + "_killed_at_" + StepText(c.scenario->steps[c.step]);
}

void PrintTo(const CrashCase& c, std::ostream* os)
{
    *os << CrashText(c);
}

std::vector<CrashCase> CrashCases()
{
    std::vector<CrashCase> cases;
    for (const ScenarioSteps& scenario : kScenarioSteps)
        for (std::size_t step = 0; step < scenario.steps.size(); ++step)
            cases.push_back({ &scenario, step });
    return cases;
}

class TrackCrashTest : public WorkFolderTest, public ::testing::WithParamInterface<CrashCase> { };

TEST_P(TrackCrashTest, KeepsEveryTrack)
{
    const CrashCase& c = GetParam();
    const TrackScenario& scenario = TrackScenarioNamed(c.scenario->scenario);
    const Step& step = c.scenario->steps[c.step];
    const std::filesystem::path card = CardOf(Folder());
    ASSERT_NO_FATAL_FAILURE(PutScenarioFiles(scenario, card, ComputerOf(Folder())));

    const pid_t worker = fork();
    ASSERT_GE(worker, 0) << std::strerror(errno);
    if (worker == 0) {
        FileFaults faults(card, { { step.op, step.nth, kKill } });
        scenario.run(card, ComputerOf(Folder()));
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(worker, &status, 0), worker);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the operation never came to the step";

    EXPECT_TRUE(KeepsEveryTrack(scenario, ReadCardFiles(card)));
    // The next time the Tracks window opens on the card.
    EXPECT_TRUE(RecoverLeftovers(card / "MP3").outcome.IsDone());
    EXPECT_TRUE(IsAllowedEnd(scenario, ReadCardFiles(card)));
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackCrashTest, ::testing::ValuesIn(CrashCases()),
    [](const auto& info) { return std::to_string(info.index) + "_" + CrashText(info.param); });

} // namespace
