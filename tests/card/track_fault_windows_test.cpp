// The MP3 track check on Windows against a card whose folders fail while
// they are listed: a listing that stops short of its end must not pass for a
// folder with fewer tracks, and a folder that lists nothing at all (as a
// drive's root folder does when it is empty) passes for empty only when the
// card says it is a folder.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include <windows.h>

#include "card_tracks.h"
#include "fixture_file.h"
#include "track_report.h"
#include "win32_faults.h"
#include "work_folder.h"

namespace {

constexpr std::int32_t kSlides = 3;
// The MP3 folder lists these with "." and "..": FindFirstFileExW gives the
// first of the five entries, FindNextFileW each of the others, and then the
// end.
const char* const kTracks[kSlides] = { "0001 a.mp3", "0002 b.mp3", "0003 c.mp3" };
constexpr int kNextEntries = kSlides + 1;

enum class Watched { CardFolder, Mp3Folder };

// What the check finds in the MP3 folder.
enum class Finds { AllTracks, NoTracks, Unreadable };

struct ListingFaultCase {
    const char* name;
    Watched watched;
    std::vector<Win32Fault> faults; // on the watched folder and those below it
    Finds finds;
    const char* summary;
};

void PrintTo(const ListingFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

const ListingFaultCase kListingFaults[] = {
    { "Mp3FolderPulledAtOnce", Watched::Mp3Folder, { { Win32Op::FindFirst, 1, ERROR_DEVICE_NOT_CONNECTED } },
        Finds::Unreadable, "MP3 folder cannot be read" },
    { "Mp3FolderRefused", Watched::Mp3Folder, { { Win32Op::FindFirst, 1, ERROR_ACCESS_DENIED } },
        Finds::Unreadable, "MP3 folder cannot be read" },
    // After "." and ".." a track has been listed at least.
    { "Mp3FolderFailsPartWay", Watched::Mp3Folder, { { Win32Op::FindNext, 3, ERROR_NOT_READY } },
        Finds::Unreadable, "MP3 folder cannot be read" },
    // Every track has been listed, but not the end.
    { "Mp3FolderFailsAtItsEnd", Watched::Mp3Folder,
        { { Win32Op::FindNext, kNextEntries + 1, ERROR_FILE_INVALID } }, Finds::Unreadable,
        "MP3 folder cannot be read" },
    // Nothing to list, as in an empty root folder: empty, since the card
    // says it is a folder...
    { "Mp3FolderListsNothing", Watched::Mp3Folder, { { Win32Op::FindFirst, 1, ERROR_FILE_NOT_FOUND } },
        Finds::NoTracks, "MP3 tracks: 0 of 3 found, none for slides 1-3" },
    // ...but not when the card cannot say.
    { "Mp3FolderListsNothingAndIsPulled", Watched::Mp3Folder,
        { { Win32Op::FindFirst, 1, ERROR_FILE_NOT_FOUND },
            { Win32Op::GetAttributes, 1, ERROR_DEVICE_NOT_CONNECTED } },
        Finds::Unreadable, "MP3 folder cannot be read" },
    // Listed to its end, the listing's failing close changes nothing.
    { "Mp3FolderFailsToClose", Watched::Mp3Folder, { { Win32Op::FindClose, 1, ERROR_NOT_READY } },
        Finds::AllTracks, "MP3 tracks: 3 of 3 found" },
    // The card folder is listed first; its MP3 folder is still found by name.
    { "CardFolderPulledAtOnce", Watched::CardFolder,
        { { Win32Op::FindFirst, 1, ERROR_DEVICE_NOT_CONNECTED } }, Finds::AllTracks,
        "MP3 tracks: 3 of 3 found" },
};

class TrackListingFaultTest : public WorkFolderTest,
                              public ::testing::WithParamInterface<ListingFaultCase> { };

TEST_P(TrackListingFaultTest, ReportsTheFolderAsListedToItsEndOrNot)
{
    const ListingFaultCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::create_directory(Folder() / "MP3"));
    for (const char* track : kTracks)
        ASSERT_NO_FATAL_FAILURE(PutFile(std::filesystem::path("MP3") / track, FixtureBytes("audio/track.mp3")));

    CardTracks tracks;
    std::vector<Win32Op> seen;
    {
        Win32Faults card(c.watched == Watched::CardFolder ? Folder() : Folder() / "MP3", c.faults);
        tracks = CheckCardTracks(Folder(), kSlides);
        seen = card.Seen();
    }

    for (const Win32Fault& fault : c.faults)
        ASSERT_GE(std::count(seen.begin(), seen.end(), fault.op), fault.nth)
            << "the listing never came to " << NameOf(fault.op);
    EXPECT_EQ(tracks.folder, c.finds == Finds::Unreadable ? Mp3Folder::Unreadable : Mp3Folder::Found);
    EXPECT_EQ(TrackSummary(tracks), c.summary);
    EXPECT_EQ(tracks.mp3Folder, Folder() / "MP3");
    ASSERT_EQ(tracks.slides.size(), static_cast<std::size_t>(kSlides));
    for (std::size_t i = 0; i < tracks.slides.size(); ++i) {
        const SlideTracks& slide = tracks.slides[i];
        if (c.finds == Finds::AllTracks)
            EXPECT_EQ(slide.tracks.size() == 1 ? slide.tracks[0].name : "", kTracks[i]) << "slide " << i + 1;
        else
            EXPECT_EQ(slide.count, 0u) << "slide " << i + 1 << ": a track of a folder not listed to its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Card, TrackListingFaultTest, ::testing::ValuesIn(kListingFaults),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
