// The MP3 track check against a card whose folders fail while they are
// listed, or whose tracks fail as they are read: a listing that stops short
// of its end must not pass for a folder with fewer tracks, an interrupted one
// goes on, and a track that cannot be read is none.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "card_tracks.h"
#include "file_faults.h"
#include "fixture_file.h"
#include "track_report.h"
#include "work_folder.h"

namespace {

constexpr std::int32_t kSlides = 3;
// The MP3 folder lists these with "." and "..": five entries, then its end.
const char* const kTracks[kSlides] = { "0001 a.mp3", "0002 b.mp3", "0003 c.mp3" };
constexpr int kEntries = kSlides + 2;

enum class Watched { CardFolder, Mp3Folder };

struct ListingFaultCase {
    const char* name;
    Watched watched;
    FileFault fault; // on the watched folder and those below it
    Mp3Folder folder;
    const char* summary;
};

void PrintTo(const ListingFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

const ListingFaultCase kListingFaults[] = {
    { "Mp3FolderFailsAtOnce", Watched::Mp3Folder, { FileOp::ReadFolder, 1, EIO }, Mp3Folder::Unreadable,
        "MP3 folder cannot be read" },
    // After "." and ".." a track has been listed at least.
    { "Mp3FolderFailsPartWay", Watched::Mp3Folder, { FileOp::ReadFolder, 4, EIO }, Mp3Folder::Unreadable,
        "MP3 folder cannot be read" },
    // Every track has been listed, but not the end.
    { "Mp3FolderFailsAtItsEnd", Watched::Mp3Folder, { FileOp::ReadFolder, kEntries + 1, EIO },
        Mp3Folder::Unreadable, "MP3 folder cannot be read" },
    { "Mp3FolderInterrupted", Watched::Mp3Folder, { FileOp::ReadFolder, 2, EINTR }, Mp3Folder::Found,
        "MP3 tracks: 3 of 3 found" },
    { "Mp3FolderInterruptedAtItsEnd", Watched::Mp3Folder, { FileOp::ReadFolder, kEntries + 1, EINTR },
        Mp3Folder::Found, "MP3 tracks: 3 of 3 found" },
    // A track that fails as it is read plays nothing: it is no track found.
    { "TrackFailsAsItIsRead", Watched::Mp3Folder, { FileOp::Read, 1, EIO }, Mp3Folder::Found,
        "MP3 tracks: 2 of 3 found; cannot be read for slide 1" },
    // The card folder is listed first; its MP3 folder is still found by name.
    { "CardFolderFails", Watched::CardFolder, { FileOp::ReadFolder, 1, EIO }, Mp3Folder::Found,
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
    std::vector<FileOp> seen;
    {
        FileFaults card(c.watched == Watched::CardFolder ? Folder() : Folder() / "MP3", { c.fault });
        tracks = CheckCardTracks(Folder(), kSlides);
        seen = card.Seen();
    }

    const auto reads = std::count(seen.begin(), seen.end(), c.fault.op);
    ASSERT_GE(reads, c.fault.nth) << "the check never came to the fault";
    EXPECT_EQ(tracks.folder, c.folder);
    EXPECT_EQ(TrackSummary(tracks), c.summary);
    EXPECT_EQ(tracks.mp3Folder, Folder() / "MP3");
    ASSERT_EQ(tracks.slides.size(), static_cast<std::size_t>(kSlides));
    for (std::size_t i = 0; i < tracks.slides.size(); ++i) {
        const SlideTracks& slide = tracks.slides[i];
        if (c.folder == Mp3Folder::Found)
            EXPECT_EQ(slide.tracks.size() == 1 ? slide.tracks[0].name : "", kTracks[i]) << "slide " << i + 1;
        else
            EXPECT_EQ(slide.count, 0u) << "slide " << i + 1 << ": a track of a folder not listed to its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Card, TrackListingFaultTest, ::testing::ValuesIn(kListingFaults),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
