/*
 * Runs the story block engine against a real SQLite save and compares its answers, the rows it
 * leaves and the calls it makes on a recording delegate. The fixture empties the tables involved,
 * puts in known rows, sets a savepoint and builds the models handed to the engine. The large
 * tables of cases go through nextCase, which rolls back to that savepoint and rebuilds models and
 * delegate before a case arranges its own block. Preconditions go through check, outcomes through
 * apply, and the kept and due answers through the blocktest functions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"

namespace {

// The map's side of the block engine, recorded: whether its requirement test
// passes, and every call in order.
class RecordingDelegate : public KV2BlockEngineDelegate {
public:
    // Holds by default, so a case has to switch it off to see the code test refuse. The holdings
    // test below has no such switch and always passes.
    bool requirements = true;
    std::vector<std::string> calls;
    // Type and value are copied out as plain numbers, so a comparison after the engine returns
    // does not depend on the score model still being alive.
    std::vector<std::pair<int, int>> scores;

    bool testBlockCode(KVEBlock2Model*) override
    {
        // Recorded before the answer is given, so a refused ask leaves its mark in calls as well.
        calls.push_back("code");
        return requirements;
    }
    bool testBlockHoldings(KVEBlock2Model*) override
    {
        calls.push_back("holdings");
        return true;
    }
    void applyBlockEffects(KVEBlock2Model*) override { calls.push_back("effects"); }
    void scoreDidChange(KVEGameScoreModel* score) override
    {
        calls.push_back("score");
        scores.emplace_back(score->getScoreType(), score->getScoreValue());
    }
};

// The cases of the tables arrange the fixture from outside: all of it is open.
class BlockEngineTest : public gamedbtest::ShippedSaveTest {
public:
    using ShippedSaveTest::db;
    using ShippedSaveTest::exec;
    using ShippedSaveTest::intRows;
    using ShippedSaveTest::scalar;
    static constexpr int kBlockId = 777;
    // Has to equal the _id of the MapZone row that SetUp inserts; addContact places its contacts
    // there unless told otherwise.
    static constexpr int kHomeZone = 88102;
    int contactKind = 1;

    void SetUp() override
    {
        ShippedSaveTest::SetUp();
        // Many expectations read whole tables without a WHERE, such as the turn and money of
        // GameData, so rows left from the shipped save would break them.
        exec("DELETE FROM GameData; DELETE FROM GameState; DELETE FROM QuestState; DELETE FROM GameBlock;"
             "DELETE FROM GameBlockZone; DELETE FROM GameBlockPlanet; DELETE FROM GameBlockContact;"
             "DELETE FROM GameContact; DELETE FROM GameScore; DELETE FROM CharacterRank;");
        // Turn 100 and money 1000 are the base of the numbers expected further down: a block
        // scheduled 4 turns ahead is due at 104, and 250 gold added gives 1250.
        exec("INSERT INTO GameData (_id, turn, money, regionId) VALUES (1, 100, 1000, 1);");
        exec("DELETE FROM GameConfig; INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // A zone for the contacts to live in, and a kind of contact they are.
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (88100, 'Story Reach', 88100);");
        exec("INSERT INTO map.MapPlanet (_id, name, regionId) VALUES (88101, 'Story Home', 88100);");
        // The three map rows form a chain: zone 88102 names planet 88101, which names region
        // 88100.
        exec("INSERT INTO map.MapZone (_id, name, planetId) VALUES (88102, 'Story Port', 88101);");
        contactKind = scalar("SELECT MIN(_id) FROM data.Contact;");
        // The same standing is built by hand in makeModels (id 1, faction 6, rep 10, rank 2, edict
        // 3). Keep the two in step: the outcome tests read this row after the engine was given the
        // model.
        exec("INSERT INTO CharacterRank (_id, factionId, rep, rank, permit, edict, wanted) "
             "VALUES (1, 6, 10, 2, 0, 3, 0);");
        // Each case of a table starts again from here.
        exec("SAVEPOINT story_case;");
        makeModels();
    }
    void makeModels()
    {
        // Read from the save, so after a rollback the model starts again from turn 100 and money
        // 1000. Each retain in this method is balanced by the release in releaseModels. No contact
        // is made here; it stays null until a case calls useContact.
        gameData = gamedb::readGameDataModel2(db, 1);
        gameData->retain();
        standing = KVECharacterRankModel::create();
        standing->retain();
        standing->setId(1);
        standing->setFactionId(6);
        standing->setRep(10);
        standing->setRank(2);
        standing->setEdict(3);
        block = KVEBlock2Model::create();
        block->retain();
        // Only the id is set. The cases count on the other columns starting at 0, which stands for
        // no condition and no outcome, and change just the ones they are about.
        block->setId(kBlockId);
    }
    void TearDown() override
    {
        releaseModels();
        ShippedSaveTest::TearDown();
    }
    // Call it before arranging anything: it replaces block, gameData, standing and delegate, so
    // pointers taken earlier are stale and settings made earlier are lost.
    void nextCase()
    {
        releaseModels();
        // ROLLBACK TO undoes what was written since the savepoint but keeps the savepoint itself,
        // so the next case can roll back to it again. It has to come before makeModels, or
        // gameData would be read from the previous case's row.
        exec("ROLLBACK TO story_case;");
        makeModels();
    }
    void releaseModels()
    {
        for (sg::SGObject* o : {static_cast<sg::SGObject*>(gameData), static_cast<sg::SGObject*>(standing),
                                static_cast<sg::SGObject*>(block), static_cast<sg::SGObject*>(contact)}) {
            // The contact is null in cases that never called useContact.
            if (o != nullptr) {
                o->release();
            }
        }
        // Clearing the pointers keeps a later call from releasing the same object twice. The
        // contact needs it most, since makeModels does not replace it.
        gameData = nullptr;
        standing = nullptr;
        block = nullptr;
        contact = nullptr;
        // A new recorder, so the calls and scores of one case are not counted in the next and
        // requirements is true again.
        delegate = RecordingDelegate();
    }

    // A known contact of the story id with the standing and influence given;
    // it becomes the contact handed to the engine.
    int addContact(int storyId, int rep, int influenceMax, int zoneId = kHomeZone, bool known = true)
    {
        exec("INSERT INTO GameContact (contactId, storyContactId, contactRep, influenceScore, influenceScoreMax, "
             "characterKnows, mapZoneId, displayName, faceId) VALUES (" +
             std::to_string(contactKind) + ", " + std::to_string(storyId) + ", " + std::to_string(rep) + ", 0, " + std::to_string(influenceMax) + ", " +
             (known ? "1" : "0") + ", " + std::to_string(zoneId) + ", 'Vessa', 4);");
        // The insert names no _id, so SQLite picks one above the existing rows and the largest is
        // the row just added. The fixture's contact pointer is not touched here.
        return scalar("SELECT MAX(_id) FROM GameContact;");
    }
    // This is the step that hands a contact to check and apply. A case that only calls addContact
    // has a row in the save but still passes null, which the cases about a missing contact rely
    // on. The old contact is released first, so calling it twice keeps the reference counts even.
    void useContact(int contactId)
    {
        if (contact != nullptr) {
            contact->release();
        }
        contact = gamedb::readGameContact(db, contactId);
        contact->retain();
    }
    // Puts one row in each of the four schedule tables, so scheduledRows gives 4 for the block
    // afterwards. The region, zone, planet and contact ids are arbitrary, because the count goes
    // by blockId alone.
    void scheduleEverywhere(int blockId)
    {
        exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (1, " + std::to_string(blockId) + ", 50);");
        exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (3, " + std::to_string(blockId) + ", 50);");
        exec("INSERT INTO GameBlockPlanet (mapPlanetId, blockId, turn) VALUES (3, " + std::to_string(blockId) +
             ", 50);");
        exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (3, " + std::to_string(blockId) +
             ", 50);");
    }
    int scheduledRows(int blockId)
    {
        const std::string id = std::to_string(blockId);
        // The sum over all four tables tells the results apart: 4 means the schedule was left
        // alone, 0 that it was deleted everywhere, and 1 that it was deleted and then written
        // again in a single table.
        return scalar("SELECT (SELECT COUNT(*) FROM GameBlock WHERE blockId = " + id +
                      ") + (SELECT COUNT(*) FROM GameBlockZone WHERE blockId = " + id +
                      ") + (SELECT COUNT(*) FROM GameBlockPlanet WHERE blockId = " + id +
                      ") + (SELECT COUNT(*) FROM GameBlockContact WHERE blockId = " + id + ");");
    }
    // Not a pure question: when the block fails and its preOnFailDelete is 1, the engine also
    // deletes the block's schedule rows. Without a standing it passes null, as it does for the
    // contact until useContact has run.
    bool check(bool withStanding = true)
    {
        return checkBlockPreconditions(block, gameData, &db, &delegate, withStanding ? standing : nullptr, contact);
    }
    void apply(bool withStanding = true)
    {
        applyBlockOutcomes(block, gameData, &db, &delegate, withStanding ? standing : nullptr, contact);
    }
    int state(int type) { return scalar("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(type)); }

    KV2GameDataModel* gameData = nullptr;
    KVECharacterRankModel* standing = nullptr;
    KVEBlock2Model* block = nullptr;
    KVEGameContactModel* contact = nullptr;
    RecordingDelegate delegate;
};

// A row of the precondition table: arrange runs on the fresh fixture and block, and passes is the
// answer check must then give.
struct PreCase {
    const char* name;
    std::function<void(BlockEngineTest&, KVEBlock2Model*)> arrange;
    bool passes;
};

// Each column of the test, on both sides of its bound.
TEST_F(BlockEngineTest, PreconditionsAsATable)
{
    using T = BlockEngineTest;
    // Turns one setter and a value into an arrange step: set(&KVEBlock2Model::setPreState1, 12)
    // yields a function that calls setPreState1(12) on the block. Values are captured by copy,
    // here and in the helpers below, because the returned function outlives the helper's call.
    auto set = [](auto setter, int v) { return [setter, v](T&, KVEBlock2Model* b) { (b->*setter)(v); }; };
    auto withState = [](int type, std::function<void(KVEBlock2Model*)> col) {
        return [type, col](T& t, KVEBlock2Model* b) {
            t.db.insertGameState(type, 1);
            col(b);
        };
    };
    // Adds story contact 9 and also makes it the engine's contact, since the contact bounds are
    // judged on the model handed in.
    auto contactWith = [](int rep, int influenceMax, std::function<void(KVEBlock2Model*)> col) {
        return [rep, influenceMax, col](T& t, KVEBlock2Model* b) {
            t.useContact(t.addContact(9, rep, influenceMax));
            col(b);
        };
    };
    auto money = [](int amount, int gold) {
        return [amount, gold](T& t, KVEBlock2Model* b) {
            // Only the model changes; the GameData row still says 1000. The case with 999 against
            // a bound of 1000 therefore also shows that the gold test reads the model, since the
            // row would have passed.
            t.gameData->setMoney(amount);
            b->setPreHasGold(gold);
        };
    };
    // The sign picks the kind of test in the state and gold columns: a positive state is required
    // and a negative one excluded, while positive gold asks for at least that much and negative
    // gold for strictly less. With -1000, a balance of 999 passes and 1000 fails. The faction rep
    // column is a lower bound with either sign, so -20 lets -20 through and stops -21.
    const std::vector<PreCase> cases = {
        {"all columns 0", [](T&, KVEBlock2Model*) {}, true},
        {"developer only", set(&KVEBlock2Model::setPreDevOnly, 1), false},
        {"developer 0 or below runs", set(&KVEBlock2Model::setPreDevOnly, -1), true},
        {"state 12 required, absent", set(&KVEBlock2Model::setPreState1, 12), false},
        {"state 12 required, set", withState(12, [](KVEBlock2Model* b) { b->setPreState1(12); }), true},
        {"state 12 excluded, set", withState(12, [](KVEBlock2Model* b) { b->setPreState2(-12); }), false},
        {"state 12 excluded, absent", set(&KVEBlock2Model::setPreState3, -12), true},
        {"gold 1000 with 1000", money(1000, 1000), true},
        {"gold 1000 with 999", money(999, 1000), false},
        {"under 1000 with 999", money(999, -1000), true},
        {"under 1000 with 1000", money(1000, -1000), false},
        {"story character 7 absent", set(&KVEBlock2Model::setPreHasCharacter, 7), false},
        {"story character 7 aboard",
         [](T& t, KVEBlock2Model* b) {
             // GameCharacter is not emptied in SetUp, so the case before this one depends on the
             // shipped save having no character of story id 7. The row goes with the next
             // rollback.
             t.exec("INSERT INTO GameCharacter (storyCharacterId) VALUES (7);");
             b->setPreHasCharacter(7);
         },
         true},
        {"story contact 9 unknown",
         [](T& t, KVEBlock2Model* b) {
             // The row exists but characterKnows is 0, and that is enough to fail. No contact is
             // handed to the engine in this case or the next, so the condition is answered from
             // the save by story id.
             t.addContact(9, 0, 0, kHomeZone, false);
             b->setPreHasContact(9);
         },
         false},
        {"story contact 9 known",
         [](T& t, KVEBlock2Model* b) {
             t.addContact(9, 0, 0);
             b->setPreHasContact(9);
         },
         true},
        {"rep 10 at least 10", set(&KVEBlock2Model::setPreFactionRep, 10), true},
        {"rep 10 at least 11", set(&KVEBlock2Model::setPreFactionRep, 11), false},
        {"rep -20 passes -20",
         [](T& t, KVEBlock2Model* b) {
             t.standing->setRep(-20);
             b->setPreFactionRep(-20);
         },
         true},
        {"rep -21 fails -20",
         [](T& t, KVEBlock2Model* b) {
             t.standing->setRep(-21);
             b->setPreFactionRep(-20);
         },
         false},
        {"edict 3 at least 3", set(&KVEBlock2Model::setPreEdict, 3), true},
        {"edict 3 at least 4", set(&KVEBlock2Model::setPreEdict, 4), false},
        {"rank 2 at least 2", set(&KVEBlock2Model::setPreRank, 2), true},
        {"rank 2 at least 3", set(&KVEBlock2Model::setPreRank, 3), false},
        {"contact rep 5 at least 5", contactWith(5, 0, [](KVEBlock2Model* b) { b->setPreContactRep(5); }), true},
        {"contact rep 4 at least 5", contactWith(4, 0, [](KVEBlock2Model* b) { b->setPreContactRep(5); }), false},
        {"highest influence 30 at least 30",
         contactWith(0, 30, [](KVEBlock2Model* b) { b->setPreContactInfluence(30); }), true},
        {"highest influence 29 at least 30",
         contactWith(0, 29, [](KVEBlock2Model* b) { b->setPreContactInfluence(30); }), false},
        {"contact condition without a contact", set(&KVEBlock2Model::setPreContactRep, -50), false},
        {"influence condition without a contact", set(&KVEBlock2Model::setPreContactInfluence, -50), false},
        {"delegate objects",
         [](T& t, KVEBlock2Model*) { t.delegate.requirements = false; }, false},
    };
    for (const PreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs ahead of arrange because it replaces the block, and the block passed on the next
        // line must be the new one.
        nextCase();
        c.arrange(*this, block);
        EXPECT_EQ(check(), c.passes);
    }
}

TEST_F(BlockEngineTest, StandingConditionsFailWithoutAStanding)
{
    // The bound of -100 is met easily by rep 10, edict 3 and rank 2, so when check fails here the
    // missing standing is the only possible cause.
    for (auto setter : {&KVEBlock2Model::setPreFactionRep, &KVEBlock2Model::setPreEdict, &KVEBlock2Model::setPreRank}) {
        // All three are cleared each round, so only the setter under test carries a condition.
        block->setPreFactionRep(0);
        block->setPreEdict(0);
        block->setPreRank(0);
        (block->*setter)(-100);
        EXPECT_TRUE(check(true));
        EXPECT_FALSE(check(false));
    }
    // The last round left preRank at -100, which would still ask for a standing.
    block->setPreFactionRep(0);
    block->setPreEdict(0);
    block->setPreRank(0);
    EXPECT_TRUE(check(false)) << "no standing condition, no standing needed";
}

// A developer-only block never reaches the delegate; the delegate is asked
// before any database test, and later tests read nothing once one fails.
TEST_F(BlockEngineTest, TestsRunInOrderAndStopAtTheFirstFailure)
{
    // Both columns would fail this block. The empty call list shows that the developer test
    // decided before the delegate was asked.
    block->setPreDevOnly(1);
    block->setPreState1(12);
    EXPECT_FALSE(check());
    EXPECT_TRUE(delegate.calls.empty());

    block->setPreDevOnly(0);
    delegate.requirements = false;
    // The block still requires state 12, so going on past the delegate's refusal would have to
    // read the dropped table. The single "code" entry below shows that the holdings were not asked
    // either.
    exec("DROP TABLE GameState;");  // a read of it would throw
    EXPECT_FALSE(check());
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"code"});

    delegate.requirements = true;
    // The state condition has to go, because GameState no longer exists and a delegate that holds
    // lets the later tests run.
    block->setPreState1(0);
    // A balance of 0 against a bound of 10 fails. The character condition would fail too, but
    // reading the dropped GameCharacter would throw first, so a plain false proves the order.
    gameData->setMoney(0);
    block->setPreHasGold(10);
    block->setPreHasCharacter(7);
    exec("DROP TABLE GameCharacter;");
    EXPECT_FALSE(check()) << "the gold test fails before the crew is read";
}

TEST_F(BlockEngineTest, FailingBlockDeletesItsScheduleOnlyWithOnFailDeleteOne)
{
    struct Case {
        const char* name;
        int onFailDelete;
        int devOnly;
        int rowsLeft;
    };
    // devOnly decides whether the block fails. Exactly 1 in onFailDelete lets the schedule go: 2
    // and 0 leave all four rows, and so does 1 on a block that passes.
    const std::vector<Case> cases = {
        {"fails, 1", 1, 1, 0},
        {"fails, 2", 2, 1, 4},
        {"fails, 0", 0, 1, 4},
        {"passes, 1", 1, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This loop does not use nextCase, so the rows of the previous round are cleared by hand
        // before four new ones go in for each block.
        exec("DELETE FROM GameBlock; DELETE FROM GameBlockZone; DELETE FROM GameBlockPlanet; "
             "DELETE FROM GameBlockContact;");
        scheduleEverywhere(kBlockId);
        scheduleEverywhere(kBlockId + 1);
        block->setPreOnFailDelete(c.onFailDelete);
        block->setPreDevOnly(c.devOnly);
        // The answer is ignored on purpose; what counts here is what the check does to the
        // schedule.
        check();
        EXPECT_EQ(scheduledRows(kBlockId), c.rowsLeft);
        EXPECT_EQ(scheduledRows(kBlockId + 1), 4) << "another block's rows stay";
    }
}

// A showing asks a block's codes once and keeps their answer; its bounds
// are judged at every ask. The codes' answer is the first test's: a
// developer-only block never reaches the code, a code that holds is kept as
// held although a bound after it fails, and a block refused at any ask with
// preOnFailDelete 1 lets its schedule go; an ask that finds the codes kept
// refused asks and writes nothing.
TEST_F(BlockEngineTest, AShowingAsksTheCodesOnceAndTheBoundsAtEachAsk)
{
    struct Case {
        const char* name;
        int kept;  // the codes' answer kept before this ask
        int devOnly;
        bool code;       // the delegate's code holds
        int money;       // against a bound of 200 credits
        bool holds;
        int keptAfter;   // what keep was handed; untouched otherwise
        std::vector<std::string> asked;
        int rowsLeft;  // of the block's four scheduled rows
    };
    using blocktest::kHeld;
    using blocktest::kRefused;
    using blocktest::kUntested;
    // In the fifth row the code would refuse, yet the ask holds: the kept answer stands in for it,
    // and only the holdings and the 200 credits are judged again. In the fourth, money 0 fails the
    // bound after the code has held, so held is kept while the ask fails and the four rows go. The
    // last row keeps its four rows although preOnFailDelete is 1, since nothing is tested there.
    const std::vector<Case> cases = {
        {"first ask, all holds", kUntested, 0, true, 500, true, kHeld, {"code", "holdings"}, 4},
        {"first ask, a developer's block", kUntested, 1, true, 500, false, kRefused, {}, 0},
        {"first ask, the code refuses", kUntested, 0, false, 500, false, kRefused, {"code"}, 0},
        {"first ask, a bound after the code fails", kUntested, 0, true, 0, false, kHeld, {"code", "holdings"}, 0},
        {"codes kept held, the bounds hold now", kHeld, 0, false, 500, true, -1, {"holdings"}, 4},
        {"codes kept held, a bound fails now", kHeld, 0, true, 0, false, -1, {"holdings"}, 0},
        {"codes kept refused", kRefused, 0, true, 500, false, -1, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        scheduleEverywhere(kBlockId);
        block->setPreDevOnly(c.devOnly);
        block->setPreHasGold(200);
        block->setPreOnFailDelete(1);
        // Set after nextCase, which puts in a new delegate whose requirements is true.
        delegate.requirements = c.code;
        gameData->setMoney(c.money);
        // Stays at -1 when the callback is not run, which is what the cases starting from a kept
        // answer expect.
        int kept = -1;
        // Made anew for each case, because it refers to models that nextCase has just replaced.
        // The closing null is the contact.
        const blocktest::Ask ask{block, gameData, &db, &delegate, standing, nullptr};
        EXPECT_EQ(blocktest::once(db, c.kept, ask, [&](int answer) { kept = answer; }), c.holds);
        EXPECT_EQ(kept, c.keptAfter);
        EXPECT_EQ(delegate.calls, c.asked);
        EXPECT_EQ(scheduledRows(kBlockId), c.rowsLeft);
    }
}

// A due row is tested once: one not tested yet asks the codes and the
// bounds and, holding, is marked as tested in the step of its test; one
// kept as tested asks only its bounds; a row that does not hold goes, with
// what its refusal lets go. A screen's block kept due is tested in the step
// that makes its row, which holds it as tested.
TEST_F(BlockEngineTest, ADueRowIsTestedOnceAndKeptAsTested)
{
    struct Case {
        const char* name;
        bool queued;  // the row kept as tested
        bool code;
        int money;  // against a bound of 200 credits
        bool holds;
        std::vector<std::string> asked;
        bool rowLeft;
    };
    // The third row holds although the code would refuse, because a row already kept as tested
    // asks only the holdings and the bounds.
    const std::vector<Case> cases = {
        {"not tested yet, holds", false, true, 500, true, {"code", "holdings"}, true},
        {"not tested yet, the code refuses", false, false, 500, false, {"code"}, false},
        {"kept as tested, the bounds hold", true, false, 500, true, {"holdings"}, true},
        {"kept as tested, a bound fails now", true, true, 0, false, {"holdings"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        block->setPreHasGold(200);
        delegate.requirements = c.code;
        gameData->setMoney(c.money);
        gamedb::DueBlock due;
        due.blockId = kBlockId;
        due.queued = c.queued;
        // The new row's id goes back into due, so that dueHolds and the later read work on the row
        // just inserted.
        due.id = gamedb::insertGameBlockDue(db, due);
        ASSERT_GT(due.id, 0);
        // Counts the calls rather than noting that one came: a refusal must let go exactly once,
        // and a row that holds not at all.
        int letGo = 0;
        const blocktest::Ask ask{block, gameData, &db, &delegate, standing, nullptr};
        EXPECT_EQ(blocktest::dueHolds(db, due, ask, [&] { ++letGo; }), c.holds);
        EXPECT_EQ(delegate.calls, c.asked);
        // Read again from the save, since the local due would not show whether the row was deleted
        // or marked. A row inserted with queued false must come back with it true.
        const std::optional<gamedb::DueBlock> after = gamedb::readGameBlockDue(db, due.id);
        EXPECT_EQ(after.has_value(), c.rowLeft);
        EXPECT_EQ(letGo, c.rowLeft ? 0 : 1);
        if (after.has_value()) {
            EXPECT_TRUE(after->queued) << "a row that held is kept as tested";
        }
    }

    // This block has no gold bound, so the delegate's code alone decides. No row is inserted
    // beforehand: keepDueIfHolds has to create it when the block holds and must leave none when it
    // is refused.
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds ? "kept due, holding" : "kept due, refused");
        nextCase();
        delegate.requirements = holds;
        gamedb::DueBlock due;
        due.blockId = kBlockId;
        const blocktest::Ask ask{block, gameData, &db, &delegate, standing, nullptr};
        const int id = blocktest::keepDueIfHolds(db, due, ask);
        EXPECT_EQ(id > 0, holds);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockDue WHERE queued = 1 AND blockId = " +
                         std::to_string(kBlockId) + ";"),
                  holds ? 1 : 0);
        // Counting the whole table as well catches a row left without the tested mark, which the
        // count above would pass over.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockDue;"), holds ? 1 : 0);
    }
}

// A row of the outcome table: arrange runs before apply and expect after it. expect gets the
// fixture, so it can look at the save, the models and the recorded calls.
struct PostCase {
    const char* name;
    std::function<void(BlockEngineTest&, KVEBlock2Model*)> arrange;
    std::function<void(BlockEngineTest&)> expect;
};

// Each outcome column, both signs where it has them; the game data is always
// written and the delegate always applies its share last.
TEST_F(BlockEngineTest, OutcomesAsATable)
{
    using T = BlockEngineTest;
    // Compares the whole result, rows and order included, so an extra row fails the case as surely
    // as a missing one.
    auto rows = [](const std::string& sql, std::vector<std::vector<int>> expected) {
        return [sql, expected](T& t) { EXPECT_EQ(t.intRows(sql), expected) << sql; };
    };
    auto savedTurnMoney = [](int turn, int money) {
        return [turn, money](T& t) {
            // Reads the saved row and not the model, which shows that the game data was written
            // even by a block with no outcomes.
            EXPECT_EQ(t.intRows("SELECT turn, money FROM GameData;"), (std::vector<std::vector<int>>{{turn, money}}));
        };
    };
    const std::vector<PostCase> cases = {
        {"nothing to do", [](T&, KVEBlock2Model*) {}, savedTurnMoney(100, 1000)},
        {"state set",
         [](T&, KVEBlock2Model* b) { b->setPostState1(30); },
         rows("SELECT stateType, stateStatus FROM GameState;", {{30, 1}})},
        {"state already set stays one row",
         [](T& t, KVEBlock2Model* b) {
             // Status 7 differs from the 1 that a newly set state gets, so the case would notice
             // the row being replaced or overwritten.
             t.db.insertGameState(30, 7);
             b->setPostState2(30);
         },
         rows("SELECT stateType, stateStatus FROM GameState;", {{30, 7}})},
        {"state cleared",
         [](T& t, KVEBlock2Model* b) {
             t.db.insertGameState(30, 1);
             b->setPostState3(-30);
         },
         rows("SELECT COUNT(*) FROM GameState;", {{0}})},
        {"quest state set and another cleared",
         [](T& t, KVEBlock2Model* b) {
             t.db.insertQuestState(41);
             b->setPostQuestState1(40);
             b->setPostQuestState2(-41);
         },
         rows("SELECT stateType FROM QuestState;", {{40}})},
        {"own schedule deleted, then scheduled afresh",
         [](T& t, KVEBlock2Model* b) {
             // Four old rows go and one new one comes, due at 100 + 4 = 104. Were the deletion to
             // run after the scheduling, the new row would be lost as well and the count would be
             // 0.
             t.scheduleEverywhere(kBlockId);
             b->setPostDeleteGameBlock(-1);
             b->setPostBlock1Id(kBlockId);
             b->setPostBlock1Type(1);
             b->setPostBlock1StoryId(-1);
             b->setPostBlock1Turns(4);
         },
         [](T& t) {
             EXPECT_EQ(t.scheduledRows(kBlockId), 1);
             EXPECT_EQ(t.intRows("SELECT regionId, turn FROM GameBlock;"), (std::vector<std::vector<int>>{{-1, 104}}));
         }},
        {"another block's schedule deleted",
         [](T& t, KVEBlock2Model* b) {
             t.scheduleEverywhere(55);
             b->setPostDeleteGameBlock(55);
         },
         [](T& t) { EXPECT_EQ(t.scheduledRows(55), 0); }},
        {"quadrant queue keeps the story id",
         [](T&, KVEBlock2Model* b) {
             // The due turn is 100 + 3 = 103 although the block itself uses 10 turns and leaves
             // the game at 110. Scheduling therefore has to happen before the turn is moved on.
             b->setPostBlock1Id(60);
             b->setPostBlock1Type(1);
             b->setPostBlock1StoryId(12);
             b->setPostBlock1Turns(3);
             b->setPostUseTurns(10);
         },
         [](T& t) {
             EXPECT_EQ(t.intRows("SELECT blockId, regionId, turn FROM GameBlock;"),
                       (std::vector<std::vector<int>>{{60, 12, 103}}))
                 << "due from the turn before this block's own turns";
             EXPECT_EQ(t.gameData->getTurn(), 110);
         }},
        {"contact schedule",
         [](T& t, KVEBlock2Model* b) {
             t.addContact(3000, 0, 0);
             b->setPostBlock1Id(61);
             b->setPostBlock1Type(2);
             b->setPostBlock1StoryId(3000);
         },
         [](T& t) {
             // The schedule holds the contact's own _id and not its story id 3000, so the id is
             // looked up here.
             const int id = t.scalar("SELECT _id FROM GameContact WHERE storyContactId = 3000;");
             EXPECT_EQ(t.intRows("SELECT gameContactId, blockId, turn FROM GameBlockContact;"),
                       (std::vector<std::vector<int>>{{id, 61, 100}}));
         }},
        {"contact schedule, no such contact",
         [](T&, KVEBlock2Model* b) {
             // A contact that cannot be found still gets a schedule row, with -1 as its contact
             // id. Zones and planets that cannot be found get 0 instead, as the cases below show.
             b->setPostBlock1Id(61);
             b->setPostBlock1Type(2);
             b->setPostBlock1StoryId(3999);
         },
         rows("SELECT gameContactId, blockId FROM GameBlockContact;", {{-1, 61}})},
        {"any zone",
         [](T&, KVEBlock2Model* b) {
             // A story id of -1 is stored as it stands and means any zone. That keeps it apart
             // from the 0 written when a story id matches no zone.
             b->setPostBlock1Id(62);
             b->setPostBlock1Type(3);
             b->setPostBlock1StoryId(-1);
             b->setPostBlock1Turns(5);
         },
         rows("SELECT mapZoneId, blockId, turn FROM GameBlockZone;", {{-1, 62, 105}})},
        {"zone of a story id",
         [](T& t, KVEBlock2Model* b) {
             t.exec("INSERT INTO map.MapZone (_id, name, zoneStoryId) VALUES (88001, 'Story Zone', 4400);");
             b->setPostBlock1Id(62);
             b->setPostBlock1Type(3);
             b->setPostBlock1StoryId(4400);
         },
         rows("SELECT mapZoneId, blockId FROM GameBlockZone;", {{88001, 62}})},
        {"zone of a missing story id",
         [](T&, KVEBlock2Model* b) {
             b->setPostBlock1Id(62);
             b->setPostBlock1Type(3);
             b->setPostBlock1StoryId(4499);
         },
         rows("SELECT mapZoneId, blockId FROM GameBlockZone;", {{0, 62}})},
        {"planet of a story id",
         [](T& t, KVEBlock2Model* b) {
             t.exec("INSERT INTO map.MapPlanet (_id, name, planetStoryId) VALUES (88002, 'Story World', 4500);");
             b->setPostBlock1Id(63);
             b->setPostBlock1Type(4);
             b->setPostBlock1StoryId(4500);
         },
         rows("SELECT mapPlanetId, blockId FROM GameBlockPlanet;", {{88002, 63}})},
        {"planet of a missing story id",
         [](T&, KVEBlock2Model* b) {
             b->setPostBlock1Id(63);
             b->setPostBlock1Type(4);
             b->setPostBlock1StoryId(4599);
         },
         rows("SELECT mapPlanetId, blockId FROM GameBlockPlanet;", {{0, 63}})},
        {"any planet",
         [](T&, KVEBlock2Model* b) {
             b->setPostBlock1Id(63);
             b->setPostBlock1Type(4);
             b->setPostBlock1StoryId(-1);
         },
         rows("SELECT mapPlanetId, blockId FROM GameBlockPlanet;", {{-1, 63}})},
        {"zone where a story contact lives",
         [](T& t, KVEBlock2Model* b) {
             // Type 5 takes a contact's story id but writes to the zone table, using the zone the
             // contact lives in; addContact put this one in kHomeZone.
             t.addContact(3001, 0, 0);
             b->setPostBlock1Id(64);
             b->setPostBlock1Type(5);
             b->setPostBlock1StoryId(3001);
         },
         rows("SELECT mapZoneId, blockId FROM GameBlockZone;", {{kHomeZone, 64}})},
        {"zone of a missing story contact",
         [](T&, KVEBlock2Model* b) {
             b->setPostBlock1Id(64);
             b->setPostBlock1Type(5);
             b->setPostBlock1StoryId(3998);
         },
         rows("SELECT mapZoneId, blockId FROM GameBlockZone;", {{0, 64}})},
        {"type 6 and block 0 schedule nothing",
         [](T&, KVEBlock2Model* b) {
             b->setPostBlock1Id(65);
             b->setPostBlock1Type(6);
         },
         [](T& t) { EXPECT_EQ(t.scheduledRows(65), 0); }},
        {"gold added", [](T&, KVEBlock2Model* b) { b->setPostGold(250); }, savedTurnMoney(100, 1250)},
        {"gold taken never below 0",
         [](T& t, KVEBlock2Model* b) {
             // 300 - 500 would be -200; the balance stops at 0.
             t.gameData->setMoney(300);
             b->setPostGold(-500);
         },
         savedTurnMoney(100, 0)},
        {"faction rep written",
         [](T&, KVEBlock2Model* b) { b->setPostFactionRep(-15); },
         rows("SELECT rep FROM CharacterRank WHERE factionId = 6;", {{-5}})},
        {"contact rep written",
         [](T& t, KVEBlock2Model* b) {
             t.useContact(t.addContact(3002, 5, 0));
             b->setPostContactRep(-3);
         },
         rows("SELECT contactRep FROM GameContact;", {{2}})},
        {"contact influence written",
         [](T& t, KVEBlock2Model* b) {
             t.useContact(t.addContact(3002, 0, 0));
             // The case asks only for some rise, so it does not tie the test to how 10 points turn
             // into a score.
             b->setPostContactInfluence(10);
         },
         [](T& t) { EXPECT_GT(t.scalar("SELECT influenceScore FROM GameContact;"), 0); }},
        {"contact outcomes without a contact are ignored",
         [](T& t, KVEBlock2Model* b) {
             // The contact is in the save but useContact is not called. Both outcomes need the
             // contact handed in, so rep 5 and influence 0 stay as they were.
             t.addContact(3002, 5, 0);
             b->setPostContactRep(-3);
             b->setPostContactInfluence(10);
         },
         rows("SELECT contactRep, influenceScore FROM GameContact;", {{5, 0}})},
        {"score raised and reported",
         [](T& t, KVEBlock2Model* b) {
             t.exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (15, 4);");
             b->setPostSetScore(15);
         },
         [](T& t) {
             EXPECT_EQ(t.intRows("SELECT scoreValue FROM GameScore WHERE scoreType = 15;"),
                       (std::vector<std::vector<int>>{{5}}));
             EXPECT_EQ(t.delegate.scores, (std::vector<std::pair<int, int>>{{15, 5}}));
         }},
        {"first score of a type",
         [](T&, KVEBlock2Model* b) { b->setPostSetScore(16); },
         rows("SELECT scoreValue FROM GameScore WHERE scoreType = 16;", {{1}})},
        {"contact made known without a contact given",
         [](T& t, KVEBlock2Model* b) {
             // Unlike the rep and influence outcomes, this one finds its contact in the save by
             // story id; a negative id, as in the next case, makes the contact unknown again.
             t.addContact(3003, 0, 0, kHomeZone, false);
             b->setPostKnowContact(3003);
         },
         rows("SELECT characterKnows FROM GameContact;", {{1}})},
        {"contact forgotten",
         [](T& t, KVEBlock2Model* b) {
             t.addContact(3003, 0, 0);
             b->setPostKnowContact(-3003);
         },
         rows("SELECT characterKnows FROM GameContact;", {{0}})},
        {"contact deleted",
         [](T& t, KVEBlock2Model* b) {
             t.addContact(3004, 0, 0);
             b->setPostDeleteContact(3004);
         },
         rows("SELECT COUNT(*) FROM GameContact;", {{0}})},
        {"negative delete deletes nothing",
         [](T& t, KVEBlock2Model* b) {
             t.addContact(3004, 0, 0);
             b->setPostDeleteContact(-3004);
         },
         rows("SELECT COUNT(*) FROM GameContact;", {{1}})},
        {"missing contacts change nothing",
         [](T&, KVEBlock2Model* b) {
             b->setPostKnowContact(3999);
             b->setPostDeleteContact(3999);
         },
         savedTurnMoney(100, 1000)},
        {"turns used", [](T&, KVEBlock2Model* b) { b->setPostUseTurns(10); }, savedTurnMoney(110, 1000)},
        {"a log entry takes at most one turn",
         [](T&, KVEBlock2Model* b) {
             // Ten turns shrink to one because of the log text, giving 101. The case after this
             // shows that the text alone adds no turn.
             b->setPostUseTurns(10);
             b->setPostLogEntry("The crew celebrates.");
         },
         savedTurnMoney(101, 1000)},
        {"a log entry with no turns takes none",
         [](T&, KVEBlock2Model* b) { b->setPostLogEntry("The crew celebrates."); },
         savedTurnMoney(100, 1000)},
        {"negative turns move the turn back",
         [](T&, KVEBlock2Model* b) { b->setPostUseTurns(-20); },
         savedTurnMoney(80, 1000)},
        {"no lower limit on the turn",
         [](T&, KVEBlock2Model* b) { b->setPostUseTurns(-500); },
         savedTurnMoney(-400, 1000)},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        c.arrange(*this, block);
        apply();
        c.expect(*this);
        // Fatal, because back() on an empty vector is undefined. A failure here ends the whole
        // table and not just this case.
        ASSERT_FALSE(delegate.calls.empty());
        EXPECT_EQ(delegate.calls.back(), "effects");
    }
}

// With no standing the faction rep outcome is skipped and the row keeps its 10, but the rest of
// the block still applies: 1000 + 10 gives 1010.
TEST_F(BlockEngineTest, FactionRepWithoutAStandingWritesNothingElseAmiss)
{
    block->setPostFactionRep(5);
    block->setPostGold(10);
    apply(false);
    EXPECT_EQ(intRows("SELECT rep FROM CharacterRank;"), (std::vector<std::vector<int>>{{10}}));
    EXPECT_EQ(intRows("SELECT money FROM GameData;"), (std::vector<std::vector<int>>{{1010}}));
}

}  // namespace
