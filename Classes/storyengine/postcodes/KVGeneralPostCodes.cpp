// The general-purpose post codes (counters, standing, a new contact,
// postponed blocks, an empty news line) and the two trade alliances.
#include <algorithm>

#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/TurnStory.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "storyengine/KVFactionConflicts.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "storyengine/postcodes/KVStorySteps.h"

// What codeArg stands for depends on the code: a faction id for 15, 16, 52 and 53, a story contact
// id for 17 and 18, a contact type for 20 and a block id for 21 and 23. Codes 10 to 12 and 50
// ignore it.
void KVPostCodes::runGeneralCode(int code, int codeArg)
{
    KVStorySteps steps(m_host);
    CCGGameDb& db = steps.db();
    switch (code) {
    case 10:
        // Codes 10, 11 and 12 add to the same counter, state 12, and differ only in the amount, so
        // their effects pile up across blocks.
        steps.raiseGameState(12, 5);
        break;
    case 11:
        steps.raiseGameState(12, 20);
        break;
    case 12:
        steps.raiseGameState(12, 50);
        break;
    case 14:
        // The argument is added as it stands: a negative one lowers the rep
        // but never steps a grade down.
        steps.addFactionRep(11, codeArg);
        break;
    case 15:
    case 52:
        steps.changeFactionRep(codeArg, -5);
        break;
    case 16:
    case 53:
        steps.changeFactionRep(codeArg, 5);
        break;
    case 17:
        // The id is a story contact id, not a row id; if no such contact exists, nothing changes.
        steps.changeContactRep(codeArg, -25);
        break;
    case 18:
        steps.changeContactRep(codeArg, 25);
        break;
    case 20: {
        // The current location id doubles as the faction id, both for the zone search and for the
        // new contact's allegiance.
        const int faction = m_host.getCurrentLocationId();
        KVEMapZoneModel* zone = KVZonePicker(m_host).pickRandomZone(faction, -9, 2, codeArg);
        const int id = m_host.createContact(codeArg, faction, zone->getId(), "", -1);
        // createContact hands back only an id, so the row is read again to mark the contact as
        // known to the character and is saved only if it was really found.
        KVEGameContactModel* contact = gamedb::readGameContact(db, id);
        if (contact != nullptr && contact->getId() != -1) {
            contact->setCharacterKnows(1);
            gamedb::updateGameContact(db, contact);
        }
        break;
    }
    case 21: {
        KVEGameBlockZoneModel* old = gamedb::readGameBlockZoneByBlockId(db, codeArg);
        // Only a block that is already waiting can be postponed; otherwise nothing is cancelled
        // and nothing new is planned.
        if (old == nullptr || old->getId() == -1) {
            break;
        }
        const int zoneId = old->getMapZoneId();
        const int oldTurn = old->getTurn();
        steps.cancelBlock(codeArg);
        const int fromNow = steps.turn() + 720 + rollDie(320);
        const int fromOld = oldTurn + 720 + rollDie(320);
        // Taking the later date keeps a block planned far ahead from being pulled closer. At turn
        // 1000, with the block due at 1500 and rolls of 100 and 40, the candidates are 1820 and
        // 2260, so it moves to 2260.
        const int when = std::max(fromNow, fromOld);
        steps.scheduleZoneBlock(codeArg, zoneId, when);
        // Quest state 5004 follows the new date of block 5100 and is created if it was not there
        // yet.
        if (codeArg == 5100) {
            steps.markQuestState(5004, when);
        }
        // State 24 is set when story phase 1 begins, and from then on these quests keep their
        // dates. Here, unlike 5004 above, only quest states that exist are dated again, and if
        // 6001 exists it alone remains.
        if (codeArg == 6064 && !steps.hasGameState(24)) {
            if (steps.hasQuestState(6000)) {
                steps.markQuestState(6000, when);
            }
            if (steps.hasQuestState(6001)) {
                steps.markQuestState(6001, when);
                steps.dropQuestState(6000);
            }
        }
        break;
    }
    case 23: {
        // The region row is found by the same block id it is cancelled and
        // scheduled again by.
        KVEGameBlockModel* old = gamedb::readGameBlockByBlockId(db, codeArg);
        if (old == nullptr || old->getId() == -1) {
            break;
        }
        const int regionId = old->getRegionId();
        const int oldTurn = old->getTurn();
        steps.cancelBlock(codeArg);
        // No dice here: at turn 1000 a block due at 1500 moves to 1960, and one due at 1100 moves
        // to 1720. The old date decides only when it lies more than 260 turns ahead.
        steps.scheduleRegionBlock(codeArg, regionId, std::max(steps.turn() + 720, oldTurn + 460));
        break;
    }
    case 50:
        steps.writeSystemLog("", 4, -1);
        break;
    default:
        break;
    }
}

void KVPostCodes::runTradeAlliance(int code)
{
    KVStorySteps steps(m_host);
    CCGGameDb& db = steps.db();
    const bool houses = code == 163;
    // The rows cover every pairing of the three factions, because a conflict row joins just two:
    // 3-1, 4-1 and 3-4 for code 163, otherwise 5-7, 7-9 and 9-5.
    const int pairs[3][2] = {{houses ? 3 : 5, houses ? 1 : 7}, {houses ? 4 : 7, houses ? 1 : 9}, {houses ? 3 : 9, houses ? 4 : 5}};
    const std::string announcement = storyText(
        houses ? "%s, %s and %s have ended their quarrels and founded a technology trade alliance, releasing grade 6 "
                 "craft to their markets."
               : "%s, %s and %s have laid down their feuds and founded a technology trade alliance, releasing grade 7 "
                 "craft to their markets.",
        factionName(houses ? 3 : 5), factionName(houses ? 4 : 7), factionName(houses ? 1 : 9));

    KVEGameConflictModel* oldest[3];
    for (int i = 0; i < 3; ++i) {
        // The old conflicts are looked up before any alliance row is inserted. Alliances are
        // stored as conflict rows too, so a later lookup could find a new alliance and resolve it.
        oldest[i] = gamedb::readGameConflictBetween(db, pairs[i][0], pairs[i][1]);
    }
    KVFactionConflicts conflicts(m_host);
    for (KVEGameConflictModel* conflict : oldest) {
        if (conflict != nullptr && conflict->getId() != -1) {
            // The end is moved into the past before the conflict is resolved, so it no longer
            // counts as running whatever end it had.
            conflict->setTurnEnding(steps.turn() - 100);
            conflicts.resolveConflict(conflict);
        }
    }
    const int turn = steps.turn();
    for (const auto& pair : pairs) {
        KVEGameConflictModel* alliance = KVEGameConflictModel::create();
        alliance->setFactions(pair[0], pair[1]);
        alliance->setTurnStarted(turn - 30);
        // The first roll gets its own statement because C++ does not fix the order in which the
        // operands of a sum are evaluated. At turn 1000, rolls of 1200 and 150 end the alliance at
        // 2550.
        const int first = rollHalfToFull(1500);
        alliance->setTurnEnding(turn + first + 200 + rollHalfToFull(200));
        const int score = rollDie(20);
        alliance->setFactionScore(score);
        alliance->setFactionScore2(rollDie(20));
        alliance->setConflictType(6);
        // The model needs its new row id before it is passed on for the ship's log entry.
        alliance->setId(gamedb::insertGameConflict(db, alliance));
        steps.writeShipsLogConflict(alliance);
    }
    steps.writeSystemLog(announcement, 3, -1);
    steps.writeCaptainsLog(announcement, 10, m_host.mapRegionId());
}
