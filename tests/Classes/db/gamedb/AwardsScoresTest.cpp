/*
 * Checks how awards and per-type scores are written to a save and read back. Awards are plain
 * inserts, so a type may have several rows, and the dictionary reader keeps the latest of them.
 * Scores are read into a model, changed and saved, and the save either inserts a row or updates by
 * type, so that repeated counting keeps one row per type. The tests work on the fixture's db, and
 * use raw SQL where the readers would hide duplicates or NULLs. Some also check db's call
 * counters, which some of these functions raise and others leave at zero.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Awards.h"
#include "db/gamedb/Scores.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/world/KVEGameScoreModel.h"

using namespace gamedbtest;

namespace {

class AwardsScoresTest : public OpenSaveTest {
protected:
    // One counted event as the game's subsystems count it: read, add, save.
    KVEGameScoreModel* count(int scoreType, int amount = 1)
    {
        // A type without a row comes back as a new model with value 0, so the first count and
        // later ones take the same path.
        KVEGameScoreModel* score = gamedb::readGameScore(db, scoreType);
        score->setScoreValue(score->getScoreValue() + amount);
        gamedb::saveGameScore(db, score);
        return score;
    }

    // Counts with SQL because readGameScore returns a single model and would not show a second
    // row.
    int rowsOfType(int scoreType)
    {
        return scalar("SELECT COUNT(*) FROM GameScore WHERE scoreType = " + std::to_string(scoreType) + ";");
    }

    int award(int type, int turn)
    {
        KVECharacterAwardModel* a = KVECharacterAwardModel::create();
        // The id set here is a marker: the insert must leave it at 3 and hand the new row's id
        // back only as its return value.
        a->setId(3);
        a->setAward_type_id(type);
        a->setTurnCreated(turn);
        const int id = gamedb::insertCharacterAward(db, a);
        EXPECT_EQ(a->getId(), 3);
        return id;
    }
};

TEST_F(AwardsScoresTest, EmptyTablesGiveEmptyResults)
{
    // The readers return empty collections, not null, so callers can use the result directly.
    EXPECT_EQ(gamedb::readCharacterAwardsDict(db)->count(), 0u);
    EXPECT_EQ(gamedb::readCharacterAwards(db)->count(), 0u);
    EXPECT_TRUE(gamedb::readGameScoresMap(db).empty());
}

TEST_F(AwardsScoresTest, AwardsAreListedInOrderAndKeyedByTheirLatestRow)
{
    const int first = award(14, 100);
    const int other = award(20, 150);
    const int again = award(14, 300);
    sg::SGArray* all = gamedb::readCharacterAwards(db);
    ASSERT_EQ(all->count(), 3u);
    std::vector<int> ids;
    for (unsigned i = 0; i < all->count(); ++i) {
        ids.push_back(static_cast<KVECharacterAwardModel*>(all->objectAtIndex(i))->getId());
    }
    // Insertion order, with both awards of type 14 listed.
    EXPECT_EQ(ids, (std::vector<int>{first, other, again}));
    auto* read = static_cast<KVECharacterAwardModel*>(all->objectAtIndex(1));
    EXPECT_EQ(read->getAward_type_id(), 20);
    EXPECT_EQ(read->getTurnCreated(), 150);

    // Keyed by award type: the second award of type 14 replaces the first, so three rows give two
    // entries and turn 300 wins over turn 100.
    sg::SGDictionary* byType = gamedb::readCharacterAwardsDict(db);
    EXPECT_EQ(byType->count(), 2u);
    auto* fourteen = static_cast<KVECharacterAwardModel*>(byType->objectForKey(14));
    ASSERT_NE(fourteen, nullptr);
    EXPECT_EQ(fourteen->getId(), again);
    EXPECT_EQ(fourteen->getTurnCreated(), 300);
    EXPECT_EQ(byType->objectForKey(1), nullptr);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertCharacterAward"), 3);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readCharacterAwardsDict"), 1);
}

TEST_F(AwardsScoresTest, ATypeNeverCountedReadsAsANewRowOfThatType)
{
    KVEGameScoreModel* fresh = gamedb::readGameScore(db, 17);
    // An id of -1 marks a model that has no row yet; saving it inserts one and returns the new id.
    EXPECT_EQ(fresh->getId(), -1);
    EXPECT_EQ(fresh->getScoreType(), 17);
    EXPECT_EQ(fresh->getScoreValue(), 0);
    fresh->setScoreValue(1);
    const int id = gamedb::saveGameScore(db, fresh);
    EXPECT_GT(id, 0);
    KVEGameScoreModel* stored = gamedb::readGameScore(db, 17);
    EXPECT_EQ(stored->getId(), id);
    EXPECT_EQ(stored->getScoreValue(), 1);
    // Reading and saving a single score does not raise a call counter, unlike readGameScoresMap.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameScore"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::saveGameScore"), 0);
}

TEST_F(AwardsScoresTest, RepeatedCountsKeepOneRowPerType)
{
    for (int i = 0; i < 5; ++i) {
        count(3);
    }
    count(8, 250);
    count(3, 10);
    // Type 3 was counted five times by 1 and once by 10, which gives 15 in one row.
    EXPECT_EQ(rowsOfType(3), 1);
    EXPECT_EQ(gamedb::readGameScore(db, 3)->getScoreValue(), 15);
    EXPECT_EQ(gamedb::readGameScoresMap(db), (std::map<int, int>{{3, 15}, {8, 250}}));
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameScoresMap"), 1);
}

TEST_F(AwardsScoresTest, SavingOneFreshModelTwiceKeepsOneRow)
{
    // The handler that grants awards is handed the model that was just saved
    // and may save it again.
    KVEGameScoreModel* score = gamedb::readGameScore(db, 40);
    score->setScoreValue(1);
    // A save that inserts also writes the new id into the model. That is what makes the next save
    // of the same model an update.
    const int id = gamedb::saveGameScore(db, score);
    EXPECT_EQ(score->getId(), id);
    score->setScoreValue(2);
    // An update returns the number of changed rows, not an id, so the 1 here is a count.
    EXPECT_EQ(gamedb::saveGameScore(db, score), 1);
    EXPECT_EQ(rowsOfType(40), 1);
    EXPECT_EQ(gamedb::readGameScore(db, 40)->getScoreValue(), 2);

    // Two models read before either was saved still share the type's row.
    KVEGameScoreModel* a = gamedb::readGameScore(db, 41);
    // Both models hold id -1 and value 0. The second save finds the row made by the first, takes
    // over its id and overwrites the value, so the result is 5 and not 1 + 5 = 6.
    KVEGameScoreModel* b = gamedb::readGameScore(db, 41);
    a->setScoreValue(a->getScoreValue() + 1);
    b->setScoreValue(b->getScoreValue() + 5);
    const int aId = gamedb::saveGameScore(db, a);
    EXPECT_EQ(gamedb::saveGameScore(db, b), aId);
    EXPECT_EQ(b->getId(), aId);
    EXPECT_EQ(rowsOfType(41), 1);
    EXPECT_EQ(gamedb::readGameScore(db, 41)->getScoreValue(), 5);
}

TEST_F(AwardsScoresTest, AStoredModelOfATypeWithoutARowChangesNothing)
{
    KVEGameScoreModel* orphan = KVEGameScoreModel::create();
    // Any id other than -1 sends the save down the update path, which changes 0 rows and does not
    // fall back to an insert.
    orphan->setId(9);
    orphan->setScoreType(50);
    orphan->setScoreValue(4);
    EXPECT_EQ(gamedb::saveGameScore(db, orphan), 0);
    EXPECT_EQ(rowsOfType(50), 0);
}

TEST_F(AwardsScoresTest, TwoRowsOfOneTypeAndNullValues)
{
    // Written with SQL, because saving through the models keeps one row per type.
    exec("INSERT INTO GameScore (_id, scoreType, scoreValue) VALUES (4, 6, 10), (7, 6, 20), (9, 2, NULL), "
         "(11, NULL, 3);");
    KVEGameScoreModel* six = gamedb::readGameScore(db, 6);
    EXPECT_EQ(six->getId(), 4);
    EXPECT_EQ(six->getScoreValue(), 10);
    // The model reader turns a NULL value into -1, while the map reader gives 0 for the same row.
    EXPECT_EQ(gamedb::readGameScore(db, 2)->getScoreValue(), -1);
    // The map keeps the first row of a type and reads NULL as 0.
    EXPECT_EQ(gamedb::readGameScoresMap(db), (std::map<int, int>{{0, 3}, {2, 0}, {6, 10}}));
    six->setScoreValue(30);
    // The update goes by type and not by id: the model came from row 4, yet row 7 changes too.
    EXPECT_EQ(gamedb::saveGameScore(db, six), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameScore WHERE scoreType = 6 AND scoreValue = 30;"), 2);
}

}  // namespace
