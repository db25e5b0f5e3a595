#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGCallbackFailure.h"
#include "db/gamedb/GameDataRows.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/profile/KVEGameDataModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;
using gamedb::fillGameDataModel;

namespace {

// The game record has integer, real and text columns: enough for every rule
// of the frame on a real save table.
class OperationFrameTest : public OpenSaveTest {
protected:
    CppSQLite3DB& conn() { return *db.getDb(); }

    std::vector<int> ids(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<KVEGameDataModel*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }
};

TEST_F(OperationFrameTest, NullColumnsReadAsMinusOneMinusOnePointZeroAndEmptyText)
{
    exec("INSERT INTO GameData (_id, money, gameTitle, goldScale) VALUES (4, NULL, NULL, NULL);");
    exec("INSERT INTO GameData (_id, money, gameTitle, goldScale) VALUES (5, 0, '', 0.0);");
    struct Case {
        int id;
        int money;
        std::string title;
        double goldScale;
    };
    for (const Case& c : {Case{4, -1, "", -1.0}, Case{5, 0, "", 0.0}}) {
        SCOPED_TRACE(c.id);
        KVEGameDataModel* one = gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel,
                                                                   "SELECT * FROM GameData WHERE _id = %d;", c.id);
        CppSQLite3Statement cached = conn().compileStatement("SELECT * FROM GameData WHERE _id = ?;");
        KVEGameDataModel* prepared = gamedb::preparedOne<KVEGameDataModel>(cached, fillGameDataModel, c.id);
        for (KVEGameDataModel* m : {one, prepared}) {
            EXPECT_EQ(m->getId(), c.id);
            EXPECT_EQ(m->getMoney(), c.money);
            EXPECT_EQ(m->getGameTitle(), c.title);
            EXPECT_DOUBLE_EQ(m->getGoldScale(), c.goldScale);
            EXPECT_EQ(m->getTurn(), -1);  // a column no insert gave
        }
    }
}

TEST_F(OperationFrameTest, EmptyResultOfEveryShape)
{
    KVEGameDataModel* one = gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel,
                                                               "SELECT * FROM GameData WHERE _id = %d;", 99);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getId(), -1);
    EXPECT_EQ(one->getMoney(), 0);  // the rest keeps its start value
    EXPECT_EQ(one->getGameTitle(), "");
    EXPECT_DOUBLE_EQ(one->getGoldScale(), 0.0);

    sg::SGArray* list = gamedb::queryList<KVEGameDataModel>(conn(), fillGameDataModel, "SELECT * FROM GameData;");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0u);
    sg::SGDictionary* dict = gamedb::queryDict<KVEGameDataModel>(conn(), fillGameDataModel, &KVEGameDataModel::getId,
                                                                 "SELECT * FROM GameData;");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 0u);

    EXPECT_EQ(gamedb::queryCount(conn(), "SELECT COUNT(_id) FROM GameData;"), 0);
    EXPECT_EQ(gamedb::queryCount(conn(), "SELECT money FROM GameData;"), 0);
    EXPECT_EQ(gamedb::queryScalar(conn(), -1, "SELECT money FROM GameData;"), -1);
    exec("INSERT INTO GameData (money) VALUES (NULL);");
    EXPECT_EQ(gamedb::queryScalar(conn(), -1, "SELECT money FROM GameData;"), -1);
    EXPECT_EQ(gamedb::queryCount(conn(), "SELECT SUM(money) FROM GameData;"), 0);

    CppSQLite3Statement count = conn().compileStatement("SELECT SUM(money) FROM GameData WHERE _id > ?;");
    EXPECT_EQ(gamedb::preparedCount(count, 0), 0);
    CppSQLite3Statement none = conn().compileStatement("SELECT money FROM GameData WHERE _id > ?;");
    EXPECT_EQ(gamedb::preparedCount(none, 100), 0);
    EXPECT_EQ(gamedb::preparedList<KVEGameDataModel>(none, fillGameDataModel, 100)->count(), 0u);
    EXPECT_EQ(gamedb::runChange(conn(), "UPDATE GameData SET money = 1 WHERE _id = %d;", 99), 0);
}

TEST_F(OperationFrameTest, ManyRowsOneListsDictionaries)
{
    exec("INSERT INTO GameData (_id, turn, money) VALUES (1, 7, 10), (2, 8, 20), (3, 7, 30);");
    // One row: the first only.
    KVEGameDataModel* first = gamedb::queryOne<KVEGameDataModel>(
        conn(), fillGameDataModel, "SELECT * FROM GameData WHERE turn = %d ORDER BY _id;", 7);
    EXPECT_EQ(first->getId(), 1);
    // List: every row in the query's order.
    EXPECT_EQ(ids(gamedb::queryList<KVEGameDataModel>(conn(), fillGameDataModel,
                                                      "SELECT * FROM GameData ORDER BY money DESC;")),
              (std::vector<int>{3, 2, 1}));
    // Dictionary: keyed by the named getter; the later row of a key wins.
    sg::SGDictionary* byTurn = gamedb::queryDict<KVEGameDataModel>(
        conn(), fillGameDataModel, &KVEGameDataModel::getTurn, "SELECT * FROM GameData ORDER BY _id;");
    EXPECT_EQ(byTurn->count(), 2u);
    EXPECT_EQ(static_cast<KVEGameDataModel*>(byTurn->objectForKey(7))->getId(), 3);
    EXPECT_EQ(static_cast<KVEGameDataModel*>(byTurn->objectForKey(8))->getId(), 2);
    CppSQLite3Statement cached = conn().compileStatement("SELECT * FROM GameData WHERE _id >= ? ORDER BY _id;");
    sg::SGDictionary* byId =
        gamedb::preparedDict<KVEGameDataModel>(cached, fillGameDataModel, &KVEGameDataModel::getId, 2);
    EXPECT_EQ(byId->count(), 2u);
    EXPECT_EQ(static_cast<KVEGameDataModel*>(byId->objectForKey(3))->getMoney(), 30);
}

TEST_F(OperationFrameTest, FirstColumnOfANameWins)
{
    exec("INSERT INTO GameData (_id, turn, gameTitle) VALUES (2, 50, 'record');");
    exec("INSERT INTO GameConfig (_id, ext1) VALUES (7, 50);");
    // "_id" is the first table's, "gameTitle" exists once.
    KVEGameDataModel* configFirst = gamedb::queryOne<KVEGameDataModel>(
        conn(), fillGameDataModel,
        "SELECT * FROM GameConfig INNER JOIN GameData ON GameData.turn = GameConfig.ext1 WHERE ext1 = %d;", 50);
    EXPECT_EQ(configFirst->getId(), 7);
    EXPECT_EQ(configFirst->getGameTitle(), "record");
    KVEGameDataModel* recordFirst = gamedb::queryOne<KVEGameDataModel>(
        conn(), fillGameDataModel,
        "SELECT * FROM GameData INNER JOIN GameConfig ON GameData.turn = GameConfig.ext1 WHERE ext1 = %d;", 50);
    EXPECT_EQ(recordFirst->getId(), 2);
    // An alias is found under the alias.
    KVEGameDataModel* aliased = gamedb::queryOne<KVEGameDataModel>(
        conn(), fillGameDataModel, "SELECT *, GameConfig._id AS money FROM GameData, GameConfig WHERE turn = %d;", 50);
    EXPECT_EQ(aliased->getMoney(), -1);  // GameData's own NULL money comes first
}

TEST_F(OperationFrameTest, QuotesAndNegativesRoundTripThroughFormatAndBinding)
{
    const std::vector<std::string> titles = {"O'Brien's \"run\"", "'; DROP TABLE GameData; --", "", "%d %s %n"};
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        const int formatted =
            gamedb::runInsert(conn(), "INSERT INTO GameData (gameTitle, money) VALUES (%Q, %d);", title, -1);
        CppSQLite3Statement insert = conn().compileStatement("INSERT INTO GameData (gameTitle, money) VALUES (?, ?);");
        const int bound = gamedb::preparedInsert(conn(), insert, title, -1);
        EXPECT_EQ(bound, formatted + 1);
        for (int id : {formatted, bound}) {
            KVEGameDataModel* m = gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel,
                                                                     "SELECT * FROM GameData WHERE _id = %d;", id);
            EXPECT_EQ(m->getGameTitle(), title);
            EXPECT_EQ(m->getMoney(), -1);
        }
    }
    EXPECT_EQ(gamedb::queryCount(conn(), "SELECT COUNT(_id) FROM GameData WHERE money = %d;", -1), 8);
    EXPECT_EQ(gamedb::queryCount(conn(), "SELECT COUNT(_id) FROM GameData WHERE gameTitle = '%q';", titles[0]), 2);
}

TEST_F(OperationFrameTest, RealsAreFormattedBySqliteOrBound)
{
    EXPECT_STREQ(gamedb::SqlText("%f|%f|%d|%lld", 1.1, -0.5f, -7, 5000000000LL).c_str(),
                 "1.100000|-0.500000|-7|5000000000");
    EXPECT_STREQ(gamedb::SqlText("%Q|%Q|%w|100%%", std::string("it's"), static_cast<const char*>(nullptr), "a\"b")
                     .c_str(),
                 "'it''s'|NULL|a\"\"b|100%");
    gamedb::runChange(conn(), "INSERT INTO GameData (_id, goldScale) VALUES (1, %f);", 1.1);
    CppSQLite3Statement update = conn().compileStatement("UPDATE GameData SET xpScale = ? WHERE _id = ?;");
    EXPECT_EQ(gamedb::preparedChange(update, 0.1 + 0.2, 1), 1);
    KVEGameDataModel* m =
        gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel, "SELECT * FROM GameData WHERE _id = %d;", 1);
    EXPECT_DOUBLE_EQ(m->getGoldScale(), 1.1);
    EXPECT_EQ(m->getXpScale(), 0.1 + 0.2);  // bound: every bit kept
    EXPECT_EQ(gamedb::boundChange(conn(), "UPDATE GameData SET lvlScale = ?, gameTitle = ? WHERE _id = ?;", 1.0 / 3,
                                  std::string("it's"), 1),
              1);
    m = gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel, "SELECT * FROM GameData WHERE _id = %d;", 1);
    EXPECT_EQ(m->getLvlScale(), 1.0 / 3);
    EXPECT_EQ(m->getGameTitle(), "it's");
}

TEST_F(OperationFrameTest, MissingColumnRaisesCode1000)
{
    exec("INSERT INTO GameData (_id) VALUES (1);");
    auto expectInvalidField = [](auto&& read) {
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1000);
            EXPECT_STREQ(e.errorMessage(), "CPPSQLITE_ERROR[1000]: Invalid field name requested");
        }
    };
    expectInvalidField([&] {
        gamedb::queryOne<KVEGameDataModel>(conn(), fillGameDataModel, "SELECT _id, money FROM GameData;");
    });
    expectInvalidField([&] {
        gamedb::queryList<KVEGameDataModel>(conn(), fillGameDataModel, "SELECT _id FROM GameData;");
    });
    expectInvalidField([&] {
        gamedb::queryDict<KVEGameDataModel>(conn(), fillGameDataModel, &KVEGameDataModel::getId,
                                            "SELECT _id FROM GameData;");
    });
}

TEST_F(OperationFrameTest, CachedStatementIsUsableAfterAFailureAndStartsAtItsFirstRow)
{
    exec("INSERT INTO GameData (_id, money) VALUES (1, 10), (2, 20), (3, 30);");
    CppSQLite3Statement cached = conn().compileStatement("SELECT * FROM GameData WHERE money >= ? ORDER BY _id;");
    // Fails on the second row, with the statement stepped part-way.
    auto failOnSecond = [](const CppSQLite3Query& row, KVEGameDataModel* m) {
        fillGameDataModel(row, m);
        if (m->getId() == 2) {
            throw CppSQLite3Exception(1000, "Invalid field name requested");
        }
    };
    EXPECT_THROW(gamedb::preparedList<KVEGameDataModel>(cached, failOnSecond, 0), CppSQLite3Exception);
    EXPECT_EQ(ids(gamedb::preparedList<KVEGameDataModel>(cached, fillGameDataModel, 0)),
              (std::vector<int>{1, 2, 3}));
    // Bound anew on every call, and a run that stopped at one row leaves it fresh too.
    EXPECT_EQ(gamedb::preparedOne<KVEGameDataModel>(cached, fillGameDataModel, 15)->getId(), 2);
    EXPECT_EQ(gamedb::preparedOne<KVEGameDataModel>(cached, fillGameDataModel, 15)->getId(), 2);
    EXPECT_EQ(ids(gamedb::preparedList<KVEGameDataModel>(cached, fillGameDataModel, 25)), (std::vector<int>{3}));
    // A failing change (constraint) leaves the statement usable as well.
    CppSQLite3Statement insert = conn().compileStatement("INSERT INTO GameData (_id, money) VALUES (?, ?);");
    EXPECT_THROW(gamedb::preparedInsert(conn(), insert, 1, 0), CppSQLite3Exception);
    EXPECT_EQ(gamedb::preparedInsert(conn(), insert, 9, 90), 9);
}

TEST_F(OperationFrameTest, SavepointKeepsWorkOnReturnAndUndoesItOnException)
{
    exec("INSERT INTO GameData (_id, money) VALUES (1, 10);");
    auto twoWrites = [&](bool failHalfWay) {
        gamedb::runChange(conn(), "UPDATE GameData SET money = money + %d;", 5);
        if (failHalfWay) {
            // The second statement of the operation fails.
            gamedb::runChange(conn(), "INSERT INTO GameData (_id) VALUES (%d);", 1);
        }
        return gamedb::runInsert(conn(), "INSERT INTO GameData (money) VALUES (%d);", 0);
    };
    EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "frameTest", [&] { return twoWrites(true); }),
                 CppSQLite3Exception);
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameData;"), 1);
    EXPECT_FALSE(conn().isAutoCommit());  // the game's own transaction is still open

    EXPECT_EQ(gamedb::runUnderSavepoint(conn(), "frameTest", [&] { return twoWrites(false); }), 2);
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 15);

    // Nested: the inner failure undoes only the inner work; a non-database
    // exception is undone as well.
    gamedb::runUnderSavepoint(conn(), "outer", [&] {
        gamedb::runChange(conn(), "UPDATE GameData SET money = %d WHERE _id = 1;", 100);
        EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "inner",
                                               [&] {
                                                   gamedb::runChange(conn(), "DELETE FROM GameData;");
                                                   throw std::runtime_error("rule broken");
                                               }),
                     std::runtime_error);
    });
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 100);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameData;"), 2);

    // The kept work is committed with the transaction.
    exec("COMMIT;");
    db.closeDatabase();
    db.openGameDatabase(1, 3);
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 100);
}

TEST_F(OperationFrameTest, SavepointOutsideATransactionCommitsOrLeavesNothing)
{
    exec("COMMIT;");
    EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "alone",
                                           [&] {
                                               gamedb::runChange(conn(), "INSERT INTO GameData (_id) VALUES (%d);", 1);
                                               gamedb::runChange(conn(), "INSERT INTO GameData (_id) VALUES (%d);", 1);
                                           }),
                 CppSQLite3Exception);
    EXPECT_TRUE(conn().isAutoCommit());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameData;"), 0);
    exec("BEGIN;");
}

TEST_F(OperationFrameTest, NamedCallsAreCountedUnderTheirQualifiedName)
{
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapId"), 0);
    db.countFunctionCall("CCGGameDb::readMapId");
    db.countFunctionCall("CCGGameDb::readMapId");
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapId"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapQuadrant"), 0);
}

TEST_F(OperationFrameTest, ClosedSaveFailsNotOpenOrWithoutStatement)
{
    CppSQLite3Statement cached = conn().compileStatement("SELECT * FROM GameData WHERE _id = ?;");
    cached.finalize();
    try {
        gamedb::preparedOne<KVEGameDataModel>(cached, fillGameDataModel, 1);
        ADD_FAILURE() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), 1000);
        EXPECT_EQ(e.detail(), "Null Virtual Machine pointer");
    }
    db.closeDatabase();
    try {
        gamedb::queryCount(conn(), "SELECT COUNT(*) FROM GameData;");
        ADD_FAILURE() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), 1000);
        EXPECT_EQ(e.detail(), "Database not open");
    }
}

}  // namespace

namespace {

// An operation that ran the turn checkpoint committed its work and took its
// savepoint with it: releasing is then no failure, and nothing is undone.
TEST_F(OperationFrameTest, ASavepointCommittedAwayByACheckpointIsNoFailure)
{
    exec("INSERT INTO GameData (_id, money) VALUES (1, 10);");
    {
        KVESavepoint savepoint(conn(), "checkpointed");
        gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 40);
        exec("COMMIT;");
        exec("BEGIN;");
        EXPECT_NO_THROW(savepoint.releaseOrCommitted());
    }
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 40);
    EXPECT_FALSE(conn().isAutoCommit());
}

// A step whose rollback the save refuses (a failing disk) would leave its
// rows in the open transaction, for the next checkpoint to commit while the
// player is told it did not happen: the whole transaction goes instead, the
// play since the checkpoint with it, and the save's watch hears that the
// transaction was lost. A step whose release and rollback are both refused,
// and one left without a failure whose rollback is refused, alike.
TEST_F(OperationFrameTest, AStepWhoseRollbackIsRefusedTakesTheWholeTransactionWithIt)
{
    struct Case {
        const char* name;
        bool refuseRelease;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"a failure of the game's own", false,
         [&] {
             EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "step",
                                                    [&] {
                                                        gamedb::runChange(conn(), "UPDATE GameData SET money = %d;",
                                                                          30);
                                                        throw std::runtime_error("rule broken");
                                                    }),
                          std::runtime_error);
         }},
        {"its release refused", true,
         [&] {
             EXPECT_THROW(
                 gamedb::runUnderSavepoint(conn(), "step",
                                           [&] { gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 30); }),
                 CppSQLite3Exception);
         }},
        {"left without a failure", false,
         [&] {
             KVESavepoint search(conn(), "step");
             gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameData; INSERT INTO GameData (_id, money, turn) VALUES (1, 10, 1);");
        exec("COMMIT; BEGIN;");
        // Played since the checkpoint, in the open transaction.
        gamedb::runUnderSavepoint(conn(), "played",
                                  [&] { gamedb::runChange(conn(), "UPDATE GameData SET turn = 2;"); });
        std::vector<KVESaveRollbackWatch::Undone> heard;
        KVESaveRollbackWatch game(conn(), [&](const KVESaveRollbackWatch::Undone& step) { heard.push_back(step); });
        static bool refuseRelease = false;
        refuseRelease = c.refuseRelease;
        sqlite3_set_authorizer(
            conn().handle(),
            [](void*, int action, const char* what, const char*, const char*, const char*) {
                const std::string op = what != nullptr ? what : "";
                return action == SQLITE_SAVEPOINT && (op == "ROLLBACK" || (refuseRelease && op == "RELEASE"))
                           ? SQLITE_DENY
                           : SQLITE_OK;
            },
            nullptr);
        c.step();
        sqlite3_set_authorizer(conn().handle(), nullptr, nullptr);
        EXPECT_TRUE(conn().isAutoCommit()) << "the open transaction went with the step";
        EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 10) << "nothing of the step is kept";
        EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 1) << "nor of the play since the checkpoint";
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].transactionLost);
        EXPECT_EQ(heard[0].reason, "not authorized") << "the save's words for what it refused";
        exec("BEGIN;");
    }
}

// The whole transaction a refused rollback takes goes with every step open
// on it: what a step around it was to tell once it stood is never told, though
// that step goes on to its end as one whose savepoint a commit took.
TEST_F(OperationFrameTest, TheStepsAroundARefusedRollbackTellNothingOfThePlayLost)
{
    exec("DELETE FROM GameData; INSERT INTO GameData (_id, money, turn) VALUES (1, 10, 1);");
    exec("COMMIT; BEGIN;");
    std::vector<std::string> told;
    KVESaveRollbackWatch game(conn(), [](const KVESaveRollbackWatch::Undone&) {});
    {
        KVESavepoint around(conn(), "around");
        gamedb::runChange(conn(), "UPDATE GameData SET turn = 2;");
        KVESaveRollbackWatch::whenStepStands(conn(), [&] { told.push_back("around"); });
        sqlite3_set_authorizer(
            conn().handle(),
            [](void*, int action, const char* what, const char*, const char*, const char*) {
                return action == SQLITE_SAVEPOINT && what != nullptr && std::string(what) == "ROLLBACK" ? SQLITE_DENY
                                                                                                       : SQLITE_OK;
            },
            nullptr);
        EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "inner",
                                               [&] {
                                                   KVESaveRollbackWatch::whenStepStands(
                                                       conn(), [&] { told.push_back("inner"); });
                                                   gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 30);
                                                   throw std::runtime_error("rule broken");
                                               }),
                     std::runtime_error);
        sqlite3_set_authorizer(conn().handle(), nullptr, nullptr);
        EXPECT_TRUE(conn().isAutoCommit()) << "the open transaction went with the step";
        EXPECT_NO_THROW(around.releaseOrCommitted());
    }
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 1);
    exec("BEGIN;");
}

// A step the save's checkpoint commits in the middle keeps what it wrote
// before the commit, and its posts go out then; what it writes after is
// still its own, undone with it when it fails, and told of to the save's
// watch.
TEST_F(OperationFrameTest, AStepGoesOnAsAStepPastACommitInsideIt)
{
    exec("INSERT INTO GameData (_id, money, turn) VALUES (1, 10, 1);");
    std::vector<std::string> told;
    int heard = 0;
    bool partKept = false;
    KVESaveRollbackWatch watch(conn(), [&](const KVESaveRollbackWatch::Undone& step) {
        ++heard;
        partKept = step.partKept;
    });
    try {
        KVESavepoint outer(conn(), "outer");
        KVESavepoint inner(conn(), "inner");
        gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 40);
        KVESaveRollbackWatch::whenStepStands([&told] { told.push_back("before"); });
        exec("COMMIT;");
        exec("BEGIN;");
        KVESaveRollbackWatch::committed(conn());
        EXPECT_EQ(told, std::vector<std::string>{"before"}) << "the committed part's post goes out at once";
        KVESaveRollbackWatch::whenStepStands([&told] { told.push_back("after"); });
        gamedb::runChange(conn(), "UPDATE GameData SET turn = %d;", 7);
        inner.release();
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 40) << "the commit kept the first write";
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 1) << "the write after it was undone";
    EXPECT_EQ(heard, 1) << "the step undone after the commit is heard once";
    EXPECT_TRUE(partKept) << "as a step the commit kept in part";
    EXPECT_EQ(told, std::vector<std::string>{"before"}) << "nothing after the commit is told";
    EXPECT_FALSE(conn().isAutoCommit());

    // A step that wrote nothing of its own before the turn checkpoint's
    // commit (the checkpoint writes the game's record itself) keeps nothing.
    partKept = true;
    try {
        KVESavepoint step(conn(), "arrival");
        KVESaveRollbackWatch::checkpointBegins(conn());
        gamedb::runChange(conn(), "UPDATE GameData SET turn = %d;", 2);
        exec("COMMIT;");
        exec("BEGIN;");
        KVESaveRollbackWatch::committed(conn());
        gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 90);
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(partKept) << "only the checkpoint's own write was committed";
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 40);
}

// A turn checkpoint that failed before its commit leaves no mark on the
// steps it ran inside: what such a step writes after it is its own, and a
// later commit that keeps it makes the step one kept in part when it is
// undone.
TEST_F(OperationFrameTest, ACheckpointThatFailedLeavesTheStepsItRanInsideTheirOwnWrites)
{
    exec("INSERT INTO GameData (_id, money, turn) VALUES (1, 10, 1);");
    int heard = 0;
    bool partKept = false;
    KVESaveRollbackWatch watch(conn(), [&](const KVESaveRollbackWatch::Undone& step) {
        ++heard;
        partKept = step.partKept;
    });
    try {
        KVESavepoint step(conn(), "served");
        KVESaveRollbackWatch::checkpointBegins(conn());
        EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "turn_checkpoint",
                                               [] { throw CppSQLite3Exception(SQLITE_AUTH, "not authorized"); }),
                     CppSQLite3Exception);
        KVESaveRollbackWatch::checkpointFailed(conn());
        gamedb::runChange(conn(), "UPDATE GameData SET money = %d;", 55);
        exec("COMMIT;");
        exec("BEGIN;");
        KVESaveRollbackWatch::committed(conn());
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 55) << "the commit kept the step's write";
    EXPECT_EQ(heard, 2) << "the checkpoint's step and the step around it were undone";
    EXPECT_TRUE(partKept) << "the step is told as kept in part";
    EXPECT_FALSE(conn().isAutoCommit());
}

}  // namespace

namespace {

// The running game hears of every step on its save that a failure undid,
// with the save's own words when the save refused it: a statement or a
// release refused, a failure caught inside a step left unreleased, or a
// failure of the game's own (no words of the save). A kept step, a step
// left without a failure (a search that found nothing) or an ended watch
// hear nothing, a step on another save is heard only by that save's watch,
// and one watch that fails does not keep the others from hearing.
TEST_F(OperationFrameTest, AStepAFailureUndidIsHeardWithTheSavesReason)
{
    exec("INSERT INTO GameData (_id, money) VALUES (1, 10);");
    std::vector<std::string> heard;
    KVESaveRollbackWatch failing(conn(), [&](const KVESaveRollbackWatch::Undone&) {
        heard.push_back("failing");
        throw std::runtime_error("cannot hear");
    });
    KVESaveRollbackWatch game(conn(), [&](const KVESaveRollbackWatch::Undone& step) {
        heard.push_back("heard: " + step.reason + (step.partKept ? " (part kept)" : ""));
    });
    CCGGameDb other;
    other.openGameDatabase(2, 3);
    KVESaveRollbackWatch elsewhere(*other.getDb(),
                                   [&](const KVESaveRollbackWatch::Undone&) { heard.push_back("other save"); });
    // The save refuses writes to the game record from here on.
    exec("CREATE TEMP TRIGGER refuse_money BEFORE UPDATE OF money ON GameData "
         "WHEN NEW.money = 999 BEGIN SELECT RAISE(ABORT, 'the disk refused it'); END;");

    struct Case {
        const char* name;
        std::function<void()> step;
        std::vector<std::string> heard;
        int money;
    };
    const Case cases[] = {
        {"kept", [&] { gamedb::runUnderSavepoint(conn(), "step", [&] { exec("UPDATE GameData SET money = 20;"); }); },
         {}, 20},
        {"a statement refused",
         [&] {
             EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "step",
                                                    [&] {
                                                        exec("UPDATE GameData SET money = 30;");
                                                        exec("UPDATE GameData SET money = 999;");
                                                    }),
                          CppSQLite3Exception);
         },
         {"failing", "heard: the disk refused it"}, 20},
        {"a failure of the game's own",
         [&] {
             EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "step",
                                                    [&] {
                                                        exec("UPDATE GameData SET money = 40;");
                                                        throw std::runtime_error("rule broken");
                                                    }),
                          std::runtime_error);
         },
         {"failing", "heard: "}, 20},
        {"a failure caught inside a step left unreleased",
         [&] {
             KVESavepoint step(conn(), "step");
             exec("UPDATE GameData SET money = 50;");
             try {
                 exec("UPDATE GameData SET money = 999;");
             } catch (const CppSQLite3Exception&) {
             }
         },
         {"failing", "heard: the disk refused it"}, 20},
        {"left without a failure",
         [&] {
             KVESavepoint search(conn(), "search");
             exec("UPDATE GameData SET money = 60;");
         },
         {}, 20},
        {"on another save",
         [&] {
             EXPECT_THROW(gamedb::runUnderSavepoint(*other.getDb(), "step",
                                                    [] { throw std::runtime_error("refused"); }),
                          std::runtime_error);
         },
         {"other save"}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.step();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), c.money);
    }

    // A release the save refuses undoes the step and names the refusal.
    heard.clear();
    sqlite3_set_authorizer(
        conn().handle(),
        [](void*, int action, const char* what, const char*, const char*, const char*) {
            return action == SQLITE_SAVEPOINT && what != nullptr && std::string(what) == "RELEASE" ? SQLITE_DENY
                                                                                                   : SQLITE_OK;
        },
        nullptr);
    EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "step", [&] { exec("UPDATE GameData SET money = 70;"); }),
                 CppSQLite3Exception);
    sqlite3_set_authorizer(conn().handle(), nullptr, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"failing", "heard: not authorized"}));
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 20);

    // An ended watch hears nothing more.
    heard.clear();
    {
        KVESaveRollbackWatch ended(conn(), [&](const KVESaveRollbackWatch::Undone&) { heard.push_back("ended"); });
    }
    EXPECT_THROW(gamedb::runUnderSavepoint(conn(), "step", [] { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ended"), 0);
}

// A failure that goes on past the step it undid leaves its mark on that
// save, for whoever meets it outside the step; a failure caught inside the
// step, a step left without a failure (a search that found nothing), a kept
// step or another save leave none, and a step begun since, or anything
// written since (a later failure is then no longer the undone step's),
// wipes the mark.
// A game that heard of an undone step holds its save until it is made
// again: a step already open around the undone one is refused its next
// write as well as any new step, so that none of its writes outlives the
// refusal, and the save ends as it was before the outer step.
TEST_F(OperationFrameTest, AStepOpenWhenTheSaveIsHeldIsRefusedItsNextWriteAndUndoneWhole)
{
    exec("INSERT INTO GameData (_id, money, turn) VALUES (1, 10, 1);");
    exec("CREATE TEMP TRIGGER refuse_money BEFORE UPDATE OF money ON GameData "
         "WHEN NEW.money = 999 BEGIN SELECT RAISE(ABORT, 'the disk refused it'); END;");
    KVESaveRollbackWatch game(conn(), [&](const KVESaveRollbackWatch::Undone&) {
        KVESaveRollbackWatch::holdSteps(&conn(), true);
    });
    // The steps are the program's, as the engine calls it.
    std::optional<sg::SGGuardedCallbackScope> asTheProgram;
    asTheProgram.emplace();
    bool outerRefused = false;
    try {
        gamedb::runUnderSavepoint(conn(), "outer", [&] {
            exec("UPDATE GameData SET turn = 2;");
            try {
                gamedb::runUnderSavepoint(conn(), "inner", [&] { exec("UPDATE GameData SET money = 999;"); });
            } catch (const CppSQLite3Exception&) {
                // A screen that catches its own step's failure goes on.
            }
            exec("UPDATE GameData SET money = 40;");
        });
    } catch (const CppSQLite3Exception& refused) {
        outerRefused = true;
        EXPECT_EQ(refused.detail(), KVESaveRollbackWatch::kStepsHeldText);
    }
    EXPECT_TRUE(outerRefused) << "the outer step's write after the hold was made";
    EXPECT_THROW(KVESavepoint(conn(), "later"), CppSQLite3Exception) << "no new step begins while held";
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 10);
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 1) << "the outer step's first write outlived it";
    asTheProgram.reset();
    KVESaveRollbackWatch::holdSteps(&conn(), false);
    gamedb::runUnderSavepoint(conn(), "after", [&] { exec("UPDATE GameData SET money = 50;"); });
    EXPECT_EQ(scalar("SELECT money FROM GameData WHERE _id = 1;"), 50) << "let go, the save takes steps again";
}

TEST_F(OperationFrameTest, AFailurePastTheStepItUndidIsKnownUntilTheNextStep)
{
    exec("INSERT INTO GameData (_id, money) VALUES (1, 10);");
    CCGGameDb other;
    other.openGameDatabase(2, 3);
    struct Case {
        const char* name;
        std::function<void()> step;
        bool marked;
    };
    const Case cases[] = {
        {"failed past the step",
         [&] {
             try {
                 gamedb::runUnderSavepoint(conn(), "step", [] { throw std::runtime_error("refused"); });
             } catch (const std::runtime_error&) {
             }
         },
         true},
        {"caught inside the step",
         [&] {
             KVESavepoint savepoint(conn(), "step");
             try {
                 throw std::runtime_error("refused");
             } catch (const std::runtime_error&) {
             }
         },
         false},
        {"failed past the step, then a write the failure is not",
         [&] {
             try {
                 gamedb::runUnderSavepoint(conn(), "step", [] { throw std::runtime_error("refused"); });
             } catch (const std::runtime_error&) {
             }
             sgtest::ownSql(conn(), "UPDATE GameData SET money = money + 1;");
         },
         false},
        {"left without a failure", [&] { KVESavepoint savepoint(conn(), "search"); }, false},
        {"kept", [&] { gamedb::runUnderSavepoint(conn(), "step", [] {}); }, false},
        {"on another save",
         [&] {
             try {
                 gamedb::runUnderSavepoint(*other.getDb(), "step", [] { throw std::runtime_error("refused"); });
             } catch (const std::runtime_error&) {
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        EXPECT_EQ(KVESaveRollbackWatch::takeUndoneFailure(conn()), c.marked);
        EXPECT_FALSE(KVESaveRollbackWatch::takeUndoneFailure(conn())) << "asked once";
    }
    KVESaveRollbackWatch::takeUndoneFailure(*other.getDb());

    cases[0].step();
    gamedb::runUnderSavepoint(conn(), "next", [] {});
    EXPECT_FALSE(KVESaveRollbackWatch::takeUndoneFailure(conn())) << "a step begun since";
}

}  // namespace

namespace {

// What a step tells beyond the save waits for the step to stand: posted at
// once with no step open, when the outermost step holding it keeps its
// writes, never when a step holding it is undone. A step that stands or is
// undone takes the steps still open inside it along, as the save does.
TEST_F(OperationFrameTest, APostWaitsForItsStepToStand)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> play;
        std::vector<std::string> posted;
    };
    const auto tell = [](std::vector<std::string>& out, const char* what) {
        KVESaveRollbackWatch::whenStepStands([&out, what] { out.emplace_back(what); });
    };
    const Case cases[] = {
        {"no step open", [&](auto& out) { tell(out, "now"); }, {"now"}},
        {"a step that stands",
         [&](auto& out) {
             KVESavepoint step(conn(), "kept");
             tell(out, "kept");
             EXPECT_TRUE(out.empty()) << "not before the step stands";
             step.release();
         },
         {"kept"}},
        {"a step undone",
         [&](auto& out) {
             try {
                 gamedb::runUnderSavepoint(conn(), "undone", [&] {
                     tell(out, "undone");
                     throw std::runtime_error("refused");
                 });
             } catch (const std::runtime_error&) {
             }
         },
         {}},
        {"an inner step kept, the outer undone",
         [&](auto& out) {
             KVESavepoint outer(conn(), "outer");
             gamedb::runUnderSavepoint(conn(), "inner", [&] { tell(out, "inner"); });
             EXPECT_TRUE(out.empty()) << "the outer step may still be undone";
         },
         {}},
        {"an inner step undone, the outer kept",
         [&](auto& out) {
             KVESavepoint outer(conn(), "outer");
             tell(out, "outer before");
             try {
                 gamedb::runUnderSavepoint(conn(), "inner", [&] {
                     tell(out, "inner");
                     throw std::runtime_error("refused");
                 });
             } catch (const std::runtime_error&) {
             }
             tell(out, "outer after");
             outer.release();
         },
         {"outer before", "outer after"}},
        {"the outer step kept while an inner one is still open",
         [&](auto& out) {
             auto outer = std::make_unique<KVESavepoint>(conn(), "outer");
             auto inner = std::make_unique<KVESavepoint>(conn(), "inner");
             tell(out, "inner");
             outer->release();
             inner->releaseOrCommitted();
             inner.reset();
             outer.reset();
         },
         {"inner"}},
        {"a step committed away by a checkpoint",
         [&](auto& out) {
             KVESavepoint step(conn(), "checkpointed");
             tell(out, "committed");
             exec("COMMIT;");
             exec("BEGIN;");
             step.releaseOrCommitted();
         },
         {"committed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out;
        c.play(out);
        EXPECT_EQ(out, c.posted);
        std::vector<std::string> after;
        tell(after, "after");
        EXPECT_EQ(after, std::vector<std::string>{"after"}) << "no step is left open";
    }
}

}  // namespace

namespace {

// Each save keeps its own open steps: a step on the game's save opened
// inside a step on the profile tells what it waited to tell once it stands,
// whatever becomes of the profile's step around it, and hands nothing to it;
// a step of the profile inside the game's waits only for its own save.
TEST_F(OperationFrameTest, StepsOfTwoSavesStandEachWithItsOwnSave)
{
    CCGGameDb profile;
    profile.openGameDatabase(2, 3);
    CppSQLite3DB& other = *profile.getDb();
    const auto tell = [](std::vector<std::string>& out, const char* what) {
        KVESaveRollbackWatch::whenStepStands([&out, what] { out.emplace_back(what); });
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> play;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"a game step kept inside a profile step undone",
         [&](auto& out) {
             try {
                 gamedb::runUnderSavepoint(other, "profile_step", [&] {
                     gamedb::runUnderSavepoint(conn(), "game_step", [&] { tell(out, "game"); });
                     EXPECT_EQ(out, std::vector<std::string>{"game"}) << "told once its own save keeps it";
                     throw std::runtime_error("the profile refused");
                 });
             } catch (const std::runtime_error&) {
             }
         },
         {"game"}},
        {"a profile step kept inside a game step undone",
         [&](auto& out) {
             try {
                 gamedb::runUnderSavepoint(conn(), "game_step", [&] {
                     tell(out, "game");
                     gamedb::runUnderSavepoint(other, "profile_step", [&] { tell(out, "profile"); });
                     throw std::runtime_error("the save refused");
                 });
             } catch (const std::runtime_error&) {
             }
         },
         {"profile"}},
        {"a game step inside a profile step inside a game step",
         [&](auto& out) {
             gamedb::runUnderSavepoint(conn(), "outer", [&] {
                 gamedb::runUnderSavepoint(other, "profile_step", [&] {
                     gamedb::runUnderSavepoint(conn(), "inner", [&] { tell(out, "inner"); });
                 });
                 EXPECT_TRUE(out.empty()) << "the game's outer step may still be undone";
             });
         },
         {"inner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out;
        c.play(out);
        EXPECT_EQ(out, c.posted);
        std::vector<std::string> after;
        tell(after, "after");
        EXPECT_EQ(after, std::vector<std::string>{"after"}) << "no step is left open";
    }
}

}  // namespace
