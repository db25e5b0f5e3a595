// Learned talents, the talents jobs offer, readiness by used turn and
// cooldown, and the talent writes, in a real save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"

using namespace gamedbtest;

namespace {

// Job 1 offers talent 7 at job levels 1 and 3 (two talent levels), talent 8
// at level 2 (a ship-combat talent with cooldown 10); job 2 offers talent 9
// (crew combat). Talent 5 has no job.
const char* kTalents =
    "INSERT INTO Talent (_id, talentType, talentLevel, actionType, jobType, jobLevel, cooldown, talentName) VALUES "
    "(101, 7, 1, -1, 1, 1, 0, 'Brace'), (102, 7, 2, -1, 1, 3, 0, 'Brace II'), (103, 8, 1, -2, 1, 2, 10, 'Aim'),"
    "(104, 9, 1, -1, 2, 1, 3, 'Kick'), (105, 5, 1, 70, 0, 0, NULL, 'Scan');";

// Runs the talent readers and writers against a save on disk whose static Talent rows come from
// kTalents. The helpers write through the gamedb functions, so the rows have the form those
// inserts give them.
class TalentsTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The static rows are written into the folder before the database is opened on it, so they
        // are in place for the first query.
        makeDataDb(m_folder, kTalents);
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the database is closed before the base class tears down the
        // folder. In the test that closes it itself, this is a second call to closeDatabase.
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    // A member takes two rows: insertCharacter supplies the id, and the GameCharacter row then
    // ties that id to a ship. The second insert therefore needs the result of the first.
    int addMember(int ship)
    {
        const int id = db.insertCharacter(KVECharacterModel::create());
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(ship);
        gamedb::insertGameCharacter(db, crew);
        return id;
    }

    void addJob(int member, int jobType, int jobLevel)
    {
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(member);
        job->setJobType(jobType);
        job->setJobLevel(jobLevel);
        gamedb::insertGameJob(db, job);
    }

    // Returns the id of the new GameTalent row. The used turn 55 is set on purpose to show that
    // the insert ignores it: the stored value is -1000, which makes a new talent ready at once.
    int learn(int member, int type, int level)
    {
        KVEGameTalentModel* t = KVEGameTalentModel::create();
        t->setGameCharacterId(member);
        t->setTalentType(type);
        t->setTalentLevel(level);
        t->setTalentUsedTurn(55);
        return gamedb::insertGameTalent(db, t);
    }

    // Keeps the order of the list, so comparing the result also checks how the reader sorts.
    static std::vector<int> types(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<KVETalentModel*>(list->objectAtIndex(i))->getTalentType());
        }
        return out;
    }

    static KVETalentModel* at(sg::SGArray* list, unsigned i) { return static_cast<KVETalentModel*>(list->objectAtIndex(i)); }

    // The fallback -99 is a value no test expects, so it cannot pass for a real result.
    int q(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

    CCGGameDb db;
};

TEST_F(TalentsTest, InsertIsUnusedAndCountsPerCharacter)
{
    const int a = addMember(4);
    EXPECT_EQ(gamedb::countGameCharacterTalents(db, a), 0);
    const int row = learn(a, 7, 1);
    EXPECT_GT(row, 0);
    EXPECT_EQ(q("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(row) + ";"), -1000);
    // In SQL a NULL in any of the three columns would make the whole sum NULL, so a 0 shows that
    // the insert fills them all.
    EXPECT_EQ(q("SELECT ext1 + ext2 + ext3 FROM GameTalent;"), 0);
    // Learning the same type and level again is not refused: it adds a second row with a higher
    // id, and both are counted.
    EXPECT_GT(learn(a, 7, 1), row);
    EXPECT_EQ(gamedb::countGameCharacterTalents(db, a), 2);
    // The update returns the number of rows changed, so an unknown row id gives 0 and no error.
    EXPECT_EQ(gamedb::updateGameTalentUsedTurn(db, 40, row), 1);
    EXPECT_EQ(gamedb::updateGameTalentUsedTurn(db, 40, row + 100), 0);
}

// Each learned-talent reader fills the talent's columns and only the further
// fields it is for: the used turn where readiness is shown, the row id where
// a use is written; the rest keep the model's 0.
TEST_F(TalentsTest, EachLearnedReaderSetsOnlyItsOwnFields)
{
    const int a = addMember(4);
    const int row7 = learn(a, 7, 1);
    const int row8 = learn(a, 8, 1);
    learn(a, 6, 1);  // no static row: in no list
    // Used in turn 30 with cooldown 10, talent 8 is ready again exactly at turn 40, the turn the
    // two ready readers are asked for below.
    gamedb::updateGameTalentUsedTurn(db, 30, row8);

    sg::SGArray* own = gamedb::readGameCharacterTalents(db, a);
    ASSERT_EQ(types(own), (std::vector<int>{7, 8}));  // by the talent's job level
    EXPECT_EQ(at(own, 0)->getId(), row7);
    EXPECT_EQ(at(own, 1)->getJobLevelData(), 2);
    EXPECT_EQ(at(own, 1)->getCooldown(), 10);
    EXPECT_EQ(at(own, 1)->getTalentName(), "Aim");
    // Talent 7 has action type -1 and talent 8 has -2, so the crew-combat reader leaves out the
    // ship-combat one.
    sg::SGArray* combat = gamedb::readTalentsCombat(db, a);
    ASSERT_EQ(types(combat), (std::vector<int>{7}));
    sg::SGArray* ship = gamedb::readShipTalents(db, 4);
    ASSERT_EQ(types(ship), (std::vector<int>{7, 8}));
    EXPECT_EQ(gamedb::readShipTalents(db, 5)->count(), 0u);
    sg::SGArray* readyOfShip = gamedb::readShipTalentsByAction(db, 40, -2, 4);
    sg::SGArray* readyOfCharacter = gamedb::readSingleGameCharacterTalentsByAction(db, 40, a, -2);
    ASSERT_EQ(types(readyOfShip), (std::vector<int>{8}));
    ASSERT_EQ(types(readyOfCharacter), (std::vector<int>{8}));

    // The zeros are part of the contract. The ready readers give used turn 0 although row8 holds
    // 30, and the three others give game talent id 0 although their id is that same row. Code that
    // writes a use must take its row id from a reader that fills it.
    const struct {
        const char* reader;
        KVETalentModel* talent;
        int id, gameTalentId, usedTurn, jobLevelData;
    } cases[] = {
        {"a character's", at(own, 1), row8, 0, 30, 2},
        {"a ship's", at(ship, 1), row8, 0, 30, 0},
        {"a character's crew-combat", at(combat, 0), row7, 0, 0, 0},
        {"a ship's ready", at(readyOfShip, 0), row8, row8, 0, 0},
        {"a character's ready", at(readyOfCharacter, 0), row8, row8, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        EXPECT_EQ(c.talent->getId(), c.id);
        EXPECT_EQ(c.talent->getGameTalentId(), c.gameTalentId);
        EXPECT_EQ(c.talent->getTalentUsedTurn(), c.usedTurn);
        EXPECT_EQ(c.talent->getJobLevelData(), c.jobLevelData);
        EXPECT_EQ(c.talent->getGameCharacterId(), a);
    }
}

TEST_F(TalentsTest, ReadinessFollowsUsedTurnAndCooldown)
{
    const int a = addMember(4);
    const int other = addMember(9);
    const int row = learn(a, 8, 1);
    // The same talent on ship 9 must not raise the counts for ship 4 or for the first member.
    learn(other, 8, 1);
    // In SQL, a turn less NULL is NULL and a comparison with NULL is not true, so the row fails
    // the readiness test in every turn.
    learn(a, 5, 1);  // NULL cooldown: never ready

    // New: ready at once.
    ASSERT_EQ(gamedb::readShipTalentsByAction(db, 40, -2, 4)->count(), 1u);
    gamedb::updateGameTalentUsedTurn(db, 100, row);
    struct Case {
        int turn;
        unsigned ready;
    };
    // Used in turn 100 with cooldown 10: at 109 the limit is 99 and the talent still waits, at 110
    // it is 100 and the talent is ready.
    for (const Case& c : {Case{109, 0u}, Case{110, 1u}, Case{140, 1u}}) {
        sg::SGArray* byShip = gamedb::readShipTalentsByAction(db, c.turn, -2, 4);
        sg::SGArray* byCharacter = gamedb::readSingleGameCharacterTalentsByAction(db, c.turn, a, -2);
        EXPECT_EQ(byShip->count(), c.ready) << c.turn;
        EXPECT_EQ(byCharacter->count(), c.ready) << c.turn;
        if (c.ready > 0) {
            EXPECT_EQ(at(byShip, 0)->getGameTalentId(), row);
            EXPECT_EQ(at(byCharacter, 0)->getGameTalentId(), row);
            EXPECT_EQ(at(byCharacter, 0)->getId(), row);
            EXPECT_EQ(at(byCharacter, 0)->getGameCharacterId(), a);
        }
    }
    EXPECT_EQ(gamedb::readShipTalentsByAction(db, 500, 70, 4)->count(), 0u);
}

TEST_F(TalentsTest, JobsOfferTheirTalentsUpToTheLevelHeld)
{
    const int a = addMember(4);
    EXPECT_EQ(gamedb::readJobTalents(db, a)->count(), 0u);
    EXPECT_EQ(gamedb::readJobTalentsNotLearned(db, a)->count(), 0u);
    // The jobs are added in the opposite order to the one expected, so the list cannot be right
    // merely by insertion order.
    addJob(a, 2, 1);
    addJob(a, 1, 2);
    sg::SGArray* offered = gamedb::readJobTalents(db, a);
    // Job 1 first (7 at level 1, 8 at level 2), then job 2; 7 II needs level 3.
    ASSERT_EQ(types(offered), (std::vector<int>{7, 8, 9}));
    KVETalentModel* aim = at(offered, 1);
    EXPECT_EQ(aim->getJobLevel(), 2);      // the level held
    EXPECT_EQ(aim->getJobLevelData(), 2);  // the talent's own
    EXPECT_EQ(aim->getGameCharacterId(), -1);
    EXPECT_EQ(aim->getTalentUsedTurn(), -1000);
    EXPECT_NE(aim->getId(), 103);  // the GameJob row's id
    EXPECT_EQ(aim->getCooldown(), 10);

    // This list is not held to the job level: talent 7 appears a second time for its level 2,
    // which needs job level 3 while the member has 2. Within job 1 the job levels run 1, 2, 3, and
    // job 2 follows.
    EXPECT_EQ(types(gamedb::readJobTalentsNotLearned(db, a)), (std::vector<int>{7, 8, 7, 9}));  // by job level

    // Only the type is to be relied on here: the cooldown reads 0 although talent 8 has 10, and
    // the name stays empty.
    sg::SGArray* typesOnly = gamedb::readJobTalentTypes(db, a);
    ASSERT_EQ(types(typesOnly), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(at(typesOnly, 1)->getTalentLevel(), 1);
    EXPECT_EQ(at(typesOnly, 1)->getCooldown(), 0);
    EXPECT_EQ(at(typesOnly, 1)->getJobType(), 0);
    EXPECT_EQ(at(typesOnly, 1)->getTalentName(), "");
    EXPECT_EQ(at(typesOnly, 1)->getGameCharacterId(), -1);

    // A learned type, at any level, is offered no more; by job it still is.
    // A learned talent of no type takes none off the offer.
    learn(a, 7, 2);
    // The NULL type matters because in SQL a NOT IN against a set containing NULL is never true. A
    // reader built that way would return an empty offer after this row.
    sgtest::ownSql(*db.getDb(),
                   ("INSERT INTO GameTalent (gameCharacterId, talentType) VALUES (" + std::to_string(a) + ", NULL);").c_str());
    // Learning type 7 at level 2 removes both of its levels from the two lists, while 8 and 9
    // stay.
    EXPECT_EQ(types(gamedb::readJobTalents(db, a)), (std::vector<int>{8, 9}));
    EXPECT_EQ(types(gamedb::readJobTalentsNotLearned(db, a)), (std::vector<int>{8, 9}));
    // The read by job asks for no member, so the learned type 7 is still listed: rows 101, 102 and
    // 103 up to job level 3, and only 101 at level 1. Here the id is that of the Talent row.
    sg::SGArray* byJob = gamedb::readTalentsByJob(db, 1, 3);
    EXPECT_EQ(byJob->count(), 3u);
    EXPECT_EQ(gamedb::readTalentsByJob(db, 1, 1)->count(), 1u);
    EXPECT_EQ(at(gamedb::readTalentsByJob(db, 1, 1), 0)->getId(), 101);
    EXPECT_EQ(at(byJob, 0)->getGameCharacterId(), -1);
    EXPECT_EQ(at(byJob, 0)->getTalentUsedTurn(), -1000);
}

TEST_F(TalentsTest, CountRaisesOnAClosedDatabase)
{
    db.closeDatabase();
    // A failed count raises an exception and does not return 0, so a closed database cannot be
    // mistaken for a member without talents.
    EXPECT_THROW(gamedb::countGameCharacterTalents(db, 1), CppSQLite3Exception);
}

}  // namespace
