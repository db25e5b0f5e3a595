/*
 * Ends or starts rumours about planets and quadrants, with at most one such change per call. Both
 * steps work alike: a random expired rumour is looked for first, and if there is one, it is
 * deleted, logged and may change the influence of contacts, and the call returns. Otherwise a
 * rumour may start at a random place, its type drawn from weights set by story phase and turn.
 * Nothing is kept in the object between calls, so the saved rows and the current turn decide what
 * happens next.
 */
#include "turn/KVGalaxyRumors.h"

#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneLists.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

void galaxyRumorWeights(KVEWeightedRoller* roller, std::initializer_list<std::pair<int, int>> weights)
{
    // The weights are set in list order, and the steps below rely on a later weight for a type
    // replacing an earlier one: a 0 switches off a type that had a weight before.
    for (const auto& [id, weight] : weights) {
        roller->setWeight(id, weight);
    }
}

}  // namespace

void KVGalaxyRumors::planetRumorStep()
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    const int turn = steps.turn();

    KVERumorPlanetModel* ended = gamedb::readRumorPlanetRandomExpired(*db, turn);
    if (ended != nullptr && ended->getId() != -1) {
        // The row goes first; the model already read from it still supplies the type, name and
        // region used below.
        gamedb::deleteRumorPlanet(*db, ended->getId());
        const char* name = planetRumorName(ended->getRumorType());
        const int region = ended->getRegionId();
        steps.writeSystemLog(storyText("The %s on %s Rumor has ended.", name, ended->getName().c_str()), 1, region);
        const int type = ended->getRumorType();
        if ((type >= 1 && type <= 7) || type == 13) {
            // Types 1 to 7 and 13 cost influence, 8 to 12 bring it. The second log line is written
            // only when the update returns more than 0.
            if (gamedb::updateGameContactInfluenceByPlanet(*db, ended->getMapPlanetId(), -rollHalfToFull(20)) > 0) {
                steps.writeSystemLog(storyText("Contacts on %s have lost Influence due to the %s.",
                                               ended->getName().c_str(), name),
                                     1, region);
            }
        } else if (type >= 8 && type <= 12) {
            if (gamedb::updateGameContactInfluenceByPlanet(*db, ended->getMapPlanetId(), rollHalfToFull(25)) > 0) {
                steps.writeSystemLog(storyText("Contacts on %s have gained Influence due to the %s.",
                                               ended->getName().c_str(), name),
                                     1, region);
            }
        }
        return;
    }

    // The half is a whole-number division: with 7 planets no new rumour starts while 3 are stored,
    // and with a single planet none can start.
    if (gamedb::countRumorPlanetAll(*db) >= gamedb::countMapPlanet(*db) / 2) {
        return;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetRandom(*db);
    // A planet that already has a rumour uses up the call; no second planet is drawn.
    if (planet == nullptr || planet->getId() == -1 || gamedb::countRumorPlanet(*db, planet->getId()) > 0) {
        return;
    }

    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    if (gamedb::countRumorPlanetOrbital(*db) >= 4) {
        for (int type = 1; type <= 6; ++type) {
            roller->setWeight(type, 20);
        }
    }
    galaxyRumorWeights(roller, {{12, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}});
    if (m_host.hasReachedStoryPhase(4)) {
        roller->setWeight(13, 12);
    }
    switch (m_host.getStoryPhase()) {
    case 1: galaxyRumorWeights(roller, {{5, 0}, {8, 20}}); break;
    case 2: galaxyRumorWeights(roller, {{3, 30}, {1, 0}, {12, 20}}); break;
    case 3: galaxyRumorWeights(roller, {{3, 30}, {1, 0}, {5, 0}, {7, 60}, {9, 20}}); break;
    case 4: galaxyRumorWeights(roller, {{6, 40}, {13, 80}, {8, 40}, {12, 0}, {4, 0}}); break;
    case 8: galaxyRumorWeights(roller, {{5, 60}, {11, 20}}); break;
    case 11: galaxyRumorWeights(roller, {{12, 10}, {3, 30}}); break;
    case 12: galaxyRumorWeights(roller, {{11, 10}, {1, 30}}); break;
    default: break;
    }
    // This comes after the phase weights and so overrides them: in phase 8, type 5 weighs 0 on
    // turn 899, 10 on turn 900 and its phase weight of 60 from turn 5200 on.
    if (turn < 900) {
        roller->setWeight(5, 0);
    } else if (turn < 5200) {
        roller->setWeight(5, 10);
    }

    int type = roller->roll();
    // Types 11 and 12 need a zone of type 10 on the planet. Without one, the type is drawn evenly
    // from 8, 9 and 10, whatever their weights are.
    if ((type == 11 || type == 12) && gamedb::countMapZoneByPlanetAndType(*db, planet->getId(), 10) == 0) {
        static constexpr int kSites[] = {9, 8, 10};
        type = kSites[randomBelow(3)];
    }
    KVERumorPlanetModel* rumor = KVERumorPlanetModel::create();
    rumor->setMapPlanetId(planet->getId());
    rumor->setRumorType(type);
    rumor->setTurnStarted(turn);
    // Drawn in its own statement because C++ does not fix the order in which the operands of + are
    // evaluated; two draws in one sum could swap places in the random sequence.
    const int first = randomBelow(200);
    rumor->setTurnEnding(turn + 301 + first + rollHalfToFull(500));
    gamedb::insertRumorPlanet(*db, rumor);
}

void KVGalaxyRumors::quadrantRumorStep()
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    const int turn = steps.turn();

    KVERumorQuadrantModel* ended = gamedb::readRumorQuadrantRandomExpired(*db, turn);
    if (ended != nullptr && ended->getId() != -1) {
        gamedb::deleteRumorQuadrant(*db, ended->getId());
        steps.writeSystemLog(storyText("The %s on %s Rumor has ended.", quadrantRumorName(ended->getRumorType()),
                                       ended->getName().c_str()),
                             1, ended->getRegionId());
        int change = 0;
        // Types not listed leave the change at 0, which skips the influence update below.
        switch (ended->getRumorType()) {
        case 1: case 3: case 6: case 9: change = -(randomBelow(12) + 1); break;
        case 2: case 4: case 5: change = randomBelow(12) + 1; break;
        case 8: change = -rollHalfToFull(16); break;
        default: break;
        }
        if (change != 0) {
            gamedb::updateGameContactInfluenceByRegion(*db, ended->getRegionId(), change);
        }
        return;
    }

    if (gamedb::countRumorQuadrantAll(*db) >= gamedb::countMapQuadrant(*db) / 2) {
        return;
    }
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantRandomActive(*db);
    // Quadrant rumours are keyed by region id, not by the quadrant's own id, both in this check
    // and in the new row.
    if (quadrant == nullptr || quadrant->getId() == -1 ||
        gamedb::countRumorQuadrant(*db, quadrant->getRegionId()) > 0) {
        return;
    }
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    galaxyRumorWeights(roller, {{1, 20}, {2, 20}, {4, 20}, {5, 20}, {3, 20}, {6, 20}});
    if (turn < 3000) {
        galaxyRumorWeights(roller, {{3, 10}, {6, 10}, {5, 30}});
    }
    if (m_host.hasReachedStoryPhase(4)) {
        roller->setWeight(9, 8);
    }
    switch (m_host.getStoryPhase()) {
    case 1: galaxyRumorWeights(roller, {{4, 0}}); break;
    case 2: galaxyRumorWeights(roller, {{4, 30}, {1, 30}}); break;
    case 3: galaxyRumorWeights(roller, {{2, 40}}); break;
    case 4: galaxyRumorWeights(roller, {{3, 0}, {9, 50}, {6, 20}, {4, 0}, {5, 0}}); break;
    case 9: galaxyRumorWeights(roller, {{6, 30}, {3, 30}}); break;
    case 11: galaxyRumorWeights(roller, {{1, 30}}); break;
    case 12: galaxyRumorWeights(roller, {{2, 30}}); break;
    default: break;
    }
    // Comes after the phase weights on purpose of order: phase 9 gives types 3 and 6 a weight of
    // 30, but before turn 900 they still end at 0.
    if (turn < 900) {
        galaxyRumorWeights(roller, {{3, 0}, {6, 0}});
    }
    KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
    rumor->setRegionId(quadrant->getRegionId());
    rumor->setRumorType(roller->roll());
    rumor->setTurnStarted(turn);
    const int first = randomBelow(250);
    // The rumour runs 202 to 950 turns: started on turn 1000, draws of 0 and 0 end it on 1202,
    // draws of 249 and 499 on 1950.
    rumor->setTurnEnding(turn + 202 + first + randomBelow(500));
    gamedb::insertRumorQuadrant(*db, rumor);
}
