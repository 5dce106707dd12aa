#pragma once

#include <QString>

#include "track_outcome.h"

// What the Tracks window says when a change to the card failed: the step
// and its file, what that means for the user, and the system's own words.
// `track` is the track the change was for ("0003 Canal tour.mp3"), since a
// copy fails on a hidden name of its own that means nothing to the user.
QString TrackFailureText(const TrackOutcome& outcome, const QString& track);
