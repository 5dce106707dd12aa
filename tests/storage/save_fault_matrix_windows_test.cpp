// A save on Windows against every failure of the card: each Win32 call of a
// save, and of the rewrite in place that stands in when no new copy can be
// made, fails once or from then on with each of the errors Windows gives for
// a full, write-protected, busy or pulled card (fault matrix); the card is
// pulled at each call, so that it and every call after it fail (pulled-card
// matrix); or the program ends there, in a child process (crash matrix).
// config.txt always holds exactly its old bytes or exactly the new ones, the
// save is Done only once the new bytes are on the disk, the outcome is the
// one the window words as the failure was, and nothing else is left in the
// folder, but for a pulled card or an ended program: a copy named
// config.txt.XXXXXX, never read for config.txt.
#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

#include "child_process_windows.h"
#include "config_file.h"
#include "in_place_rewrite.h"
#include "save_ends.h"
#include "win32_faults.h"
#include "work_folder.h"

namespace {

const std::string kConfig = "config.txt";

// The card as it stands for both saves of a case.
const std::vector<Win32Fault> kAnyCard = {};
// A folder that refuses new files (or a card with no free cluster): config.txt
// is rewritten in place.
const std::vector<Win32Fault> kRefusesNewFiles = { { Win32Op::Create, 1, ERROR_ACCESS_DENIED, true } };

// One call: its kind and how many of that kind came before it, plus one.
struct Step {
    Win32Op op = Win32Op::Open;
    int nth = 0; // 0: none
};

std::string ToText(const Step& step)
{
    return std::string(NameOf(step.op)) + std::to_string(step.nth);
}

// The calls of a save in their order: whether config.txt is write-protected,
// its attributes and access rights, the copy made with them, written, flushed,
// closed and moved over config.txt, and the flush of that move.
const std::vector<Step> kSaveThroughCopy = { { Win32Op::GetAttributes, 1 }, { Win32Op::GetAttributes, 2 },
    { Win32Op::GetSecurity, 1 }, { Win32Op::Create, 1 }, { Win32Op::SetSecurity, 1 }, { Win32Op::Write, 1 },
    { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 }, { Win32Op::MoveFlush, 1 } };
// Where no copy can be made: config.txt opened, read whole, written from its
// start, cut, flushed and closed.
const std::vector<Step> kSaveInPlace = { { Win32Op::GetAttributes, 1 }, { Win32Op::GetAttributes, 2 },
    { Win32Op::GetSecurity, 1 }, { Win32Op::Create, 1 }, { Win32Op::Open, 1 }, { Win32Op::FileType, 1 },
    { Win32Op::Read, 1 }, { Win32Op::Read, 2 }, { Win32Op::Seek, 1 }, { Win32Op::Write, 1 },
    { Win32Op::SetEnd, 1 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 } };
// After "New config.txt", with no config.txt yet: nothing to take over.
const std::vector<Step> kSaveOfANewFile = { { Win32Op::GetAttributes, 1 }, { Win32Op::Create, 1 },
    { Win32Op::Write, 1 }, { Win32Op::Flush, 1 }, { Win32Op::Close, 1 }, { Win32Op::Move, 1 },
    { Win32Op::MoveFlush, 1 } };

// Whether a fault hits its call only, or that call and every later one of
// its kind.
enum class Lasting { Once, FromThenOn };

struct FaultRow {
    const char* card;
    std::vector<Win32Fault> standing;
    Step step; // fails with the case's error
    Lasting lasting;
    Step then; // then fails once with the same error too, when given
    // How the save ends when the error is a refusal (a write-protected card,
    // no permission), a lack of room, or another failure (a file held by
    // another program, a pulled card).
    Ends refused;
    Ends noRoom;
    Ends failing;
    NewFile length = NewFile::Shorter;
};

constexpr Lasting kOnce = Lasting::Once;
constexpr Lasting kFromThenOn = Lasting::FromThenOn;

// Before the copy exists, a refusal or a lack of room is no reason to give
// up: config.txt is rewritten in place. Once it exists, only a lack of room
// is. The attributes and access rights are taken over where they can be read
// and set; a card that fails there is seen at the next call. A failed flush
// of the move comes after the move: the new bytes are in place but not known
// to be on the disk, so they are not "Saved".
const FaultRow kFaultRows[] = {
    { "AnyCard", kAnyCard, { Win32Op::GetAttributes, 1 }, kOnce, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::GetAttributes, 2 }, kOnce, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::GetSecurity, 1 }, kOnce, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::Create, 1 }, kOnce, {}, S, S, CO },
    { "AnyCard", kAnyCard, { Win32Op::SetSecurity, 1 }, kOnce, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::Write, 1 }, kOnce, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { Win32Op::Flush, 1 }, kOnce, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { Win32Op::Close, 1 }, kOnce, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { Win32Op::Move, 1 }, kOnce, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { Win32Op::MoveFlush, 1 }, kOnce, {}, WN, WN, WN },
    // After a failed move, a copy that cannot be looked at is not taken for
    // moved: it is removed, and config.txt holds its old bytes.
    { "AnyCard", kAnyCard, { Win32Op::Move, 1 }, kOnce, { Win32Op::GetAttributes, 3 }, WO, S, WO },

    { "AnyCard", kAnyCard, { Win32Op::GetAttributes, 1 }, kFromThenOn, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::GetSecurity, 1 }, kFromThenOn, {}, S, S, S },
    { "AnyCard", kAnyCard, { Win32Op::Create, 1 }, kFromThenOn, {}, S, S, CO },
    { "AnyCard", kAnyCard, { Win32Op::SetSecurity, 1 }, kFromThenOn, {}, S, S, S },
    // A card that has no room for the copy has none for config.txt either.
    { "AnyCard", kAnyCard, { Win32Op::Write, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "AnyCard", kAnyCard, { Win32Op::Flush, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "AnyCard", kAnyCard, { Win32Op::Close, 1 }, kFromThenOn, {}, WO, WN, WO },
    { "AnyCard", kAnyCard, { Win32Op::Move, 1 }, kFromThenOn, {}, WO, S, WO },
    { "AnyCard", kAnyCard, { Win32Op::MoveFlush, 1 }, kFromThenOn, {}, WN, WN, WN },

    // In place: config.txt cannot be opened for writing either; then every
    // later failure puts the old bytes back.
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Open, 1 }, kOnce, {}, CO, CO, CO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::FileType, 1 }, kOnce, {}, CO, CO, CO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Read, 1 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Read, 2 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Seek, 1 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Write, 1 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kOnce, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Close, 1 }, kOnce, {}, WN, WN, WN },
    // ...and the putting back fails too, once: it is tried again.
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Write, 1 }, kOnce, { Win32Op::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Write, 1 }, kOnce, { Win32Op::SetEnd, 1 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Write, 1 }, kOnce, { Win32Op::Flush, 1 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kOnce, { Win32Op::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kOnce, { Win32Op::SetEnd, 2 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kOnce, { Win32Op::Flush, 1 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kOnce, { Win32Op::Write, 2 }, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kOnce, { Win32Op::SetEnd, 2 }, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kOnce, { Win32Op::Flush, 2 }, WO, WO, WO },

    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Open, 1 }, kFromThenOn, {}, CO, CO, CO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::FileType, 1 }, kFromThenOn, {}, CO, CO, CO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Read, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Seek, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Write, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kFromThenOn, {}, WO, WO, WO },
    // A card that never cuts: the old bytes put back would lie over the
    // tail of the longer new ones, so the new ones, which need no cut, are
    // written last.
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::SetEnd, 1 }, kFromThenOn, {}, WN, WN, WN,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kFromThenOn, {}, WO, WO, WO },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, kFromThenOn, {}, WO, WO, WO,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Close, 1 }, kFromThenOn, {}, WN, WN, WN },
};

struct CardError {
    const char* name;
    DWORD error;
};

// The errors Windows gives for a full card, a write-protected one, a file
// that another program holds, and a card pulled out.
const CardError kCardErrors[] = {
    { "DiskFull", ERROR_DISK_FULL },
    { "WriteProtect", ERROR_WRITE_PROTECT },
    { "AccessDenied", ERROR_ACCESS_DENIED },
    { "SharingViolation", ERROR_SHARING_VIOLATION },
    { "DeviceNotConnected", ERROR_DEVICE_NOT_CONNECTED },
    { "NotReady", ERROR_NOT_READY },
    { "FileInvalid", ERROR_FILE_INVALID },
};

Ends EndOf(const FaultRow& row, DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return row.refused;
    case ERROR_DISK_FULL:
        return row.noRoom;
    default:
        return row.failing;
    }
}

using FaultCase = std::tuple<FaultRow, CardError>;

std::string FaultText(const FaultRow& row)
{
    std::string text = row.card;
    text.append("_").append(ToText(row.step));
    if (row.lasting == Lasting::FromThenOn)
        text.append("_from_then_on");
    if (row.then.nth)
        text.append("_then_").append(ToText(row.then));
    if (row.length == NewFile::Longer)
        text.append("_longer");
    return text;
}

void PrintTo(const FaultCase& c, std::ostream* os)
{
    const auto& [row, error] = c;
    *os << FaultText(row) << " " << error.name;
}

class SaveFaultTest : public WorkFolderTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(SaveFaultTest, LeavesOldOrNewBytesAndNothingElse)
{
    const auto& [row, error] = GetParam();
    const std::string old = WithVolume(OldVolume(row.length));
    const std::string saved = WithVolume(NewVolume(row.length));
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));

    std::vector<Win32Fault> faults = row.standing;
    faults.push_back({ row.step.op, row.step.nth, error.error, row.lasting == Lasting::FromThenOn });
    if (row.then.nth)
        faults.push_back({ row.then.op, row.then.nth, error.error });
    const Ends ends = EndOf(row, error.error);
    SaveOutcome outcome {};
    std::vector<Win32Op> seen;
    {
        Win32Faults card(Folder(), faults);
        outcome = WriteConfigFile(kConfig, saved);
        seen = card.Seen();
    }

    const auto reached = std::count(seen.begin(), seen.end(), row.step.op);
    ASSERT_GE(reached, row.step.nth) << "the save never came to the call";
    EXPECT_EQ(ReadFile(kConfig), HeldBytes(HoldsAfter(ends), old, saved));
    EXPECT_EQ(Files(), std::vector { kConfig });
    EXPECT_EQ(ReportOf(outcome), ReportOf(ends)) << ::testing::PrintToString(outcome);

    // The fault was passing: the next save goes through.
    {
        Win32Faults card(Folder(), row.standing);
        EXPECT_EQ(WriteConfigFile(kConfig, saved), SaveOutcome::Done);
    }
    EXPECT_EQ(ReadFile(kConfig), saved);
    EXPECT_EQ(Files(), std::vector { kConfig });
}

std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    const auto& [row, error] = info.param;
    return std::to_string(info.index).append("_").append(FaultText(row)).append("_").append(error.name);
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveFaultTest,
    ::testing::Combine(::testing::ValuesIn(kFaultRows), ::testing::ValuesIn(kCardErrors)), FaultCaseName);

// Whether `name` is that of a copy a save makes: config.txt and six letters
// or digits.
bool IsCopyName(const std::string& name)
{
    static const std::regex kCopyName("config\\.txt\\.[A-Za-z0-9]{6}");
    return std::regex_match(name, kCopyName);
}

// The names in the folder but config.txt.
std::vector<std::string> Others(std::vector<std::string> names)
{
    std::erase(names, kConfig);
    return names;
}

// A card pulled out at a call of the save: that call and every later one
// fail, and what was on the card stays as it was then. Put back, the card
// takes the next save.
struct PulledRow {
    const char* card;
    std::vector<Win32Fault> standing;
    const std::vector<Step>* save; // the calls of the save on this card
    Step pulled;
    Reported reported;
    Holds holds;
    // Whether the copy stays behind: the card was pulled before it could be
    // moved or removed.
    bool copyRemains;
    NewFile length = NewFile::Shorter;
};

constexpr Reported kCreate = Reported::UnableToCreate;
constexpr Reported kWrite = Reported::UnableToWrite;

const PulledRow kPulledRows[] = {
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::GetAttributes, 1 }, kCreate, Holds::Old, false },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::GetAttributes, 2 }, kCreate, Holds::Old, false },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::GetSecurity, 1 }, kCreate, Holds::Old, false },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::Create, 1 }, kCreate, Holds::Old, false },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::SetSecurity, 1 }, kWrite, Holds::Old, true },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::Write, 1 }, kWrite, Holds::Old, true },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::Flush, 1 }, kWrite, Holds::Old, true },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::Close, 1 }, kWrite, Holds::Old, true },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::Move, 1 }, kWrite, Holds::Old, true },
    { "AnyCard", kAnyCard, &kSaveThroughCopy, { Win32Op::MoveFlush, 1 }, kWrite, Holds::New, false },

    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::GetAttributes, 1 }, kCreate, Holds::Old,
        false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Create, 1 }, kCreate, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Open, 1 }, kCreate, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::FileType, 1 }, kCreate, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Read, 1 }, kWrite, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Read, 2 }, kWrite, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Seek, 1 }, kWrite, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Write, 1 }, kWrite, Holds::Old, false },
    // As with a program ended there: no single call both writes a file and
    // shortens it.
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::SetEnd, 1 }, kWrite, Holds::NewOverOld,
        false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::SetEnd, 1 }, kWrite, Holds::New, false,
        NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Flush, 1 }, kWrite, Holds::New, false },
    { "RefusesNewFiles", kRefusesNewFiles, &kSaveInPlace, { Win32Op::Close, 1 }, kWrite, Holds::New, false },
};

// The errors Windows gives for a card that is gone.
const CardError kPulledErrors[] = {
    { "DeviceNotConnected", ERROR_DEVICE_NOT_CONNECTED },
    { "NotReady", ERROR_NOT_READY },
    { "FileInvalid", ERROR_FILE_INVALID },
};

// The place of `step` among the calls of `save`, counting from 1.
int PlaceOf(const Step& step, const std::vector<Step>& save)
{
    const auto found = std::find_if(save.begin(), save.end(),
        [&step](const Step& each) { return each.op == step.op && each.nth == step.nth; });
    return found == save.end() ? 0 : static_cast<int>(found - save.begin()) + 1;
}

using PulledCase = std::tuple<PulledRow, CardError>;

void PrintTo(const PulledCase& c, std::ostream* os)
{
    const auto& [row, error] = c;
    *os << row.card << " pulled at " << ToText(row.pulled) << " " << error.name;
}

class PulledCardTest : public WorkFolderTest, public ::testing::WithParamInterface<PulledCase> { };

TEST_P(PulledCardTest, LeavesOldOrNewBytesAndNeverTakesTheCopyForThem)
{
    const auto& [row, error] = GetParam();
    const std::string old = WithVolume(OldVolume(row.length));
    const std::string saved = WithVolume(NewVolume(row.length));
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));
    const int place = PlaceOf(row.pulled, *row.save);
    ASSERT_GT(place, 0) << "no such call in the save";

    std::vector<Win32Fault> faults = row.standing;
    faults.push_back({ Win32Op::Any, place, error.error, true });
    SaveOutcome outcome {};
    std::vector<Win32Op> seen;
    {
        Win32Faults card(Folder(), faults);
        outcome = WriteConfigFile(kConfig, saved);
        seen = card.Seen();
    }

    ASSERT_GE(seen.size(), static_cast<std::size_t>(place)) << "the save never came to the call";
    EXPECT_EQ(seen[static_cast<std::size_t>(place - 1)], row.pulled.op);
    EXPECT_EQ(ReportOf(outcome), row.reported) << ::testing::PrintToString(outcome);
    EXPECT_EQ(ReadFile(kConfig), HeldBytes(row.holds, old, saved));
    const std::vector<std::string> others = Others(Files());
    if (row.copyRemains) {
        ASSERT_EQ(others.size(), 1u);
        EXPECT_TRUE(IsCopyName(others[0])) << others[0];
    } else {
        EXPECT_EQ(others, std::vector<std::string>());
    }

    // The card put back: the next save goes through, to config.txt, and
    // leaves any copy as it was.
    const std::string copyBytes = others.empty() ? std::string() : ReadFile(others[0]);
    {
        Win32Faults card(Folder(), row.standing);
        EXPECT_EQ(WriteConfigFile(kConfig, saved), SaveOutcome::Done);
    }
    EXPECT_EQ(ReadFile(kConfig), saved);
    EXPECT_EQ(Others(Files()), others);
    if (!others.empty()) {
        EXPECT_EQ(ReadFile(others[0]), copyBytes);
    }
}

std::string PulledCaseName(const ::testing::TestParamInfo<PulledCase>& info)
{
    const auto& [row, error] = info.param;
    std::string name = std::to_string(info.index);
    name.append("_").append(row.card).append("_pulled_at_").append(ToText(row.pulled));
    if (row.length == NewFile::Longer)
        name.append("_longer");
    return name.append("_").append(error.name);
}

INSTANTIATE_TEST_SUITE_P(Storage, PulledCardTest,
    ::testing::Combine(::testing::ValuesIn(kPulledRows), ::testing::ValuesIn(kPulledErrors)), PulledCaseName);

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
        Win32Faults card(Folder(), kRefusesNewFiles);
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
    std::vector<Win32Fault> standing;
    Step failed; // fails with ERROR_NOT_READY first, when given
    Step ended;
    Holds holds;
    // Whether a copy (config.txt.XXXXXX) may be left beside it.
    bool copyMayRemain;
    NewFile length = NewFile::Shorter;
};

// On Windows the copy is named from the start: ended between making it and
// moving it, the program leaves it behind.
const CrashRow kCrashRows[] = {
    { "AnyCard", kAnyCard, {}, { Win32Op::GetAttributes, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { Win32Op::GetAttributes, 2 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { Win32Op::GetSecurity, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { Win32Op::Create, 1 }, Holds::Old, false },
    { "AnyCard", kAnyCard, {}, { Win32Op::SetSecurity, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { Win32Op::Write, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { Win32Op::Flush, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { Win32Op::Close, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { Win32Op::Move, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, {}, { Win32Op::MoveFlush, 1 }, Holds::New, false },
    // A failed copy is removed again; ended before that, it stays.
    { "AnyCard", kAnyCard, { Win32Op::Write, 1 }, { Win32Op::Close, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, { Win32Op::Write, 1 }, { Win32Op::Delete, 1 }, Holds::Old, true },
    { "AnyCard", kAnyCard, { Win32Op::Move, 1 }, { Win32Op::GetAttributes, 3 }, Holds::Old, true },
    { "AnyCard", kAnyCard, { Win32Op::Move, 1 }, { Win32Op::Delete, 1 }, Holds::Old, true },

    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Open, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::FileType, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Read, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Read, 2 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Seek, 1 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Write, 1 }, Holds::Old, false },
    // The one moment a file rewritten in place is neither: no single call
    // both writes a file and shortens it.
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::SetEnd, 1 }, Holds::NewOverOld, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::SetEnd, 1 }, Holds::New, false, NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Flush, 1 }, Holds::New, false },
    { "RefusesNewFiles", kRefusesNewFiles, {}, { Win32Op::Close, 1 }, Holds::New, false },
    // Ended while the old bytes are put back after a failed flush.
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, { Win32Op::Write, 2 }, Holds::New, false },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, { Win32Op::SetEnd, 2 }, Holds::Old, false },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, { Win32Op::SetEnd, 2 }, Holds::OldOverNew,
        false, NewFile::Longer },
    { "RefusesNewFiles", kRefusesNewFiles, { Win32Op::Flush, 1 }, { Win32Op::Flush, 2 }, Holds::Old, false },
};

std::string CrashText(const CrashRow& row)
{
    std::string text = row.card;
    if (row.failed.nth)
        text.append("_").append(ToText(row.failed)).append("_failed");
    text.append("_ended_at_").append(ToText(row.ended));
    if (row.length == NewFile::Longer)
        text.append("_longer");
    return text;
}

// The child's part: the save of one row, as the window's "Save Config.txt"
// makes it, in the folder the child was started in, ended by the harness.
int SaveEndedPartWay(const std::string& row)
{
    const CrashRow& crash = kCrashRows[std::stoul(row)];
    std::vector<Win32Fault> faults = crash.standing;
    if (crash.failed.nth)
        faults.push_back({ crash.failed.op, crash.failed.nth, ERROR_NOT_READY });
    faults.push_back({ crash.ended.op, crash.ended.nth, kTerminate });
    Win32Faults card(std::filesystem::current_path(), faults);
    (void)WriteConfigFile(kConfig, WithVolume(NewVolume(crash.length)));
    return 0;
}

const ChildPartRegistration kSaveEndedPartWay("SaveEndedPartWay", SaveEndedPartWay);

class SaveCrashTest : public WorkFolderTest, public ::testing::WithParamInterface<std::size_t> { };

TEST_P(SaveCrashTest, LeavesOldOrNewBytes)
{
    const CrashRow& row = kCrashRows[GetParam()];
    const std::string old = WithVolume(OldVolume(row.length));
    const std::string saved = WithVolume(NewVolume(row.length));
    ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, old));

    const std::optional<DWORD> exitCode
        = RunChildPart("SaveEndedPartWay", std::to_string(GetParam()), Folder());

    ASSERT_TRUE(exitCode.has_value()) << "the child did not start or did not end";
    ASSERT_EQ(*exitCode, kTerminatedExitCode) << "the save never came to the call";
    EXPECT_EQ(ReadFile(kConfig), HeldBytes(row.holds, old, saved));
    const std::vector<std::string> others = Others(Files());
    if (row.copyMayRemain) {
        EXPECT_LE(others.size(), 1u);
        for (const std::string& other : others)
            EXPECT_TRUE(IsCopyName(other)) << other;
    } else {
        EXPECT_EQ(others, std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveCrashTest, ::testing::Range<std::size_t>(0, std::size(kCrashRows)),
    [](const ::testing::TestParamInfo<std::size_t>& info) {
        return std::to_string(info.index).append("_").append(CrashText(kCrashRows[info.param]));
    });

// The order of a save: the new bytes written and flushed, put in place, that
// move flushed, and only then is the save Done; on each kind of card.
struct OrderRow {
    const char* card;
    std::vector<Win32Fault> standing;
    bool configThere;
    const std::vector<Step>* steps;
};

void PrintTo(const OrderRow& row, std::ostream* os)
{
    *os << row.card;
}

const OrderRow kOrderRows[] = {
    { "AnyCard", kAnyCard, true, &kSaveThroughCopy },
    { "RefusesNewFiles", kRefusesNewFiles, true, &kSaveInPlace },
    { "NewConfig", kAnyCard, false, &kSaveOfANewFile },
};

class SaveOrderTest : public WorkFolderTest, public ::testing::WithParamInterface<OrderRow> { };

TEST_P(SaveOrderTest, IsDoneOnlyAfterTheLastCall)
{
    const OrderRow& row = GetParam();
    if (row.configThere) {
        ASSERT_NO_FATAL_FAILURE(PutFile(kConfig, WithVolume("30")));
    }

    std::vector<std::string> seen;
    // Whether the save had come back when each call was seen.
    std::vector<bool> returnedSeen;
    bool returned = false;
    SaveOutcome outcome {};
    {
        Win32Faults card(Folder(), row.standing, [&](Win32Op op) {
            seen.push_back(NameOf(op));
            returnedSeen.push_back(returned);
        });
        outcome = WriteConfigFile(kConfig, WithVolume("5"));
        returned = true;
    }

    std::vector<std::string> expected;
    for (const Step& step : *row.steps)
        expected.push_back(NameOf(step.op));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::count(returnedSeen.begin(), returnedSeen.end(), true), 0);
    EXPECT_EQ(outcome, SaveOutcome::Done);
    EXPECT_EQ(ReadFile(kConfig), WithVolume("5"));
    EXPECT_EQ(Files(), std::vector { kConfig });
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveOrderTest, ::testing::ValuesIn(kOrderRows),
    [](const auto& info) { return std::string(info.param.card); });

} // namespace
