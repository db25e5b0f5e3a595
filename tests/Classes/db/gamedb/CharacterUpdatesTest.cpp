// A crew member's single fields, moving a crew, removing a character with all
// that hangs on him, and the static level rows, in a real save.
#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Runs the character writers, the removal functions and the level lookup on a real database file,
// then checks the tables with plain SQL. SetUp puts three static level rows into the save folder
// and then opens the game database, so the rows are in place when the connection is made. A test
// adds its people through addMember, calls the gamedb functions on the shared db member and reads
// single values back through q. Several tests keep a second character beside the one being
// changed, so that a write or delete reaching too far is noticed.
class CharacterUpdatesTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder,
                   "INSERT INTO CharacterLevel (_id, xp, level, skill, job, talent, levelType) VALUES "
                   "(1, 100, 2, 1, 3, 4, 2), (2, 150, 2, 1, 5, 6, 3), (3, NULL, 3, 1, 1, 1, 3);");
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        // The database is closed while the base fixture's folder is still set up; the base
        // teardown comes last.
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    // A member is two rows that share one id: insertCharacter returns the id of the Character row,
    // and that id is set on the crew model before insertGameCharacter writes the GameCharacter
    // row. The tests depend on this, as they look up both tables with the same _id. Health 50,
    // spirit 60 and crew type 3 are the values an untouched member is later expected to keep.
    int addMember(int ship)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setHealth(50);
        character->setSpirit(60);
        const int id = db.insertCharacter(character);
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(ship);
        crew->setCrewTypeId(3);
        gamedb::insertGameCharacter(db, crew);
        return id;
    }

    // The -99 is what execScalar returns for a NULL. No test here expects it, so a NULL column
    // fails the comparison and cannot pass for a real 0 or -1.
    int q(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }
    void exec(const std::string& sql) { sgtest::ownSql(*db.getDb(), sql.c_str()); }

    CCGGameDb db;
};

TEST_F(CharacterUpdatesTest, SingleFieldWritesReachTheirRowOnly)
{
    // Both members start on the same ship with the same values, so an update that matched on
    // anything wider than the id would change b as well.
    const int a = addMember(7);
    const int b = addMember(7);
    const std::string ofA = " WHERE _id = " + std::to_string(a) + ";";
    // The first four writes land in Character and the rest in GameCharacter. Status and crew type
    // both become 2, but they sit in different tables and cannot be mistaken for each other.
    gamedb::updateCharacterHealth(db, a, 11);
    gamedb::updateCharacterSpirit(db, a, 12);
    gamedb::updateCharacterStatus(db, a, 2);
    gamedb::updateCharacterLevel(db, a, 9);
    gamedb::updateCharacterPayRate(db, a, 40);
    gamedb::updateCharacterPayTurn(db, a, 33);
    gamedb::updateCharacterStarred(db, a, 4);
    gamedb::updateCharacterCrewType(db, a, 2);
    // One call writes two columns: the ship becomes 8 and createdTurn becomes 120.
    gamedb::updateCharacterGameShip(db, a, 8, 120);
    gamedb::updateGameCharacterHomeZone(db, a, 77);
    EXPECT_EQ(q("SELECT health FROM Character" + ofA), 11);
    EXPECT_EQ(q("SELECT spirit FROM Character" + ofA), 12);
    EXPECT_EQ(q("SELECT status FROM Character" + ofA), 2);
    EXPECT_EQ(q("SELECT level FROM Character" + ofA), 9);
    EXPECT_EQ(q("SELECT payRate FROM GameCharacter" + ofA), 40);
    EXPECT_EQ(q("SELECT payTurn FROM GameCharacter" + ofA), 33);
    EXPECT_EQ(q("SELECT isStarred FROM GameCharacter" + ofA), 4);
    EXPECT_EQ(q("SELECT crewTypeId FROM GameCharacter" + ofA), 2);
    EXPECT_EQ(q("SELECT gameShipId FROM GameCharacter" + ofA), 8);
    EXPECT_EQ(q("SELECT createdTurn FROM GameCharacter" + ofA), 120);
    EXPECT_EQ(q("SELECT homeMapZoneId FROM GameCharacter" + ofA), 77);
    const std::string ofB = " WHERE _id = " + std::to_string(b) + ";";
    EXPECT_EQ(q("SELECT health FROM Character" + ofB), 50);
    EXPECT_EQ(q("SELECT crewTypeId FROM GameCharacter" + ofB), 3);
    EXPECT_EQ(q("SELECT gameShipId FROM GameCharacter" + ofB), 7);

    // This writer takes a model and finds the row by its gameCharacterId, so only that id and the
    // two values need to be set. Health and spirit must both arrive from the one call.
    KVEGameCharacterModel* model = KVEGameCharacterModel::create();
    model->setGameCharacterId(b);
    model->setHealth(21);
    model->setSpirit(22);
    gamedb::updateCharacterHealthSpirit(db, model);
    EXPECT_EQ(q("SELECT health FROM Character" + ofB), 21);
    EXPECT_EQ(q("SELECT spirit FROM Character" + ofB), 22);
}

TEST_F(CharacterUpdatesTest, WholeCrewMovesToTheNewShip)
{
    const int a = addMember(7);
    const int b = addMember(7);
    const int other = addMember(9);
    // With b at crew type 1 and a still at 3, the count of 2 below shows that the move goes by
    // ship alone and not by crew type.
    gamedb::updateCharacterCrewType(db, b, 1);
    gamedb::updateAllShipCrew(db, 7, 12);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = 12;"), 2);
    EXPECT_EQ(q("SELECT gameShipId FROM GameCharacter WHERE _id = " + std::to_string(other) + ";"), 9);
    (void)a;
}

TEST_F(CharacterUpdatesTest, RemovalTakesEveryRowOfTheCharacterAndNoOther)
{
    const int gone = addMember(7);
    const int stays = addMember(7);
    // Both characters get one row in each dependent table. After the removal a table must
    // therefore hold 0 rows for the one and exactly 1 for the other.
    for (int id : {gone, stays}) {
        const std::string v = std::to_string(id);
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + v + ", 1, 1);");
        exec("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + v + ", 1, 2);");
        exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + v + ", 1, 1);");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel) VALUES (" + v + ", 1, 1);");
        exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, gameCharacterId, slot) VALUES (1, " + v + ", 1);");
        exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId) VALUES (10, 1, " + v + ");");
        exec("INSERT INTO GameArmor (itemId, itemQty, gameCharacterId) VALUES (20, 1, " + v + ");");
        exec("INSERT INTO GameGear (itemId, itemQty, gameCharacterId) VALUES (30, 1, " + v + ");");
        exec("INSERT INTO GameSmallCraft (gameShipId, gameCharacterId, smallCraftTypeId) VALUES (7, " + v + ", 1);");
    }
    // A weapon with character id 0 is carried by nobody and lies in the stores. It must outlive
    // the removal.
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId) VALUES (10, 1, 0);");

    gamedb::deleteGameCharacter(db, gone);

    const std::string g = std::to_string(gone);
    // Character is keyed by _id and has to be checked apart from the tables in the loop, which are
    // searched by gameCharacterId.
    EXPECT_EQ(q("SELECT COUNT(*) FROM Character WHERE _id = " + g + ";"), 0);
    for (const char* table : {"GameCharacter", "GameCharacterTrait", "CharacterEffect", "GameJob", "GameTalent",
                              "GameCombatCharacter", "GameWeapon", "GameArmor", "GameGear"}) {
        EXPECT_EQ(q(std::string("SELECT COUNT(*) FROM ") + table + " WHERE gameCharacterId = " + g + ";"), 0)
            << table;
        EXPECT_EQ(q(std::string("SELECT COUNT(*) FROM ") + table + " WHERE gameCharacterId = " +
                    std::to_string(stays) + ";"),
                  1)
            << table;
    }
    // The craft stays, without pilot; the stores keep their own pieces.
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameSmallCraft WHERE gameCharacterId = 0;"), 1);
    // Two craft were added and two remain: one now has pilot 0, the other still has the pilot who
    // stays.
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameSmallCraft;"), 2);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameWeapon WHERE gameCharacterId = 0;"), 1);

    // Nobody of that id any more: nothing changes, nothing raises.
    EXPECT_NO_THROW(gamedb::deleteGameCharacter(db, gone));
    // Id 0 is the dangerous input, because stored items carry it too. A removal that ran its
    // deletes for 0 would empty the stores, which the weapon count after it would show.
    EXPECT_NO_THROW(gamedb::deleteGameCharacter(db, 0));
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameWeapon WHERE gameCharacterId = 0;"), 1);
}

TEST_F(CharacterUpdatesTest, JobsAndTalentsOfOneCharacterGo)
{
    const int a = addMember(7);
    const int b = addMember(7);
    for (int id : {a, b}) {
        const std::string v = std::to_string(id);
        exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + v + ", 1, 1);");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel) VALUES (" + v + ", 1, 1);");
    }
    // Talents and jobs are cleared by separate calls, and neither needs the character to be
    // removed first. One row per table is left, and the talent row is checked to be b's.
    gamedb::deleteGameCharacterTalents(db, a);
    gamedb::deleteGameCharacterJobs(db, a);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameJob;"), 1);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameTalent;"), 1);
    EXPECT_EQ(q("SELECT gameCharacterId FROM GameTalent;"), b);
}

TEST_F(CharacterUpdatesTest, LevelRowsByLevelAndType)
{
    // The arguments are level, then level type. Level 2 exists for two types: type 2 finds row 1
    // with job 3, and type 3 finds row 2 with job 5.
    KVECharacterLevelModel* officer = gamedb::readCharacterLevel(db, 2, 2);
    EXPECT_EQ(officer->getId(), 1);
    EXPECT_EQ(officer->getXp(), 100);
    EXPECT_EQ(officer->getLevel(), 2);
    EXPECT_EQ(officer->getSkill(), 1);
    EXPECT_EQ(officer->getJob(), 3);
    EXPECT_EQ(officer->getTalent(), 4);
    EXPECT_EQ(officer->getLevelType(), 2);
    EXPECT_EQ(gamedb::readCharacterLevel(db, 2, 3)->getJob(), 5);
    // Row 3 stores NULL for xp, which reads as -1. That differs from a row that does not exist,
    // where xp reads 0.
    EXPECT_EQ(gamedb::readCharacterLevel(db, 3, 3)->getXp(), -1);

    // Without a matching row the read still returns a model, so a null check tells a caller
    // nothing. Id -1 is the sign; the other fields checked here stay at 0.
    KVECharacterLevelModel* none = gamedb::readCharacterLevel(db, 2, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getXp(), 0);
    EXPECT_EQ(none->getTalent(), 0);
    EXPECT_EQ(none->getLevelType(), 0);
}

}  // namespace
