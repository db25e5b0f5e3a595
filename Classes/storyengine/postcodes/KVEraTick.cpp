// Post code 1: the galaxy's clock for the big story. Each tick may start an
// era event, else a vignette, then schedules the next tick.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVCrewLookup.h"
#include "storyengine/KVTurnScreens.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// What a rolled vignette leaves behind: the block id that was rolled, the game state to set for
// it, and whether the next tick comes after half the usual delay.
struct EraVignetteMark {
    int result;
    int state;
    bool halveDelay;
};

// For the vignettes runEraTick weights by id, the state here is the one it tests first, so setting
// it takes the vignette out of later rolls. The rows 2301 to 2303, 2309 and 2310 pair the same
// blocks and states as the chain in applyEraResult, which lists the state first.
constexpr EraVignetteMark kEraVignetteMarks[] = {
    {157, 128, false},   {163, 132, true},    {164, 131, true},    {265, 239, false},   {333, 340, false},
    {2200, 2201, false}, {2301, 2301, false}, {2302, 2302, false}, {2303, 2303, false}, {2309, 2304, false},
    {2310, 2305, false}, {3101, 3100, false}, {3145, 3130, false}, {3200, 3200, false}, {4000, 4009, true},
    {4022, 4011, false}, {4026, 4012, false}, {4032, 4020, false}, {4040, 4040, false},
};

// The delay to the next tick: shorter as the game grows older.
int eraTickDelay(int turn)
{
    // The bounds are strict and the first match wins, so turn 5200 still gets 2840 and turn 5201
    // gets 2080.
    if (turn > 30000) return 520;
    if (turn > 15600) return 1040;
    if (turn > 10400) return 1560;
    if (turn > 5200) return 2080;
    return 2840;
}

}  // namespace

// Runs the six steps in order, with two flags carrying results forward: eraScheduled shuts out the
// vignettes, and halveDelay shortens the wait set at the end. No step returns early, because the
// last one schedules the next tick and the clock would stop without it.
void KVPostCodes::runEraTick()
{
    KVStorySteps steps(m_host);
    bool eraScheduled = false;
    bool halveDelay = false;
    bool extraEraFlag = false;

    // 1. Early block.
    if (steps.hasGameState(3149) && !steps.hasGameState(143)) {
        steps.scheduleZoneBlockOnce(3185, -1, -1);
    }

    // 2. Era candidates: every era block's preconditions are tested on each tick.
    KVEWeightedRoller* eraRoller = KVEWeightedRoller::create();
    // The candidates are gathered with equal weights before the gate below is tested; when it is
    // closed, the roller is simply not rolled.
    sg::SGArray* eraBlocks = m_host.getDataDb()->readBlock2sByEventType("EraEvent");
    for (unsigned int i = 0; eraBlocks != nullptr && i < eraBlocks->count(); ++i) {
        auto* block = static_cast<KVEBlock2Model*>(eraBlocks->objectAtIndex(i));
        if (m_screens.checkBlockPreconditions(block)) {
            eraRoller->setWeight(block->getId(), 100);
        }
    }

    // 3. Era gate.
    const int phase = m_host.getStoryPhase();
    // Result 11 sets state 10002 in applyEraResult, which closes this gate for later ticks as long
    // as the state stays.
    if (steps.hasGameState(26) && !steps.hasGameState(10002) && (phase == 0 || phase == 9)) {
        // The first tick through the gate only sets 8034 and halves the delay; blocks 3, 11 and 4
        // are added by hand from the next one on. The roll below still happens, so a candidate
        // from step 2 can start already.
        if (!steps.hasGameState(8034)) {
            steps.putGameState(8034, 1);
            halveDelay = true;
        } else {
            if (!steps.hasGameState(28)) {
                eraRoller->setWeight(3, 100);
            } else {
                extraEraFlag = true;
            }
            if (!steps.hasGameState(2022)) {
                eraRoller->setWeight(11, 100);
            } else {
                extraEraFlag = true;
            }
            KVMapShipSprite* ship = m_host.getShipSprite();
            const int captainLevel = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
            // Block 4 needs state 28 or 2022 to be present, besides a captain above level 20. With
            // 28 set and 2022 not, blocks 11 and 4 both get weight 100. A missing ship or captain
            // counts as level 0 and keeps block 4 out.
            if (extraEraFlag && !steps.hasGameState(31) && captainLevel > 20) {
                eraRoller->setWeight(4, 100);
            }
        }
        // An empty roll starts nothing: there is no era block to schedule.
        const int result = eraRoller->roll();
        if (result > 0) {
            applyEraResult(result, eraScheduled);
        }
    }

    // 4. Story phase 2.
    if (m_host.getStoryPhase() == 2 && !steps.hasGameState(6082)) {
        // State 6082 makes this happen once, however many ticks pass in phase 2.
        steps.scheduleZoneBlock(6077, -1, steps.turn() + 2080 + rollDie(1040));
        steps.insertGameState(6082, 1);
        joinEnvoyToCoalition();
    }

    // 5. Vignettes.
    if (!eraScheduled) {
        // While crew member 5000 is aboard, block 5217 is scheduled unless one of the three blocks
        // is already waiting. A null row and a row with id -1 both mean that the block is not
        // scheduled.
        if (turnCrewMemberByStoryId(m_host.getShipSprite(), 5000) != nullptr) {
            CCGGameDb& db = steps.db();
            bool anyScheduled = false;
            for (int block : {5213, 5214, 5217}) {
                KVEGameBlockZoneModel* row = gamedb::readGameBlockZoneByBlockId(db, block);
                anyScheduled = anyScheduled || (row != nullptr && row->getId() != -1);
            }
            if (!anyScheduled) {
                steps.scheduleZoneBlock(5217, -1, -1);
            }
        }
        const int turn = steps.turn();
        KVEWeightedRoller* vignettes = KVEWeightedRoller::create();
        auto addUnless = [&](int id, int weight, int state) {
            if (!steps.hasGameState(state)) {
                vignettes->setWeight(id, weight);
            }
        };
        if (turn > 1000) {
            sg::SGArray* blocks = m_host.getDataDb()->readBlock2sByEventType("VignetteEvent");
            for (unsigned int i = 0; blocks != nullptr && i < blocks->count(); ++i) {
                auto* block = static_cast<KVEBlock2Model*>(blocks->objectAtIndex(i));
                if (m_screens.checkBlockPreconditions(block)) {
                    vignettes->setWeight(block->getId(), 10);
                }
            }
            const bool coalition = steps.hasGameState(24);
            // Block 163 comes before 164: with state 24 set, only 163 is weighted until its mark
            // sets 132, and then 164 until 131 is set. A weight of 100 makes either ten times as
            // likely as a single block of weight 10.
            if (!steps.hasGameState(132) && coalition) {
                vignettes->setWeight(163, 100);
            } else if (!steps.hasGameState(131) && coalition) {
                vignettes->setWeight(164, 100);
            }
            addUnless(4000, 10, 4009);
            addUnless(4022, 10, 4011);
            addUnless(4026, 10, 4012);
            addUnless(4032, 10, 4020);
        }
        if (turn > 2500) {
            addUnless(4040, 10, 4040);
        }
        if (turn > 5000) {
            addUnless(157, 10, 128);
            addUnless(265, 10, 239);
            addUnless(333, 10, 340);
        }
        if (steps.hasGameState(26)) {
            addUnless(3101, 15, 3100);
            // State 239 is the mark of vignette 265, so 3200 can follow once that one has been
            // rolled.
            if (!steps.hasGameState(3200) && steps.hasGameState(239)) {
                vignettes->setWeight(3200, 15);
            }
            addUnless(3145, 15, 3130);
        }
        if (steps.hasGameState(27)) {
            addUnless(2200, 10, 2201);
        }
        const int result = vignettes->roll();
        if (result > 0) {
            if (result == 4032) {
                steps.scheduleRegionBlock(4032, -1, -1);
            } else {
                steps.scheduleZoneBlock(result, -1, 0);
            }
            // A result without a row gets no mark, so only its own preconditions decide whether it
            // can be rolled again.
            for (const EraVignetteMark& mark : kEraVignetteMarks) {
                if (mark.result == result) {
                    steps.putGameState(mark.state, 1);
                    halveDelay = halveDelay || mark.halveDelay;
                }
            }
        }
    }

    // 6. Next tick.
    steps.cancelBlock(15);
    const int delay = eraTickDelay(steps.turn());
    steps.scheduleRegionBlock(15, -1, steps.turn() + (halveDelay ? delay / 2 : delay));
}

// Turns a rolled era block into scheduled blocks and game states. eraScheduled is only ever set to
// true here; where it is left alone, runEraTick goes on to the vignettes in the same tick.
void KVPostCodes::applyEraResult(int result, bool& eraScheduled)
{
    KVStorySteps steps(m_host);
    switch (result) {
    case 3:
        steps.scheduleZoneBlock(8000, -1, -1);
        steps.insertGameState(8002 + randomBelow(3), 1);
        // State 28 keeps runEraTick from adding block 3 by hand again; state 31 does the same for
        // block 4 below.
        steps.putGameState(28, 1);
        eraScheduled = true;
        break;
    case 4:
        steps.scheduleZoneBlock(9001, -1, -1);
        steps.insertGameState(9002 + randomBelow(2), 1);
        steps.putGameState(31, 1);
        eraScheduled = true;
        chooseSwarmQuadrant();
        break;
    case 10:
        if (!steps.hasGameState(2306) && !steps.hasGameState(2320)) {
            constexpr int chain[5][2] = {{2301, 2301}, {2302, 2302}, {2303, 2303}, {2304, 2309}, {2305, 2310}};
            // Takes one link per result, the first whose state is absent. With 2301, 2302 and 2303
            // set, block 2309 is scheduled and state 2304 is set.
            for (const auto& link : chain) {
                if (!steps.hasGameState(link[0])) {
                    steps.scheduleZoneBlock(link[1], -1, 0);
                    steps.putGameState(link[0], 1);
                    break;
                }
            }
            // Reached once 2306 or 2320 is set. No block is scheduled, so the vignettes still run
            // in this tick, and state 27 set here already admits vignette 2200.
            eraScheduled = true;
        } else if (steps.turn() < 52000 && m_host.getStoryPhase() != 9) {
            steps.putGameState(23, 9);
            steps.putGameState(27, 1);
        }
        break;
    case 11:
        steps.scheduleZoneBlock(2048, -1, -1);
        steps.insertGameState(2022, 1);
        eraScheduled = true;
        steps.putGameState(10002, 1);
        break;
    default:
        steps.scheduleZoneBlock(result, -1, -1);
        eraScheduled = true;
        break;
    }
}

// Picks one of the quadrants connected to that of region 45 and records it in two states: 9030
// plus its faction id, and 9011 holding its region id.
void KVPostCodes::chooseSwarmQuadrant()
{
    KVStorySteps steps(m_host);
    CCGGameDb& db = steps.db();
    KVEMapQuadrantModel* home = gamedb::readMapQuadrantByRegion(db, 45);
    sg::SGArray* connected =
        home != nullptr && home->getId() != -1 ? gamedb::readMapQuadrantsConnectedTo(db, home->getId()) : nullptr;
    if (connected == nullptr || connected->count() == 0) {
        // No quadrant to take: the swarm's place stays unset.
        return;
    }
    KVEMapQuadrantModel* chosen = nullptr;
    for (unsigned int i = 0; i < connected->count(); ++i) {
        auto* quadrant = static_cast<KVEMapQuadrantModel*>(connected->objectAtIndex(i));
        const int faction = quadrant->getFactionId();
        // The loop runs to the end, so the last quadrant of factions 1 to 3 wins, while the second
        // group only fills an empty choice. Factions 5, 2, 7, 3 in that order choose 5, then 2,
        // and finally 3.
        if (faction >= 1 && faction <= 3) {
            chosen = quadrant;
        } else if (chosen == nullptr && (faction == 4 || faction == 5 || faction == 7 || faction == 8 || faction == 9)) {
            chosen = quadrant;
        }
    }
    if (chosen == nullptr) {
        // With no listed faction among them, the last connected quadrant is taken. The list is not
        // empty here, so count less one is a valid index.
        chosen = static_cast<KVEMapQuadrantModel*>(connected->objectAtIndex(connected->count() - 1));
    }
    steps.putGameState(chosen->getFactionId() + 9030, 1);
    steps.putGameState(9011, chosen->getRegionId());
}

void KVPostCodes::joinEnvoyToCoalition()
{
    CCGGameDb* db = m_host.getGameDb();
    if (gamedb::lookupGameContactByStoryId(*db, 6000) == 0) {
        applyPostCode(6011, 0);
    }
    // Looked up again because code 6011 may have brought the contact in; if there is still none,
    // nothing is changed.
    const int id = gamedb::lookupGameContactByStoryId(*db, 6000);
    if (id == 0) {
        return;
    }
    KVEGameContactModel* envoy = gamedb::readGameContact(*db, id);
    if (envoy == nullptr || envoy->getId() == -1) {
        return;
    }
    envoy->setFactionId(12);
    envoy->setMissionGoalType(4);
    envoy->setMissionGoalId(6022);
    // The new faction and goal are set on the model above and reach the save with this call.
    gamedb::updateGameContact(*db, envoy);
}
