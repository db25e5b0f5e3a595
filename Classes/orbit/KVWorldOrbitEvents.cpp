// What happens each time the orbit comes back to the top: the arrival step
// of the course is used up, then a pending combat, the world's due story
// block, an operation a combat interrupted and, once, a crew remark.

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/TravelPath.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGLayer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbit/KVWorldOrbitRules.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"

namespace {

using namespace orbitrules;


}  // namespace

// Control passes through here each time the screen is on top again, so every step must tolerate
// being repeated. The input flags, the used course step and the HUD are settled first, and only
// then are the world's events queued, because those may switch input off again or open another
// screen.
void KVWorldOrbit::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    CCGGameDb* db = getGameDb();
    // The course's step to this world, reached, goes as a step of its own:
    // refused, it is undone and the game is made again from the save.
    gamedb::runUnderSavepoint(*db->getDb(), "orbit_path_step", [this, db] {
        KVEGamePathStepModel* step = gamedb::readGamePathStep(*db);
        // An id of -1 counts as no step, the same as null. A step that names another world is left
        // in place, so a course leading further on survives a stop here.
        if (step != nullptr && step->getId() != -1 && step->getWorldId() == getWorld()->getWorldId()) {
            gamedb::deleteGamePathStep(*db, step->getId());
        }
    });
    // The figures are marked dirty before the status line is built, because crew, hull or fuel may
    // have changed while another screen was on top.
    if (mapHud != nullptr) {
        mapHud->setShipNameDirty(true);
        mapHud->setCaptainNameDirty(true);
        mapHud->setCaptainHealthDirty(true);
        mapHud->setHullDirty(true);
        mapHud->setFuelDirty(true);
        mapHud->buildStatusLine();
    }
    contentLayer->setVisible(true);
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.1f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVWorldOrbit::playPlanetEvents)),
                                     nullptr));
}

// True means that a combat is pending, not that its screen opened: a failed push also returns
// true, so playPlanetEvents starts no story or operation ahead of the waiting fight. A missing
// game database gives false, like an empty queue.
bool KVWorldOrbit::startPendingCombatIfAny()
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || gamedb::countGameCombatPending(*db) <= 0) {
        return false;
    }
    opsMenuOpen = false;
    // Input goes off before the push so that no further tap is taken during the change of screen.
    // Only the failure path below turns it on again here; otherwise the next
    // onEnterTransitionDidFinish does.
    setInputEnabled(false);
    if (!KVCombatRouterOpener::push(regionMap)) {
        // Without the router the combat waits in the save for it; the
        // captain keeps the orbit.
        sg::SGLog("Error: the orbit could not open the combat router: the pending combat waits");
        setInputEnabled(true);
    }
    return true;
}

void KVWorldOrbit::startPendingCombatCallback() { startPendingCombatIfAny(); }

// Picks the zone where a recruit or contact of a world event appears. The landed zone wins;
// otherwise one is rolled from the zones that are not wilderness, and 0 means there was none.
int KVWorldOrbit::eventZoneId()
{
    const int landed = regionMap->getLandedZoneId();
    if (landed > 0) {
        return landed;
    }
    sg::SGArray* zones = getWorldZones();
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    bool added = false;
    const unsigned count = zones != nullptr ? zones->count() : 0;
    for (unsigned i = 0; i < count && i < 2; ++i) {
        // The second zone takes part only when the world has exactly two. With two settled zones
        // each weighs 10, an even chance; if one of them is wilderness, the other is certain; with
        // three zones only the first is considered.
        if (i == 1 && count != 2) {
            break;
        }
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone != nullptr && zone->getZoneType() != kWilderness) {
            roller->setWeight(zone->getId(), 10);
            added = true;
        }
    }
    // The roller is asked only once it holds a weight, so an empty one is never rolled.
    return added ? roller->roll() : 0;
}

// Serves at most one of combat, story block and interrupted operation per return, in that order.
// An early return leaves the later stages untouched, so a pending operation and the crew remark
// wait for the next time the screen comes back.
void KVWorldOrbit::playPlanetEvents()
{
    if (startPendingCombatIfAny()) {
        return;
    }
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEMapPlanetModel* planet = getWorld();
    KVEGameBlockPlanetModel* row = gamedb::readGameBlockPlanet(*db, planet->getId(), currentTurn());
    KV2BlockEngineDelegate* story = regionMap->getBlockEngineDelegate();
    if (row != nullptr && row->getId() != -1 && data != nullptr && story != nullptr) {
        KVEBlock2Model* block = data->readBlock2(row->getBlockId());
        // An unknown block is only logged. Unlike the other story paths this one does not return,
        // so a bad schedule row holds up neither the operation nor the remark below.
        if (block == nullptr || block->getId() == -1) {
            sg::SGLog("The planet schedule names the unknown block %d", row->getBlockId());
        } else {
            KVECharacterRankModel* rank = regionMap->getCharacterRank(planet->getFactionId());
            // The block's one test goes in the step of what it settles: the
            // event's whole outcome (refused, none of it stands), or the row
            // that keeps it due for the player, which asks only its bounds
            // again (on the map, when the game is made again first).
            const blocktest::Ask ask{block, getGameData(), db, story, rank, nullptr};
            const std::string type = block->getEventType();
            KVTurnProcessor* t = turns();
            // A recruit or contact with pre-dialog 0 has no talk to play first and joins at once.
            // Without a turn processor it goes to the block player instead.
            const bool joinsNow =
                (type == "RecruitEvent" || type == "ContactEvent") && block->getPreDialogId() == 0 && t != nullptr;
            if (type == "Event" || joinsNow) {
                gamedb::runUnderSavepoint(*db->getDb(), "planet_event", [&] {
                    if (!ask.holds()) {
                        return;
                    }
                    if (joinsNow && type == "RecruitEvent") {
                        t->recruitCrewMember(block->getEventId(), eventZoneId());
                    } else if (joinsNow) {
                        t->createScriptedContact(block->getEventId(), eventZoneId());
                    }
                    applyBlockOutcomes(block, getGameData(), db, story, rank, nullptr);
                });
                // This return is taken even when the test did not hold, so a refused event still
                // ends this pass.
                return;
            }
            gamedb::DueBlock due;
            due.blockId = block->getId();
            due.factionId = planet->getFactionId();
            const int dueId = blocktest::keepDueIfHolds(*db, due, ask);
            // With 0 no due row was kept, so there is nothing to play, and input has not been
            // switched off yet.
            if (dueId == 0) {
                return;
            }
            setInputEnabled(false);
            opsMenuOpen = false;
            if (!KVBlockPlayerOpener::pushDue(this, *db, dueId, block->getId(), rank, nullptr)) {
                sg::SGLog("The block player is not available: block %d stays scheduled", block->getId());
                setInputEnabled(true);
            }
            return;
        }
    }

    // The pending operation is cleared before it begins, so a value set while it starts is not
    // wiped afterwards. It is cleared even when the world no longer offers the operation, which
    // drops it. For example, a pending 3 with piracyOffered false becomes 0 and nothing starts.
    // Values without a case, such as kSalvage, stay as they are.
    switch (getPendingOperation()) {
    case kPatrol:
        setPendingOperation(0);
        if (patrolOffered) {
            beginDefensivePatrol();
        }
        break;
    case kCovertOps:
        setPendingOperation(0);
        if (covertOpsOffered) {
            beginCovertOperations();
        }
        break;
    case kPiracy:
        setPendingOperation(0);
        if (piracyOffered) {
            beginPiracy();
        }
        break;
    default: break;
    }

    if (!arrivalRemarkShown) {
        // Set before the crew is looked up, so a ship without a figure or crew uses up the one
        // remark of this screen object too.
        arrivalRemarkShown = true;
        KVMapShipSprite* figure = shipFigure();
        sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
        sg::SGArray* keys = crew != nullptr ? crew->allKeys() : nullptr;
        // The count is checked first because the random index below needs at least one key to
        // choose from.
        if (keys != nullptr && keys->count() > 0) {
            auto* key = dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(randomBelow(static_cast<int>(keys->count()))));
            auto* member =
                key != nullptr ? dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(key->getValue())) : nullptr;
            if (member != nullptr && barkBox != nullptr) {
                barkBox->addCrewBark(member, member->getPlanetTalkLine(planet, getPlanetRumor()), false);
            }
        }
    }
}
