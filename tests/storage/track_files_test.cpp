// What the Tracks window does to the card's MP3 folder, on a card that does
// not fail: the names and bytes each operation leaves, what it refuses, and
// what it says when it cannot start. The failures of the card are the fault
// matrices' (track_fault_matrix_test.cpp, track_fault_matrix_windows_test.cpp).
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "path_text.h"
#include "track_files.h"
#include "track_scenarios.h"
#include "work_folder.h"

namespace {

// A card with config.txt and an MP3 folder, in the test's folder.
class TrackFilesTest : public WorkFolderTest {
protected:
    // PutCard writes here. EnsureFolder and FreeBytes are also tried on a sibling "no card", which
    // the tests do not create, to stand for a card that is gone.
    std::filesystem::path Card() const { return Folder() / "card"; }
    std::filesystem::path Mp3() const { return Card() / "MP3"; }
    std::filesystem::path Computer() const { return Folder() / "computer"; }

    // Keys are paths from the card's root, "MP3/" with its slash being a folder and "MP3" without
    // it a file. The list is wrapped in a scenario that is not run, hence the null operation, so
    // that the card is laid out by the same helper the fault matrix uses.
    void PutCard(const CardFiles& files) const
    {
        TrackScenario scenario { "card", files, {}, nullptr, {} };
        PutScenarioFiles(scenario, Card(), Computer());
    }
    // Tests call this after PutCard, so the scenario's empty card list has to leave the files
    // already on the card alone.
    void PutSource(const char* name, const std::string& bytes) const
    {
        TrackScenario scenario { "source", {}, { { name, bytes } }, nullptr, {} };
        PutScenarioFiles(scenario, Card(), Computer());
    }
    // Reads the whole card, hidden names included, so comparing it with an expected list also
    // catches a partial copy, a track left under a hidden name or a touched config.txt.
    CardFiles CardNow() const { return ReadCardFiles(Card()); }
};

// Bytes of a given size that tell each file from every other.
std::string Bytes(const std::string& which, std::size_t size = 100)
{
    // Whole repeats are added until the size is reached, then the surplus is cut: "new " at size
    // 10 grows to 12 bytes and ends as "new new ne". The text must not be empty, or the loop would
    // not end.
    std::string bytes;
    while (bytes.size() < size)
        bytes += which;
    bytes.resize(size);
    return bytes;
}

// Checks what a failure has to tell: the step it stopped at, the kind of trouble and some file.
// Which file it is, callers compare themselves where it matters.
void ExpectFailed(const TrackOutcome& outcome, TrackStep step, CardTrouble trouble)
{
    EXPECT_EQ(outcome.result, TrackResult::Failed);
    EXPECT_EQ(outcome.step, step);
    EXPECT_EQ(outcome.trouble, trouble);
    EXPECT_FALSE(outcome.file.empty());
}

// The second call meets the folder the first one made. That counts as done too, so a caller need
// not look for the folder beforehand.
TEST_F(TrackFilesTest, EnsureFolderMakesTheFolderOnce)
{
    PutCard({ { "config.txt", "x" } });

    EXPECT_TRUE(EnsureFolder(Mp3()).IsDone());
    EXPECT_TRUE(EnsureFolder(Mp3()).IsDone());

    EXPECT_EQ(CardNow(), (CardFiles { { "config.txt", "x" }, { "MP3/", "" } }));
}

// The name exists but is no folder. The failure belongs to making the folder, and the file keeps
// its name and bytes.
TEST_F(TrackFilesTest, EnsureFolderLeavesAFileOfThatName)
{
    PutCard({ { "MP3", "a file" } });

    ExpectFailed(EnsureFolder(Mp3()), TrackStep::MakeFolder, CardTrouble::NameTaken);

    EXPECT_EQ(CardNow(), (CardFiles { { "MP3", "a file" } }));
}

// Here the parent is missing as well, so the failure comes at the look at the folder, a step
// before MakeFolder, and has no trouble of its own kind but Other.
TEST_F(TrackFilesTest, EnsureFolderOfACardThatIsGone)
{
    ExpectFailed(EnsureFolder(Folder() / "no card" / "MP3"), TrackStep::OpenFolder, CardTrouble::Other);
}

// One copy and the card it leaves. The keys of before and after start at the card's root, while
// newName and replaced are bare names inside MP3. Where a refusal is expected, after equals
// before.
struct CopyCase {
    const char* name;
    CardFiles before;
    const char* newName;
    // The tracks the copy may do away with. If newName is on the card and not in this list, the
    // copy is refused.
    std::vector<const char*> replaced;
    CardFiles after;
    CardTrouble refusal = CardTrouble::None;
    // Where the system keeps the name of the entry a rename replaces, in
    // another letter case (Wine does), the card may be left so instead.
    CardFiles afterInTheOldCase = {};
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// the struct. A failing case is then printed by its name, not as raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must stay above kCopies, whose rows copy it: objects at namespace scope in one file are
// initialised in the order they are written. 10000 bytes is no multiple of the 4096-byte block
// used below, so the last block is a short one.
const std::string kSource = Bytes("new ", 10000);

// The two refusals at the end differ in what else is at stake. In the last one "0003 a.mp3" is
// listed as replaced, yet it has to survive, because the new track cannot take "0003 c.mp3". So
// replaced tracks may go only once the new one has its name.
const CopyCase kCopies[] = {
    { "ToASlideWithoutTrack", { { "MP3/", "" }, { "MP3/0001 a.mp3", "a" } }, "0003 Canal tour.mp3", {},
        { { "MP3/", "" }, { "MP3/0001 a.mp3", "a" }, { "MP3/0003 Canal tour.mp3", kSource } } },
    { "ReplacingATrackOfAnotherName", { { "MP3/", "" }, { "MP3/0003 old.mp3", "old" } },
        "0003 Canal tour.mp3", { "0003 old.mp3" },
        { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", kSource } } },
    { "ReplacingATrackOfItsName", { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", "old" } },
        "0003 Canal tour.mp3", { "0003 Canal tour.mp3" },
        { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", kSource } } },
    { "ReplacingEveryTrackOfTheSlide", { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003.MP3", "b" } },
        "0003 Canal tour.mp3", { "0003 a.mp3", "0003.MP3" },
        { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", kSource } } },
    { "ReplacingAnotherCase", { { "MP3/", "" }, { "MP3/0003 canal tour.mp3", "old" } }, "0003 Canal tour.mp3",
        { "0003 canal tour.mp3" }, { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", kSource } },
        CardTrouble::None, { { "MP3/", "" }, { "MP3/0003 canal tour.mp3", kSource } } },
    { "NamesBeyondAscii", { { "MP3/", "" }, { "MP3/0003 Musée.mp3", "old" } },
        "0003 Rijksmuseum – Nachtwacht.mp3", { "0003 Musée.mp3" },
        { { "MP3/", "" }, { "MP3/0003 Rijksmuseum – Nachtwacht.mp3", kSource } } },
    // Only the tracks named as replaced go.
    { "LeavingOtherSlides", { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0004 b.mp3", "b" } },
        "0003 c.mp3", { "0003 a.mp3" },
        { { "MP3/", "" }, { "MP3/0003 c.mp3", kSource }, { "MP3/0004 b.mp3", "b" } } },
    { "OntoAFileNotReplaced", { { "MP3/", "" }, { "MP3/0003 c.mp3", "c" } }, "0003 c.mp3", {},
        { { "MP3/", "" }, { "MP3/0003 c.mp3", "c" } }, CardTrouble::NameTaken },
    { "OntoAFileNotReplacedBesideOne",
        { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 c.mp3", "c" } }, "0003 c.mp3",
        { "0003 a.mp3" }, { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 c.mp3", "c" } },
        CardTrouble::NameTaken },
};

// The base already brings in the GoogleTest fixture, so the parameter comes through
// WithParamInterface. TestWithParam would add a second fixture base.
class TrackCopyTest : public TrackFilesTest, public ::testing::WithParamInterface<CopyCase> { };

// The source is called "03 - Canal tour.mp3" in each case, so the name on the card can come only
// from newName.
TEST_P(TrackCopyTest, LeavesTheNewTrackInPlaceOfTheReplaced)
{
    const CopyCase& c = GetParam();
    PutCard(c.before);
    PutSource("03 - Canal tour.mp3", kSource);

    std::vector<std::uint64_t> progress;
    CopyControl control;
    // Small enough that the 10000-byte source takes three blocks and progress is reported more
    // than once.
    control.blockBytes = 4096;
    // The callback is given the total copied so far, not the size of the last block.
    control.progress = [&progress](std::uint64_t copied) { progress.push_back(copied); };
    const TrackOutcome outcome = CopyTrack(
        Mp3(), { Computer() / "03 - Canal tour.mp3", Utf8Name(c.newName), Utf8Names(c.replaced) }, control);

    const CardFiles now = CardNow();
#ifdef _WIN32
    // The check for an empty list matters: without it, a case that allows no second state would
    // take this branch if the card came out empty. The return is needed because the comparison
    // with c.after below would fail on the old letter case.
    if (!c.afterInTheOldCase.empty() && now == c.afterInTheOldCase) {
        EXPECT_TRUE(outcome.IsDone()) << outcome.systemText;
        return;
    }
#endif
    // Stands before the refusal branch so that a refused copy is also held to leaving the card as
    // it was.
    EXPECT_EQ(now, c.after);
    if (c.refusal != CardTrouble::None) {
        ExpectFailed(outcome, TrackStep::PlaceCopy, c.refusal);
        // The file named is the one in the way on the card, not the source.
        EXPECT_EQ(PathText(outcome.file), PathText(Mp3() / Utf8Name(c.newName)));
        EXPECT_FALSE(outcome.newTrackPlaced);
        return;
    }
    EXPECT_TRUE(outcome.IsDone()) << outcome.systemText;
    EXPECT_TRUE(outcome.newTrackPlaced);
    // The blocks are 4096, 4096 and 1808 bytes, which makes the totals 4096, 8192 and 10000. The
    // exact list also rules out a report of zero at the start or a repeated one at the end.
    EXPECT_EQ(progress, (std::vector<std::uint64_t> { 4096, 8192, 10000 }));
}

// GoogleTest takes only letters, digits and underscores in a case's name and wants each name once
// per suite, so the name fields are written without spaces.
INSTANTIATE_TEST_SUITE_P(Storage, TrackCopyTest, ::testing::ValuesIn(kCopies),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackFilesTest, CopyCancelledPartWayLeavesTheCardAsItWas)
{
    const CardFiles before = { { "MP3/", "" }, { "MP3/0003 old.mp3", "old" } };
    PutCard(before);
    PutSource("new.mp3", kSource);

    std::atomic<bool> cancel = false;
    CopyControl control;
    control.blockBytes = 4096;
    control.cancel = &cancel;
    // Asks for the stop from within the copy, after the first 4096 of 10000 bytes, so a partial
    // file is on the card by then. The copy sees the flag through the pointer in control, so the
    // flag has to outlive the call.
    control.progress = [&cancel](std::uint64_t) { cancel = true; };
    const TrackOutcome outcome = CopyTrack(
        Mp3(), { Computer() / "new.mp3", Utf8Name("0003 new.mp3"), Utf8Names({ "0003 old.mp3" }) }, control);

    EXPECT_EQ(outcome.result, TrackResult::Cancelled);
    // The copy clears away its own partial file when cancelled, without waiting for
    // RecoverLeftovers. The old track stays too, since nothing has taken its place.
    EXPECT_TRUE(outcome.leftovers.empty());
    EXPECT_EQ(CardNow(), before);
}

// Neither the folder nor the source exists, so a look at either would end in Failed. Cancelled
// shows that the flag is read before both.
TEST_F(TrackFilesTest, CopyCancelledBeforeItStartsTouchesNothing)
{
    std::atomic<bool> cancel = true;
    CopyControl control;
    control.cancel = &cancel;

    const TrackOutcome outcome
        = CopyTrack(Folder() / "no card", { Computer() / "missing.mp3", Utf8Name("0003 new.mp3"), {} }, control);

    EXPECT_EQ(outcome.result, TrackResult::Cancelled);
}

TEST_F(TrackFilesTest, CopyOfASourceThatCannotBeReadTouchesNothing)
{
    const CardFiles before = { { "MP3/", "" }, { "MP3/0003 old.mp3", "old" } };
    PutCard(before);
    // A folder with a track's name is there but cannot be read as a file. Making it also makes the
    // computer folder if need be, so for "missing.mp3" it is the file alone that is absent.
    std::filesystem::create_directories(Computer() / "a folder.mp3");

    // Both sources are tried on the same card, so it is checked after each of them. The track
    // listed as replaced must still be there, because the source is opened before anything on the
    // card changes.
    for (const char* source : { "missing.mp3", "a folder.mp3" }) {
        SCOPED_TRACE(source);
        const TrackOutcome outcome
            = CopyTrack(Mp3(), { Computer() / source, Utf8Name("0003 new.mp3"), Utf8Names({ "0003 old.mp3" }) });

        EXPECT_EQ(outcome.result, TrackResult::Failed);
        EXPECT_EQ(outcome.step, TrackStep::OpenSource);
        EXPECT_EQ(PathText(outcome.file), PathText(Computer() / source));
        EXPECT_FALSE(outcome.systemText.empty());
        EXPECT_EQ(CardNow(), before);
    }
}

// The source is good and only MP3 is missing. CopyTrack reports the folder and does not make it;
// that is EnsureFolder's work.
TEST_F(TrackFilesTest, CopyWithoutTheMp3FolderSaysWhichFolder)
{
    PutCard({ { "config.txt", "x" } });
    PutSource("new.mp3", kSource);

    const TrackOutcome outcome = CopyTrack(Mp3(), { Computer() / "new.mp3", Utf8Name("0003 new.mp3"), {} });

    ExpectFailed(outcome, TrackStep::OpenFolder, CardTrouble::Other);
    EXPECT_EQ(PathText(outcome.file), PathText(Mp3()));
    EXPECT_EQ(CardNow(), (CardFiles { { "config.txt", "x" } }));
}

TEST_F(TrackFilesTest, CopyHoldsOneBlockWhateverTheTrack)
{
    PutCard({ { "MP3/", "" } });
    // Three full blocks and 17 bytes, so the copy has to handle a short block at its end.
    const std::string big = Bytes("0123456789abcdef", 3 * kCopyBlockBytes + 17);
    PutSource("big.mp3", big);

    std::vector<std::uint64_t> progress;
    // The block size is left unset here, so the default is what gets tested.
    CopyControl control;
    control.progress = [&progress](std::uint64_t copied) { progress.push_back(copied); };
    const TrackOutcome outcome
        = CopyTrack(Mp3(), { Computer() / "big.mp3", Utf8Name("0001 big.mp3"), {} }, control);

    EXPECT_TRUE(outcome.IsDone()) << outcome.systemText;
    EXPECT_EQ(progress,
        (std::vector<std::uint64_t> {
            kCopyBlockBytes, 2 * kCopyBlockBytes, 3 * kCopyBlockBytes, 3 * kCopyBlockBytes + 17 }));
    EXPECT_EQ(CardNow().at("MP3/0001 big.mp3"), big);
}

// Each side is a slide's number with the names of its tracks, and a slide without tracks has an
// empty list. As with the copies, names are bare while the card's keys start at its root.
struct SwapCase {
    const char* name;
    CardFiles before;
    SlideFiles first;
    SlideFiles second;
    CardFiles after;
    CardTrouble refusal = CardTrouble::None;
};

void PrintTo(const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only the number changes hands; remark and extension stay as they are, so "0004 d.MP3" becomes
// "0003 d.MP3". With "0003.mp3" and "0004.mp3" each new name is the other's old one, so neither
// can be renamed directly while both are in place, and one has to wait under a hidden name.
const SwapCase kSwaps[] = {
    { "OneTrackEach", { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" } },
        { 3, Utf8Names({ "0003 x.mp3" }) }, { 4, Utf8Names({ "0004 y.mp3" }) },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", "x" }, { "MP3/0003 y.mp3", "y" } } },
    { "TheSameRemark", { { "MP3/", "" }, { "MP3/0003.mp3", "x" }, { "MP3/0004.mp3", "y" } },
        { 3, Utf8Names({ "0003.mp3" }) }, { 4, Utf8Names({ "0004.mp3" }) },
        { { "MP3/", "" }, { "MP3/0004.mp3", "x" }, { "MP3/0003.mp3", "y" } } },
    { "SecondSlideFirst", { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" } },
        { 4, Utf8Names({ "0004 y.mp3" }) }, { 3, Utf8Names({ "0003 x.mp3" }) },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", "x" }, { "MP3/0003 y.mp3", "y" } } },
    { "ToASlideWithoutTrack", { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0005 z.mp3", "z" } },
        { 3, Utf8Names({ "0003 x.mp3" }) }, { 4, {} },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", "x" }, { "MP3/0005 z.mp3", "z" } } },
    { "FromASlideWithoutTrack", { { "MP3/", "" }, { "MP3/0004 y.mp3", "y" } }, { 3, {} },
        { 4, Utf8Names({ "0004 y.mp3" }) }, { { "MP3/", "" }, { "MP3/0003 y.mp3", "y" } } },
    { "SeveralTracks",
        { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 b.mp3", "b" }, { "MP3/0004 c.mp3", "c" },
            { "MP3/0004 d.MP3", "d" } },
        { 3, Utf8Names({ "0003 a.mp3", "0003 b.mp3" }) }, { 4, Utf8Names({ "0004 c.mp3", "0004 d.MP3" }) },
        { { "MP3/", "" }, { "MP3/0004 a.mp3", "a" }, { "MP3/0004 b.mp3", "b" }, { "MP3/0003 c.mp3", "c" },
            { "MP3/0003 d.MP3", "d" } } },
    { "NeitherHasATrack", { { "MP3/", "" } }, { 3, {} }, { 4, {} }, { { "MP3/", "" } } },
    // A file the swap would name over, which the window did not know of,
    // stays, and what was moved is put back.
    { "OntoAFileNotSwapped",
        { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" },
            { "MP3/0004 x.mp3", "other" } },
        { 3, Utf8Names({ "0003 x.mp3" }) }, { 4, Utf8Names({ "0004 y.mp3" }) },
        { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" },
            { "MP3/0004 x.mp3", "other" } },
        CardTrouble::NameTaken },
};

class TrackSwapTest : public TrackFilesTest, public ::testing::WithParamInterface<SwapCase> { };

TEST_P(TrackSwapTest, RenamesEachTrackToTheOtherSlide)
{
    const SwapCase& c = GetParam();
    PutCard(c.before);

    const TrackOutcome outcome = SwapSlides(Mp3(), c.first, c.second);

    EXPECT_EQ(CardNow(), c.after);
    EXPECT_EQ(outcome.trouble, c.refusal);
    EXPECT_EQ(outcome.result, c.refusal == CardTrouble::None ? TrackResult::Done : TrackResult::Failed);
    // Holds for the refused swap as well: the track that waited under a hidden name has its own
    // name again.
    EXPECT_TRUE(outcome.leftovers.empty());
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackSwapTest, ::testing::ValuesIn(kSwaps),
    [](const auto& info) { return std::string(info.param.name); });

// Three requests that make no sense, on files that do exist: each slide given the other's track,
// one slide given twice, and slide 0. They are refused as Other rather than NameTaken, and the
// card is compared after all three.
TEST_F(TrackFilesTest, SwapOfNamesNotOfTheirSlidesTouchesNothing)
{
    const CardFiles before = { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" } };
    PutCard(before);

    for (const auto& [first, second] : std::vector<std::pair<SlideFiles, SlideFiles>> {
             { { 3, Utf8Names({ "0004 y.mp3" }) }, { 4, Utf8Names({ "0003 x.mp3" }) } },
             { { 3, Utf8Names({ "0003 x.mp3" }) }, { 3, Utf8Names({ "0003 x.mp3" }) } },
             { { 0, {} }, { 4, Utf8Names({ "0004 y.mp3" }) } },
         }) {
        const TrackOutcome outcome = SwapSlides(Mp3(), first, second);
        EXPECT_EQ(outcome.result, TrackResult::Failed);
        EXPECT_EQ(outcome.trouble, CardTrouble::Other);
    }
    EXPECT_EQ(CardNow(), before);
}

struct RenameCase {
    const char* name;
    CardFiles before;
    const char* from;
    const char* to;
    CardFiles after;
    CardTrouble refusal = CardTrouble::None;
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.name;
}

// A rename keeps the slide's number, so "0003 a.mp3" to "0004 a.mp3" is refused; moving between
// slides is SwapSlides' work. Renaming to the same name is done without a change, not refused as
// taken, and a change of letter case alone must not be mistaken for another track in the way
// either.
const RenameCase kRenames[] = {
    { "AnotherRemark", { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } }, "0003 canal.mp3",
        "0003 Canal tour.mp3", { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", "x" } } },
    { "LetterCaseOnly", { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } }, "0003 canal.mp3", "0003 Canal.mp3",
        { { "MP3/", "" }, { "MP3/0003 Canal.mp3", "x" } } },
    { "NoRemark", { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } }, "0003 canal.mp3", "0003.mp3",
        { { "MP3/", "" }, { "MP3/0003.mp3", "x" } } },
    { "TheSameName", { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } }, "0003 canal.mp3", "0003 canal.mp3",
        { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } } },
    { "OntoAnotherTrack", { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 b.mp3", "b" } },
        "0003 a.mp3", "0003 b.mp3", { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 b.mp3", "b" } },
        CardTrouble::NameTaken },
    { "ToAnotherSlide", { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" } }, "0003 a.mp3", "0004 a.mp3",
        { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" } }, CardTrouble::Other },
};

class TrackRenameTest : public TrackFilesTest, public ::testing::WithParamInterface<RenameCase> { };

TEST_P(TrackRenameTest, GivesTheTrackItsNewRemark)
{
    const RenameCase& c = GetParam();
    PutCard(c.before);

    const TrackOutcome outcome = RenameTrack(Mp3(), Utf8Name(c.from), Utf8Name(c.to));

    EXPECT_EQ(CardNow(), c.after);
    EXPECT_EQ(outcome.trouble, c.refusal);
    EXPECT_EQ(outcome.result, c.refusal == CardTrouble::None ? TrackResult::Done : TrackResult::Failed);
    // A taken name is reported as the new name, the one in the way. The refusal of another slide's
    // number has no such file, so its file is not checked.
    if (c.refusal == CardTrouble::NameTaken) {
        EXPECT_EQ(PathText(outcome.file), PathText(Mp3() / Utf8Name(c.to)));
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackRenameTest, ::testing::ValuesIn(kRenames),
    [](const auto& info) { return std::string(info.param.name); });

// The missing name stands between two that exist, so the test also shows that the removal goes on
// after it and that a track already gone is no failure.
TEST_F(TrackFilesTest, RemoveTracksLeavesTheOthers)
{
    PutCard(
        { { "MP3/", "" }, { "MP3/0003 a.mp3", "a" }, { "MP3/0003 b.mp3", "b" }, { "MP3/0004 c.mp3", "c" } });

    // One of them is gone already.
    const TrackOutcome outcome = RemoveTracks(Mp3(), Utf8Names({ "0003 a.mp3", "0003 gone.mp3", "0003 b.mp3" }));

    EXPECT_TRUE(outcome.IsDone()) << outcome.systemText;
    EXPECT_EQ(CardNow(), (CardFiles { { "MP3/", "" }, { "MP3/0004 c.mp3", "c" } }));
}

// The counts keep the two kinds of leftover apart: copiesRemoved is for partial copies that were
// deleted, tracksPutBack for hidden tracks that were given a name again.
struct RecoveryCase {
    const char* name;
    CardFiles before;
    CardFiles after;
    std::size_t copiesRemoved;
    std::size_t tracksPutBack;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << c.name;
}

// ".swap-0003-0004 x.mp3" is a track of slide 3 on its way to slide 4. In these cases it goes on
// to 0004 where the card has a track under 0003, and back to 0003 where it has none. A name must
// fit the pattern exactly to be touched: ".copy-abc.part" has three characters where "Ab3xYz" has
// six, ".swap-3-4 x.mp3" lacks the four-digit numbers, and "copy-Ab3xYz.part" lacks the dot.
const RecoveryCase kRecoveries[] = {
    { "PartialCopies",
        { { "MP3/", "" }, { "MP3/.copy-Ab3xYz.part", "part" }, { "MP3/.copy-000000.part", "" },
            { "MP3/0003 x.mp3", "x" } },
        { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" } }, 2, 0 },
    // Before the second slide's track had moved: back to the first slide.
    { "SwapNotPastItsFirstStep",
        { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" } },
        { { "MP3/", "" }, { "MP3/0003 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" } }, 0, 1 },
    // After: on to the second.
    { "SwapPastItsSecondStep",
        { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", "x" }, { "MP3/0003 y.mp3", "y" } },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", "x" }, { "MP3/0003 y.mp3", "y" } }, 0, 1 },
    { "SwapOfTheSameRemark", { { "MP3/", "" }, { "MP3/.swap-0003-0004.mp3", "x" }, { "MP3/0003.mp3", "y" } },
        { { "MP3/", "" }, { "MP3/0004.mp3", "x" }, { "MP3/0003.mp3", "y" } }, 0, 1 },
    // Every track of one swap goes the same way.
    { "SwapOfSeveralTracks",
        { { "MP3/", "" }, { "MP3/.swap-0003-0004 a.mp3", "a" }, { "MP3/.swap-0003-0004 b.MP3", "b" },
            { "MP3/0003 c.mp3", "c" } },
        { { "MP3/", "" }, { "MP3/0004 a.mp3", "a" }, { "MP3/0004 b.MP3", "b" }, { "MP3/0003 c.mp3", "c" } },
        0, 2 },
    // A rename that went through a hidden name goes back to the old name.
    { "RenameInLetterCase", { { "MP3/", "" }, { "MP3/.swap-0003-0003 canal.mp3", "x" } },
        { { "MP3/", "" }, { "MP3/0003 canal.mp3", "x" } }, 0, 1 },
    // The name it would go back to is taken: on to the other.
    { "SwapWhoseOldNameIsTaken",
        { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" },
            { "MP3/0003 x.mp3", "another" } },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", "x" }, { "MP3/0004 y.mp3", "y" },
            { "MP3/0003 x.mp3", "another" } },
        0, 1 },
    // Names of other programs' making stay, hidden or not.
    { "OtherHiddenNames",
        { { "MP3/", "" }, { "MP3/._0001 a.mp3", "mac" }, { "MP3/.copy-abc.part", "1" },
            { "MP3/.copy-Ab3xYz.tmp", "2" }, { "MP3/.swap-3-4 x.mp3", "3" },
            { "MP3/.swap-0003-0004 x.txt", "4" }, { "MP3/copy-Ab3xYz.part", "5" }, { "MP3/.Trashes/", "" } },
        { { "MP3/", "" }, { "MP3/._0001 a.mp3", "mac" }, { "MP3/.copy-abc.part", "1" },
            { "MP3/.copy-Ab3xYz.tmp", "2" }, { "MP3/.swap-3-4 x.mp3", "3" },
            { "MP3/.swap-0003-0004 x.txt", "4" }, { "MP3/copy-Ab3xYz.part", "5" }, { "MP3/.Trashes/", "" } },
        0, 0 },
    { "NoMp3Folder", { { "config.txt", "x" } }, { { "config.txt", "x" } }, 0, 0 },
};

class TrackRecoveryTest : public TrackFilesTest, public ::testing::WithParamInterface<RecoveryCase> { };

TEST_P(TrackRecoveryTest, PutsEveryTrackUnderAName)
{
    const RecoveryCase& c = GetParam();
    PutCard(c.before);

    const Recovery recovery = RecoverLeftovers(Mp3());

    // Expected of each case, a card without an MP3 folder included: having nothing to clear up is
    // no failure.
    EXPECT_TRUE(recovery.outcome.IsDone()) << recovery.outcome.systemText;
    EXPECT_EQ(recovery.copiesRemoved, c.copiesRemoved);
    EXPECT_EQ(recovery.tracksPutBack, c.tracksPutBack);
    EXPECT_EQ(CardNow(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Storage, TrackRecoveryTest, ::testing::ValuesIn(kRecoveries),
    [](const auto& info) { return std::string(info.param.name); });

// The track can go neither back nor on without overwriting another. It stays under its hidden name
// with its bytes, and the failure tells of it.
TEST_F(TrackFilesTest, RecoveryLeavesATrackWhoseNamesAreBothTaken)
{
    const CardFiles before = { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", "x" },
        { "MP3/0003 x.mp3", "a" }, { "MP3/0004 x.mp3", "b" } };
    PutCard(before);

    const Recovery recovery = RecoverLeftovers(Mp3());

    ExpectFailed(recovery.outcome, TrackStep::RenameTrack, CardTrouble::NameTaken);
    EXPECT_EQ(CardNow(), before);
}

TEST_F(TrackFilesTest, FreeBytesOfAFolderAndOfNone)
{
    PutCard({ { "MP3/", "" } });

    const FreeSpace space = FreeBytes(Mp3());
    // The amount depends on the disk the test runs on, so no more than its being above zero can be
    // expected.
    EXPECT_TRUE(space.outcome.IsDone());
    // An assertion that ends the test, because the next line reads the value and an empty optional
    // must not be dereferenced.
    ASSERT_TRUE(space.freeBytes.has_value());
    EXPECT_GT(*space.freeBytes, 0u);

    const FreeSpace none = FreeBytes(Folder() / "no card");
    ExpectFailed(none.outcome, TrackStep::ReadFreeSpace, CardTrouble::Other);
    // No value, rather than zero, so that a card that could not be asked is not taken for a full
    // one.
    EXPECT_FALSE(none.freeBytes.has_value());
}

// Each copy is the new track's size with the sizes of the tracks it replaces. The order of the
// copies counts, since what one gives back is there for the next.
struct NeedCase {
    const char* name;
    std::vector<CopySizes> copies;
    // Sizes are rounded up to whole clusters of this many bytes. Zero means the size is not known,
    // and 32 KiB is used.
    std::uint64_t clusterBytes;
    std::uint64_t needed;
};

void PrintTo(const NeedCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kKiB = 1024;

// For "ALargerOneAfterSmallerOnes", the first copy takes 1 MiB and then frees 4, leaving the
// balance at -3; the second adds 6 and peaks at 3 MiB, the answer. The balance can thus fall below
// zero, which an unsigned sum must allow for. In "TracksAddedUp" the single byte over 8 MiB costs
// a whole cluster, hence the 4096 on top of 24 MiB.
const NeedCase kNeeds[] = {
    { "Nothing", {}, 0, 0 },
    { "OneTrackInWholeClusters", { { 100, {} } }, 4096, 4096 },
    { "FatClustersWhenNotTold", { { 100, {} } }, 0, 32 * kKiB },
    { "TracksAddedUp", { { 8 * kMiB, {} }, { 8 * kMiB, {} }, { 8 * kMiB + 1, {} } }, 4096, 24 * kMiB + 4096 },
    // Each new track is whole before its old one goes: the largest new one
    // beyond what the ones before gave back.
    { "EachReplacingOneOfTheSameSize", { { 8 * kMiB, { 8 * kMiB } }, { 8 * kMiB, { 8 * kMiB } } }, 4096,
        8 * kMiB },
    { "ALargerOneAfterSmallerOnes", { { 1 * kMiB, { 4 * kMiB } }, { 6 * kMiB, { 1 * kMiB } } }, 4096,
        3 * kMiB },
    { "ReplacingSeveral", { { 2 * kMiB, { 1 * kMiB, 1 * kMiB } }, { 3 * kMiB, {} } }, 4096, 3 * kMiB },
};

class BytesNeededTest : public ::testing::TestWithParam<NeedCase> { };

// The answer is the highest point of the running balance, not its end: two 8 MiB tracks that each
// replace one of that size end at zero but need 8 MiB on the way.
TEST_P(BytesNeededTest, IsTheMostHeldAtAnyMoment)
{
    EXPECT_EQ(BytesNeeded(GetParam().copies, GetParam().clusterBytes), GetParam().needed);
}

INSTANTIATE_TEST_SUITE_P(Storage, BytesNeededTest, ::testing::ValuesIn(kNeeds),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
