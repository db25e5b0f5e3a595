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
// economy and the block due when the rumour ends. A zone no longer on the
// map gets no rumour: rumours end through their zone, so it would never end
// and would count against the galaxy's rumours for good.
void unrestStrikeZone(KVStorySteps& steps, int zoneId, bool zoneExists)
{
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    steps.scheduleZoneBlock(2009, zoneId, -1);
    const int turnEnding = turn + 520 + rollDie(260);
    if (zoneExists) {
        KVERumorZoneModel* rumor = KVERumorZoneModel::create();
        rumor->setMapZoneId(zoneId);
        rumor->setRumorType(kUnrestRumorType);
        rumor->setTurnEnding(turnEnding);
        rumor->setTurnStarted(turn);
        gamedb::insertRumorZone(db, rumor);
    } else {
        sg::SGLog("story 2000: zone %d does not exist, no unrest rumour", zoneId);
    }
    gamedb::deleteGameZoneEconByMapZone(db, zoneId);
    steps.scheduleRegionBlock(2011, -1, turnEnding);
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
    // A stored zone that is no longer on the map still gets its unrest, and
    // the block due when the unrest ends carries the story on.
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    unrestStrikeZone(steps, zoneId, arcZoneExists(zone));
    unrestSettleContact(arcs, contactRowId);
    steps.writeSystemLog(storyText("In %s lands the demagogue Haskel Brund has fomented near open rebellion: "
                                   "%s has fallen into the chaos of civil unrest.",
                                   factionName(zone->getFactionId()), zone->getName().c_str()),
                         8, -1);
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
