#include "in_place_rewrite.h"

#include <string>

#include "card_file.h"

namespace {

// A card that failed once may well take the old bytes on a later try; a card
// that keeps failing is left as the last try left it.
constexpr int kRestoreTries = 3;

bool WriteAndSync(ExistingFile& file, std::string_view bytes)
{
    return file.WriteFromStart(bytes) == SaveOutcome::Done && file.SyncData() == SaveOutcome::Done;
}

} // namespace

std::optional<SaveOutcome> RewriteInPlace(const std::filesystem::path& path, std::string_view bytes)
{
    ExistingFile file(path, ExistingFile::Access::ReadWrite);
    if (file.Opened() != OpenOutcome::Opened)
        return std::nullopt;
    std::string old;
    bool tooLarge = false;
    // The file is open for writing: a read that fails now fails the save as
    // a write would.
    if (file.ReadAll(old, kInPlaceLimit, tooLarge) != FileReadOutcome::Read)
        return SaveOutcome::WriteFailed;
    if (tooLarge)
        return std::nullopt;

    if (WriteAndSync(file, bytes))
        return file.Close() == SaveOutcome::Done ? SaveOutcome::Done : SaveOutcome::WriteFailed;
    bool oldWhole = false;
    for (int tries = 0; tries < kRestoreTries; ++tries) {
        oldWhole = file.WriteFromStart(old) == SaveOutcome::Done;
        if (oldWhole && file.SyncData() == SaveOutcome::Done)
            return SaveOutcome::WriteFailed;
    }
    // A card that will not cut the file keeps the old bytes over the tail of
    // longer new ones. The longer of the two needs no cut: written last, the
    // file holds it whole.
    if (!oldWhole && bytes.size() > old.size())
        (void)WriteAndSync(file, bytes);
    return SaveOutcome::WriteFailed;
}
