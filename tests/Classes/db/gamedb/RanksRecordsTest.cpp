/*
 * Checks the stored faction ranks and the intel records through their read, insert, update, delete
 * and count functions. Rows are made either with raw SQL, where a test needs exact ids or NULLs,
 * or through a model and the insert function. Reads return arrays or a dictionary of models, which
 * the tests cast back to the model type. The two tables differ in how an update finds its row:
 * ranks are matched by faction, records by their own id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameRecordModel.h"

using namespace gamedbtest;

namespace {

// Factions 0 (the independents), 1, 2 (no name) and 3 in the map; faction 9
// is in no map. Rank rows carry ids of their own, far from the faction ids.
class RanksTest : public GalaxyTest {
protected:
    void SetUp() override
    {
        GalaxyTest::SetUp();
        exec("INSERT INTO map.MapFaction (_id, factionName, factionType) VALUES (0, 'Independents', 0), "
             "(1, 'Alpha', 1), (2, NULL, 3), (3, 'Gamma', 2);");
    }

    // Writes the row with raw SQL, so a test can choose the row id and store rows that
    // insertCharacterRank would skip, such as those of faction 0.
    void rank(int id, int factionId, int rep, int rankGrade = 0, int permit = 0, int edict = 0, int wanted = 0)
    {
        exec("INSERT INTO CharacterRank (_id, factionId, rep, rank, permit, edict, wanted) VALUES (" + n(id) + ", " +
             n(factionId) + ", " + n(rep) + ", " + n(rankGrade) + ", " + n(permit) + ", " + n(edict) + ", " +
             n(wanted) + ");");
    }

    // The index is the position in the reader's order, highest rep first, not a faction id. The
    // cast is unchecked, so the list must hold rank models.
    static KVECharacterRankModel* at(sg::SGArray* list, unsigned i)
    {
        return static_cast<KVECharacterRankModel*>(list->objectAtIndex(i));
    }
};

TEST_F(RanksTest, EmptyTableGivesEmptyArrayAndDictionary)
{
    EXPECT_EQ(gamedb::readCharacterRanks(db)->count(), 0u);
    EXPECT_EQ(gamedb::readCharacterRanksDict(db)->count(), 0u);
}

TEST_F(RanksTest, ReadersListMapFactionsAboveZeroByRepWithTheRankRowsId)
{
    rank(100, 0, 90);   // independents: never listed
    rank(101, 1, 5, 3, 2, 1, 7);
    rank(102, 2, -20);
    rank(103, 3, 10);
    rank(104, 9, 50);   // not in the map
    rank(105, 3, -30);  // a second row of faction 3
    sg::SGArray* ranks = gamedb::readCharacterRanks(db);
    // By rep this is 10, 5, -20, -30. Row 100 is left out for its faction 0, and row 104 because
    // the map has no faction 9, although their reps of 90 and 50 would put them on top.
    EXPECT_EQ(ids<KVECharacterRankModel>(ranks), (std::vector<int>{103, 101, 102, 105}));
    KVECharacterRankModel* alpha = at(ranks, 1);
    EXPECT_EQ(alpha->getFactionId(), 1);
    EXPECT_EQ(alpha->getRep(), 5);
    EXPECT_EQ(alpha->getRank(), 3);
    EXPECT_EQ(alpha->getPermit(), 2);
    EXPECT_EQ(alpha->getEdict(), 1);
    EXPECT_EQ(alpha->getWanted(), 7);
    EXPECT_EQ(alpha->getFactionName(), "Alpha");
    EXPECT_EQ(alpha->getFactionType(), 1);
    // A NULL name in the map reads as an empty string, and the faction is still listed.
    EXPECT_EQ(at(ranks, 2)->getFactionName(), "");
    EXPECT_EQ(at(ranks, 2)->getFactionType(), 3);

    sg::SGDictionary* byFaction = gamedb::readCharacterRanksDict(db);
    // Four rows are listed but faction 3 has two of them, and the dictionary keeps one entry for
    // each faction.
    EXPECT_EQ(byFaction->count(), 3u);
    auto keyed = [&](int factionId) {
        return static_cast<KVECharacterRankModel*>(byFaction->objectForKey(factionId));
    };
    EXPECT_EQ(keyed(1)->getId(), 101);
    EXPECT_EQ(keyed(2)->getId(), 102);
    // Of two rows of one faction the later in rep order (the lower) stays.
    EXPECT_EQ(keyed(3)->getId(), 105);
    EXPECT_EQ(keyed(0), nullptr);
    EXPECT_EQ(keyed(9), nullptr);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readCharacterRanks"), 1);
    // Each reader counts under its own name, so the dictionary read does not raise the list
    // reader's count.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readCharacterRanksDict"), 1);
}

TEST_F(RanksTest, InsertSkipsTheIndependentsAndLeavesTheModelAlone)
{
    KVECharacterRankModel* none = KVECharacterRankModel::createForFaction(0);
    none->setRep(10);
    // Faction 0 is turned away before anything is written or counted; -1 stands in for a row id.
    EXPECT_EQ(gamedb::insertCharacterRank(db, none), -1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CharacterRank;"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertCharacterRank"), 0);

    // The new game's rows: 10 with the captain's own faction, 0 elsewhere.
    std::vector<int> inserted;
    for (int faction : {1, 2, 3}) {
        KVECharacterRankModel* row = KVECharacterRankModel::createForFaction(faction);
        // The model's own id is neither changed nor used for the row: the read below finds the id
        // that the insert returned.
        row->setId(77);
        row->setRep(faction == 2 ? 10 : 0);
        inserted.push_back(gamedb::insertCharacterRank(db, row));
        EXPECT_EQ(row->getId(), 77);
    }
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertCharacterRank"), 3);
    sg::SGArray* ranks = gamedb::readCharacterRanks(db);
    ASSERT_EQ(ranks->count(), 3u);
    // Faction 2 went in second but has rep 10 against 0 for the others, so it is listed first,
    // with inserted[1] as its id.
    EXPECT_EQ(at(ranks, 0)->getFactionId(), 2);
    EXPECT_EQ(at(ranks, 0)->getId(), inserted[1]);
    EXPECT_EQ(at(ranks, 0)->getRep(), 10);
}

// The update matches on factionId, so both rows of faction 1 take the new values and the result is
// 2. The wanted column is not part of it: the 99 set on the model never reaches row 101, which
// keeps its 4.
TEST_F(RanksTest, UpdateWritesEveryRowOfTheFactionButNotWanted)
{
    rank(101, 1, 5, 0, 0, 0, 4);
    rank(102, 1, 7);
    rank(103, 3, 1);
    KVECharacterRankModel* fresh = KVECharacterRankModel::createForFaction(1);
    fresh->setRep(-15);
    fresh->setRank(21);
    fresh->setPermit(4);
    fresh->setEdict(9);
    fresh->setWanted(99);
    EXPECT_EQ(gamedb::updateCharacterRank(db, fresh), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CharacterRank WHERE factionId = 1 AND rep = -15 AND rank = 21 AND "
                     "permit = 4 AND edict = 9;"),
              2);
    EXPECT_EQ(scalar("SELECT wanted FROM CharacterRank WHERE _id = 101;"), 4);
    EXPECT_EQ(scalar("SELECT rep FROM CharacterRank WHERE _id = 103;"), 1);
    // A model read back writes to its faction's row whatever its own _id.
    sg::SGDictionary* byFaction = gamedb::readCharacterRanksDict(db);
    auto* gamma = static_cast<KVECharacterRankModel*>(byFaction->objectForKey(3));
    // The changed id has no effect, as the row is found by faction 3: its rep goes from 1 to 1 + 4
    // = 5.
    gamma->setId(555);
    gamma->addRep(4);
    EXPECT_EQ(gamedb::updateCharacterRank(db, gamma), 1);
    EXPECT_EQ(scalar("SELECT rep FROM CharacterRank WHERE _id = 103;"), 5);
    // Faction 2 has no row, and the update does not create one.
    EXPECT_EQ(gamedb::updateCharacterRank(db, KVECharacterRankModel::createForFaction(2)), 0);
}

// ---- Intel records ----

class RecordsTest : public OpenSaveTest {
protected:
    // Stores one record through a model and returns the new row's id. The defaults let a test name
    // only the faction and the turn.
    int record(int factionId, int turn, int count = 5, int planetId = 7, int conflictId = 0)
    {
        KVEGameRecordModel* r = KVEGameRecordModel::create();
        r->setFactionId(factionId);
        r->setPlanetId(planetId);
        r->setConflictId(conflictId);
        r->setRecordCount(count);
        r->setTurnCreated(turn);
        return gamedb::insertGameRecord(db, r);
    }

    // Reduces a list to its faction ids in list order, so one comparison checks both which rows
    // were read and how they were sorted.
    static std::vector<int> factions(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<KVEGameRecordModel*>(list->objectAtIndex(i))->getFactionId());
        }
        return out;
    }
};

TEST_F(RecordsTest, EmptyTableCountsZeroAndListsNothing)
{
    EXPECT_EQ(gamedb::countGameRecord(db), 0);
    EXPECT_EQ(gamedb::countGameRecordScientific(db), 0);
    EXPECT_EQ(gamedb::readGameRecords(db)->count(), 0u);
    EXPECT_EQ(gamedb::readGameRecordsByType(db, true)->count(), 0u);
    EXPECT_EQ(gamedb::readGameRecordsByType(db, false)->count(), 0u);
}

// A factionId below 50 counts as faction intel, and 50 or more as scientific: 49 and 50 sit on
// either side of the limit. The turns differ from the insertion order, so the sorting by
// turnCreated, highest first, can be seen.
TEST_F(RecordsTest, FiftySplitsFactionIntelFromScientificIntelNewestFirst)
{
    record(49, 150);
    record(50, 120);
    record(3, 200);
    record(51, 300);
    record(0, 10);
    // A comparison with NULL is never true in SQL, so this row matches neither side of the limit.
    // Its turn of 500 puts it first in the full list, where the missing faction reads as -1.
    exec("INSERT INTO GameRecord (factionId, recordCount, turnCreated) VALUES (NULL, 9, 500);");
    EXPECT_EQ(factions(gamedb::readGameRecordsByType(db, false)), (std::vector<int>{3, 49, 0}));
    EXPECT_EQ(factions(gamedb::readGameRecordsByType(db, true)), (std::vector<int>{51, 50}));
    // A row without a faction belongs to neither side, yet to the whole list.
    EXPECT_EQ(factions(gamedb::readGameRecords(db)), (std::vector<int>{-1, 51, 3, 49, 50, 0}));
    // Rows are counted, not the records they hold.
    EXPECT_EQ(gamedb::countGameRecord(db), 3);
    EXPECT_EQ(gamedb::countGameRecordScientific(db), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameRecordsByType"), 2);
}

TEST_F(RecordsTest, ColumnsRoundTripAndUpdateWritesOnlyTheCount)
{
    KVEGameRecordModel* model = KVEGameRecordModel::create();
    model->setId(42);
    model->setFactionId(4);
    model->setPlanetId(17);
    model->setConflictId(8);
    model->setRecordCount(6);
    model->setTurnCreated(90);
    // The model's 42 is not used for the row, and the insert leaves it as it was.
    const int id = gamedb::insertGameRecord(db, model);
    EXPECT_GT(id, 0);
    EXPECT_EQ(model->getId(), 42);

    auto* stored = static_cast<KVEGameRecordModel*>(gamedb::readGameRecords(db)->objectAtIndex(0));
    EXPECT_EQ(stored->getId(), id);
    EXPECT_EQ(stored->getPlanetId(), 17);
    EXPECT_EQ(stored->getConflictId(), 8);
    EXPECT_EQ(stored->getRecordCount(), 6);
    EXPECT_EQ(stored->getTurnCreated(), 90);

    // A mission uses two of the six; the planet changed on the model stays.
    stored->setRecordCount(4);
    stored->setPlanetId(99);
    EXPECT_EQ(gamedb::updateGameRecord(db, stored), 1);
    EXPECT_EQ(scalar("SELECT recordCount FROM GameRecord WHERE _id = " + std::to_string(id) + ";"), 4);
    EXPECT_EQ(scalar("SELECT planetId FROM GameRecord WHERE _id = " + std::to_string(id) + ";"), 17);

    // The conflict the row names may end; the row keeps its id.
    EXPECT_EQ(gamedb::deleteGameRecord(db, id + 100), 0);
    // Records are matched by their own id, so a model with an unknown id updates nothing and the
    // result is 0.
    stored->setId(id + 100);
    EXPECT_EQ(gamedb::updateGameRecord(db, stored), 0);
    EXPECT_EQ(gamedb::deleteGameRecord(db, id), 1);
    EXPECT_EQ(gamedb::countGameRecord(db), 0);
}

}  // namespace
