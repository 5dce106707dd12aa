#pragma once

#include <filesystem>

#include "card_folder.h"
#include "track_outcome.h"

// The outcome of a track operation whose `step` failed on `file` with the
// system's `error`.
inline TrackOutcome FailedAt(TrackStep step, const std::filesystem::path& file, SystemError error)
{
    TrackOutcome outcome;
    outcome.result = TrackResult::Failed;
    outcome.step = step;
    outcome.file = file;
    outcome.trouble = TroubleOf(error);
    outcome.systemError = error;
    outcome.systemText = SystemErrorText(error);
    return outcome;
}
