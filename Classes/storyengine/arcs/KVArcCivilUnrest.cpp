// Civil unrest: the zone an earlier block stored falls into the chaos a
// demagogue stirred up, for a year or more, with its economy reset.
#include "base/SGArray.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

constexpr int kUnrestRumorType = 7;

// The unrest's own steps in the zone: its block, the long rumour, the reset
// economy and the block due when the rumour ends.
void unrestStrikeZone(KVStorySteps& steps, int zoneId)
{
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    steps.scheduleZoneBlock(2009, zoneId, -1);
    const int spread = rollDie(260);
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(zoneId);
    rumor->setRumorType(kUnrestRumorType);
    rumor->setTurnEnding(turn + 520 + spread);
    rumor->setTurnStarted(turn);
    gamedb::insertRumorZone(db, rumor);
    gamedb::deleteGameZoneEconByMapZone(db, zoneId);
    steps.scheduleRegionBlock(2011, -1, rumor->getTurnEnding());
}

// The contact who stood in the zone's way: with game state 2004 it leaves
// the game, else it loses its mission and some standing.
void unrestSettleContact(KVStoryArcs& arcs, int contactRowId)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEGameContactModel* contact = gamedb::readGameContact(db, contactRowId);
    const bool exists = contact != nullptr && contact->getId() != -1;
    if (!steps.hasGameState(2004)) {
        if (exists) {
            gamedb::deleteGameMissionByType(db, 2001);
            contact->reduceContactRep(40);
            gamedb::updateGameContact(db, contact);
        }
        return;
    }
    if (!exists) {
        sg::SGLog("story 2000: removal skipped, contact %d does not exist", contactRowId);
        return;
    }
    arcs.host().removeContact(contact);
}

}  // namespace

bool runArcCivilUnrest(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    if (code != 2000) {
        return false;
    }
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (!steps.hasGameState(2007)) {
        return true;
    }
    const int zoneId = steps.gameStateValue(2007, 0);
    const int contactRowId = steps.gameStateValue(2009, 0);
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    const bool zoneExists = arcZoneExists(zone);
    if (zoneExists) {
        unrestStrikeZone(steps, zoneId);
    } else {
        sg::SGLog("story 2000: unrest skipped, zone %d does not exist", zoneId);
    }
    unrestSettleContact(arcs, contactRowId);
    if (zoneExists) {
        steps.writeSystemLog(storyText("In %s lands the demagogue Haskel Brund has fomented near open rebellion: "
                                       "%s has fallen into the chaos of civil unrest.",
                                       factionName(zone->getFactionId()), zone->getName().c_str()),
                             8, -1);
    }
    sg::SGArray* pendings = gamedb::readGameCombatPendings(db);
    for (unsigned int i = 0; pendings != nullptr && i < pendings->count(); ++i) {
        auto* pending = static_cast<KVEGameCombatPendingModel*>(pendings->objectAtIndex(i));
        if (pending->getLossBlockId() == 2013) {
            gamedb::deleteGameCombatPending(db, pending->getId());
        }
    }
    return true;
}

KVArcReferences referencesOfArcCivilUnrest()
{
    return {{"Block2", 2009}, {"Block2", 2011}, {"Block2", 2013}};
}
