/*
 * Holds a table of operations on a card's MP3 folder, with the files before and after each one,
 * and the checks that judge a card against a row. PutScenarioFiles writes a row's files to disk,
 * the row's function runs the operation, and ReadCardFiles turns the card back into a map of path
 * to bytes. KeepsEveryTrack accepts a card stopped at any moment of the operation, while
 * IsAllowedEnd accepts just a finished one. Both know a track by its bytes, whatever its name, so
 * the tracks of a row must differ in content.
 */
#include "track_scenarios.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <system_error>

#include "path_text.h"
#include "track_files.h"
#include "utf8_path.h"

namespace {

// Small blocks, so that a copy takes several reads and writes.
constexpr std::size_t kBlockBytes = 4096;
// 9192 bytes: two full blocks of 4096 and a last one of 1000, so a copy also meets a block that is
// not full.
constexpr std::size_t kSourceBytes = 2 * kBlockBytes + 1000;

// Bytes that tell each track from every other.
std::string Track(const std::string& which, std::size_t size = 3000)
{
    // The text must not be empty when the size is larger than the prefix, or the loop would never
    // end. The last repeat is cut to fit: "old" grows from 8 bytes in steps of 3 to 3002, then
    // shrinks to 3000.
    std::string bytes = "ID3 " + which + " ";
    while (bytes.size() < size)
        bytes += which;
    bytes.resize(size);
    return bytes;
}

// These strings must stay above kScenarios, which copies them while it is built; variables in one
// source file are initialised from top to bottom.
const std::string kA = Track("a");
const std::string kB = Track("b");
const std::string kC = Track("c");
const std::string kX = Track("x");
const std::string kY = Track("y");
const std::string kZ = Track("z");
const std::string kOld = Track("old");
const std::string kNew = Track("new", kSourceBytes);
// What macOS leaves beside each file it copies: another system's hidden file.
const std::string kMacOs = "Mac OS X        ATTR";
const std::string kPartial = Track("partial", 1500);
const std::string kConfigBytes = "-----\r\n[A=12]\r\n";

std::filesystem::path Mp3(const std::filesystem::path& card)
{
    return card / "MP3";
}

CopyControl SmallBlocks()
{
    CopyControl control;
    control.blockBytes = kBlockBytes;
    return control;
}

// The source is a full path on the computer, but the new name and the replaced ones are bare names
// within the MP3 folder.
TrackOutcome Copy(const std::filesystem::path& card, const std::filesystem::path& source, const char* name,
    std::vector<const char*> replaced)
{
    TrackCopy copy { source, Utf8Name(name), {} };
    for (const char* track : replaced)
        copy.replaced.push_back(Utf8Name(track));
    return CopyTrack(Mp3(card), copy, SmallBlocks());
}

// A row gives its name, the card before, the files on the computer, the operation, and the card
// after. Then come whether it succeeds, the trouble expected, and other states in which a stopped
// run may leave the card. A path ending in "/" is a folder and has no bytes. Folders need their
// own entry, since ReadCardFiles reports them and IsAllowedEnd compares whole maps.
const std::vector<TrackScenario> kScenarios = {
    { "EnsureFolderMakesIt", { { "config.txt", kConfigBytes } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            return EnsureFolder(Mp3(card));
        },
        { { "config.txt", kConfigBytes }, { "MP3/", "" } } },
    { "EnsureFolderFindsIt", { { "MP3/", "" }, { "MP3/0001 a.mp3", kA } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            return EnsureFolder(Mp3(card));
        },
        { { "MP3/", "" }, { "MP3/0001 a.mp3", kA } } },

    { "CopyToEmptySlide", { { "MP3/", "" }, { "MP3/0001 a.mp3", kA }, { "MP3/._0001 a.mp3", kMacOs } },
        { { "03 - Canal.mp3", kNew } },
        [](const std::filesystem::path& card, const std::filesystem::path& computer) {
            return Copy(card, computer / "03 - Canal.mp3", "0003 Canal.mp3", {});
        },
        { { "MP3/", "" }, { "MP3/0001 a.mp3", kA }, { "MP3/._0001 a.mp3", kMacOs },
            { "MP3/0003 Canal.mp3", kNew } } },
    { "CopyReplacingAnother", { { "MP3/", "" }, { "MP3/0003 Musée.mp3", kOld }, { "MP3/0004 y.mp3", kY } },
        { { "Rijksmuseum.mp3", kNew } },
        [](const std::filesystem::path& card, const std::filesystem::path& computer) {
            return Copy(card, computer / "Rijksmuseum.mp3", "0003 Rijksmuseum.mp3", { "0003 Musée.mp3" });
        },
        { { "MP3/", "" }, { "MP3/0003 Rijksmuseum.mp3", kNew }, { "MP3/0004 y.mp3", kY } }, true,
        CardTrouble::None,
        // Ended once the new track has its name, before the old one is gone.
        { { { "MP3/", "" }, { "MP3/0003 Musée.mp3", kOld }, { "MP3/0003 Rijksmuseum.mp3", kNew },
            { "MP3/0004 y.mp3", kY } } } },
    { "CopyReplacingItsName", { { "MP3/", "" }, { "MP3/0003 Canal.mp3", kOld } }, { { "Canal.mp3", kNew } },
        [](const std::filesystem::path& card, const std::filesystem::path& computer) {
            // The old track is named as replaced, so its name may be taken over. The row lists no
            // state in between: the name holds either all the old bytes or all the new ones.
            return Copy(card, computer / "Canal.mp3", "0003 Canal.mp3", { "0003 Canal.mp3" });
        },
        { { "MP3/", "" }, { "MP3/0003 Canal.mp3", kNew } } },
    { "CopyReplacingTwo", { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB } },
        { { "c.mp3", kNew } },
        [](const std::filesystem::path& card, const std::filesystem::path& computer) {
            // The extra states fix the order: the new track is placed first, then a goes, then b.
            // A card with a but without b is not among them.
            return Copy(card, computer / "c.mp3", "0003 c.mp3", { "0003 a.mp3", "0003 b.mp3" });
        },
        { { "MP3/", "" }, { "MP3/0003 c.mp3", kNew } }, true, CardTrouble::None,
        { { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB }, { "MP3/0003 c.mp3", kNew } },
            { { "MP3/", "" }, { "MP3/0003 b.mp3", kB }, { "MP3/0003 c.mp3", kNew } } } },
    // A file by the new name that is not among the tracks replaced stays.
    { "CopyOntoAnotherFile", { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 c.mp3", kC } },
        { { "c.mp3", kNew } },
        [](const std::filesystem::path& card, const std::filesystem::path& computer) {
            // Refused before anything changes: the track that was to be replaced is still there
            // too.
            return Copy(card, computer / "c.mp3", "0003 c.mp3", { "0003 a.mp3" });
        },
        { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 c.mp3", kC } }, false,
        CardTrouble::NameTaken },

    { "SwapTwo", { { "MP3/", "" }, { "MP3/0003 x.mp3", kX }, { "MP3/0004 y.mp3", kY } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Just the four digits change hands; the rest of each name stays with its track, so
            // "0003 x.mp3" becomes "0004 x.mp3".
            return SwapSlides(Mp3(card), { 3, Utf8Names({ "0003 x.mp3" }) }, { 4, Utf8Names({ "0004 y.mp3" }) });
        },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", kX }, { "MP3/0003 y.mp3", kY } } },
    { "SwapSameNames", { { "MP3/", "" }, { "MP3/0003.mp3", kX }, { "MP3/0004.mp3", kY } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Each track's new name is the other's present one, so neither can be renamed straight
            // away without a clash.
            return SwapSlides(Mp3(card), { 3, Utf8Names({ "0003.mp3" }) }, { 4, Utf8Names({ "0004.mp3" }) });
        },
        { { "MP3/", "" }, { "MP3/0004.mp3", kX }, { "MP3/0003.mp3", kY } } },
    { "MoveToEmptySlide", { { "MP3/", "" }, { "MP3/0003 x.mp3", kX }, { "MP3/0005 z.mp3", kZ } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Slide 4 has no tracks to give back, so the swap is a plain move, and slide 5 must
            // not be touched.
            return SwapSlides(Mp3(card), { 3, Utf8Names({ "0003 x.mp3" }) }, { 4, {} });
        },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", kX }, { "MP3/0005 z.mp3", kZ } } },
    // With several tracks on a slide, each track is under its old name or its
    // new one, but the slides may end half swapped.
    { "SwapSeveral",
        { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB }, { "MP3/0004 c.mp3", kC } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // The extra state has a and c already swapped while b still waits on slide 3.
            return SwapSlides(
                Mp3(card), { 3, Utf8Names({ "0003 a.mp3", "0003 b.mp3" }) }, { 4, Utf8Names({ "0004 c.mp3" }) });
        },
        { { "MP3/", "" }, { "MP3/0004 a.mp3", kA }, { "MP3/0004 b.mp3", kB }, { "MP3/0003 c.mp3", kC } },
        true, CardTrouble::None,
        { { { "MP3/", "" }, { "MP3/0004 a.mp3", kA }, { "MP3/0003 b.mp3", kB },
            { "MP3/0003 c.mp3", kC } } } },

    { "RenameRemark", { { "MP3/", "" }, { "MP3/0003 canal.mp3", kX } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            return RenameTrack(Mp3(card), Utf8Name("0003 canal.mp3"), Utf8Name("0003 Canal tour.mp3"));
        },
        { { "MP3/", "" }, { "MP3/0003 Canal tour.mp3", kX } } },
    // Through a hidden name, which a program killed there leaves behind.
    { "RenameLetterCase", { { "MP3/", "" }, { "MP3/0003 canal.mp3", kX } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Where the file system ignores letter case, as on a FAT card, both names find the
            // same file, so the new name looks taken by the very track being renamed.
            return RenameTrack(Mp3(card), Utf8Name("0003 canal.mp3"), Utf8Name("0003 Canal.mp3"));
        },
        { { "MP3/", "" }, { "MP3/0003 Canal.mp3", kX } } },
    { "RenameOntoAnother", { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            return RenameTrack(Mp3(card), Utf8Name("0003 a.mp3"), Utf8Name("0003 b.mp3"));
        },
        { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB } }, false,
        CardTrouble::NameTaken },

    { "RemoveTwo",
        { { "MP3/", "" }, { "MP3/0003 a.mp3", kA }, { "MP3/0003 b.mp3", kB }, { "MP3/0004 c.mp3", kC } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Tracks go in the order given, so the state in between lacks a but still has b.
            return RemoveTracks(Mp3(card), Utf8Names({ "0003 a.mp3", "0003 b.mp3" }));
        },
        { { "MP3/", "" }, { "MP3/0004 c.mp3", kC } }, true, CardTrouble::None,
        { { { "MP3/", "" }, { "MP3/0003 b.mp3", kB }, { "MP3/0004 c.mp3", kC } } } },

    { "RecoverCopy",
        { { "MP3/", "" }, { "MP3/.copy-Ab3xYz.part", kPartial }, { "MP3/0003 x.mp3", kX },
            { "MP3/._0001 a.mp3", kMacOs } },
        {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // The unfinished copy is deleted. The "._" file is hidden as well, but it does not
            // belong to these operations and has to stay.
            return RecoverLeftovers(Mp3(card)).outcome;
        },
        { { "MP3/", "" }, { "MP3/0003 x.mp3", kX }, { "MP3/._0001 a.mp3", kMacOs } } },
    // Killed before the second slide's track had moved.
    { "RecoverSwapGoesBack",
        { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", kX }, { "MP3/0004 y.mp3", kY } }, {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // The hidden name records the move: from slide 3, to slide 4, then the rest of the
            // track's name. Slide 4 still has y, so x has to return to "0003 x.mp3".
            return RecoverLeftovers(Mp3(card)).outcome;
        },
        { { "MP3/", "" }, { "MP3/0003 x.mp3", kX }, { "MP3/0004 y.mp3", kY } } },
    // Killed once it had.
    { "RecoverSwapGoesOn", { { "MP3/", "" }, { "MP3/.swap-0003-0004 x.mp3", kX }, { "MP3/0003 y.mp3", kY } },
        {},
        [](const std::filesystem::path& card, const std::filesystem::path&) {
            // Here y already sits on slide 3, so going back would leave two tracks there; x has to
            // finish its move as "0004 x.mp3".
            return RecoverLeftovers(Mp3(card)).outcome;
        },
        { { "MP3/", "" }, { "MP3/0004 x.mp3", kX }, { "MP3/0003 y.mp3", kY } } },
};

// Adds or overwrites files but removes none, so the folder should start out empty or missing. The
// root is made even when there are no files to put in it.
void PutFiles(const std::filesystem::path& root, const CardFiles& files)
{
    std::filesystem::create_directories(root);
    for (const auto& [path, bytes] : files) {
        const std::filesystem::path full = root / PathFromUtf8(path);
        if (path.ends_with('/')) {
            std::filesystem::create_directories(full);
            continue;
        }
        std::filesystem::create_directories(full.parent_path());
        // Binary mode keeps the bytes as given; text mode on Windows would change the line ends.
        std::ofstream file(full, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(file.good()) << path;
    }
}

// A file that cannot be opened gives an empty string, which then matches no track.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A folder's path ends in "/", so its base name is empty and can never pass for a hidden file of
// the operations.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolderPath(const std::string& path)
{
    return path.ends_with('/');
}

// The state before is allowed because an operation may stop before it changes anything. The
// pointers lead into the scenario, which must outlive them.
std::vector<const CardFiles*> AllowedStates(const TrackScenario& scenario)
{
    std::vector<const CardFiles*> states = { &scenario.before, &scenario.after };
    for (const CardFiles& left : scenario.alsoLeft)
        states.push_back(&left);
    return states;
}

// Gives sizes instead of contents, since the tracks run to thousands of bytes.
std::string Describe(const CardFiles& card)
{
    std::string text;
    for (const auto& [path, bytes] : card)
        text += "\n  " + path + (IsFolderPath(path) ? "" : " (" + std::to_string(bytes.size()) + " bytes)");
    return text.empty() ? "\n  (nothing)" : text;
}

} // namespace

// Names go through PathFromUtf8 because Windows would read a plain char string in its own code
// page and garble names such as "Musée".
std::filesystem::path Utf8Name(const char* utf8)
{
    return PathFromUtf8(utf8);
}

std::vector<std::filesystem::path> Utf8Names(std::vector<const char*> utf8)
{
    std::vector<std::filesystem::path> names;
    for (const char* name : utf8)
        names.push_back(Utf8Name(name));
    return names;
}

const std::vector<TrackScenario>& TrackScenarios()
{
    return kScenarios;
}

// An unknown name gives the first row, not an error, so the order of the table matters here. The
// reference stays valid as long as the table does.
const TrackScenario& TrackScenarioNamed(const std::string& name)
{
    const auto found = std::find_if(
        kScenarios.begin(), kScenarios.end(), [&name](const TrackScenario& s) { return s.name == name; });
    return found != kScenarios.end() ? *found : kScenarios.front();
}

void PutScenarioFiles(
    const TrackScenario& scenario, const std::filesystem::path& card, const std::filesystem::path& computer)
{
    PutFiles(card, scenario.before);
    PutFiles(computer, scenario.computer);
}

CardFiles ReadCardFiles(const std::filesystem::path& card)
{
    CardFiles files;
    std::error_code error;
    // A failed step ends the walk instead of throwing. What was read so far is still returned, and
    // the expectation after the loop reports the error.
    for (auto entry = std::filesystem::recursive_directory_iterator(card, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        // "/" between folders on every system; on Windows no name holds "\\".
        std::string generic = PathText(entry->path().lexically_relative(card).make_preferred());
        // On Windows "MP3\0003 a.mp3" becomes "MP3/0003 a.mp3", the form used in the table;
        // elsewhere the separator is "/" already and nothing changes.
        std::replace(generic.begin(), generic.end(),
            static_cast<char>(std::filesystem::path::preferred_separator), '/');
        if (entry->is_directory())
            files[generic + "/"] = "";
        else
            files[generic] = FileBytes(entry->path());
    }
    EXPECT_FALSE(error) << "cannot list " << PathText(card) << ": " << error.message();
    return files;
}

bool IsOwnHiddenName(const std::string& path)
{
    // The whole base name has to match, so ".copy-Ab3xYz.part" is the operations' own while
    // "._0001 a.mp3" counts as the user's. The patterns must follow the hidden names that the
    // operations use.
    static const std::regex kOwn(R"(\.copy-[A-Za-z0-9]{6}\.part|\.swap-[0-9]{4}-[0-9]{4}.*\.[mM][pP]3)");
    return std::regex_match(BaseName(path), kOwn);
}

std::vector<std::string> OwnHiddenFiles(const CardFiles& card)
{
    std::vector<std::string> own;
    for (const auto& [path, bytes] : card)
        if (IsOwnHiddenName(path))
            own.push_back(path);
    return own;
}

::testing::AssertionResult KeepsEveryTrack(const TrackScenario& scenario, const CardFiles& card)
{
    // Each file is checked by itself against all the states, so a mix of two states passes here.
    // That is what a card looks like when a run stops between two renames.
    const std::vector<const CardFiles*> states = AllowedStates(scenario);
    std::set<std::string> userBytes;
    for (const auto& [path, bytes] : scenario.before)
        if (!IsFolderPath(path) && !IsOwnHiddenName(path))
            userBytes.insert(bytes);
    // Maps a track's bytes to the first visible path that holds them; a second path with the same
    // bytes makes emplace fail.
    std::map<std::string, std::string> shownAs;
    for (const auto& [path, bytes] : card) {
        // In the middle of a swap the hidden file may be the only copy of a track, so it must hold
        // the full bytes of a file the card had before.
        if (BaseName(path).starts_with(".swap-") && IsOwnHiddenName(path)) {
            const bool atrack = std::any_of(scenario.before.begin(), scenario.before.end(),
                [&bytes](const auto& file) { return file.second == bytes; });
            if (!atrack)
                return ::testing::AssertionFailure()
                    << path << " holds no track of the card:" << Describe(card);
            continue;
        }
        // What remains here is a ".copy-" file, which may hold any part of the source, so its
        // bytes are not checked.
        if (IsOwnHiddenName(path))
            continue;
        // Path and bytes must come from the same state. In CopyReplacingItsName the one name may
        // hold the old or the new track, but a half-written one fails.
        const bool allowed = std::any_of(states.begin(), states.end(), [&](const CardFiles* state) {
            const auto file = state->find(path);
            return file != state->end() && file->second == bytes;
        });
        if (!allowed)
            return ::testing::AssertionFailure()
                << path << " is in no state the operation may leave:" << Describe(card);
        if (!IsFolderPath(path) && !shownAs.emplace(bytes, path).second)
            return ::testing::AssertionFailure() << "the track of " << path << " shows twice, also as "
                                                 << shownAs[bytes] << ":" << Describe(card);
    }
    // A track that every allowed state holds is never gone, not even for a
    // moment between two renames.
    for (const std::string& bytes : userBytes) {
        // The name does not matter here, just the bytes. In CopyReplacingAnother the y track is in
        // every state and must be there, while the old one is missing from the state after and may
        // go.
        const bool kept = std::all_of(states.begin(), states.end(), [&bytes](const CardFiles* state) {
            return std::any_of(
                state->begin(), state->end(), [&bytes](const auto& file) { return file.second == bytes; });
        });
        // Hidden files count too, so a track waiting under its ".swap-" name is not taken for
        // lost.
        const bool there = std::any_of(
            card.begin(), card.end(), [&bytes](const auto& file) { return file.second == bytes; });
        if (kept && !there)
            return ::testing::AssertionFailure()
                << "a track of " << bytes.size() << " bytes is lost:" << Describe(card);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsAllowedEnd(const TrackScenario& scenario, const CardFiles& card)
{
    // This comes before the comparison because the recovery rows start with a hidden file: an
    // untouched card would equal the state before and pass.
    if (!OwnHiddenFiles(card).empty())
        return ::testing::AssertionFailure() << "hidden files of the operations are left:" << Describe(card);
    // The whole card must equal one state. If SwapTwo ended with "0004 x.mp3" beside "0004 y.mp3",
    // KeepsEveryTrack would accept each file by itself, but no single state has both.
    for (const CardFiles* state : AllowedStates(scenario))
        if (*state == card)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the card is in no state the operation may leave:" << Describe(card);
}

void PrintTo(const CardFiles& files, std::ostream* os)
{
    *os << Describe(files);
}

void PrintTo(CardTrouble trouble, std::ostream* os)
{
    // The enum's value is the index, so the names must keep the order of its declaration, and a
    // new value needs its name at the same place.
    static const char* const kNames[]
        = { "None", "NoRoom", "Pulled", "Refused", "NameTaken", "NameTooLong", "Other" };
    *os << kNames[static_cast<int>(trouble)];
}

void PrintTo(TrackResult result, std::ostream* os)
{
    static const char* const kNames[] = { "Done", "Cancelled", "Failed" };
    *os << kNames[static_cast<int>(result)];
}

void PrintTo(TrackStep step, std::ostream* os)
{
    // Fourteen names, for the values 0 to 13; a step added in the middle of the enum would shift
    // the names after it.
    static const char* const kNames[] = { "None", "OpenFolder", "MakeFolder", "ListFolder", "OpenSource",
        "ReadSource", "CreateCopy", "WriteCopy", "SyncCopy", "PlaceCopy", "RemoveTrack", "RenameTrack",
        "SyncFolder", "ReadFreeSpace" };
    *os << kNames[static_cast<int>(step)];
}
