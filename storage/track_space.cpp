// The card's free space and the room copies need (FreeBytes and BytesNeeded
// in track_files.h).
#include <algorithm>

#include "card_folder.h"
#include "track_failure.h"
#include "track_files.h"

namespace {

// A FAT32 card's cluster from 256 MiB to 32 GiB, as formatted by default.
constexpr std::uint64_t kUsualClusterBytes = 32 * 1024;

} // namespace

FreeSpace FreeBytes(const std::filesystem::path& folder)
{
    const FolderSpace space = FreeSpaceOf(folder);
    FreeSpace free;
    if (space.error) {
        free.outcome = FailedAt(TrackStep::ReadFreeSpace, folder, space.error);
        return free;
    }
    free.freeBytes = space.freeBytes;
    free.clusterBytes = space.clusterBytes;
    return free;
}

std::uint64_t BytesNeeded(const std::vector<CopySizes>& copies, std::uint64_t clusterBytes)
{
    const std::uint64_t cluster = clusterBytes ? clusterBytes : kUsualClusterBytes;
    const auto onCard = [cluster](std::uint64_t bytes) { return (bytes + cluster - 1) / cluster * cluster; };
    // What the copies so far hold beyond what their replaced tracks gave
    // back, which may be less than nothing.
    std::int64_t held = 0;
    std::int64_t most = 0;
    for (const CopySizes& copy : copies) {
        held += static_cast<std::int64_t>(onCard(copy.newBytes));
        most = std::max(most, held);
        for (const std::uint64_t replaced : copy.replacedBytes)
            held -= static_cast<std::int64_t>(onCard(replaced));
    }
    return static_cast<std::uint64_t>(most);
}
