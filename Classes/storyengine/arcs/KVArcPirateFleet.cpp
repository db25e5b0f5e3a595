// The pirate fleet: raised in a random quadrant with a lasting rumour, a
// news line and the story phase of its reign; disbanded again; and the quest
// states that mark its end at the turn its return was scheduled for.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "director/SGLog.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVRandom.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Game states of the fleet: it exists, its region, the turn of its return
// (its zone block), and the story phase it sets while it exists.
constexpr int kPirateFleetExists = 2306;
constexpr int kPirateFleetRegion = 2307;
constexpr int kPirateFleetReturnTurn = 2321;
constexpr int kPirateFleetStoryPhaseState = 23;
constexpr int kPirateFleetStoryPhase = 10;
constexpr int kPirateFleetRumorType = 7;
// The fleet's variants 1 to 5 each have a zone block (2311..2315) for its
// return and a region block (2326..2330) in its quadrant.
constexpr int kPirateFleetVariants = 5;
constexpr int kPirateFleetZoneBlockBase = 2310;
constexpr int kPirateFleetRegionBlockBase = 2325;
// The return: six to eight years ahead.
constexpr int kPirateFleetReturnDelay = 3200;
constexpr int kPirateFleetReturnSpread = 1024;

bool pirateFleetKnownVariant(int variant) { return variant >= 1 && variant <= kPirateFleetVariants; }

int pirateFleetReturnFromNow(KVStorySteps& steps)
{
    const int turn = steps.turn();
    return turn + kPirateFleetReturnDelay + rollDie(kPirateFleetReturnSpread);
}

void pirateFleetDropRumor(CCGGameDb& db, int regionId)
{
    KVERumorQuadrantModel* old = gamedb::readRumorQuadrantByRegion(db, regionId);
    if (old->getId() != -1) {
        gamedb::deleteRumorQuadrant(db, old->getId());
    }
}

void pirateFleetRaise(KVStoryArcs& arcs, int variant)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int factionId = rollDie(9);
    // A faction without an active quadrant gives an empty row: the fleet
    // rises in region 0. Its lasting rumour is not written there: rumours
    // are read back through their quadrant, so the disbanding could never
    // find it, and it would count against the galaxy's rumours for good.
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantRandomActive(db, factionId);
    const bool found = quadrant->getId() != -1;
    const int regionId = found ? quadrant->getRegionId() : 0;
    pirateFleetDropRumor(db, regionId);
    if (found) {
        KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
        rumor->setRegionId(regionId);
        rumor->setRumorType(kPirateFleetRumorType);
        rumor->setTurnStarted(steps.turn());
        rumor->setTurnEnding(-1);
        rumor->setCharacterKnows(1);
        rumor->setCharacterIgnored(0);
        rumor->setGameContactId(0);
        gamedb::insertRumorQuadrant(db, rumor);
    } else {
        sg::SGLog("Story: faction %d has no active quadrant; the pirate fleet rises in region 0 without a rumour.",
                  factionId);
    }
    steps.putGameState(kPirateFleetRegion, regionId);
    steps.putGameState(kPirateFleetExists, 1);

    // An unknown variant has no return block of its own: its row names
    // block 0, which the zone drops unrun when it comes due.
    const int returnTurn = pirateFleetReturnFromNow(steps);
    steps.putGameState(kPirateFleetReturnTurn, returnTurn);
    const bool known = pirateFleetKnownVariant(variant);
    steps.scheduleZoneBlock(known ? kPirateFleetZoneBlockBase + variant : 0, -1, returnTurn);
    if (known) {
        steps.scheduleRegionBlock(kPirateFleetRegionBlockBase + variant, regionId, -1);
    } else {
        sg::SGLog("Story: pirate fleet variant %d has no blocks of its own.", variant);
    }

    steps.writeSystemLog(storyText("The Kell Reavers, the pirate fleet that once burned half the rim under "
                                   "old Jorun Kell, have re-assembled under his daughter, the pirate queen Sabra "
                                   "Kell, and now terrorize %s.",
                                   quadrant->getName().c_str()),
                         8, -1);
    steps.putGameState(kPirateFleetStoryPhaseState, kPirateFleetStoryPhase);
}

void pirateFleetDisband(KVStoryArcs& arcs, int variant)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    pirateFleetDropRumor(db, steps.gameStateValue(kPirateFleetRegion, 0));
    steps.dropGameState(kPirateFleetRegion);
    steps.dropGameState(kPirateFleetExists);
    if (pirateFleetKnownVariant(variant)) {
        // The return's zone block stays: the fleet may come back.
        db.deleteGameBlock(kPirateFleetRegionBlockBase + variant);
    }
    steps.dropGameState(kPirateFleetStoryPhaseState);
}

// The turn of the fleet's return; without one (its fleet never raised) the
// state reads 0 and the quest state falls due at once.
int pirateFleetQuestTurn(KVStorySteps& steps) { return steps.gameStateValue(kPirateFleetReturnTurn, 0); }

}  // namespace

bool runArcPirateFleet(KVStoryArcs& arcs, int code, int codeArg)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 2301:
        pirateFleetRaise(arcs, codeArg);
        return true;
    case 2302:
        pirateFleetDisband(arcs, codeArg);
        return true;
    case 2309:
        steps.markQuestState(2302, pirateFleetQuestTurn(steps));
        return true;
    case 2310: {
        const bool first = steps.hasGameState(10011);
        const bool second = steps.hasGameState(10012);
        const int questState = first ? 2301 : (second ? 2303 : 2300);
        steps.markQuestState(questState, pirateFleetQuestTurn(steps));
        return true;
    }
    default:
        return false;
    }
}

KVArcReferences referencesOfArcPirateFleet()
{
    KVArcReferences references;
    for (int variant = 1; variant <= kPirateFleetVariants; ++variant) {
        references.emplace_back("Block2", kPirateFleetZoneBlockBase + variant);
        references.emplace_back("Block2", kPirateFleetRegionBlockBase + variant);
    }
    for (int questState : {2300, 2301, 2302, 2303}) {
        references.emplace_back("QuestLog2", questState);
    }
    return references;
}
