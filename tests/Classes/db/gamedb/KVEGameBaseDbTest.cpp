/*
 * Exercises the save database's base operations on a real save file, comparing what the model
 * readers return with what raw SQL finds in the tables. Each test gets a fresh save that CCGGameDb
 * writes and closes, then reopens it through a thin subclass that adds nothing but an open step.
 * Weapons, armour and gear share one scenario, driven by a table of callables. A lookup that finds
 * no row returns a model with id -1, while a row whose columns are NULL keeps its id and reads
 * them as -1 or as empty text. Once the connection is closed, the sampled operations throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/profile/KVEGameDataModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameItemModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/story/KVEQuestStateModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// The base operations alone, on a save the program made from the shipped
// script (no attached files: the base object needs none).
class PlainGameBaseDb : public KVEGameBaseDb {
public:
    // The order matters: the key has to be set before anything reads the file, and the statements
    // can only be prepared once the tables they name can be read.
    void open(const std::string& path)
    {
        m_db->open(path.c_str());
        m_db->setKey(KVEBaseDb::saveDatabaseKey());
        prepareStatements();
    }
};

class KVEGameBaseDbTest : public SaveFolderTest {
protected:
    // The maker uses slot 1, the same slot savePath(1) points at, and is closed before the second
    // connection opens, so the tests work on a finished file that no other connection holds.
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        CCGGameDb maker;
        maker.openGameDatabase(1, 3);
        maker.closeDatabase();
        db.open(savePath(1));
    }

    // Returns the first column of each row in the order the query yields them. A caller that
    // compares several rows with a fixed list therefore needs an ORDER BY in its SQL.
    std::vector<int> ids(const char* sql)
    {
        std::vector<int> result;
        CppSQLite3Query q = db.getDb()->execQuery(sql);
        for (; !q.eof(); q.nextRow()) {
            result.push_back(q.getIntField(0));
        }
        return result;
    }

    PlainGameBaseDb db;
};

// The three kinds of equipment behave alike; a row of this table drives each.
struct StoreKind {
    // Used as the trace label and also spliced into the SQL that lists the surviving rows, so it
    // must be the exact table name.
    const char* table;
    // Gives back the new row's id, which later steps pass to setOwner or compare with raw ids.
    std::function<int(KVEGameBaseDb&, int itemId, int owner)> insert;
    // Takes an item id and how many to remove, and returns how many rows really went, which can be
    // fewer than asked.
    std::function<int(KVEGameBaseDb&, int itemId, int count)> takeOut;
    // Takes a row id, not an item id. Owner 0 means the piece lies in the stores; another owner
    // means it is equipped.
    std::function<int(KVEGameBaseDb&, int id, int owner)> setOwner;
    std::function<int(KVEGameBaseDb&, int itemId)> count;
    std::function<unsigned(KVEGameBaseDb&)> storedEntries;
};

// The three models share setter names but are separate classes, so a template builds the same
// insert for each. The member pointer is captured by value, which keeps the returned callable
// valid after this function ends.
template <class Model>
std::function<int(KVEGameBaseDb&, int, int)> inserter(int (KVEGameBaseDb::*insert)(Model*))
{
    return [insert](KVEGameBaseDb& db, int itemId, int owner) {
        Model* m = Model::create();
        m->setItemId(itemId);
        m->setItemQty(1);
        m->setGameCharacterId(owner);
        return (db.*insert)(m);
    };
}

// Inserts go through the shared helper, while the other operations need their own lambdas because
// their method names differ for each kind.
const StoreKind kStoreKinds[] = {
    {"GameWeapon", inserter<KVEGameWeaponModel>(&KVEGameBaseDb::insertGameWeapon),
     [](KVEGameBaseDb& d, int i, int n) { return d.deleteGameWeapons(i, n); },
     [](KVEGameBaseDb& d, int id, int o) { return d.updateGameWeaponOwner(id, o); },
     [](KVEGameBaseDb& d, int i) { return d.countGameWeapon(i); },
     [](KVEGameBaseDb& d) { return d.readGameWeapons()->count(); }},
    {"GameArmor", inserter<KVEGameArmorModel>(&KVEGameBaseDb::insertGameArmor),
     [](KVEGameBaseDb& d, int i, int n) { return d.deleteGameArmors(i, n); },
     [](KVEGameBaseDb& d, int id, int o) { return d.updateGameArmorOwner(id, o); },
     [](KVEGameBaseDb& d, int i) { return d.countGameArmor(i); },
     [](KVEGameBaseDb& d) { return d.readGameArmors()->count(); }},
    {"GameGear", inserter<KVEGameGearModel>(&KVEGameBaseDb::insertGameGear),
     [](KVEGameBaseDb& d, int i, int n) { return d.deleteGameGears(i, n); },
     [](KVEGameBaseDb& d, int id, int o) { return d.updateGameGearOwner(id, o); },
     [](KVEGameBaseDb& d, int i) { return d.countGameGear(i); },
     [](KVEGameBaseDb& d) { return d.readGameGears()->count(); }},
};

// With ids 1 to 5, for example, row 1 is equipped, rows 2, 4 and 5 are stored pieces of item 7,
// and row 3 is item 8. Taking out two removes rows 2 and 4 and leaves 1 and 5, so the equipped
// piece stays although it is the oldest of all.
TEST_F(KVEGameBaseDbTest, TakingOutRemovesTheOldestStoredPiecesNeverEquippedOnes)
{
    for (const StoreKind& kind : kStoreKinds) {
        SCOPED_TRACE(kind.table);
        const int equipped = kind.insert(db, 7, 4);
        const int oldest = kind.insert(db, 7, 0);
        kind.insert(db, 8, 0);
        const int middle = kind.insert(db, 7, 0);
        const int newest = kind.insert(db, 7, 0);

        EXPECT_EQ(kind.count(db, 7), 4) << "counts equipped and stored pieces";
        EXPECT_EQ(kind.storedEntries(db), 4u) << "the base lists every stored piece";
        // The second argument is a limit on rows, and the result must match it here because three
        // stored pieces are available.
        EXPECT_EQ(kind.takeOut(db, 7, 2), 2);
        const std::string sql = std::string("SELECT _id FROM ") + kind.table + " WHERE itemId = 7 ORDER BY _id;";
        EXPECT_EQ(ids(sql.c_str()), (std::vector<int>{equipped, newest}));
        (void)oldest;
        (void)middle;

        // More than there are: every stored piece of the kind goes.
        EXPECT_EQ(kind.takeOut(db, 7, 5), 1);
        // Five were asked for and one stored piece was left, so one went. The equipped piece still
        // counts, which shows that a shortage is never made up from the crew's hands.
        EXPECT_EQ(kind.count(db, 7), 1);

        // Back into the stores and out again.
        EXPECT_EQ(kind.setOwner(db, equipped, 0), 1);
        // The same row that survived both earlier removals goes now, since only its owner kept it
        // out of reach.
        EXPECT_EQ(kind.takeOut(db, 7, 1), 1);
        EXPECT_EQ(kind.count(db, 7), 0);
        // Item 8 was stored all along, so this proves that the removals filter on item id and not
        // just on owner.
        EXPECT_EQ(kind.count(db, 8), 1);
    }
}

// Items differ from equipment here: removal goes by age alone. The carried row is inserted first,
// so taking out two of item 5 removes the carried one and the second, and leaves the third.
TEST_F(KVEGameBaseDbTest, ItemsTakeTheOldestRowsWhateverTheirOwner)
{
    KVEGameItemModel* carried = KVEGameItemModel::create();
    carried->setItemId(5);
    carried->setItemQty(2);
    carried->setOptionId(9);
    carried->setGameCharacterId(3);
    const int first = db.insertGameItem(carried);
    const int second = db.insertGameItemSingle(5);
    const int third = db.insertGameItemSingle(5);

    CppSQLite3Query single =
        db.getDb()->execQuery(("SELECT * FROM GameItem WHERE _id = " + std::to_string(second) + ";").c_str());
    // The single insert takes just an item id, so quantity 1, owner 0 and option 0 are values it
    // fills in itself.
    EXPECT_EQ(single.getIntField("itemQty"), 1);
    EXPECT_EQ(single.getIntField("gameCharacterId"), 0);
    EXPECT_EQ(single.getIntField("optionId"), 0);
    // Ends the read on GameItem before rows of the same table are deleted further down.
    single.finalize();
    // The first row came from a full model, so its option 9 must survive, unlike the 0 that the
    // single insert writes.
    EXPECT_EQ(ids("SELECT optionId FROM GameItem ORDER BY _id LIMIT 1;"), std::vector<int>{9});

    EXPECT_EQ(db.readGameItems()->count(), 2u) << "only the stored ones are listed";
    EXPECT_EQ(db.countGameItems(), 3);
    EXPECT_EQ(db.deleteGameItems(5, 2), 2);
    EXPECT_EQ(ids("SELECT _id FROM GameItem;"), std::vector<int>{third});
    // This reader looks up by row id. The carried row's id is gone, although a row of the same
    // item still exists.
    EXPECT_EQ(db.readGameItem(first)->getId(), -1);
    EXPECT_EQ(db.readGameItem(third)->getItemId(), 5);
    EXPECT_EQ(db.countGameItem(5), 1);
}

// Callers have to test getId() for -1, as a miss still returns an object. Its other fields keep
// their starting values, so an item id of 0 on a miss is not data.
TEST_F(KVEGameBaseDbTest, SingleReadersHitOrComeBackWithIdMinusOne)
{
    KVEGameWeaponModel* w = KVEGameWeaponModel::create();
    w->setItemId(12);
    w->setItemQty(3);
    const int id = db.insertGameWeapon(w);

    KVEGameWeaponModel* hit = db.readGameWeapon(id);
    EXPECT_EQ(hit->getId(), id);
    EXPECT_EQ(hit->getItemId(), 12);
    EXPECT_EQ(hit->getItemQty(), 3);
    // One weapon row exists at this point, so an id 100 higher cannot match.
    KVEGameWeaponModel* miss = db.readGameWeapon(id + 100);
    EXPECT_EQ(miss->getId(), -1);
    EXPECT_EQ(miss->getItemId(), 0);

    EXPECT_EQ(db.readGameArmor(1)->getId(), -1);
    EXPECT_EQ(db.readGameGear(1)->getId(), -1);
    // This lookup goes by item id, whereas readGameGear just above takes a row id.
    EXPECT_EQ(db.readGameGearByItem(44)->getId(), -1);
    EXPECT_EQ(db.readGameBlock(1)->getId(), -1);
    EXPECT_EQ(db.readGameData(1)->getId(), -1);
    EXPECT_EQ(db.readCharacter(1)->getId(), -1);
    EXPECT_EQ(db.readGameState(1)->getId(), -1);
    EXPECT_EQ(db.readQuestState(1)->getId(), -1);

    KVEGameGearModel* g = KVEGameGearModel::create();
    g->setItemId(44);
    g->setGameCharacterId(6);
    const int gearId = db.insertGameGear(g);
    KVEGameGearModel* byItem = db.readGameGearByItem(44);
    EXPECT_EQ(byItem->getId(), gearId);
    EXPECT_EQ(byItem->getGameCharacterId(), 6);
    // The result is the number of rows deleted: 1 the first time, then 0, because deleting an
    // absent row is no error.
    EXPECT_EQ(db.deleteGameGear(gearId), 1);
    EXPECT_EQ(db.deleteGameGear(gearId), 0);
}

// Follows one record through insert and read, then a bare row full of NULLs, then two updates that
// reach both rows.
TEST_F(KVEGameBaseDbTest, GameDataRoundTripNullDefaultsAndUpdatesOfEveryRow)
{
    KVEGameDataModel* d = KVEGameDataModel::create();
    d->setRegionId(2);
    d->setTileX(10);
    d->setTileY(11);
    d->setMoney(500);
    d->setDifficult(1);
    // The apostrophe, the double quotes and the %s must come back unchanged. They would not if the
    // title were pasted into the SQL or run through a format string.
    d->setGameTitle("Captain's \"Luck\" %s");
    d->setTurn(35);
    d->setGoldScale(1.25);
    d->setXpScale(0.5);
    d->setLvlScale(2.0);
    d->setLvlOffset(-1);
    const int id = db.insertGameData(d);
    EXPECT_EQ(id, 1) << "a new save's first game record";

    KVEGameDataModel* read = db.readGameData(id);
    EXPECT_EQ(read->getGameTitle(), "Captain's \"Luck\" %s");
    EXPECT_EQ(read->getMoney(), 500);
    EXPECT_DOUBLE_EQ(read->getGoldScale(), 1.25);
    EXPECT_DOUBLE_EQ(read->getXpScale(), 0.5);
    EXPECT_EQ(read->getLvlOffset(), -1);

    // Only _id is given, so the remaining columns are NULL. Integers then read as -1, doubles as
    // -1.0 and text as empty, which differs from a missing row, where the id itself is -1.
    sgtest::ownSql(*db.getDb(), "INSERT INTO GameData (_id) VALUES (2);");
    KVEGameDataModel* nulls = db.readGameData(2);
    EXPECT_EQ(nulls->getId(), 2);
    EXPECT_EQ(nulls->getRegionId(), -1);
    EXPECT_EQ(nulls->getGameTitle(), "");
    EXPECT_DOUBLE_EQ(nulls->getGoldScale(), -1.0);
    EXPECT_EQ(nulls->getRestoreTileY(), -1);

    read->setRegionId(4);
    read->setTileX(1);
    read->setTileY(2);
    read->setMoney(77);
    read->setCurrentCharacterId(3);
    read->setTurn(90);
    read->setRestoreRegionId(5);
    read->setRestoreTileX(6);
    read->setRestoreTileY(7);
    // The model passed in has id 1, yet two rows change: the update does not pick a row by the
    // model's id.
    EXPECT_EQ(db.updateGameData(read), 2) << "every row of GameData";
    read->setDifficult(3);
    read->setXpScale(0.75);
    EXPECT_EQ(db.updateGameDataSettings(read), 2);
    // Row 2 started with NULLs and now holds the values set on row 1's model. Checking both groups
    // of fields after both updates also shows that the settings update leaves money and turn
    // alone.
    for (int rowId : {1, 2}) {
        KVEGameDataModel* after = db.readGameData(rowId);
        EXPECT_EQ(after->getMoney(), 77);
        EXPECT_EQ(after->getTurn(), 90);
        EXPECT_EQ(after->getRestoreTileY(), 7);
        EXPECT_EQ(after->getDifficult(), 3);
        EXPECT_DOUBLE_EQ(after->getXpScale(), 0.75);
    }
    EXPECT_EQ(db.readGameData(2)->getGameTitle(), "") << "the title is no setting";
}

// The id columns get different values, such as 11 for the second weapon and 32 for the third move,
// so a column bound or read one place off would show up.
TEST_F(KVEGameBaseDbTest, CharactersInsertReadUpdate)
{
    KVECharacterModel* c = KVECharacterModel::create();
    c->setCharacterId(2);
    c->setHealth(30);
    c->setSpirit(20);
    c->setWeapon2Id(11);
    c->setMove3Id(32);
    c->setLevel(4);
    c->setTileX(3);
    c->setTileY(7);
    const int id = db.insertCharacter(c);
    EXPECT_EQ(id, 1);

    KVECharacterModel* read = db.readCharacter(id);
    EXPECT_EQ(read->getCharacterId(), 2);
    EXPECT_EQ(read->getWeapon2Id(), 11);
    EXPECT_EQ(read->getMove3Id(), 32);
    EXPECT_EQ(read->getTileX(), 3);
    EXPECT_EQ(read->getTileY(), 7);

    read->setHealth(5);
    read->setStatus(2);
    read->setTileY(8);
    EXPECT_EQ(db.updateCharacter(read), 1);
    EXPECT_EQ(db.readCharacter(id)->getHealth(), 5);
    EXPECT_EQ(db.readCharacter(id)->getTileY(), 8);
    EXPECT_EQ(db.readCharacter(id)->getCharacterId(), 2) << "the kind is not updated";

    sgtest::ownSql(*db.getDb(), "INSERT INTO Character (_id) VALUES (9);");
    sg::SGArray* all = db.readCharacters();
    // Stops the test if the list is short, because the next line indexes its second entry.
    ASSERT_EQ(all->count(), 2u);
    // The second entry is the bare row 9, whose NULL armour column reads as -1.
    EXPECT_EQ(static_cast<KVECharacterModel*>(all->objectAtIndex(1))->getArmorId(), -1);
}

// Tells apart three cases that are easy to mix up: a model just created has id 0, a missing state
// has id -1 with status 0, and a stored row with a NULL status has a real id with status -1.
TEST_F(KVEGameBaseDbTest, GameStateRowsReadNullsAsMinusOneAndDeleteEveryCopy)
{
    KVEGameStateModel* fresh = KVEGameStateModel::create();
    EXPECT_EQ(fresh->getId(), 0);
    EXPECT_EQ(fresh->getText(), "");
    KVEGameStateModel* missing = db.readGameState(77);
    EXPECT_EQ(missing->getId(), -1);
    EXPECT_EQ(missing->getStateType(), 0);
    EXPECT_EQ(missing->getStateStatus(), 0);

    sgtest::ownSql(*db.getDb(), "INSERT INTO GameState (stateType, stateStatus) VALUES (77, NULL);");
    KVEGameStateModel* nullStatus = db.readGameState(77);
    EXPECT_GT(nullStatus->getId(), 0);
    EXPECT_EQ(nullStatus->getStateStatus(), -1);

    db.insertGameState(77, 4);
    db.insertGameState(78, 1);
    // Two rows hold state 77, one written by raw SQL and one by insertGameState, so the delete
    // returns 2. State 78 must still be there afterwards.
    EXPECT_EQ(db.deleteGameState(77), 2) << "every row of the state goes";
    EXPECT_EQ(db.readGameState(77)->getId(), -1);
    EXPECT_NE(db.readGameState(78)->getId(), -1);
}

TEST_F(KVEGameBaseDbTest, StoryStatesAndBlocks)
{
    EXPECT_GT(db.insertGameState(12, 3), 0);
    KVEGameStateModel* state = db.readGameState(12);
    EXPECT_GT(state->getId(), 0);
    EXPECT_EQ(state->getStateStatus(), 3);
    EXPECT_EQ(state->getStateType(), 0) << "the reader fills _id and stateStatus only";
    EXPECT_EQ(db.deleteGameState(12), 1);
    EXPECT_EQ(db.readGameState(12)->getId(), -1);

    db.insertQuestState(21);
    // Unlike the game state reader above, this one does fill the state type.
    EXPECT_EQ(db.readQuestState(21)->getStateType(), 21);
    EXPECT_EQ(db.deleteQuestState(21), 1);
    EXPECT_EQ(db.readQuestState(21)->getId(), -1);

    // The insert returns a row id, and readGameBlock takes that id. deleteGameBlock takes the
    // block id instead, here 500.
    const int block = db.insertGameBlock(500, -1, 60);
    db.insertGameBlock(501, 2, 61);
    KVEGameBlockModel* read = db.readGameBlock(block);
    EXPECT_EQ(read->getBlockId(), 500);
    EXPECT_EQ(read->getRegionId(), -1);
    EXPECT_EQ(read->getTurn(), 60);
    EXPECT_EQ(db.readGameBlocks()->count(), 2u);
    EXPECT_EQ(db.deleteGameBlock(500), 1);
    EXPECT_EQ(db.readGameBlocks()->count(), 1u);
}

// SetUp has already opened the save and prepared its statements, so this covers use after a close
// and not an object that was never opened.
TEST_F(KVEGameBaseDbTest, EveryOperationOnAClosedConnectionFailsNotOpen)
{
    db.closeDatabase();
    // A sample of reads, inserts, a count and an update, each wrapped so that the loop can run it
    // inside its own try block.
    const std::vector<std::function<void()>> operations = {
        [&] { db.readGameBlocks(); },
        [&] { db.readGameWeapon(1); },
        [&] { db.insertGameItemSingle(1); },
        [&] { db.countGameGear(1); },
        [&] { db.updateGameData(KVEGameDataModel::create()); },
        [&] { db.readGameState(1); },
        [&] { db.insertCharacter(KVECharacterModel::create()); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the remaining operations.
            ADD_FAILURE() << "should fail";
        } catch (const CppSQLite3Exception& e) {
            // This code belongs to the CppSQLite3 wrapper and is not an SQLite result code: the
            // wrapper refuses the call before SQLite is asked.
            EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
            EXPECT_EQ(e.detail(), "Database not open");
        }
    }
}

}  // namespace
