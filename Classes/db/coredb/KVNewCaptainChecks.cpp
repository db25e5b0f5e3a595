/*
 * Hands the captain model's checks a lookup that puts each unlock question to the profile.
 */
#include "db/coredb/KVNewCaptainChecks.h"

#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEGameNewCharacterModel.h"

namespace {

KVEGameNewCharacterModel::Unlocks unlocksOf(KV2CoreDb* profile)
{
    if (profile == nullptr) {
        return {};
    }
    // The lookup borrows the profile pointer, so it must not be kept after the profile is gone.
    return [profile](int unlockId) { return profile->isUnlocked(unlockId) > 0; };
}

}  // namespace

std::string newCaptainProblemIcon(const KVEGameNewCharacterModel* captain, int kind, KV2CoreDb* profile)
{
    return captain->getPriorityProblemIcon(kind, unlocksOf(profile));
}

bool isNewCaptainValid(const KVEGameNewCharacterModel* captain, KV2CoreDb* profile)
{
    return captain->isCreationValid(unlocksOf(profile));
}
