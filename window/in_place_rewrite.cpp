#include "in_place_rewrite.h"

#include <string>

#include "card_file.h"

namespace {

// A card that failed once may well take the old bytes on a later try; a card
// that keeps failing is left as the last try left it.
constexpr int kRestoreTries = 3;

bool WriteAndSync(FileInPlace& file, std::string_view bytes)
{
    return file.WriteFromStart(bytes) == FileFailure::None && file.SyncData() == FileFailure::None;
}

} // namespace

RewriteOutcome RewriteInPlace(const QString& path, std::string_view bytes)
{
    FileInPlace file(path);
    if (file.Opened() != FileFailure::None)
        return RewriteOutcome::NotPossible;
    std::string old;
    bool tooLarge = false;
    if (file.ReadAll(old, kInPlaceLimit, tooLarge) != FileFailure::None)
        return RewriteOutcome::CannotWrite;
    if (tooLarge)
        return RewriteOutcome::NotPossible;

    if (WriteAndSync(file, bytes))
        return file.Close() == FileFailure::None ? RewriteOutcome::Rewritten : RewriteOutcome::CannotWrite;
    for (int tries = 0; tries < kRestoreTries && !WriteAndSync(file, old); ++tries) { }
    return RewriteOutcome::CannotWrite;
}
