// Stand-in until the storage's track operations land: plain file system
// calls, not synced and not proof against a pulled card.
#include "card_actions.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// Names the file without its folder, and leaves both `done` and `cancelled` false, which is how a
// caller tells a failure from a cancelled copy.
CardAction Failed(const std::string& what, const fs::path& file, const std::error_code& error)
{
    return { false, false, what + " " + PathText(file.filename()) + ": " + error.message() };
}

} // namespace

CardAction MakeMp3Folder(const fs::path& mp3Folder)
{
    std::error_code error;
    // A folder that already exists is no error: the call then returns false but leaves `error`
    // clear, so `error` is what counts.
    fs::create_directories(mp3Folder, error);
    return error ? Failed("Could not make the folder", mp3Folder, error) : CardAction { true, false, {} };
}

// Writes to a hidden part file in the same folder and renames it at the end, so `name` does not
// appear before its bytes are written. The part file must be on the card too, because a rename
// cannot cross file systems.
CardAction CopyTrackToCard(const fs::path& source, const fs::path& mp3Folder, const fs::path& name,
    const std::vector<fs::path>& replaced, const CopyProgress& progress, const std::atomic<bool>& cancel)
{
    const fs::path part = mp3Folder / (".copy-" + PathText(name) + ".part");
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(part, std::ios::binary);
        if (!in || !out)
            return Failed("Could not copy", name, std::make_error_code(std::errc::io_error));
        std::vector<char> buffer(1 << 20);
        std::uint64_t done = 0;
        // The last read is usually short: it ends the loop, but gcount() still gives its bytes to
        // write. With the 1 MiB buffer, a file of 2.5 MiB reports 1048576, 2097152 and 2621440
        // bytes.
        while (in) {
            if (cancel) {
                // Closed before removal, since Windows does not delete a file that is open this
                // way. The inner block closes both streams before the rename for a like reason.
                out.close();
                std::error_code ignored;
                fs::remove(part, ignored);
                return { false, true, {} };
            }
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            out.write(buffer.data(), in.gcount());
            done += static_cast<std::uint64_t>(in.gcount());
            if (progress)
                progress(done);
        }
        // A failed write leaves the stream in its failed state, so this one test also catches
        // errors from earlier blocks.
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            fs::remove(part, ignored);
            return Failed("Could not write", name, std::make_error_code(std::errc::no_space_on_device));
        }
    }
    std::error_code error;
    fs::rename(part, mp3Folder / name, error);
    if (error)
        return Failed("Could not name", name, error);
    // Old tracks go only once the new one has its name. One that has the same name was already
    // replaced by the rename, and removing it would delete the new copy.
    for (const fs::path& old : replaced)
        if (old != name)
            fs::remove(mp3Folder / old, error);
    return { true, false, {} };
}

// Works in two passes so that names can be exchanged. For a to b and b to a: b exists, so a
// becomes .b.moving; a is now free, so b becomes a; the second pass turns .b.moving into b.
CardAction RenameTracks(const fs::path& mp3Folder, const std::vector<std::pair<fs::path, fs::path>>& renames)
{
    std::vector<std::pair<fs::path, fs::path>> second;
    std::error_code error;
    for (const auto& [from, to] : renames) {
        if (fs::exists(mp3Folder / to, error)) {
            const fs::path hidden = "." + PathText(to) + ".moving";
            fs::rename(mp3Folder / from, mp3Folder / hidden, error);
            second.push_back({ hidden, to });
        } else {
            fs::rename(mp3Folder / from, mp3Folder / to, error);
        }
        // Each rename sets or clears `error`, so this sees the rename's result, not that of
        // exists().
        if (error)
            return Failed("Could not rename", from, error);
    }
    for (const auto& [from, to] : second) {
        fs::rename(mp3Folder / from, mp3Folder / to, error);
        if (error)
            return Failed("Could not rename", to, error);
    }
    return { true, false, {} };
}

CardAction RemoveTracks(const fs::path& mp3Folder, const std::vector<fs::path>& names)
{
    for (const fs::path& name : names) {
        std::error_code error;
        // A file that is already gone gives no error and counts as removed. After a failure, the
        // names before it stay removed.
        fs::remove(mp3Folder / name, error);
        if (error)
            return Failed("Could not remove", name, error);
    }
    return { true, false, {} };
}

void RecoverLeftovers(const fs::path&)
{
}

std::optional<std::uint64_t> FreeBytes(const fs::path& folder)
{
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    // A file system that gives no size (fusefat reports 0 blocks) does not
    // tell its free space either: the copy itself finds a full card.
    if (error || space.capacity == 0)
        return std::nullopt;
    // `available` is what an ordinary process may use, which can be less than `free`. No value
    // means unknown, whereas 0 means full.
    return space.available;
}
