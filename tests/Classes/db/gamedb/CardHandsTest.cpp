/*
 * Exercises three per-key save tables through the free functions in gamedb: card hands keyed by
 * zone and pending type, zone states keyed by zone, and known planets keyed by planet. The tests
 * share the open save that the fixture supplies as db, and check each write by reading it back or
 * by the row count it returns. A read that finds no row still hands back a model, with _id -1, so
 * callers test the id and not the pointer. Inserts return the new _id, which the caller has to put
 * into its model.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/KnownPlanets.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"
#include "models/world/KVEGameZoneStateModel.h"

using namespace gamedbtest;

namespace {

class ZoneStateTest : public OpenSaveTest {
protected:
    // Fills the five slots with consecutive numbers, so one slot identifies the whole deal:
    // firstCard 10 gives 10 to 14.
    KVEGameExplorerPendingModel* hand(int zoneId, int pendingType, int turnExpires, int firstCard)
    {
        KVEGameExplorerPendingModel* h = KVEGameExplorerPendingModel::create();
        h->setId(999);  // never written
        h->setMapZoneId(zoneId);
        h->setPendingType(pendingType);
        h->setTurnExpires(turnExpires);
        h->setSlot1Id(firstCard);
        h->setSlot2Id(firstCard + 1);
        h->setSlot3Id(firstCard + 2);
        h->setSlot4Id(firstCard + 3);
        h->setSlot5Id(firstCard + 4);
        return h;
    }

    // What a card screen does on opening: a stale hand is thrown away and a
    // fresh one dealt; a live one is kept.
    KVEGameExplorerPendingModel* openScreen(int zoneId, int pendingType, int turn, int nextFirstCard)
    {
        KVEGameExplorerPendingModel* current = gamedb::readGameExplorerPending(db, zoneId, pendingType);
        // The expiry turn itself still counts as live. The id is checked first because a missing
        // hand has no expiry worth comparing.
        if (current->getId() != -1 && current->getTurnExpires() < turn) {
            gamedb::deleteGameExplorerPending(db, zoneId, pendingType);
            // Reading again after the delete turns current into the empty model with _id -1, which
            // sends control into the dealing branch below.
            current = gamedb::readGameExplorerPending(db, zoneId, pendingType);
        }
        if (current->getId() == -1) {
            // A hand dealt on turn 100 expires on 500, so it survives an opening at 500 and is
            // replaced at 501.
            current = hand(zoneId, pendingType, turn + 400, nextFirstCard);
            current->setId(gamedb::insertGameExplorerPending(db, current));
        }
        return current;
    }
};

TEST_F(ZoneStateTest, HandsAreStoredAndReplacedPerZoneAndScreen)
{
    KVEGameExplorerPendingModel* none = gamedb::readGameExplorerPending(db, 5, 1);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getSlot1Id(), 0);

    const int expedition = openScreen(5, 1, 100, 10)->getId();
    const int market = openScreen(5, 2, 100, 20)->getId();
    openScreen(6, 1, 100, 30);
    EXPECT_NE(expedition, 999);

    KVEGameExplorerPendingModel* kept = openScreen(5, 1, 500, 40);
    EXPECT_EQ(kept->getId(), expedition) << "still offered on its last turn";
    EXPECT_EQ(kept->getTurnExpires(), 500);
    // Slot 14 belongs to the deal that began at 10; a new deal from 40 would have given 44.
    EXPECT_EQ(kept->getSlot5Id(), 14);

    KVEGameExplorerPendingModel* fresh = openScreen(5, 1, 501, 40);
    EXPECT_NE(fresh->getId(), expedition) << "stale on the turn after";
    EXPECT_EQ(gamedb::readGameExplorerPending(db, 5, 1)->getSlot1Id(), 40);
    EXPECT_EQ(gamedb::readGameExplorerPending(db, 5, 2)->getId(), market) << "the other screen's hand stays";
    EXPECT_EQ(gamedb::readGameExplorerPending(db, 6, 1)->getSlot1Id(), 30) << "another zone's hand stays";

    // A played card ends the hand by its id.
    EXPECT_EQ(gamedb::deleteGameExplorerPending(db, market), 1);
    EXPECT_EQ(gamedb::deleteGameExplorerPending(db, market), 0);
    EXPECT_EQ(gamedb::deleteGameExplorerPending(db, 6, 2), 0);
    // One delete by zone and type came from openScreen at turn 501, then two by id and one for
    // zone 6. Deletes that matched no row are counted too.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameExplorerPending"), 4) << "both overloads under one name";
}

TEST_F(ZoneStateTest, ZoneStateIsFoundAndWrittenByItsZone)
{
    EXPECT_EQ(gamedb::readGameZoneState(db, 8)->getId(), -1);

    KVEGameZoneStateModel* state = KVEGameZoneStateModel::create();
    state->setMapZoneId(8);
    state->setCreatedTurn(500);
    state->setZoneSpice(4);
    state->setZoneRecruits(3);
    state->setZoneDoctor(2);
    state->setExplorerRuns(1);
    state->setId(gamedb::insertGameZoneState(db, state));

    // Spice leave uses one; the row is written by zone, whatever _id says.
    state->setZoneSpice(3);
    // The id now matches no row, so the update can only succeed if it looks the row up by zone.
    state->setId(state->getId() + 100);
    EXPECT_EQ(gamedb::updateGameZoneState(db, state), 1);
    KVEGameZoneStateModel* read = gamedb::readGameZoneState(db, 8);
    EXPECT_EQ(read->getZoneSpice(), 3);
    EXPECT_EQ(read->getZoneRecruits(), 3);
    EXPECT_EQ(read->getCreatedTurn(), 500);
    EXPECT_EQ(read->getExplorerRuns(), 1);

    state->setMapZoneId(9);
    EXPECT_EQ(gamedb::updateGameZoneState(db, state), 0) << "a zone without a row changes nothing";
}

TEST_F(ZoneStateTest, KnownPlanetKeepsOneRowWithTheLatestArrival)
{
    KVEGameKnownPlanetModel* none = gamedb::readGameKnownPlanet(db, 40);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getPlanetId(), 0);
    EXPECT_EQ(gamedb::countGameKnownPlanet(db, 40), 0);

    KVEGameKnownPlanetModel* known = KVEGameKnownPlanetModel::create();
    known->setPlanetId(40);
    known->setTurnCreated(80);
    // An update never creates the row: it returns 0 here, and the caller has to insert first.
    EXPECT_EQ(gamedb::updateGameKnownPlanet(db, known), 0);
    const int id = gamedb::insertGameKnownPlanet(db, known);
    known->setTurnCreated(120);
    EXPECT_EQ(gamedb::updateGameKnownPlanet(db, known), 1);

    EXPECT_EQ(gamedb::countGameKnownPlanet(db, 40), 1);
    KVEGameKnownPlanetModel* read = gamedb::readGameKnownPlanet(db, 40);
    EXPECT_EQ(read->getId(), id);
    EXPECT_EQ(read->getTurnCreated(), 120);
    // The count was called twice above yet leaves no entry in the call log, while the update that
    // changed nothing is logged like the one that worked.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::countGameKnownPlanet"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateGameKnownPlanet"), 2);
}

}  // namespace
