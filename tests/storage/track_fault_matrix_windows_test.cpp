// The track operations against every failure of the card, on Windows under
// Wine: each Win32 call of each (track_scenarios.h) fails in turn, once or
// from then on, with the errors Windows gives for a full, a write-protected
// and a pulled card; the card is pulled at each call, so that it and every
// call after it fail (fault matrix); or the program ends there, in a child
// process (crash matrix). Afterwards no track the user had is lost or shows
// twice, a copy cut short never shows under a track's name, the outcome says
// what failed and how, and once RecoverLeftovers has cleared up, the card is as
// it was before the operation, or after it, or in a state the scenario names.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "child_process_windows.h"
#include "path_text.h"
#include "track_files.h"
#include "track_scenarios.h"
#include "win32_faults.h"
#include "work_folder.h"

namespace {

// What a failure of the operation at a step comes to.
enum class AtFailure {
    Fails, // the operation fails, as the card did
    // The outcome is the one of a card that works: the call's failure is of
    // no consequence (a listing's end, a look at whether a move took place),
    // or the operation had failed already, with its scenario's refusal. A
    // card pulled there fails the calls after it.
    Unchanged,
};

struct Step {
    Win32Op op;
    int nth;
    AtFailure atFailure = AtFailure::Fails;
};

constexpr AtFailure kUnchanged = AtFailure::Unchanged;

// Every call of a scenario on a card that never fails, in order.
struct ScenarioSteps {
    const char* scenario;
    std::vector<Step> steps;
};

// The folder looked at first (GetAttributes); a copy's writes of 4 KiB; each
// move flushed to the disk as it is made (MoveFlush), which is all a sync of
// the folder is on Windows; a move that failed looks whether it took place
// (GetAttributes); a listing's first entry with FindFirst, each other entry
// and its end with FindNext.
const ScenarioSteps kScenarioSteps[] = {
    { "EnsureFolderMakesIt", { { Win32Op::GetAttributes, 1 }, { Win32Op::MakeFolder, 1 } } },
    { "EnsureFolderFindsIt",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::MakeFolder, 1 }, { Win32Op::GetAttributes, 2 } } },
    { "CopyToEmptySlide",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 }, { Win32Op::Write, 1 }, { Win32Op::Write, 2 },
            { Win32Op::Write, 3 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
            { Win32Op::MoveFlush, 1 } } },
    { "CopyReplacingAnother",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 }, { Win32Op::Write, 1 }, { Win32Op::Write, 2 },
            { Win32Op::Write, 3 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
            { Win32Op::MoveFlush, 1 }, { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 },
            { Win32Op::FindNext, 2 }, { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 },
            { Win32Op::FindNext, 5 }, { Win32Op::FindClose, 1, kUnchanged }, { Win32Op::Delete, 1 } } },
    { "CopyReplacingItsName",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 }, { Win32Op::Write, 1 }, { Win32Op::Write, 2 },
            { Win32Op::Write, 3 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
            { Win32Op::MoveFlush, 1 } } },
    { "CopyReplacingTwo",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 }, { Win32Op::Write, 1 }, { Win32Op::Write, 2 },
            { Win32Op::Write, 3 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
            { Win32Op::MoveFlush, 1 }, { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 },
            { Win32Op::FindNext, 2 }, { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 },
            { Win32Op::FindNext, 5 }, { Win32Op::FindClose, 1, kUnchanged }, { Win32Op::Delete, 1 },
            { Win32Op::Delete, 2 } } },
    // The name is found taken and listed; then the copy is removed.
    { "CopyOntoAnotherFile",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 }, { Win32Op::Write, 1 }, { Win32Op::Write, 2 },
            { Win32Op::Write, 3 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
            { Win32Op::GetAttributes, 2, kUnchanged }, { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 },
            { Win32Op::FindNext, 2 }, { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 },
            { Win32Op::FindNext, 5 }, { Win32Op::FindClose, 1, kUnchanged },
            { Win32Op::Delete, 1, kUnchanged } } },
    // The first slide's track hidden, the second's renamed, the first's
    // renamed.
    { "SwapTwo",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 },
            { Win32Op::Move, 2 }, { Win32Op::MoveFlush, 2 }, { Win32Op::Move, 3 },
            { Win32Op::MoveFlush, 3 } } },
    { "SwapSameNames",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 },
            { Win32Op::Move, 2 }, { Win32Op::MoveFlush, 2 }, { Win32Op::Move, 3 },
            { Win32Op::MoveFlush, 3 } } },
    { "MoveToEmptySlide",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 } } },
    { "SwapSeveral",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 },
            { Win32Op::Move, 2 }, { Win32Op::MoveFlush, 2 }, { Win32Op::Move, 3 }, { Win32Op::MoveFlush, 3 },
            { Win32Op::Move, 4 }, { Win32Op::MoveFlush, 4 }, { Win32Op::Move, 5 },
            { Win32Op::MoveFlush, 5 } } },
    { "RenameRemark", { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 } } },
    // Through a hidden name.
    { "RenameLetterCase",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 },
            { Win32Op::Move, 2 }, { Win32Op::MoveFlush, 2 } } },
    // The new name is found taken.
    { "RenameOntoAnother",
        { { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::GetAttributes, 2, kUnchanged } } },
    { "RemoveTwo", { { Win32Op::GetAttributes, 1 }, { Win32Op::Delete, 1 }, { Win32Op::Delete, 2 } } },
    { "RecoverCopy",
        { { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 }, { Win32Op::FindNext, 2 },
            { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 }, { Win32Op::FindNext, 5 },
            { Win32Op::FindClose, 1, kUnchanged }, { Win32Op::GetAttributes, 1 }, { Win32Op::Delete, 1 } } },
    { "RecoverSwapGoesBack",
        { { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 }, { Win32Op::FindNext, 2 },
            { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 }, { Win32Op::FindClose, 1, kUnchanged },
            { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 } } },
    { "RecoverSwapGoesOn",
        { { Win32Op::FindFirst, 1 }, { Win32Op::FindNext, 1 }, { Win32Op::FindNext, 2 },
            { Win32Op::FindNext, 3 }, { Win32Op::FindNext, 4 }, { Win32Op::FindClose, 1, kUnchanged },
            { Win32Op::GetAttributes, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 } } },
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

// The calls seen, as a table of steps is written.
std::string SeenText(const std::vector<Win32Op>& seen)
{
    std::map<Win32Op, int> counts;
    std::string text = "{ ";
    for (const Win32Op op : seen)
        text += "{ Win32Op::" + std::string(NameOf(op)) + ", " + std::to_string(++counts[op]) + " }, ";
    return text + "}";
}

// The hidden files that the outcome names as left, as the card's paths.
std::vector<std::string> LeftoversOf(const TrackOutcome& outcome, const std::filesystem::path& card)
{
    std::vector<std::string> leftovers;
    for (const std::filesystem::path& file : outcome.leftovers) {
        std::string path = PathText(file.lexically_relative(card));
        std::replace(path.begin(), path.end(), '\\', '/');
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

TEST_P(TrackOrderTest, IsDoneOnlyAfterItsLastCall)
{
    const TrackScenario& scenario = TrackScenarioNamed(GetParam().scenario);
    ASSERT_NO_FATAL_FAILURE(PutScenarioFiles(scenario, CardOf(Folder()), ComputerOf(Folder())));

    std::vector<Win32Op> seen;
    // Whether the operation had come back when each call was seen.
    std::vector<bool> returnedSeen;
    bool returned = false;
    TrackOutcome outcome;
    {
        Win32Faults card(CardOf(Folder()), {}, [&](Win32Op op) {
            seen.push_back(op);
            returnedSeen.push_back(returned);
        });
        outcome = scenario.run(CardOf(Folder()), ComputerOf(Folder()));
        returned = true;
    }

    std::vector<Win32Op> expected;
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

// How long the card fails: at the call only, at it and every later call of
// its kind, or at every call from this one on, as a card pulled out.
enum class Lasting { Once, FromThenOn, Pulled };

struct CardError {
    const char* name;
    DWORD error;
    CardTrouble trouble; // what the outcome is to call it
};

const CardError kFull = { "DiskFull", ERROR_DISK_FULL, CardTrouble::NoRoom };
const CardError kWriteProtected = { "WriteProtect", ERROR_WRITE_PROTECT, CardTrouble::Refused };
const CardError kPulled = { "DeviceNotConnected", ERROR_DEVICE_NOT_CONNECTED, CardTrouble::Pulled };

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

Win32Fault FaultOf(const FaultCase& c)
{
    const Step& step = c.scenario->steps[c.step];
    if (c.lasting == Lasting::Pulled)
        return { Win32Op::Any, static_cast<int>(c.step) + 1, c.error.error, true };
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
    std::vector<Win32Op> seen;
    {
        Win32Faults faults(card, { FaultOf(c) });
        outcome = scenario.run(card, ComputerOf(Folder()));
        seen = faults.Seen();
    }

    ASSERT_GT(seen.size(), c.step) << "the operation never came to the call";
    ASSERT_EQ(seen[c.step], step.op) << "the operation came to another call: " << SeenText(seen);
    if (step.atFailure == AtFailure::Fails) {
        EXPECT_EQ(outcome.result, TrackResult::Failed);
        EXPECT_EQ(outcome.trouble, c.error.trouble);
        EXPECT_EQ(outcome.systemError, c.error.error);
        EXPECT_FALSE(outcome.file.empty());
        EXPECT_FALSE(outcome.systemText.empty());
    } else if (c.lasting != Lasting::Pulled || outcome.trouble != c.error.trouble) {
        EXPECT_EQ(outcome.result, scenario.done ? TrackResult::Done : TrackResult::Failed);
        EXPECT_EQ(outcome.trouble, scenario.refusal);
    }
    const CardFiles left = ReadCardFiles(card);
    EXPECT_TRUE(KeepsEveryTrack(scenario, left));
    // What the operation left, it names, as far as the card lets it tell: a
    // pulled card does not say whether a move took place before its flush
    // failed. Hidden files that were there before it, it names when it knows
    // them.
    const std::vector<std::string> leftovers = LeftoversOf(outcome, card);
    if (OwnHiddenFiles(scenario.before).empty() && c.lasting != Lasting::Pulled) {
        EXPECT_EQ(OwnHiddenFiles(left), leftovers);
    } else if (c.lasting != Lasting::Pulled) {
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
    std::size_t scenario; // in kScenarioSteps
    std::size_t step;
};

std::string CrashText(const CrashCase& c)
{
    const ScenarioSteps& scenario = kScenarioSteps[c.scenario];
    return std::string(scenario.scenario) + "_ended_at_" + StepText(scenario.steps[c.step]);
}

void PrintTo(const CrashCase& c, std::ostream* os)
{
    *os << CrashText(c);
}

std::vector<CrashCase> CrashCases()
{
    std::vector<CrashCase> cases;
    for (std::size_t scenario = 0; scenario < std::size(kScenarioSteps); ++scenario)
        for (std::size_t step = 0; step < kScenarioSteps[scenario].steps.size(); ++step)
            cases.push_back({ scenario, step });
    return cases;
}

// The child's part: the operation of one case, in the folder the child was
// started in, ended by the harness. The argument is "SCENARIO.STEP".
int TrackOperationEndedPartWay(const std::string& argument)
{
    const std::size_t dot = argument.find('.');
    const ScenarioSteps& steps = kScenarioSteps[std::stoul(argument.substr(0, dot))];
    const Step& step = steps.steps[std::stoul(argument.substr(dot + 1))];
    const std::filesystem::path folder = std::filesystem::current_path();
    Win32Faults faults(CardOf(folder), { { step.op, step.nth, kTerminate } });
    (void)TrackScenarioNamed(steps.scenario).run(CardOf(folder), ComputerOf(folder));
    return 0;
}

const ChildPartRegistration kTrackOperationEndedPartWay(
    "TrackOperationEndedPartWay", TrackOperationEndedPartWay);

class TrackCrashTest : public WorkFolderTest, public ::testing::WithParamInterface<CrashCase> { };

TEST_P(TrackCrashTest, KeepsEveryTrack)
{
    const CrashCase& c = GetParam();
    const TrackScenario& scenario = TrackScenarioNamed(kScenarioSteps[c.scenario].scenario);
    const std::filesystem::path card = CardOf(Folder());
    ASSERT_NO_FATAL_FAILURE(PutScenarioFiles(scenario, card, ComputerOf(Folder())));

    const std::optional<DWORD> exitCode = RunChildPart(
        "TrackOperationEndedPartWay", std::to_string(c.scenario) + "." + std::to_string(c.step), Folder());

    ASSERT_TRUE(exitCode.has_value()) << "the child did not start or did not end";
    ASSERT_EQ(*exitCode, kTerminatedExitCode) << "the operation never came to the call";
    EXPECT_TRUE(KeepsEveryTrack(scenario, ReadCardFiles(card)));
    // The next time the Tracks window opens on the card.
    EXPECT_TRUE(RecoverLeftovers(card / "MP3").outcome.IsDone());
    EXPECT_TRUE(IsAllowedEnd(scenario, ReadCardFiles(card)));
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackCrashTest, ::testing::ValuesIn(CrashCases()),
    [](const auto& info) { return std::to_string(info.index) + "_" + CrashText(info.param); });

} // namespace
