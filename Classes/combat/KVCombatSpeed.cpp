/*
 * Stores a fight's speed option and turns a profile failure into a log line and a message, so that
 * no standard exception reaches the fight.
 */
#include "combat/KVCombatSpeed.h"

#include <exception>

#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"

namespace combatspeed {

bool store(KV2CoreDb& profile, sg::SGDictionary* options, int key, int value, std::string* told)
{
    try {
        profile.storeOption(options, key, value);
        return true;
    } catch (const std::exception& failure) {
        sg::SGLog("The combat speed could not be stored: %s", failure.what());
        // The caller may pass null when it shows no box; on success the text is left untouched.
        if (told != nullptr) {
            *told = "The combat speed could not be changed: the profile refused it (" +
                    KVESaveRollbackWatch::reasonOf(failure) + "). The fight goes on at the speed it had.";
        }
        return false;
    }
}

}  // namespace combatspeed
