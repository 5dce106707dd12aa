#include "durable_replace.h"

#include <QFileInfo>

#include "card_file.h"

ReplaceOutcome ReplaceWithSyncedCopy(const QString& path, std::string_view bytes)
{
    // A write-protected file keeps its protection: it is not replaced by a
    // copy that the folder would let through.
    const QFileInfo target(path);
    if (target.exists() && !target.isWritable())
        return ReplaceOutcome::CannotCreate;

    NewCopy copy(path);
    if (const FileFailure created = copy.Created(); created != FileFailure::None)
        return created == FileFailure::Failed ? ReplaceOutcome::CannotCreate : ReplaceOutcome::CopyRefused;

    FileFailure failure = copy.Write(bytes);
    if (failure == FileFailure::None)
        failure = copy.SyncData();
    if (failure == FileFailure::None)
        failure = copy.ReplaceTarget();
    switch (failure) {
    case FileFailure::None:
        return ReplaceOutcome::Replaced;
    case FileFailure::NoRoom:
        return ReplaceOutcome::NoRoomForCopy;
    default:
        return ReplaceOutcome::CannotWrite;
    }
}
