/*
 * Builds small card folders on disk, runs CheckCardTracks on them and compares its findings with
 * written-out expectations: the tracks per slide, the summary, the detail lines and the slide
 * states. A card is described as a list of Entry values, which Make turns one by one into real
 * files, folders, links or fifos below Card(). The tables kLayouts and kNotATrack feed the two
 * parameterized tests, and the remaining tests build their cards by hand. CardTest owns the
 * folder: SetUp makes it, TearDown removes it, and the tests write only inside it. Links and fifos
 * that the system refuses to make lead to a skipped table test, not a failed one.
 */
#include "card_tracks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "fixture_file.h"
#include "path_text.h"
#include "track_report.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <dirent.h>
#include <dlfcn.h>

#include "mpg123_library.h"

#include "file_modes_bind_root.h"
#endif

namespace fs = std::filesystem;

namespace {

// Make decides by this what goes on the disk. Track, NotAudio and EmptyFile all become regular
// files and differ only in their bytes, so a name ending in .mp3 says nothing of the content.
enum class Kind { Track, NotAudio, EmptyFile, Folder, Link, Fifo };

// An entry of a card, its path relative to the card folder.
struct Entry {
    Kind kind;
    std::string path;
    // Filled for a Link alone and stored in the link as written. A relative target starts from the
    // link's own folder: "../music/song.mp3" in MP3 leads to music/song.mp3 on the card.
    std::string linkTarget;
};

// Shares its name with the global type Track, which it hides within this namespace; that is why
// the tests write ::Track for the type.
Entry Track(std::string path)
{
    return { Kind::Track, std::move(path), {} };
}

// A file of bytes that are no MP3 audio, named as it likes.
Entry NotAudio(std::string path)
{
    return { Kind::NotAudio, std::move(path), {} };
}

Entry EmptyFile(std::string path)
{
    return { Kind::EmptyFile, std::move(path), {} };
}

Entry Folder(std::string path)
{
    return { Kind::Folder, std::move(path), {} };
}

Entry Link(std::string path, std::string target)
{
    return { Kind::Link, std::move(path), std::move(target) };
}

// Reading it would wait for a writer for ever.
Entry Fifo(std::string path)
{
    return { Kind::Fifo, std::move(path), {} };
}

// Pads the number with zeros to four digits: 5 gives "0005 track.mp3" and 9999 gives "9999
// track.mp3".
std::string TrackName(int slide)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04d track.mp3", slide);
    return name;
}

using SlideNames = std::map<std::int32_t, std::vector<std::string>>;

// Tracks for the given slides in the MP3 folder, and the names the check
// should find for them.
std::vector<Entry> TracksFor(std::initializer_list<int> slides, std::vector<Entry> more = {})
{
    // The entries in `more` stay in front, so they are made on the card before the numbered
    // tracks.
    for (int slide : slides)
        more.push_back(Track("MP3/" + TrackName(slide)));
    return more;
}

// Expects exactly one name a slide, the one TrackName gives. Slides beyond the number checked must
// be left out here even when TracksFor makes files for them, as the layout with 0021 and 9999
// among ten slides does.
SlideNames NamesFor(std::initializer_list<int> slides)
{
    SlideNames names;
    for (int slide : slides)
        names[slide] = { TrackName(slide) };
    return names;
}

// A card folder made fresh for each test in the temporary folder.
class CardTest : public ::testing::Test {
protected:
    // If an assertion here fails, GoogleTest skips the test's body but still calls TearDown, which
    // therefore has to cope with an empty root_.
    void SetUp() override
    {
        std::random_device random;
        const fs::path temp = fs::temp_directory_path();
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const fs::path candidate = temp / ("track_check_test." + std::to_string(random()));
            std::error_code error;
            // create_directory returns false for a folder that is there already, so root_ only
            // ever names a folder this test made itself. Two runs at once cannot share a card, and
            // TearDown cannot delete a folder of someone else's.
            if (fs::create_directory(candidate, error))
                root_ = candidate;
        }
        ASSERT_FALSE(root_.empty()) << "cannot make a folder in " << temp;
        ASSERT_TRUE(fs::create_directory(Card()));
    }

    // remove_all deletes links themselves and does not follow them, so the looping and dangling
    // links of the tables do no harm here. A folder left behind counts as a test failure.
    void TearDown() override
    {
        std::error_code error;
        if (!root_.empty())
            fs::remove_all(root_, error);
        EXPECT_FALSE(error) << "cannot remove " << root_ << ": " << error.message();
    }

    // Lies one level below root_, so a case can also name a path beside the card, such as "no
    // card", that nobody has made.
    fs::path Card() const { return root_ / "card"; }

    // False, with the reason, where this file system cannot hold the entry.
    ::testing::AssertionResult Make(const Entry& entry)
    {
        const fs::path path = Card() / entry.path;
        std::error_code error;
        // Makes the folders on the way, so an entry "MP3/0001 a.mp3" needs no Folder entry for
        // MP3. Order matters where a link is such a folder: its target and the link have to come
        // as the table lists them.
        fs::create_directories(path.parent_path(), error);
        switch (entry.kind) {
        case Kind::Track:
        case Kind::NotAudio:
        case Kind::EmptyFile: {
            // Opening the stream creates the file, and for an EmptyFile that is all that happens.
            std::ofstream file(path, std::ios::binary);
            if (entry.kind == Kind::Track)
                file << FixtureBytes("audio/track.mp3");
            if (entry.kind == Kind::NotAudio)
                file << "RIFF\x24\0\0\0WAVEfmt ";
            // Writes are buffered, so a full disk may show only at the flush. A file that could
            // not be opened is caught here too, since its stream has already failed.
            if (!file.flush())
                return ::testing::AssertionFailure() << "cannot write " << path;
            break;
        }
        case Kind::Folder:
            fs::create_directory(path, error);
            break;
        case Kind::Link:
            // The target need not exist, which is what lets the tables make dangling links and
            // links that point at themselves.
            fs::create_symlink(entry.linkTarget, path, error);
            break;
        case Kind::Fifo:
#ifdef _WIN32
            // Reported as an ordinary failure, which the table test then turns into a skip for
            // this kind of entry.
            error = std::make_error_code(std::errc::operation_not_supported);
#else
            // mkfifo tells its reason through errno, which has to be read before another call can
            // change it.
            if (mkfifo(path.c_str(), 0644) != 0)
                error = std::error_code(errno, std::generic_category());
#endif
            break;
        }
        if (error)
            return ::testing::AssertionFailure() << "cannot make " << path << ": " << error.message();
        return ::testing::AssertionSuccess();
    }

    // Empty until SetUp has made the folder; TearDown takes an empty path to mean that there is
    // nothing to remove.
    fs::path root_;
};

// The track names found, slide by slide, for the slides that have any.
SlideNames FoundNames(const CardTracks& tracks)
{
    SlideNames names;
    for (std::size_t i = 0; i < tracks.slides.size(); ++i) {
        const SlideTracks& slide = tracks.slides[i];
        // Holds for up to five tracks a slide. Beyond that the check goes on counting but keeps
        // only five names, so a card like the one with eight tracks for slide 1 must not go
        // through this function.
        EXPECT_EQ(slide.count, slide.tracks.size()) << "slide " << i + 1;
        for (const ::Track& track : slide.tracks)
            names[static_cast<std::int32_t>(i + 1)].push_back(track.name);
    }
    return names;
}

// One card, how many slides to check on it, and what the check must report.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Entry> entries;
    std::int32_t slides;
    std::string summary;
    // The order of the names within a slide counts. It is byte order, so "0003 B.mp3" comes before
    // "0003 a.mp3", as capitals have lower codes than small letters.
    SlideNames tracks; // only the slides with tracks
    std::string mp3Folder; // relative to the card folder; none: "MP3" is reported as looked for
    std::string cardFolder = "card"; // relative to the test's folder
    // Two names that differ only in letter case, or a name not in UTF-8.
    bool needsPosixNames = false;
};

// GoogleTest finds this overload by the argument's type and uses it in messages; without it a row
// would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Missing slides are listed singly or as runs: with tracks for 1-4, 6 and 8-12 of 21 the summary
// says "5, 7, 13-21", while two in a row stay "1, 2". Where several folders differ only in letter
// case, one of them is read and the others are ignored, not merged: "MP3" if it is there,
// otherwise the first in byte order, so "Mp3" goes before "mP3" and "mp3". A file or a broken link
// of that name is passed over.
const LayoutCase kLayouts[] = {
    { "OneSlideWithRemark", { Track("MP3/0001 Welcome.mp3") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "0001 Welcome.mp3" } } }, "MP3" },
    { "RemarksAndExtensionCases",
        { Track("MP3/0001.mp3"), Track("MP3/0002.MP3"), Track("MP3/0003 x.Mp3"), Track("MP3/0004-x.mP3"),
            Track("MP3/0005 Sea sounds (2).mp3") },
        5, "MP3 tracks: 5 of 5 found",
        { { 1, { "0001.mp3" } }, { 2, { "0002.MP3" } }, { 3, { "0003 x.Mp3" } }, { 4, { "0004-x.mP3" } },
            { 5, { "0005 Sea sounds (2).mp3" } } },
        "MP3" },
    { "DigitAfterTheFourIsARemark", { Track("MP3/00012.mp3") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "00012.mp3" } } }, "MP3" },
    { "FolderInLowerCase", { Track("mp3/0001 a.mp3") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "0001 a.mp3" } } }, "mp3" },
    { "FolderInMixedCase", { Track("Mp3/0001 a.mp3") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "0001 a.mp3" } } }, "Mp3" },
    { "LinkToAGoodTrack", { Track("music/song.mp3"), Link("MP3/0001 link.mp3", "../music/song.mp3") }, 1,
        "MP3 tracks: 1 of 1 found", { { 1, { "0001 link.mp3" } } }, "MP3" },
    { "FolderIsALink", { Track("media/0001 a.mp3"), Link("MP3", "media") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "0001 a.mp3" } } }, "MP3" },
    { "Duplicates",
        { Track("MP3/0001 b.mp3"), Track("MP3/0001 a.mp3"), Track("MP3/0002 x.mp3"), Track("MP3/0003 a.mp3"),
            Track("MP3/0003 B.mp3") },
        3, "MP3 tracks: 3 of 3 found; more than one for slides 1, 3",
        { { 1, { "0001 a.mp3", "0001 b.mp3" } }, { 2, { "0002 x.mp3" } },
            { 3, { "0003 B.mp3", "0003 a.mp3" } } },
        "MP3" },
    { "GapsIn10Slides", TracksFor({ 1, 2, 3, 4, 6, 8, 9, 10 }), 10,
        "MP3 tracks: 8 of 10 found, none for slides 5, 7", NamesFor({ 1, 2, 3, 4, 6, 8, 9, 10 }), "MP3" },
    { "All21Slides",
        TracksFor({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 },
            { Track("MP3/.0001 hidden.mp3"), Track("MP3/0022 spare.mp3") }),
        21, "MP3 tracks: 21 of 21 found",
        NamesFor({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 }), "MP3" },
    { "GapsAndARunIn21Slides", TracksFor({ 1, 2, 3, 4, 6, 8, 9, 10, 11, 12 }), 21,
        "MP3 tracks: 10 of 21 found, none for slides 5, 7, 13-21",
        NamesFor({ 1, 2, 3, 4, 6, 8, 9, 10, 11, 12 }), "MP3" },
    { "TracksBeyondTheSlidesDoNotMatter", TracksFor({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 9999 }), 10,
        "MP3 tracks: 10 of 10 found", NamesFor({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }), "MP3" },
    { "NoSlides", TracksFor({ 1, 2, 3 }), 0, "MP3 tracks: 0 of 0 found", {}, "MP3" },
    { "EmptyFolder", { Folder("MP3") }, 2, "MP3 tracks: 0 of 2 found, none for slides 1, 2", {}, "MP3" },
    { "NoMp3Folder", { Folder("music"), Track("0001 a.mp3") }, 1, "No MP3 folder found", {}, "" },
    { "NoMp3FolderAndNoSlides", { Folder("music") }, 0, "No MP3 folder found", {}, "" },
    { "FileNamedMp3", { Track("MP3") }, 1, "No MP3 folder found", {}, "" },
    { "LoopingLinkNamedMp3", { Link("MP3", "MP3") }, 1, "No MP3 folder found", {}, "" },
    { "DanglingLinkNamedMp3", { Link("MP3", "gone") }, 1, "No MP3 folder found", {}, "" },
    { "FolderNamedMp3WithMore", { Track("MP3s/0001 a.mp3"), Track("MP3.old/0001 a.mp3") }, 1,
        "No MP3 folder found", {}, "" },
    { "NoCardFolder", {}, 1, "No MP3 folder found", {}, "", "no card" },
    { "CardFolderIsAFile", { Track("config.txt") }, 1, "No MP3 folder found", {}, "", "card/config.txt" },
    { "ExactNameWinsOverOtherCases",
        { Track("mp3/0001 lower.mp3"), Track("Mp3/0001 mixed.mp3"), Track("MP3/0002 upper.mp3") }, 2,
        "MP3 tracks: 1 of 2 found, none for slide 1", { { 2, { "0002 upper.mp3" } } }, "MP3", "card", true },
    { "OtherwiseFirstInByteOrder",
        { Track("mp3/0001 lower.mp3"), Track("mP3/0003 p.mp3"), Track("Mp3/0002 m.mp3") }, 3,
        "MP3 tracks: 1 of 3 found, none for slides 1, 3", { { 2, { "0002 m.mp3" } } }, "Mp3", "card", true },
    { "FileNamedMp3BesideAFolder", { Track("MP3"), Track("mp3/0001 a.mp3") }, 1, "MP3 tracks: 1 of 1 found",
        { { 1, { "0001 a.mp3" } } }, "mp3", "card", true },
    { "NamesInByteOrderAsTheyAre",
        { Track("MP3/0001 caf\xc3\xa9.mp3"), Track("MP3/0001 \xff\xfe.mp3"), Track("MP3/0001 Z.mp3") }, 1,
        "MP3 tracks: 1 of 1 found; more than one for slide 1",
        { { 1, { "0001 Z.mp3", "0001 caf\xc3\xa9.mp3", "0001 \xff\xfe.mp3" } } }, "MP3", "card", true },
};

// TEST_P needs both bases: CardTest gives the folder and Make, WithParamInterface gives GetParam.
class LayoutTest : public CardTest, public ::testing::WithParamInterface<LayoutCase> { };

// Makes the row's entries in order, checks the card once and compares each part of the result with
// the row.
TEST_P(LayoutTest, FindsTheTracksOfTheSlidesChecked)
{
    const LayoutCase& c = GetParam();
#ifdef _WIN32
    // Has to come before anything is made: where letter case does not count, "mp3" and "Mp3" would
    // be one folder and the card would not be the one the row describes.
    if (c.needsPosixNames)
        GTEST_SKIP() << "Windows tells no letter cases apart in names and holds names in UTF-16";
#endif
    for (const Entry& entry : c.entries) {
        const auto made = Make(entry);
        // Making links may need rights this process lacks, and that says nothing about the check.
        // A failure with another kind of entry is a real one and stops the test below.
        if (!made && (entry.kind == Kind::Link || entry.kind == Kind::Fifo))
            GTEST_SKIP() << made.message();
        ASSERT_TRUE(made);
    }

    // Built from root_ and not from Card(), because a row may send the check to a folder that does
    // not exist or to a file.
    const fs::path card = root_ / c.cardFolder;
    const CardTracks tracks = CheckCardTracks(card, c.slides);

    EXPECT_EQ(TrackSummary(tracks), c.summary);
    EXPECT_EQ(FoundNames(tracks), c.tracks);
    EXPECT_EQ(tracks.slides.size(), static_cast<std::size_t>(c.slides));
    // Both folders are expected as joined from the path given, with links left unresolved: for the
    // row whose MP3 is a link to media, the result is card/MP3 and not card/media.
    EXPECT_EQ(tracks.cardFolder, card);
    EXPECT_EQ(tracks.mp3Folder, card / (c.mp3Folder.empty() ? "MP3" : c.mp3Folder));
}

// The function names each test after its row; without it the tests would only be numbered.
INSTANTIATE_TEST_SUITE_P(Card, LayoutTest, ::testing::ValuesIn(kLayouts),
    [](const auto& info) { return std::string(info.param.name); });

// Entries that are no track of slide 1, each alone in the MP3 folder, and
// what the details say of them.
struct NotATrackCase {
    const char* name;
    std::vector<Entry> entries;
    // Each is "name (reason)", in the order the check lists them. Empty where the file is not
    // mentioned at all, as with one in a subfolder or beside the MP3 folder.
    std::vector<std::string> notCounted;
};

void PrintTo(const NotATrackCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only the first four digits make the slide number, so "00001 x.mp3" is for slide 0, which does
// not exist, and not for slide 1. Links are judged by what they lead to: an empty file, a folder,
// or nothing. A hidden name is reported as hidden even if its link leads to a good track or its
// digits do not come first.
const NotATrackCase kNotATrack[] = {
    { "EmptyFile", { EmptyFile("MP3/0001 empty.mp3") }, { "0001 empty.mp3 (empty)" } },
    { "HiddenName", { Track("MP3/.0001 hidden.mp3") }, { ".0001 hidden.mp3 (hidden)" } },
    { "ResourceFileOfAnotherSystem", { Track("MP3/._0001 Welcome.mp3") }, { "._0001 Welcome.mp3 (hidden)" } },
    { "ThreeDigits", { Track("MP3/001 x.mp3") }, { "001 x.mp3 (the name must start with four digits, 0001)" } },
    { "ThreeDigitsNoRemark", { Track("MP3/001.mp3") }, { "001.mp3 (the name must start with four digits, 0001)" } },
    { "FiveDigits", { Track("MP3/00001 x.mp3") }, { "00001 x.mp3 (no slide 0)" } },
    { "SlideZero", { Track("MP3/0000.mp3") }, { "0000.mp3 (no slide 0)" } },
    { "DigitsBeyondTheSlides", { Track("MP3/0002 x.mp3") }, { "0002 x.mp3 (for slide 2; the viewer shows 1)" } },
    { "LetterBeforeTheDigits", { Track("MP3/a0001.mp3") }, { "a0001.mp3 (the name must start with four digits, 0001)" } },
    { "SpaceBeforeTheDigits", { Track("MP3/ 0001.mp3") }, { " 0001.mp3 (the name must start with four digits, 0001)" } },
    { "Mp4", { Track("MP3/0001 x.mp4") }, { "0001 x.mp4 (not .mp3)" } },
    { "Mp3x", { Track("MP3/0001 x.mp3x") }, { "0001 x.mp3x (not .mp3)" } },
    { "NoExtension", { Track("MP3/0001 x") }, { "0001 x (not .mp3)" } },
    { "DigitsAlone", { Track("MP3/0001") }, { "0001 (not .mp3)" } },
    { "NoDotBeforeMp3", { Track("MP3/0001 xmp3") }, { "0001 xmp3 (not .mp3)" } },
    { "Mp3BeforeAnotherExtension", { Track("MP3/0001.mp3.txt") }, { "0001.mp3.txt (not .mp3)" } },
    { "FolderNamedLikeATrack", { Track("MP3/0001 folder.mp3/0001 x.mp3") }, { "0001 folder.mp3 (a folder)" } },
    { "TrackInASubfolder", { Track("MP3/songs/0001 x.mp3") }, {} },
    { "TrackBesideTheFolder", { Folder("MP3"), Track("0001 x.mp3") }, {} },
    { "DanglingLink", { Link("MP3/0001 x.mp3", "gone.mp3") }, { "0001 x.mp3 (not a file)" } },
    { "LoopingLink", { Link("MP3/0001 x.mp3", "0001 x.mp3") }, { "0001 x.mp3 (not a file)" } },
    { "LinksLoopingInTurn", { Link("MP3/0001 a.mp3", "0001 b.mp3"), Link("MP3/0001 b.mp3", "0001 a.mp3") },
        { "0001 a.mp3 (not a file)", "0001 b.mp3 (not a file)" } },
    { "LinkToAnEmptyFile", { EmptyFile("empty.mp3"), Link("MP3/0001 x.mp3", "../empty.mp3") }, { "0001 x.mp3 (empty)" } },
    { "LinkToAFolder", { Folder("music"), Link("MP3/0001 x.mp3", "../music") }, { "0001 x.mp3 (a folder)" } },
    { "HiddenLinkToATrack", { Track("music/a.mp3"), Link("MP3/.0001 x.mp3", "../music/a.mp3") },
        { ".0001 x.mp3 (hidden)" } },
    { "Fifo", { Fifo("MP3/0001 x.mp3") }, { "0001 x.mp3 (not a file)" } },
};

class NotATrackTest : public CardTest, public ::testing::WithParamInterface<NotATrackCase> { };

// The summary is the same for all rows, because none of them gives slide 1 a track; what differs
// is the reason in the details.
TEST_P(NotATrackTest, LeavesTheSlideWithout)
{
    for (const Entry& entry : GetParam().entries) {
        const auto made = Make(entry);
        if (!made && (entry.kind == Kind::Link || entry.kind == Kind::Fifo))
            GTEST_SKIP() << made.message();
        ASSERT_TRUE(made);
    }

    // With a single slide to check, "0002 x.mp3" is already beyond the slides.
    const CardTracks tracks = CheckCardTracks(Card(), 1);

    EXPECT_EQ(TrackSummary(tracks), "MP3 tracks: 0 of 1 found, none for slide 1");
    EXPECT_EQ(FoundNames(tracks), SlideNames {});
    std::vector<std::string> notCounted;
    for (const NotCounted& file : tracks.notCounted)
        notCounted.push_back(file.name + " (" + file.reason + ")");
    EXPECT_EQ(notCounted, GetParam().notCounted);
}

INSTANTIATE_TEST_SUITE_P(Card, NotATrackTest, ::testing::ValuesIn(kNotATrack),
    [](const auto& info) { return std::string(info.param.name); });

// Eight tracks for one slide: the count says 8, but only the first five names, a to e, are kept.
TEST_F(CardTest, KeepsTheFirstNamesOfASlideAndCountsTheRest)
{
    // Made out of order, so the order in which the files were created cannot pass for the sorted
    // one.
    for (const char* remark : { "h", "c", "a", "g", "e", "b", "f", "d" })
        ASSERT_TRUE(Make(Track(std::string("MP3/0001 ") + remark + ".mp3")));

    const CardTracks tracks = CheckCardTracks(Card(), 1);

    ASSERT_EQ(tracks.slides.size(), 1u);
    EXPECT_EQ(tracks.slides[0].count, 8u);
    std::vector<std::string> kept;
    for (const ::Track& track : tracks.slides[0].tracks)
        kept.push_back(track.name);
    EXPECT_EQ(kept,
        (std::vector<std::string> { "0001 a.mp3", "0001 b.mp3", "0001 c.mp3", "0001 d.mp3", "0001 e.mp3" }));
    EXPECT_EQ(TrackSummary(tracks), "MP3 tracks: 1 of 1 found; more than one for slide 1");
}

// The card has "mp3" in small letters, and the first line must show it so, not as "MP3". Comparing
// the whole list also proves that no further lines follow the two slides.
TEST_F(CardTest, DetailsNameTheFolderAsFound)
{
    ASSERT_TRUE(Make(Track("mp3/0001 Welcome.mp3")));

    const CardTracks tracks = CheckCardTracks(Card(), 2);

    EXPECT_EQ(TrackDetails(tracks),
        (std::vector<std::string> { "Looked in " + PathText(Card() / "mp3")
                + " for slide n's track: a name starting with n as four digits (0001 for slide 1), ending in "
                  ".mp3",
            "Slide 1: 0001 Welcome.mp3 (0:01)", "Slide 2: no track" }));
}

TEST_F(CardTest, NoCardFolderGivenMeansTheWorkingFolder)
{
    ASSERT_TRUE(Make(Track("MP3/0001 a.mp3")));
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process. It is put back before the expectations run,
    // so that later tests start where they should and TearDown does not remove the folder the
    // process stands in.
    fs::current_path(Card());
    const CardTracks tracks = CheckCardTracks({}, 2);
    fs::current_path(before);

    EXPECT_EQ(TrackSummary(tracks), "MP3 tracks: 1 of 2 found, none for slide 2");
    // An empty card folder is taken as ".", so the result stays a relative path.
    EXPECT_EQ(tracks.mp3Folder, fs::path(".") / "MP3");
}

struct SlideCountCase {
    std::int32_t amountOfSlides;
    std::int32_t drumSize;
    std::int32_t checked;
};

// The amount is held between 0 and the drum size: 12 with a drum of 21 stays 12, 1000 with a drum
// of 10 becomes 10, and -1 becomes 0. The smallest and largest values must come out the same way,
// without overflow.
TEST(SlidesToCheck, HoldsAmountOfSlidesToTheDrumAndToNone)
{
    const SlideCountCase cases[] = {
        { 1, 10, 1 },
        { 10, 10, 10 },
        { 11, 10, 10 },
        { 12, 21, 12 },
        { 21, 21, 21 },
        { 1000, 10, 10 },
        { 1000, 21, 21 },
        { INT32_MAX, 21, 21 },
        { 0, 10, 0 },
        { -1, 21, 0 },
        { INT32_MIN, 10, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlidesToCheck(c.amountOfSlides, c.drumSize), c.checked)
            << c.amountOfSlides << " with drum size " << c.drumSize;
}

// 1000 slides are held to 21, so the track for slide 22 counts for nothing; -5 is held to 0.
TEST_F(CardTest, ChecksNoMoreSlidesThanADrumHolds)
{
    ASSERT_TRUE(Make(Track("MP3/0022 a.mp3")));
    EXPECT_EQ(TrackSummary(CheckCardTracks(Card(), 1000)), "MP3 tracks: 0 of 21 found, none for slides 1-21");
    EXPECT_EQ(TrackSummary(CheckCardTracks(Card(), -5)), "MP3 tracks: 0 of 0 found");
}

// Slide 1 plays, slide 2 has one file that plays and one that does not, slides 3 and 4 have only
// files that do not, and slide 5 has none. Found are 1 and 2. Slide 4 appears twice in the
// summary, under not MP3 audio and under more than one.
TEST_F(CardTest, ASlideWhoseTracksHoldNoMp3AudioIsNotFound)
{
    for (const Entry& entry : { Track("MP3/0001 a.mp3"), Track("MP3/0002 a.mp3"), NotAudio("MP3/0002 b.mp3"),
             NotAudio("MP3/0003 intro.mp3"), NotAudio("MP3/0004 a.mp3"), NotAudio("MP3/0004 b.mp3") })
        ASSERT_TRUE(Make(entry));

    const CardTracks tracks = CheckCardTracks(Card(), 5);

    // Slide 2 plays one of its two; slide 4 has two and neither plays.
    EXPECT_EQ(TrackSummary(tracks),
        "MP3 tracks: 2 of 5 found, none for slide 5; not MP3 audio for slides 3, 4; more than one for slides "
        "2, 4");
    EXPECT_TRUE(TracksNeedAttention(tracks));
    const std::vector<std::string> details = TrackDetails(tracks);
    // The line about the folder comes first, then one for each of the five slides, so details[n]
    // is slide n.
    ASSERT_EQ(details.size(), 6u);
    EXPECT_EQ(details[1], "Slide 1: 0001 a.mp3 (0:01)");
    EXPECT_EQ(details[2], "Slide 2: 0002 a.mp3 (0:01), 0002 b.mp3 (not MP3 audio)");
    EXPECT_EQ(details[3], "Slide 3: 0003 intro.mp3 (not MP3 audio)");
    EXPECT_EQ(details[5], "Slide 5: no track");
    // Having several tracks outranks having no audio: slide 4 is SeveralTracks although neither of
    // its files plays.
    const SlideState states[] = { SlideState::Ready, SlideState::SeveralTracks, SlideState::NotMp3Audio,
        SlideState::SeveralTracks, SlideState::NoTrack };
    for (std::size_t i = 0; i < std::size(states); ++i)
        EXPECT_EQ(StateOf(tracks.slides[i]), states[i]) << "slide " << i + 1;
}

#if defined(__linux__)
// RTLD_NOLOAD gives a handle only if the library is in memory already and never loads it. The
// handle still counts as a use, so it is closed again; otherwise asking would itself keep the
// library loaded.
bool Mp3ReaderLoaded()
{
    void* const library = ::dlopen("libmpg123.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

// The window checks its tracks as it starts, then keeps none of libmpg123 in
// its memory.
TEST_F(CardTest, Mp3ReaderIsLoadedOnlyWhileTracksAreChecked)
{
    ASSERT_TRUE(Make(Track("MP3/0001 a.mp3")));
    // The rest means something only if nothing in the process holds the library at the start.
    ASSERT_FALSE(Mp3ReaderLoaded());
    {
        // Held in a block of its own, so the last holder is gone when the block ends and the
        // library must be unloaded by then.
        const std::shared_ptr<const Mpg123Functions> held = HoldMpg123();
        ASSERT_TRUE(held);
        EXPECT_EQ(HoldMpg123(), held) << "a second holder loads it again";
        EXPECT_TRUE(Mp3ReaderLoaded());
    }
    EXPECT_FALSE(Mp3ReaderLoaded());

    // Nobody holds the library now, so the check has to load it for itself and let go of it before
    // it returns.
    const CardTracks tracks = CheckCardTracks(Card(), 1);
    EXPECT_EQ(StateOf(tracks.slides[0]), SlideState::Ready);
    EXPECT_FALSE(Mp3ReaderLoaded());
}
#endif

// A track beside config.txt counts only if it could serve a slide that lacks one. In the second
// case MP3 has slides 1 and 3, so of 0001 and 0002 beside it only 0002 counts, which gives 1.
// Where nothing counts, the text is empty.
TEST_F(CardTest, TracksBesideConfigAreCountedForTheSlidesWithoutOne)
{
    const struct {
        const char* name;
        std::vector<Entry> entries;
        std::size_t beside;
        const char* text;
    } cases[] = {
        { "no MP3 folder", { Track("0001 a.mp3"), Track("0002 b.mp3"), Track("0003 c.mp3") }, 3,
            "3 tracks lie beside config.txt; the viewer looks in MP3" },
        { "one slide lacks its track",
            { Track("MP3/0001 a.mp3"), Track("0001 a.mp3"), Track("0002 b.mp3"), Track("MP3/0003 c.mp3") }, 1,
            "1 track lies beside config.txt; the viewer looks in MP3" },
        { "beyond the slides, empty, or no track's name",
            { Folder("MP3"), Track("0009 a.mp3"), EmptyFile("0001 a.mp3"), Track("intro.mp3") }, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears the card of the one before.
        fs::remove_all(Card());
        fs::create_directory(Card());
        for (const Entry& entry : c.entries)
            ASSERT_TRUE(Make(entry));
        const CardTracks tracks = CheckCardTracks(Card(), 3);
        EXPECT_EQ(tracks.besideConfig, c.beside);
        EXPECT_EQ(TracksBesideConfigText(tracks), c.text);
    }
}

// None of 1.mp3 to 23.mp3 starts with four digits. The lines are one for the folder, one for slide
// 1, twenty names and one for the other 23 - 20 = 3.
TEST_F(CardTest, NamesTwentyFilesThatDoNotCountAndCountsTheRest)
{
    ASSERT_TRUE(Make(Folder("MP3")));
    for (int i = 1; i <= 23; ++i)
        ASSERT_TRUE(Make(Track("MP3/" + std::to_string(i) + ".mp3")));

    const std::vector<std::string> details = TrackDetails(CheckCardTracks(Card(), 1));

    ASSERT_EQ(details.size(), 1u + 1u + 20u + 1u);
    // In byte order: 1, 10, 11, ...
    EXPECT_EQ(details[2], "Not counted: 1.mp3 (the name must start with four digits, 0001)");
    // "1.mp3" goes before "10.mp3" because the dot has a lower code than the digit 0.
    EXPECT_EQ(details[3], "Not counted: 10.mp3 (the name must start with four digits, 0001)");
    EXPECT_EQ(details.back(), "and 3 more");
}

#ifndef _WIN32
// A line break in a name could otherwise make "Slide 2: 0002 forged.mp3" look like a line of the
// report. Such files do not count as tracks, and their control characters are shown as "?".
TEST_F(CardTest, ControlCharactersInNamesNeverMakeALine)
{
    ASSERT_TRUE(Make(Track("MP3/0001 a\nSlide 2: 0002 forged.mp3")));
    ASSERT_TRUE(Make(Track("MP3/0002\t.mp3")));

    const CardTracks tracks = CheckCardTracks(Card(), 2);

    // No card's file system holds such a name.
    EXPECT_EQ(TrackSummary(tracks), "MP3 tracks: 0 of 2 found, none for slides 1, 2");
    const std::vector<std::string> details = TrackDetails(tracks);
    // One line for the folder, two for the slides, two for the files not counted.
    ASSERT_EQ(details.size(), 5u);
    EXPECT_EQ(details[3], "Not counted: 0001 a?Slide 2: 0002 forged.mp3 (a control character in the name)");
    EXPECT_EQ(details[4], "Not counted: 0002?.mp3 (a control character in the name)");
}
#endif

#ifdef __linux__
// Folders that refuse to be listed. Root lists them all the same, so the
// checks run with root's capabilities to override file modes dropped.
class FileModesTest : public CardTest {
protected:
    // The check, run while `folder` has only `mode`; empty when the mode does
    // not keep this process from listing it.
    std::optional<CardTracks> CheckWhileUnlistable(
        const fs::path& folder, fs::perms mode, std::int32_t slides)
    {
        std::optional<CardTracks> tracks;
        fs::permissions(folder, mode);
        {
            FileModesBindRoot bound;
            // Tries out whether the mode takes hold. If the folder can be listed all the same, the
            // check would prove nothing, so `tracks` stays empty and the caller skips.
            if (DIR* listing = opendir(folder.c_str()))
                closedir(listing);
            else
                tracks = CheckCardTracks(Card(), slides);
        }
        // Without this, TearDown could not list the folder to empty it.
        fs::permissions(folder, fs::perms::owner_all);
        return tracks;
    }
};

// A folder that is there but cannot be listed is told apart from a missing one: it has its own
// summary, and the details are a single line without any slides.
TEST_F(FileModesTest, Mp3FolderThatCannotBeListed)
{
    ASSERT_TRUE(Make(Track("MP3/0001 a.mp3")));

    const auto tracks = CheckWhileUnlistable(Card() / "MP3", fs::perms::none, 2);
    if (!tracks)
        GTEST_SKIP() << "this process lists folders whatever their modes say";

    EXPECT_EQ(tracks->folder, Mp3Folder::Unreadable);
    EXPECT_EQ(TrackSummary(*tracks), "MP3 folder cannot be read");
    EXPECT_TRUE(TracksNeedAttention(*tracks));
    EXPECT_EQ(FoundNames(*tracks), SlideNames {});
    EXPECT_EQ(TrackDetails(*tracks),
        std::vector<std::string> { "Could not list " + PathText(Card() / "MP3")
            + ", the folder for slide n's track: a name starting with n as four digits (0001 for slide 1), "
              "ending in .mp3" });
}

// With execute but not read permission, paths through the card folder still open while its entries
// cannot be listed. The check therefore cannot search for the folder in other letter cases, but
// reaches "MP3" by that exact name.
TEST_F(FileModesTest, CardFolderThatCannotBeListedStillGivesItsMp3FolderByName)
{
    ASSERT_TRUE(Make(Track("MP3/0001 a.mp3")));

    const auto tracks = CheckWhileUnlistable(Card(), fs::perms::owner_exec, 2);
    if (!tracks)
        GTEST_SKIP() << "this process lists folders whatever their modes say";

    EXPECT_EQ(TrackSummary(*tracks), "MP3 tracks: 1 of 2 found, none for slide 2");
    EXPECT_EQ(tracks->mp3Folder, Card() / "MP3");
}
#endif

} // namespace
