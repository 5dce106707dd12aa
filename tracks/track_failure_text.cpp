/*
 * Turns the outcome of a failed card change into the sentences a message shows. One helper words
 * the failed step, a second says what the trouble means to the user, and TrackFailureText joins
 * the two with the system's own text and then adds what the change left behind on the card. The
 * functions keep no state and only read the outcome they are given.
 */
#include "track_failure_text.h"

#include "path_text.h"
#include "utf8_text.h"

namespace {

QString FileName(const std::filesystem::path& file)
{
    return FromUtf8(PathText(file.filename()));
}

QString FullPath(const std::filesystem::path& folder)
{
    return FromUtf8(PathText(folder));
}

// Gives the sentence's opening without a full stop, since TrackFailureText may still add a cause
// to it. `track` is used for the copy steps alone, so callers reporting other steps can pass an
// empty string.
QString WhatFailed(const TrackOutcome& outcome, const QString& track)
{
    switch (outcome.step) {
    case TrackStep::OpenFolder:
        return QStringLiteral("Could not open the folder %1").arg(FullPath(outcome.file));
    case TrackStep::MakeFolder:
        return QStringLiteral("Could not make the folder %1").arg(FullPath(outcome.file));
    case TrackStep::ListFolder:
        return QStringLiteral("Could not list the folder %1").arg(FullPath(outcome.file));
    case TrackStep::OpenSource:
        return QStringLiteral("Could not open %1").arg(FullPath(outcome.file));
    case TrackStep::ReadSource:
        return QStringLiteral("Could not read %1").arg(FullPath(outcome.file));
    case TrackStep::CreateCopy:
    case TrackStep::WriteCopy:
    case TrackStep::SyncCopy:
    case TrackStep::PlaceCopy:
        return QStringLiteral("Could not copy %1 to the card").arg(track);
    case TrackStep::RemoveTrack:
        return QStringLiteral("Could not remove %1").arg(FileName(outcome.file));
    case TrackStep::RenameTrack:
        return QStringLiteral("Could not rename %1").arg(FileName(outcome.file));
    case TrackStep::SyncFolder:
        return QStringLiteral("The card did not confirm the change to %1").arg(FullPath(outcome.file));
    case TrackStep::ReadFreeSpace:
        return QStringLiteral("Could not read the card's free space");
    // A step without wording of its own leaves the switch and gets the general sentence below, so
    // the text never starts out empty.
    case TrackStep::None:
        break;
    }
    return QStringLiteral("The card could not be changed");
}

QString Meaning(CardTrouble trouble)
{
    switch (trouble) {
    case CardTrouble::NoRoom:
        return QStringLiteral("the card is full");
    case CardTrouble::Pulled:
        return QStringLiteral("the card was taken out or cannot be read");
    case CardTrouble::Refused:
        return QStringLiteral("the card is write-protected, or the file may not be changed");
    case CardTrouble::NameTaken:
        return QStringLiteral("another file has that name");
    case CardTrouble::NameTooLong:
        return QStringLiteral("the card cannot hold a name that long");
    // The empty string returned for these two tells TrackFailureText that only the system's text
    // can explain the failure.
    case CardTrouble::Other:
    case CardTrouble::None:
        break;
    }
    return QString();
}

} // namespace

QString TrackFailureText(const TrackOutcome& outcome, const QString& track)
{
    QString text = WhatFailed(outcome, track);
    const QString meaning = Meaning(outcome.trouble);
    const QString system = FromUtf8(outcome.systemText);
    // The system's text goes in brackets after a known meaning and stands alone without one.
    // NoRoom with the system text "No space" gives "Could not copy 0003 Canal tour.mp3 to the
    // card: the card is full (No space)."; Other gives "...to the card: No space."; with neither,
    // the full stop follows the step directly.
    if (!meaning.isEmpty())
        text += QStringLiteral(": ") + meaning
            + (system.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(system));
    else if (!system.isEmpty())
        text += QStringLiteral(": ") + system;
    text += QLatin1Char('.');
    if (outcome.newTrackPlaced)
        text += QStringLiteral(
            " The new track is on the card, but the slide may still hold its old track beside it.");
    if (!outcome.leftovers.empty())
        text += QStringLiteral(
            " A hidden file of the change is left on the card; it is cleared up the next time this "
            "window opens on the card.");
    return text;
}
