/*
 * Starts and settles conflicts and alliances between factions: one call of conflictStep either
 * settles one whose end has come or tries to begin another, never both. Length, starting scores,
 * type and the two sides are drawn, with the story phase shifting the weights. A pair that already
 * has a conflict gets points on it instead of a second row. resolveConflict compares the scores,
 * logs the result, shifts contact influence and deletes the row.
 */
#include "storyengine/KVFactionConflicts.h"

#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/GateNeighbours.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVStorySteps.h"

int KVFactionConflicts::drawSecondFaction(int first, int factionType)
{
    CCGGameDb* db = m_host.getGameDb();
    for (int draw = 0; draw < kFactionDraws; ++draw) {
        KVEMapFactionModel* faction = factionType > 0 ? gamedb::readMapFactionRandom(*db, first, factionType)
                                                      : gamedb::readMapFactionRandom(*db, first);
        // An id of -1 ends the search at once, while 0 is drawn again, up to kFactionDraws times.
        // Either way the caller gets -1 when no faction was found.
        if (faction->getId() == -1) {
            return -1;
        }
        if (faction->getId() != 0) {
            return faction->getId();
        }
    }
    return -1;
}

void KVFactionConflicts::conflictStep()
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    const int turn = steps.turn();

    // One ended conflict is settled per call, and others wait for later calls. This comes before
    // the limit below, so a full table can still empty.
    KVEGameConflictModel* ended = gamedb::readGameConflictEnded(*db, turn);
    if (ended != nullptr && ended->getId() != -1) {
        resolveConflict(ended);
        return;
    }
    if (gamedb::countGameConflicts(*db) >= kMaxConflicts) {
        return;
    }

    KVEGameConflictModel* conflict = KVEGameConflictModel::create();
    conflict->setTurnStarted(turn);
    // Drawn in a statement of its own because C++ leaves the order of calls within one sum open,
    // and the generator's sequence would depend on it. On turn 1000 a span of 500 and a roll of
    // 150 end the conflict on turn 1851.
    const int span = randomBelow(1500);
    conflict->setTurnEnding(turn + 201 + span + rollHalfToFull(200));
    conflict->setFactionScore(randomBelow(20) + 1);
    conflict->setFactionScore2(randomBelow(20) + 1);

    KVEWeightedRoller* types = KVEWeightedRoller::create();
    for (int type = 1; type <= 7; ++type) {
        // Equal weights are the base that the phases adjust. In phase 1 type 4 drops to 0 and type
        // 3 rises to 40, so the total stays 140 and type 3 comes up 2 times in 7.
        types->setWeight(type, 20);
    }
    bool pressure = false;
    switch (m_host.getStoryPhase()) {
    case 1: types->setWeight(4, 0); types->setWeight(3, 40); break;
    case 2: types->setWeight(4, 0); types->setWeight(7, 10); types->setWeight(6, 40); types->setWeight(3, 40); break;
    case 3: types->setWeight(4, 0); types->setWeight(1, 40); types->setWeight(2, 40); break;
    case 4: types->setWeight(4, 0); types->setWeight(6, 30); types->setWeight(5, 30); break;
    case 9: types->setWeight(3, 30); types->setWeight(6, 30); break;
    case 11:
        types->setWeight(4, 0); types->setWeight(3, 30); types->setWeight(6, 50); types->setWeight(7, 20);
        pressure = true;
        break;
    case 12:
        types->setWeight(4, 30); types->setWeight(3, 30); types->setWeight(5, 10); types->setWeight(6, 10);
        pressure = true;
        break;
    default: break;
    }
    const int type = types->roll();
    conflict->setConflictType(type);

    int first = -1;
    int second = -1;
    if (type == 5 || type == 6) {
        // Both sides of a type 5 or 6 pairing are drawn with the same faction type.
        const int factionType = coinFlip() ? 2 : 1;
        first = gamedb::readMapFactionRandom(*db, 0, factionType)->getId();
        second = first > 0 ? drawSecondFaction(first, factionType) : -1;
    } else if (pressure && gamedb::readGameConflictBetween(*db, 4, 1)->getId() == -1) {
        first = 4;
        second = 1;
    } else if (coinFlip() || pressure) {
        first = gamedb::readMapFactionRandom(*db, 0, 2)->getId();
        second = first > 0 ? drawSecondFaction(first, 1) : -1;
    } else {
        first = gamedb::readMapFactionRandom(*db, 0)->getId();
        second = first > 0 ? drawSecondFaction(first, 0) : -1;
    }
    // A map without a fitting pair of factions starts nothing.
    if (first <= 0 || second <= 0) {
        return;
    }
    conflict->setFactions(first, second);

    KVEGameConflictModel* running = gamedb::readGameConflictBetween(*db, first, second);
    // The new conflict is dropped unsaved. One side of the running one, chosen by coin, gains 1 to
    // 30 points, and nothing is logged.
    if (running->getId() != -1) {
        const bool firstSide = coinFlip();
        running->addScore(firstSide ? running->getFactionId() : running->getFactionId2(), randomBelow(30) + 1);
        gamedb::updateGameConflict(*db, running);
        return;
    }
    // Requirement code 10014 leaves state 10011 or 10012. Faction 1 or 4 then starts with 1 to 30
    // points on top of its drawn 1 to 20, so 12 and 25 make 37.
    if (steps.hasGameState(10011) && (first == 1 || second == 1)) {
        conflict->addScore(1, randomBelow(30) + 1);
    }
    if (steps.hasGameState(10012) && (first == 4 || second == 4)) {
        conflict->addScore(4, randomBelow(30) + 1);
    }
    // The id is set before the conflict is handed to the ship's log below.
    conflict->setId(gamedb::insertGameConflict(*db, conflict));
    const bool alliance = type == 5 || type == 6;
    steps.writeSystemLog(storyText(alliance ? "%s and %s formed a new %s." : "%s and %s have begun a %s Conflict.",
                                   factionName(first), factionName(second), conflictName(type)),
                         3, -1);
    steps.writeShipsLogConflict(conflict);
}

void KVFactionConflicts::resolveConflict(KVEGameConflictModel* conflict)
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    // A tie goes to the second faction: at 15 to 15 firstWins is false.
    const bool firstWins = conflict->getFactionScore() > conflict->getFactionScore2();
    const int winner = firstWins ? conflict->getFactionId() : conflict->getFactionId2();
    const int loser = firstWins ? conflict->getFactionId2() : conflict->getFactionId();

    steps.writeShipsLogConflict(conflict);

    if (m_host.getStoryPhase() == 12) {
        // In phase 12 a win moves the faction's state up by 2 to 4 and a loss moves it down by 1
        // or 2. A conflict between 1 and 4 changes both states; one without them changes neither.
        for (const auto& [faction, state] : {std::pair{1, 10003}, std::pair{4, 10004}}) {
            int change = 0;
            if (faction == winner) {
                change = 2 + randomBelow(3);
            } else if (faction == loser) {
                change = -1 - randomBelow(2);
            } else {
                continue;
            }
            steps.raiseGameState(state, change);
        }
    }

    const std::string type = conflictName(conflict->getConflictType());
    const char* win = factionName(winner);
    const char* lose = factionName(loser);
    std::string line;
    bool punish = true;
    switch (conflict->getConflictType()) {
    case 1:
    case 2:
        line = storyText("The economic pressure exerted by %s has defeated %s in a %s Conflict.", win, lose, type.c_str());
        break;
    case 3:
        line = storyText("Secrets were stolen by both sides of the %s Conflict, but %s emerged with the strong upper "
                         "hand over %s.",
                         type.c_str(), win, lose);
        break;
    case 4:
        line = storyText("Many died on both sides of the %s Conflict, but in the end %s emerged the victor over %s.",
                         type.c_str(), win, lose);
        break;
    case 7:
        line = storyText("Many death warrants were served by both sides of the %s Conflict, but in the end %s spilt "
                         "more blood than %s.",
                         type.c_str(), win, lose);
        break;
    case 5:
        line = storyText("The alliance between %s and %s has disintegrated at last. In the end, %s emerged stronger.",
                         win, lose, win);
        punish = false;
        break;
    case 6:
        line = storyText("The treaties holding the trade alliance between %s and %s have been nullified. In the end, "
                         "%s profited the most.",
                         win, lose, win);
        punish = false;
        break;
    default:
        // An unknown type leaves the line empty, so no system log is written and the loser is not
        // punished, but the winner still gains and the row is still deleted.
        punish = false;
        break;
    }
    if (!line.empty()) {
        steps.writeSystemLog(line, 4, -1);
    }
    if (punish) {
        // The loser's contacts lose 1 to 10 influence, except after an alliance; the winner's gain
        // 3 to 12 in every case.
        gamedb::updateGameContactInfluenceByFaction(*db, loser, -(randomBelow(10) + 1));
    }
    gamedb::updateGameContactInfluenceByFaction(*db, winner, randomBelow(10) + 3);
    // Were the row left, a later conflictStep could find it ended again and pay out the same
    // result twice.
    gamedb::deleteGameConflict(*db, conflict->getId());
}
