/*
 * Judges a story block against the map: its numbered code runs through one large switch, then the
 * item it asks for and the room aboard are compared with counts from the save. The block's entry
 * points read its columns and pass plain numbers down, which lets the switch call itself, as code
 * 9025 does with 12. Zone, ship, money and story phase come from the host, while story states are
 * read and written through a KVStorySteps built for each call. Codes 109, 2044, 6003 to 6007,
 * 8008, 10013 and 10014 can write while they test, so asking one of them again can write again.
 */
#include "storyengine/KVBlockRequirements.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Stores.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

bool requirementFactionIn(int factionId, std::initializer_list<int> factions)
{
    return std::find(factions.begin(), factions.end(), factionId) != factions.end();
}

// Faction 0, which the code test also uses when there is no zone, is not major, and neither is 10
// or above.
bool requirementMajorFaction(int factionId) { return factionId >= 1 && factionId <= 9; }

// The GameShip row behind the figure. The map's figure carries the row and
// leaves its own ship id at -1 until a fight sets it.
int shipRowId(const KVMapShipSprite* ship)
{
    return ship->getGameShip() != nullptr ? ship->getGameShip()->getId() : ship->getShipId();
}

}  // namespace

bool KVBlockRequirements::testBlockRequirements(KVEBlock2Model* block)
{
    // The code is asked first, so a refused code skips the holdings. What a passing code wrote is
    // not taken back here when the holdings then fail.
    return testBlockCode(block) && testBlockHoldings(block);
}

bool KVBlockRequirements::testBlockCode(KVEBlock2Model* block)
{
    if (block == nullptr) {
        return false;
    }
    // Code 0 passes without entering the switch, so neither the zone nor the story states are
    // looked up for it.
    return block->getPreCode1() == 0 || testRequirementCode(block->getPreCode1(), block->getPreCodeArg1());
}

bool KVBlockRequirements::testBlockHoldings(KVEBlock2Model* block)
{
    if (block == nullptr) {
        return false;
    }
    // Item id 0 asks for no item, and the room is still tested after it.
    if (block->getPreItem1() != 0 &&
        !testItem(block->getPreItem1(), block->getPreItem1Type(), block->getPreItem1Num())) {
        return false;
    }
    return testRoom(block->getPreHasOfficerSpace());
}

bool KVBlockRequirements::testItem(int itemId, int itemType, int count)
{
    CCGGameDb* db = m_host.getGameDb();
    int held = 0;
    // The item's own rows and the characters using it are added together: 2 rows and 1 character
    // give 3 held, so a count of 3 passes and 4 fails.
    switch (itemType) {
    case 1:
        held = db->countGameWeapon(itemId) + gamedb::countGameCharacterByWeapon(*db, itemId);
        break;
    case 2:
        held = db->countGameArmor(itemId) + gamedb::countGameCharacterByArmor(*db, itemId);
        break;
    case 3:
        held = db->countGameGear(itemId) + gamedb::countGameCharacterByGear(*db, itemId);
        break;
    default:
        // A type outside 1 to 3 passes whatever the id and count.
        return true;
    }
    return held >= count;
}

bool KVBlockRequirements::testRoom(int roomTest)
{
    // Values without a meaning pass before the ship is looked up, so a missing figure fails only a
    // block that really asks about room. Positive values want free room and negative ones want
    // none left.
    if (roomTest == 0 || roomTest < -2 || roomTest > 3) {
        return true;
    }
    KVMapShipSprite* ship = m_host.getShipSprite();
    if (ship == nullptr) {
        // With no ship the tests for a full ship fail as well, so here -1 and 1 are not opposites.
        return false;
    }
    CCGGameDb* db = m_host.getGameDb();
    const int shipId = shipRowId(ship);
    switch (roomTest) {
    case -2:
        return gamedb::countGameCharacterCrewType3ByShip(*db, shipId) >= ship->getCappedValueA();
    case 2:
        return gamedb::countGameCharacterCrewType3ByShip(*db, shipId) < ship->getCappedValueA();
    case -1:
    case 1: {
        const int capacity = ship->getCappedValueB();
        const int aboard = gamedb::countGameCharacterOfficersByShip(*db, shipId);
        // With a capacity of 4 and 4 officers aboard, -1 passes and 1 fails; with 3 aboard it is
        // the other way round.
        return roomTest == -1 ? aboard >= capacity : aboard < capacity;
    }
    case 3:
        return guestsAboard() < guestCapacity();
    default:
        return true;
    }
}

int KVBlockRequirements::guestsAboard()
{
    // Guests are the save's mission items of type 2, counted without regard to a ship id.
    return gamedb::countGameMissionItemsByType(*m_host.getGameDb(), 2);
}

int KVBlockRequirements::guestCapacity()
{
    KVMapShipSprite* ship = m_host.getShipSprite();
    // Without a ship or its summary the capacity is 0, so a test for free guest room fails and
    // code 11, which wants it full, passes even with no guest.
    return ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getHoldsGuest() : 0;
}

KVEMapZoneModel* KVBlockRequirements::zoneById()
{
    const int zoneId = m_host.currentZoneId();
    if (zoneId <= 0) {
        return nullptr;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*m_host.getGameDb(), zoneId);
    // A row read back with id -1 counts as not found, so callers need only test for null.
    return zone != nullptr && zone->getId() != -1 ? zone : nullptr;
}

bool KVBlockRequirements::testRequirementCode(int code, int arg)
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    KVEMapZoneModel* zone = m_host.getCurrentZone();
    const bool inZone = zone != nullptr;
    const int faction = inZone ? zone->getFactionId() : 0;
    // notWild is false without a zone, so the cases below test it or inZone first and may then
    // read the zone without a null check. Keep that operand first in each condition.
    const bool notWild = inZone && zone->getZoneType() != 9;

    switch (code) {
    case 10:
        return guestsAboard() < guestCapacity();
    case 11:
        return guestsAboard() >= guestCapacity();
    case 12:
    case 4032: {
        // Outside a zone code 12 passes and 4032 fails. Inside one, both refuse zone type 9; 12
        // then takes any faction but 0, while 4032 takes only 1 to 9.
        if (m_host.currentZoneId() <= 0) {
            return code == 12;
        }
        KVEMapZoneModel* byId = zoneById();
        if (byId == nullptr) {
            return false;
        }
        return byId->getZoneType() != 9 &&
               (code == 12 ? byId->getFactionId() != 0 : requirementMajorFaction(byId->getFactionId()));
    }
    // Only codes 13 and 14 read arg, as the faction id the zone must have.
    case 13:
        return notWild && faction == arg;
    case 14:
        return notWild && faction == arg && zone->getStarportRating() >= 6;
    // Drawn afresh at each ask, so a second ask of the same block may answer differently.
    case 30:
        return !coinFlip();
    case 107:
        return notWild && faction == 7 && zone->getEconRating() > 5 && zone->getSpiceRating() > 5;
    case 109:
        steps.countScore(121);
        return true;
    case 163:
        return notWild && requirementFactionIn(faction, {4, 3, 1}) && !steps.hasGameState(10002);
    case 165:
        return notWild && requirementFactionIn(faction, {5, 7, 9}) && !steps.hasGameState(10002);
    case 204:
        return notWild && faction == 1 && zone->getEconRating() > 5 && zone->getStarportRating() >= 3;
    case 320:
        return notWild && faction == 2 && zone->getMilitaryRating() > 5 && zone->getStarportRating() >= 3;
    case 2027:
        return notWild && faction == 4 && zone->getGovRating() > 5;
    case 2043:
        return !steps.hasGameState(10005);
    case 2044:
        // This code passes either way. The draw stands last in the condition, so the generator
        // moves only when state 10025 could still be put, which then happens in 25 cases of 100.
        if (steps.hasGameState(10058)) {
            if (!steps.hasGameState(2050) && !steps.hasGameState(10025) && randomBelow(100) < 25) {
                steps.putGameState(10025, 1);
            }
            steps.putGameState(10058, 1);
        }
        return true;
    case 2049:
        return !steps.hasGameState(2049);
    case 2201:
        return notWild && zone->getSpiceRating() >= 7;
    // Codes 3101 to 4011 ask only for a zone, not for one that is notWild, so a zone of type 9 can
    // pass them. The bounds differ too: in 3101 a government rating of 5 is enough but a spice
    // rating of 5 is not.
    case 3101:
        return inZone && zone->getGovRating() >= 5 && zone->getSpiceRating() > 5 && faction == 3;
    case 3102:
        return inZone && zone->getStarportRating() >= 6 && zone->getMilitaryRating() >= 6 && faction == 1;
    case 3103:
        return inZone && zone->getStarportRating() >= 6 && zone->getMilitaryRating() >= 6 && faction == 3;
    case 3151:
        return inZone && zone->getMilitaryRating() >= 6 && faction == 2;
    case 3200:
        return inZone && faction == 2 && zone->getSpiceRating() >= 4 && zone->getMilitaryRating() >= 4;
    case 4001:
    case 4002:
        return inZone && requirementMajorFaction(faction);
    case 4010: {
        if (!inZone || zone->getLawType() <= 6 || !requirementMajorFaction(faction)) {
            return false;
        }
        KVMapShipSprite* ship = m_host.getShipSprite();
        const int holds = ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getHoldsCargo() : 0;
        // More than 25 units must be free: a hold of 60 with 35 loaded leaves 25 and fails, with
        // 34 loaded it passes. Without a ship the hold counts as 0 and the block is refused.
        if (holds - gamedb::sumShipCargoCount(*db, ship != nullptr ? shipRowId(ship) : -1) <= 25) {
            return false;
        }
        return m_host.getGameData()->getMoney() > 4000;
    }
    case 4011:
        return inZone && m_host.getGameData()->getMoney() > 8000;
    case 4043:
        return notWild && zone->getLawType() > 4 && requirementMajorFaction(faction) &&
               gamedb::countGameContactsByZoneByType(*db, m_host.currentZoneId(), 5) == 0;
    case 5018:
        // Refuses only once all three states are present; any two of them still pass.
        return !(steps.hasGameState(5004) && steps.hasGameState(5005) && steps.hasGameState(5006));
    case 5117:
        return !steps.hasGameState(5168) && !steps.hasGameState(5170);
    case 5206: {
        const int turn = steps.turn();
        sg::SGArray* missions = gamedb::readGameMissions(*db);
        for (int i = 0; missions != nullptr && i < static_cast<int>(missions->count()); ++i) {
            auto* mission = static_cast<KVEGameMissionModel*>(missions->objectAtIndex(i));
            // A mission of either type blocks only while its end lies after this turn: on turn 100
            // an end of 101 refuses and an end of 100 does not.
            if ((mission->getMissionType() == 5317 || mission->getMissionType() == 5315) && mission->getEndTurn() > turn) {
                return false;
            }
        }
        return true;
    }
    case 5336:
        return steps.hasGameState(5303) && steps.hasGameState(5100) && !steps.hasGameState(5302);
    case 6003: {
        // The list's own pick (drawn by the engine): testing the block moves
        // no draw of the game's generator.
        sg::SGArray* candidates = sg::SGArray::create();
        if (!steps.hasGameState(6009)) candidates->addObject(sg::SGInteger::create(6036));
        if (!steps.hasGameState(6014)) candidates->addObject(sg::SGInteger::create(6041));
        if (!steps.hasGameState(6016)) candidates->addObject(sg::SGInteger::create(6043));
        // A candidate is offered only while its guarding state is absent. With all three guards
        // present nothing is picked, and the code passes without a write.
        if (auto* picked = static_cast<sg::SGInteger*>(candidates->randomObject())) {
            steps.putGameState(picked->getValue(), 1);
        }
        return true;
    }
    case 6004:
    case 6006:
    case 6005:
    case 6007: {
        // The code number is also the id of the state it looks for; without that state it passes
        // and writes nothing.
        if (!steps.hasGameState(code)) {
            return true;
        }
        const bool high = code == 6004 || code == 6006;
        // The state's value selects the one to put: code 6004 at value 2 puts 6054, code 6005 at
        // value 2 puts 6045. Standing 12 then rises by 20 or 5.
        steps.putGameState((high ? 6052 : 6043) + steps.gameStateValue(code), 1);
        KVECharacterRankModel* rank = m_host.getCharacterRank(12);
        rank->setRep(rank->getRep() + (high ? 20 : 5));
        gamedb::updateCharacterRank(*db, rank);
        if (steps.hasGameState(6018) && steps.gameStateValue(6018) >= 3) {
            steps.putGameState(6025, 1);
            steps.countScore(125);
        }
        return true;
    }
    case 6009:
        return !steps.hasGameState(16) && !steps.hasGameState(17) && !steps.hasGameState(24);
    case 6010:
        return !steps.hasGameState(25);
    case 8008: {
        if (m_host.currentZoneId() <= 0) {
            return true;
        }
        KVEMapZoneModel* byId = zoneById();
        if (byId == nullptr || byId->getZoneType() == 9 || byId->getFactionId() == 0) {
            return false;
        }
        // Room for a guest chooses between 8009 and 8010, and 8011 carries the zone's faction id
        // as its value. Outside a zone the code has already passed with none of them put.
        steps.putGameState(guestsAboard() < guestCapacity() ? 8009 : 8010, 1);
        steps.putGameState(8011, byId->getFactionId());
        return true;
    }
    case 8016:
        // An absent state reads as -1 and so fails every threshold. A value of 60 in 8020 passes
        // 8017 and 8018 but not 8016; codes 9020 to 9023 work the same way on 9012.
        return steps.gameStateValue(8020, -1) >= 100;
    case 8017:
        return steps.gameStateValue(8020, -1) >= 50;
    case 8018:
        return steps.gameStateValue(8020, -1) >= 25;
    case 9020:
        return steps.gameStateValue(9012, -1) >= 100;
    case 9021:
        return steps.gameStateValue(9012, -1) >= 75;
    case 9022:
        return steps.gameStateValue(9012, -1) >= 50;
    case 9023:
        return steps.gameStateValue(9012, -1) >= 25;
    case 9024:
        return steps.hasGameState(9012) && steps.gameStateValue(9012) == 99;
    case 9025: {
        // An absent swarm region never matches a quadrant's region.
        KVEMapQuadrantModel* quadrant = m_host.getCurrentQuadrant();
        const int regionId = quadrant != nullptr ? quadrant->getRegionId() : -1;
        if (steps.hasGameState(9011) && regionId == steps.gameStateValue(9011)) {
            return false;
        }
        // The zone must also meet code 12, which passes outside a zone.
        return testRequirementCode(12, 0);
    }
    case 9043:
        return !steps.hasGameState(9012) || steps.gameStateValue(9012) != 99;
    case 10013:
    case 10014: {
        if (!inZone || !requirementMajorFaction(faction) || zone->getZoneType() == 9) {
            return false;
        }
        if (code == 10013 && zone->getMilitaryRating() <= 7) {
            return false;
        }
        const int first = steps.gameStateValue(10003);
        const int second = steps.gameStateValue(10004);
        // KVFactionConflicts moves states 10003 and 10004 when conflicts end in story phase 12. A
        // tie names no leader, so it refuses before either mark is touched.
        if (first == second) {
            return false;
        }
        const int x = code == 10013 ? 10008 : 10011;
        const int y = code == 10013 ? 10009 : 10012;
        // Both marks go before one is inserted, so no earlier leader's mark survives. With 10003
        // at 5 and 10004 at 3, code 10013 leaves 10008 and code 10014 leaves 10011, which
        // conflictStep reads.
        steps.dropGameState(x);
        steps.dropGameState(y);
        steps.insertGameState(first > second ? x : y, 1);
        return true;
    }
    case 10016:
        return m_host.getStoryPhase() == 12;
    default:
        return true;
    }
}
