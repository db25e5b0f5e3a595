// Post code 99: the galaxy leaves one story phase and enters another.
#include <cstdlib>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Replaces the region's rumor: the row found for the region is deleted before the new one goes in,
// so a second call for the same region overrides the first.
void storyPhaseReplaceQuadrantRumor(CCGGameDb& db, int regionId, int type, int started, int ending, int knows)
{
    KVERumorQuadrantModel* old = gamedb::readRumorQuadrantByRegion(db, regionId);
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorQuadrant(db, old->getId());
    }
    KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
    rumor->setRegionId(regionId);
    rumor->setRumorType(type);
    rumor->setTurnStarted(started);
    rumor->setTurnEnding(ending);
    rumor->setCharacterKnows(knows);
    gamedb::insertRumorQuadrant(db, rumor);
}

}  // namespace

// State 23 holds the current phase. Going from 3 to 4 runs windDownPhase(3), then setUpPhase(4),
// and then stores 4. The old value has to be read before it is overwritten, and with no state 23
// yet there is nothing to wind down. A phase without a case of its own is still stored.
void KVPostCodes::runStoryPhase(int newPhase)
{
    KVStorySteps steps(m_host);
    if (steps.hasGameState(23)) {
        windDownPhase(steps.gameStateValue(23));
    }
    setUpPhase(newPhase);
    steps.putGameState(23, newPhase);
}

void KVPostCodes::windDownPhase(int oldPhase)
{
    KVStorySteps steps(m_host);
    CCGGameDb& db = steps.db();
    switch (oldPhase) {
    case 1:
        steps.cancelBlock(2002);
        break;
    case 2: {
        const int envoyId = gamedb::lookupGameContactByStoryId(db, 6000);
        if (envoyId != 0) {
            KVEGameContactModel* envoy = gamedb::readGameContact(db, envoyId);
            // The envoy passes to faction 12 and loses its mission goal. The pending missions
            // below are tied to the same check, so without an envoy they stay as they are.
            envoy->setFactionId(12);
            envoy->setMissionGoalId(0);
            envoy->setMissionGoalType(0);
            gamedb::updateGameContact(db, envoy);
            for (int missionType : {6020, 6021}) {
                for (int i = 0; i < 8; ++i) {
                    gamedb::deleteGameMissionPendingByType(db, missionType);
                }
            }
        }
        // setUpPhase(2) inserts state 6082, so this part runs only if that state has been dropped
        // since.
        if (!steps.hasGameState(6082)) {
            // Listing each type twice gives two contacts of 55 and two of 56. Each gets its own
            // roll for the faction whose space it appears in, but all belong to faction 12.
            for (int type : {55, 55, 56, 56}) {
                KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInFaction(db, 9, rollDie(9));
                m_host.createContact(type, 12, zone->getId(), "", -1);
            }
            steps.writeSystemLog("The United Coalitions early calming effect has begun to fade. Momentarily restrained "
                                 "while observing the Coalition's effect, the factions are beginning to flex their "
                                 "muscle once again.",
                                 8, -1);
        }
        break;
    }
    case 3: {
        // State 8034 has an even chance of outliving the phase; phases 4, 11 and 12 end with the
        // same toss.
        if (coinFlip()) {
            steps.dropGameState(8034);
        }
        steps.putGameState(29, 1);
        KVEGameContactModel* carrier = gamedb::readGameContactByStoryId(db, 8007);
        if (carrier != nullptr && carrier->getId() != -1) {
            // The contact is found by story id but changed and saved through a second read by row
            // id, the same way changeContactRep works.
            KVEGameContactModel* full = gamedb::readGameContact(db, carrier->getId());
            full->setMissionGoalId(0);
            full->setMissionGoalType(0);
            gamedb::updateGameContact(db, full);
        }
        // State 8020 decides who gets the credit for the cure: at 100 or more it is the captain's
        // crew, while at 99, or with no such state, the doctors announce it and no standing is
        // gained.
        if (steps.hasGameState(8020) && steps.gameStateValue(8020) >= 100) {
            steps.putGameState(30, 1);
            steps.writeSystemLog("Word spreads from world to world that the crew of a lone independent captain "
                                 "carried the cure for the crimson pox to the stricken systems. The plague is broken.",
                                 8, -1);
            // Faction 11 gets no share; the other factions up to 12 each get their own gain and
            // their own line in the captain's log.
            for (int faction = 1; faction <= 12; ++faction) {
                if (faction == 11) {
                    continue;
                }
                KVECharacterRankModel* rank = m_host.getCharacterRank(faction);
                const int rep = rank->getRep();
                int gain = 0;
                // The gain depends on the standing so far. A rep of -80 gains 50 to 59 and so is
                // not fully made good, -20 gains 20 to 29, enough to cover the deficit, and 10
                // gains 35 to 44. Exactly -50 falls in the middle case and 0 in the last.
                if (rep < -50) {
                    gain = 50 + randomBelow(10);
                } else if (rep < 0) {
                    gain = std::abs(rep) + randomBelow(10);
                } else {
                    gain = 35 + randomBelow(10);
                }
                rank->addRep(gain);
                gamedb::updateCharacterRank(db, rank);
                steps.writeCaptainsLog(storyText("For our part in taking on the crimson pox, we have gained %d Rep "
                                                 "with %s.",
                                                 gain, factionShortName(faction)),
                                       10, m_host.mapRegionId());
            }
        } else {
            steps.writeSystemLog("The order of Zodavaz Doctors has announced their success in synthesizing a curing "
                                 "agent for the crimson pox. In order to reach as many as possible, they have shared "
                                 "the formula publicly. While the crimson pox may hold on a little longer, the era of "
                                 "the plague has ended. ",
                                 8, -1);
        }
        break;
    }
    case 4: {
        if (coinFlip()) {
            steps.dropGameState(8034);
        }
        for (int quest = 9000; quest <= 9004; ++quest) {
            steps.dropQuestState(quest);
        }
        // Takes back the region block that setUpPhase(4) planned for the swarm's centre, in case
        // it is still waiting.
        steps.cancelBlock(9026);
        // Set on leaving phase 4 and dropped again by setUpPhase(4), so a new phase 4 starts
        // without it.
        steps.putGameState(32, 1);
        for (int block : {9036, 9035, 9054, 9057, 9065}) {
            steps.cancelBlock(block);
        }
        // The centre rumor of type 8 is stored with -1 instead of a real ending turn, so it is
        // removed by hand. The type 9 rumors around it carry ending turns of their own and are
        // left alone.
        KVERumorQuadrantModel* centre = gamedb::readRumorQuadrantByType(db, 8);
        if (centre != nullptr && centre->getId() != -1) {
            gamedb::deleteRumorQuadrant(db, centre->getId());
        }
        break;
    }
    case 11:
    case 12:
        steps.dropGameState(10002);
        if (coinFlip()) {
            steps.dropGameState(8034);
        }
        break;
    default:
        break;
    }
}

void KVPostCodes::setUpPhase(int newPhase)
{
    KVStorySteps steps(m_host);
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    switch (newPhase) {
    case 1:
        // From here on, post code 21 no longer moves quest states 6000 and 6001 when it postpones
        // block 6064.
        steps.putGameState(24, 1);
        steps.writeSystemLog("The quadrant Senates have voted for a United Coalition, led by the Arbiter Tamsyrelra "
                             "Venn, to bind the factions to a common peace.",
                             8, -1);
        // At turn 1000 a roll of 400 plans the block for turn 3960.
        steps.scheduleZoneBlock(6068, -1, turn + 2560 + rollDie(1040));
        steps.cancelBlock(6057);
        break;
    case 2:
        joinEnvoyToCoalition();
        steps.insertGameState(25, 1);
        steps.writeSystemLog("The United Coalition has been ratified by the Senates of every quadrant; its envoys "
                             "now speak for the galaxy's peace.",
                             8, -1);
        steps.scheduleZoneBlock(6077, -1, steps.turn() + 2080 + rollHalfToFull(1040));
        // windDownPhase(2) checks this state and, while it exists, adds no new contacts and no log
        // line about the fading calm.
        steps.insertGameState(6082, 1);
        break;
    case 3: {
        steps.writeSystemLog("Across the galaxy, a new killer has emerged -- the crimson pox. Fevers, chills, sweats "
                             "and a hacking cough tinged with blood all warn of coming waves of fever that will steam "
                             "brains and burst blood vessels in the lungs. It is spreading faster than any would like "
                             "to admit. ",
                             8, -1);
        steps.putGameState(28, 3);
        steps.putGameState(8019, 1);
        const int zoneId = m_host.currentZoneId();
        // With no current zone, the phase still starts with its states and news but without a
        // local outbreak.
        if (zoneId > 0) {
            KVERumorZoneModel* old = gamedb::readRumorZoneByZone(db, zoneId);
            // The zone's earlier rumor is deleted first, so the plague takes its place instead of
            // standing beside it.
            if (old != nullptr && old->getId() != -1) {
                gamedb::deleteRumorZone(db, old->getId());
            }
            gamedb::readMapZone(db, zoneId);
            KVERumorZoneModel* plague = KVERumorZoneModel::create();
            plague->setMapZoneId(zoneId);
            plague->setRumorType(16);
            // Rolled in its own statement so that the two rolls keep a fixed order. At turn 1000,
            // rolls of 300 and 80 end the outbreak at 1880.
            const int first = rollDie(500);
            plague->setTurnEnding(turn + first + 500 + rollDie(200));
            plague->setTurnStarted(turn);
            plague->setCharacterKnows(1);
            gamedb::insertRumorZone(db, plague);
            gamedb::deleteGameZoneEconByMapZone(db, zoneId);
        }
        break;
    }
    case 4: {
        // State 9011 holds the region id of the swarm's centre and has to be set before this phase
        // begins: the type 8 rumor, block 9026 and the name in the news all depend on it.
        const int swarm = steps.gameStateValue(9011);
        KVEMapQuadrantModel* centre = gamedb::readMapQuadrantByRegion(db, swarm);
        storyPhaseReplaceQuadrantRumor(db, swarm, 8, turn, -1, 1);
        for (int i = 0; i < 3; ++i) {
            KVEMapQuadrantModel* spread = gamedb::readMapQuadrantRandomActive(db);
            // A pick that hits the centre is skipped and not rolled again, since a type 9 rumor
            // would replace the type 8 one just written. Picks can also repeat, in which case the
            // later rumor replaces the earlier, so there may be fewer than three.
            if (spread != nullptr && spread->getId() != -1 && spread->getRegionId() != swarm) {
                // At turn 1000 a roll of 250 ends this rumor at 2450. It starts unknown to the
                // character, while the centre's rumor is known at once.
                storyPhaseReplaceQuadrantRumor(db, spread->getRegionId(), 9, turn, turn + 1200 + rollDie(600), 0);
            }
        }
        steps.scheduleRegionBlock(9026, swarm, -1);
        steps.putGameState(9012, 0);
        steps.writeSystemLog(storyText("Swelling like a tide from hidden brood sites, the duvori xeno have awoken in "
                                       "another deadly cycle of breeding and destruction. At the center of their "
                                       "resurgence is the %s.",
                                       centre != nullptr ? centre->getName().c_str() : ""),
                             8, -1);
        steps.putGameState(31, 1);
        steps.dropGameState(32);
        steps.dropGameState(33);
        steps.putGameState(9008, 1);
        steps.scheduleZoneBlock(9010, -1, turn + 4160 + rollDie(1040));
        steps.scheduleRegionBlock(9083, -1, -1);
        break;
    }
    case 9:
        // windDownPhase has no case for 9, so leaving that phase does not clear this state.
        steps.putGameState(27, 9);
        break;
    case 11: {
        // State 13 is a running balance: phase 11 adds 1 and phase 12 takes 2 away, so 3 becomes 4
        // or 1.
        steps.raiseGameState(13, 1);
        for (int quest = 2022; quest <= 2025; ++quest) {
            steps.dropQuestState(quest);
        }
        steps.writeSystemLog("The United Coalition pushes again: its Arbiter calls the factions to a second accord "
                             "and sends envoys to every capital.",
                             8, -1);
        // One roll serves both blocks, which keeps 10008 exactly 520 turns ahead of 10002. At turn
        // 1000 a roll of 700 gives 6900 for 10002 and 6380 for 10008.
        const int t1 = turn + 5200 + rollDie(1500);
        steps.scheduleZoneBlock(10002, -1, t1);
        steps.scheduleZoneBlock(10008, -1, t1 - 520);
        break;
    }
    case 12: {
        steps.raiseGameState(13, -2);
        steps.putGameState(10003, 0);
        // Game states and blocks are numbered separately: this sets state 10004, while the block
        // 10004 planned below is another thing.
        steps.putGameState(10004, 8);
        for (int quest = 2022; quest <= 2025; ++quest) {
            steps.dropQuestState(quest);
        }
        steps.writeSystemLog("The United Coalition falters; two Great Houses step forward to claim the leadership it "
                             "is losing.",
                             8, -1);
        const int t1 = turn + 5200 + rollDie(1500);
        // Phase 12 leads up to block 10004 where phase 11 has 10002, with the same lead of 520
        // turns for 10008.
        steps.scheduleZoneBlock(10004, -1, t1);
        steps.scheduleZoneBlock(10008, -1, t1 - 520);
        break;
    }
    default:
        break;
    }
}
