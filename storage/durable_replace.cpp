/*
 * Chains the steps of one NewCopy, so that the first one to fail decides the outcome.
 */
#include "durable_replace.h"

#include "card_file.h"

SaveOutcome ReplaceWithSyncedCopy(const std::filesystem::path& target, std::string_view bytes)
{
    NewCopy copy(target);
    SaveOutcome outcome = copy.Created();
    if (outcome == SaveOutcome::Done)
        outcome = copy.Write(bytes);
    if (outcome == SaveOutcome::Done)
        outcome = copy.SyncData();
    // Only synced bytes may take the target's name.
    if (outcome == SaveOutcome::Done)
        outcome = copy.ReplaceTarget();
    return outcome;
}
