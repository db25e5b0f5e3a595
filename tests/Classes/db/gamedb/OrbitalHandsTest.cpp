/*
 * Checks how pending hands of five cards are inserted into, read from and deleted from the
 * GameOrbitalPending table. A helper fills a model and inserts it, and the tests then read rows
 * back by planet and pending type and compare them with what went in. A read that finds nothing
 * still returns a model, with id -1, so a miss is told from a hit by the id. Call counts are
 * compared too, so adding or removing a call in that test changes the expected totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/OrbitalHands.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"

using namespace gamedbtest;

namespace {

class OrbitalHandsTest : public OpenSaveTest {
protected:
    // Fills the five slots with consecutive cards, so firstCard 10 gives 10 to 14 and two swapped
    // slots would show. The model keeps id -1 through the insert; the new row's id comes back only
    // as the return value.
    int deal(int planetId, int pendingType, int turnExpires, int firstCard)
    {
        KVEGameOrbitalPendingModel* hand = KVEGameOrbitalPendingModel::create();
        hand->setId(-1);
        hand->setPlanetId(planetId);
        hand->setPendingType(pendingType);
        hand->setTurnExpires(turnExpires);
        hand->setSlot1Id(firstCard);
        hand->setSlot2Id(firstCard + 1);
        hand->setSlot3Id(firstCard + 2);
        hand->setSlot4Id(firstCard + 3);
        hand->setSlot5Id(firstCard + 4);
        const int id = gamedb::insertGameOrbitalPending(db, hand);
        EXPECT_EQ(hand->getId(), -1);
        return id;
    }

    // The screen's test: a hand is offered up to and on its last turn.
    static bool valid(KVEGameOrbitalPendingModel* hand, int turn)
    {
        // The id has to be tested as well, because a miss has turnExpires 0 and would pass the
        // second half at turn 0.
        return hand->getId() != -1 && hand->getTurnExpires() >= turn;
    }
};

TEST_F(OrbitalHandsTest, NoHandReadsAsMinusOneWithEmptySlots)
{
    KVEGameOrbitalPendingModel* none = gamedb::readGameOrbitalPending(db, 100, 1);
    EXPECT_EQ(none->getId(), -1);
    for (int value : {none->getPlanetId(), none->getPendingType(), none->getTurnExpires(), none->getSlot1Id(),
                      none->getSlot2Id(), none->getSlot3Id(), none->getSlot4Id(), none->getSlot5Id()}) {
        // A miss leaves these fields at 0, whereas a NULL column in a stored row reads as -1.
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(gamedb::deleteGameOrbitalPending(db, 1), 0);
    EXPECT_EQ(gamedb::deleteGameOrbitalPending(db, 100, 1), 0);
}

TEST_F(OrbitalHandsTest, HandIsKeptPerPlanetAndOperation)
{
    struct Hand {
        int planet;
        int type;
        int firstCard;
    };
    // Planets 100 and 200 hold two types each, and type 1 lies on two planets, so a read that
    // matched only one of the two keys would return the wrong hand for some entry.
    const std::vector<Hand> hands = {{100, 1, 10}, {100, 6, 20}, {200, 1, 30}, {200, 2, 40}, {300, 3, 50}};
    std::vector<int> ids;
    for (const Hand& h : hands) {
        ids.push_back(deal(h.planet, h.type, 600 + h.firstCard, h.firstCard));
    }
    for (size_t i = 0; i < hands.size(); ++i) {
        SCOPED_TRACE(std::to_string(hands[i].planet) + " type " + std::to_string(hands[i].type));
        KVEGameOrbitalPendingModel* read = gamedb::readGameOrbitalPending(db, hands[i].planet, hands[i].type);
        EXPECT_EQ(read->getId(), ids[i]);
        EXPECT_EQ(read->getPlanetId(), hands[i].planet);
        EXPECT_EQ(read->getPendingType(), hands[i].type);
        EXPECT_EQ(read->getTurnExpires(), 600 + hands[i].firstCard);
        EXPECT_EQ((std::vector<int>{read->getSlot1Id(), read->getSlot2Id(), read->getSlot3Id(), read->getSlot4Id(),
                                    read->getSlot5Id()}),
                  (std::vector<int>{hands[i].firstCard, hands[i].firstCard + 1, hands[i].firstCard + 2,
                                    hands[i].firstCard + 3, hands[i].firstCard + 4}));
    }
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 300, 1)->getId(), -1);
    // Removing one operation's hands leaves the planet's other operation.
    EXPECT_EQ(gamedb::deleteGameOrbitalPending(db, 100, 1), 1);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 100, 1)->getId(), -1);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 100, 6)->getId(), ids[1]);
    // A hand played is removed by its id alone.
    EXPECT_EQ(gamedb::deleteGameOrbitalPending(db, ids[3]), 1);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 200, 2)->getId(), -1);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 200, 1)->getId(), ids[2]);
    // Both delete overloads count under this one name: one call by planet and type, one by id.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameOrbitalPending"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameOrbitalPending"), 5);
    // Five reads in the loop, one for planet 300 and four after the deletes; reads that find
    // nothing count too.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameOrbitalPending"), 10);
}

TEST_F(OrbitalHandsTest, HandExpiresTheTurnAfterItsLastAndIsDealtAgain)
{
    deal(100, 1, 450, 10);
    EXPECT_TRUE(valid(gamedb::readGameOrbitalPending(db, 100, 1), 450));
    // The reader still returns the expired hand, since it is given no turn to compare with. Expiry
    // is decided by the caller, and the row stays until it is deleted.
    KVEGameOrbitalPendingModel* late = gamedb::readGameOrbitalPending(db, 100, 1);
    ASSERT_FALSE(valid(late, 451));
    EXPECT_EQ(gamedb::deleteGameOrbitalPending(db, 100, 1), 1);
    const int fresh = deal(100, 1, 900, 70);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 100, 1)->getId(), fresh);
    EXPECT_EQ(gamedb::readGameOrbitalPending(db, 100, 1)->getSlot1Id(), 70);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameOrbitalPending;"), 1);
}

TEST_F(OrbitalHandsTest, NullColumnsReadAsMinusOne)
{
    // Only the two key columns are given, so the expiry turn and the slots are NULL.
    exec("INSERT INTO GameOrbitalPending (planetId, pendingType) VALUES (100, 2);");
    KVEGameOrbitalPendingModel* hand = gamedb::readGameOrbitalPending(db, 100, 2);
    EXPECT_GT(hand->getId(), 0);
    EXPECT_EQ(hand->getTurnExpires(), -1);
    EXPECT_EQ(hand->getSlot1Id(), -1);
    EXPECT_EQ(hand->getSlot5Id(), -1);
}

}  // namespace
