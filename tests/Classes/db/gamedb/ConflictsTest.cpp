/*
 * Checks the conflict reads and writes of gamedb on a test database: rows go in through
 * insertGameConflict and come back through lists, single reads, random picks and counts. The
 * fixture's conflict() fills a model from a short aggregate and returns the row id, which the
 * tests compare with the ids the reads give. Lists are compared as sets, so row order does not
 * matter, and random picks are repeated to collect the ids they can yield. A read that finds
 * nothing returns a model with id -1, not null. Several tests end on functionCallCount, so adding
 * a read to them can change the expected numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "db/gamedb/Conflicts.h"
#include "models/world/KVEGameConflictModel.h"

using namespace gamedbtest;

namespace {

class ConflictsTest : public GalaxyTest {
protected:
    // Filled by position: {1, 2, 1} gives factions 1 and 2, type 1 and the defaults for the rest,
    // while {1, 2, 2, 35, 100} also sets the end turn to 100. Since all fields are ints,
    // reordering them would change what the tests mean without a compile error.
    struct Conflict {
        int faction1;
        int faction2;
        int type;
        int turnStarted = 35;
        int turnEnding = 750;
        int score1 = 2;
        int score2 = 25;
    };

    // Region, contact, player scores and block are not set here and keep what create() gives them.
    // The result of the insert is the id by which the row is read later.
    int conflict(const Conflict& c)
    {
        KVEGameConflictModel* m = KVEGameConflictModel::create();
        m->setFactions(c.faction1, c.faction2);
        m->setConflictType(c.type);
        m->setTurnStarted(c.turnStarted);
        m->setTurnEnding(c.turnEnding);
        m->setFactionScore(c.score1);
        m->setFactionScore2(c.score2);
        return gamedb::insertGameConflict(db, m);
    }

    // A set drops duplicates along with the order, so a list holding the same row twice would
    // still match.
    static std::set<int> idSet(sg::SGArray* list)
    {
        const std::vector<int> all = ids<KVEGameConflictModel>(list);
        return {all.begin(), all.end()};
    }

    // Every conflict a random pick can yield, over enough draws to see each.
    template <class Pick>
    static std::set<int> drawn(Pick pick)
    {
        std::set<int> seen;
        // With four candidates drawn evenly, the most any test here has, a given one is missed by
        // all 40 draws with a chance of 0.75 to the 40th power, about 1 in 100,000.
        for (int i = 0; i < 40; ++i) {
            seen.insert(pick()->getId());
        }
        return seen;
    }
};

TEST_F(ConflictsTest, NoConflictsGiveEmptyListsAndMinusOneIds)
{
    EXPECT_EQ(gamedb::readGameConflicts(db)->count(), 0u);
    EXPECT_EQ(gamedb::readGameConflicts(db, 1, 2)->count(), 0u);
    EXPECT_EQ(gamedb::readGameConflictsByType(db, 2)->count(), 0u);
    EXPECT_EQ(gamedb::readGameConflictsByFaction(db, 1)->count(), 0u);
    // Each of the six single reads must return a model that can be used without a null check. The
    // id of -1 marks it as empty, while the other fields checked are 0.
    for (KVEGameConflictModel* none :
         {gamedb::readGameConflict(db, 1), gamedb::readGameConflictRandom(db),
          gamedb::readGameConflictRandomByFaction(db, 1), gamedb::readGameConflictEnded(db, 1000),
          gamedb::readGameConflictBetween(db, 1, 2), gamedb::readGameConflictBetweenByType(db, 1, 2, 1)}) {
        EXPECT_EQ(none->getId(), -1);
        EXPECT_EQ(none->getFactionId(), 0);
        EXPECT_EQ(none->getTurnEnding(), 0);
        EXPECT_EQ(none->getBlockId(), 0);
    }
    EXPECT_EQ(gamedb::countGameConflicts(db), 0);
}

TEST_F(ConflictsTest, InsertedConflictReadsBackWholeAndTheModelKeepsItsId)
{
    KVEGameConflictModel* m = KVEGameConflictModel::create();
    // This id stays on the model after the insert; the row has to be looked up by the id that
    // insertGameConflict returns.
    m->setId(31);
    m->setFactions(4, 7);
    m->setTurnStarted(35);
    m->setTurnEnding(-1);
    m->setConflictType(7);
    m->setFactionScore(2);
    m->setFactionScore2(25);
    // The five values from here to the block are all different, 12 to 16, so two of these columns
    // swapped on the way in or out would fail the test.
    m->setRegionId(12);
    m->setGameContactId(13);
    m->setFactionScorePlayer(14);
    m->setFactionScore2Player(15);
    m->setBlockId(16);
    const int id = gamedb::insertGameConflict(db, m);
    EXPECT_EQ(m->getId(), 31);
    KVEGameConflictModel* read = gamedb::readGameConflict(db, id);
    EXPECT_EQ(read->getId(), id);
    EXPECT_EQ(read->getFactionId(), 4);
    EXPECT_EQ(read->getFactionId2(), 7);
    EXPECT_EQ(read->getTurnStarted(), 35);
    EXPECT_EQ(read->getTurnEnding(), -1);
    EXPECT_EQ(read->getConflictType(), 7);
    EXPECT_EQ(read->getFactionScore(), 2);
    EXPECT_EQ(read->getFactionScore2(), 25);
    EXPECT_EQ(read->getRegionId(), 12);
    EXPECT_EQ(read->getGameContactId(), 13);
    EXPECT_EQ(read->getFactionScorePlayer(), 14);
    EXPECT_EQ(read->getFactionScore2Player(), 15);
    EXPECT_EQ(read->getBlockId(), 16);
    EXPECT_EQ(gamedb::countGameConflicts(db), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameConflict"), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameConflict"), 1);
}

// The read by type reads the trade wars whatever type it is given.
TEST_F(ConflictsTest, ReadByTypeReadsTheTradeWarsWhateverTypeItIsGiven)
{
    conflict({1, 2, 1});
    const int war = conflict({1, 3, 2});
    const int war2 = conflict({4, 2, 2});
    conflict({2, 3, 3});
    // Types 1 and 3 have a row of their own and type 4 has none, yet all four calls give the same
    // two rows of type 2.
    for (const int type : {1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(idSet(gamedb::readGameConflictsByType(db, type)), (std::set<int>{war, war2}));
    }
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameConflictsByType"), 4);
}

TEST_F(ConflictsTest, ReadsByFactionFindItOnEitherSide)
{
    const int a = conflict({1, 2, 3});
    const int b = conflict({3, 1, 3});
    const int c = conflict({1, 4, 4});
    const int d = conflict({2, 3, 3});
    EXPECT_EQ(idSet(gamedb::readGameConflicts(db)), (std::set<int>{a, b, c, d}));
    struct Case {
        int faction;
        int type;
        std::set<int> conflicts;
    };
    // Faction 1 with type 3 finds row a, where it stands first, and row b, where it stands second.
    // Faction 4 is only in the type 4 row, so type 3 gives it nothing, and faction 5 is in no row.
    // These five reads and the unfiltered one above make the six calls counted at the end.
    for (const Case& k : {Case{1, 3, {a, b}}, Case{1, 4, {c}}, Case{3, 3, {b, d}}, Case{4, 3, {}}, Case{5, 3, {}}}) {
        SCOPED_TRACE(std::to_string(k.faction) + " type " + std::to_string(k.type));
        EXPECT_EQ(idSet(gamedb::readGameConflicts(db, k.faction, k.type)), k.conflicts);
    }
    EXPECT_EQ(idSet(gamedb::readGameConflictsByFaction(db, 1)), (std::set<int>{a, b, c}));
    EXPECT_EQ(idSet(gamedb::readGameConflictsByFaction(db, 4)), (std::set<int>{c}));
    EXPECT_EQ(drawn([&] { return gamedb::readGameConflictRandomByFaction(db, 3); }), (std::set<int>{b, d}));
    // Faction 9 has no conflict, so each draw gives the empty model and the set holds just its -1.
    EXPECT_EQ(drawn([&] { return gamedb::readGameConflictRandomByFaction(db, 9); }), (std::set<int>{-1}));
    EXPECT_EQ(drawn([&] { return gamedb::readGameConflictRandom(db); }), (std::set<int>{a, b, c, d}));
    // Overloads count under one name; prepared and random reads not at all.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameConflicts"), 6);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameConflictsByFaction"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameConflictRandom"), 0);
}

TEST_F(ConflictsTest, PairIsFoundInEitherOrderOldestFirst)
{
    // The conflict that started on turn 80 is inserted before the one from turn 40, so a read that
    // took the lowest id for this pair would fail.
    conflict({5, 6, 2, 80});
    const int older = conflict({6, 5, 4, 40});
    const int other = conflict({5, 7, 2, 10});
    EXPECT_EQ(gamedb::readGameConflictBetween(db, 5, 6)->getId(), older);
    EXPECT_EQ(gamedb::readGameConflictBetween(db, 6, 5)->getId(), older);
    EXPECT_EQ(gamedb::readGameConflictBetween(db, 7, 5)->getId(), other);
    EXPECT_EQ(gamedb::readGameConflictBetween(db, 6, 7)->getId(), -1);
    // Type 2 leaves out the turn 40 conflict, which is of type 4, so the one from turn 80 is
    // found. Neither conflict of the pair is of type 3.
    EXPECT_EQ(gamedb::readGameConflictBetweenByType(db, 5, 6, 2)->getTurnStarted(), 80);
    EXPECT_EQ(gamedb::readGameConflictBetweenByType(db, 6, 5, 2)->getTurnStarted(), 80);
    EXPECT_EQ(gamedb::readGameConflictBetweenByType(db, 5, 6, 3)->getId(), -1);
}

TEST_F(ConflictsTest, EndedConflictIsOneWhoseEndTurnHasCome)
{
    // The end turn is inclusive: 100 is due on turn 100 and not on 99, and 101 is still running on
    // both. An end turn of -1 means that none is set, so that row must not come up although -1 is
    // below 100.
    const int due = conflict({1, 2, 2, 35, 100});
    conflict({1, 3, 2, 35, 101});
    conflict({1, 4, 5, 35, -1});
    EXPECT_EQ(gamedb::readGameConflictEnded(db, 99)->getId(), -1);
    EXPECT_EQ(gamedb::readGameConflictEnded(db, 100)->getId(), due);
    // From here two conflicts are due and the read may return either, so the check collects draws
    // where one call was enough before.
    const int alsoDue = conflict({2, 3, 1, 35, 90});
    EXPECT_EQ(drawn([&] { return gamedb::readGameConflictEnded(db, 100); }), (std::set<int>{due, alsoDue}));
    // The galaxy update ends it and removes the row.
    EXPECT_EQ(gamedb::deleteGameConflict(db, due), 1);
    // Deleting again reports 0 rows, so the result tells whether the conflict was still there.
    EXPECT_EQ(gamedb::deleteGameConflict(db, due), 0);
    EXPECT_EQ(gamedb::readGameConflictEnded(db, 100)->getId(), alsoDue);
    EXPECT_EQ(gamedb::countGameConflicts(db), 3);
}

TEST_F(ConflictsTest, ScoringWritesBothScoresAndTheEndTurnOnly)
{
    const int id = conflict({1, 2, 2, 35, -1, 2, 25});
    KVEGameConflictModel* m = gamedb::readGameConflict(db, id);
    // addScore finds the side by faction: faction 2 goes from 25 to 30 and faction 1 from 2 to 5.
    // Faction 9 is on neither side, so its 100 points must change nothing.
    m->addScore(2, 5);
    m->addScore(1, 3);
    m->addScore(9, 100);
    m->setTurnEnding(300);
    // These three change on the model only. The update must leave the stored faction 1, type 2 and
    // block 0 as they were.
    m->setFactionId(8);
    m->setConflictType(6);
    m->setBlockId(4);
    EXPECT_EQ(gamedb::updateGameConflict(db, m), 1);
    KVEGameConflictModel* stored = gamedb::readGameConflict(db, id);
    EXPECT_EQ(stored->getFactionScore(), 5);
    EXPECT_EQ(stored->getFactionScore2(), 30);
    EXPECT_EQ(stored->getTurnEnding(), 300);
    EXPECT_EQ(stored->getFactionId(), 1);
    EXPECT_EQ(stored->getConflictType(), 2);
    EXPECT_EQ(stored->getBlockId(), 0);
    // An end turn written later brings a conflict without one up as ended.
    EXPECT_EQ(gamedb::readGameConflictEnded(db, 300)->getId(), id);
    // The update finds its row by the model's id. The table holds one row, so id + 1 matches none
    // and 0 rows change.
    m->setId(id + 1);
    EXPECT_EQ(gamedb::updateGameConflict(db, m), 0);
}

TEST_F(ConflictsTest, RowsFromBeforeTheCaptainsScoresReadMinusOneThere)
{
    // The statement names neither the player scores nor the block, and the read must give -1 for
    // them. The region is written as 0 and stays 0, so the two cases remain distinct.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId) VALUES (1, 2, 35, 750, 1, 2, 25, 0, 0);");
    KVEGameConflictModel* old = static_cast<KVEGameConflictModel*>(gamedb::readGameConflicts(db)->objectAtIndex(0));
    EXPECT_EQ(old->getFactionScorePlayer(), -1);
    EXPECT_EQ(old->getFactionScore2Player(), -1);
    EXPECT_EQ(old->getBlockId(), -1);
    EXPECT_EQ(old->getRegionId(), 0);
}

}  // namespace
