#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Planets.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEBlock2Model.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "storyengine/KVBlockEffects.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "support/SGOwnRows.h"

namespace {

using storytest::StoryTest;

class BlockEffectsTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        makeShip(10, 4, 2);
    }
    // A crew member in the ship figure only (its row is not needed here).
    KVEGameCharacterModel* member(int id, int weapon1, int weapon2, int storyId = 0)
    {
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setId(id);
        m->setGameCharacterId(id);
        m->setWeapon1Id(weapon1);
        m->setWeapon2Id(weapon2);
        m->setStoryCharacterId(storyId);
        host.ship->getCrew()->setObject(m, id);
        return m;
    }
    int weapons(int itemId) { return scalar("SELECT COUNT(*) FROM GameWeapon WHERE itemId = " + n(itemId) + ";"); }

    KVPostCodes codes{host, screens};
    KVBlockEffects effects{host, codes};
};

TEST_F(BlockEffectsTest, AnEmptyBlockStillRunsItsPostCodesAndNothingElse)
{
    KVEBlock2Model* block = KVEBlock2Model::create();
    effects.applyBlockEffects(block);
    EXPECT_TRUE(host.experience.empty());
    EXPECT_EQ(host.markRefreshes, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog;"), 0);

    block->setPostCode1(10);
    block->setPostCode2(11);
    block->setPostGrantExp(3);
    block->setPostLogEntry("We left the station's ruin behind.");
    block->setPostKnowContact(-4);
    effects.applyBlockEffects(block);
    EXPECT_EQ(state(12), 25) << "both post codes ran";
    EXPECT_EQ(host.experience, (std::vector<std::pair<int, int>>{{6, 3}}));
    EXPECT_EQ(scalar("SELECT entryTypeId FROM CaptainsLog WHERE logEntry = 'We left the station''s ruin behind.';"), 10);
    EXPECT_EQ(host.markRefreshes, 1);
}

TEST_F(BlockEffectsTest, ItemsComeAsSinglePiecesAndLeaveStoresFirst)
{
    effects.changeItems(55, 1, 3);
    EXPECT_EQ(intRows("SELECT itemQty, gameCharacterId FROM GameWeapon WHERE itemId = 55;"),
              (std::vector<std::vector<int>>{{1, 0}, {1, 0}, {1, 0}}));

    // One piece in the stores, and a member holding the weapon in both hands.
    exec("DELETE FROM GameWeapon;");
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (55, 1, 0, 0);");
    KVEGameCharacterModel* holder = member(1, 55, 55);
    effects.changeItems(55, 1, -2);
    EXPECT_EQ(weapons(55), 0);
    EXPECT_EQ(holder->getWeapon1Id(), 0);
    EXPECT_EQ(holder->getWeapon2Id(), 55);

    // A piece assigned to a crew member: the first-row read finds it, nothing is taken.
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (56, 1, 1, 0);");
    effects.changeItems(56, 1, -1);
    EXPECT_EQ(weapons(56), 1);

    // Kinds other than 1 to 3 change nothing.
    effects.changeItems(57, 4, 2);
    EXPECT_EQ(weapons(57), 0);
}

TEST_F(BlockEffectsTest, AStoryCharacterLeavesTheShip)
{
    member(5, 0, 0, 202);
    KVEBlock2Model* block = KVEBlock2Model::create();
    block->setPostDeleteChar(300);
    effects.applyBlockEffects(block);
    EXPECT_EQ(host.ship->getCrew()->count(), 1u) << "not aboard: nothing happens";
    EXPECT_EQ(host.crewRefreshes, 0);
    block->setPostDeleteChar(202);
    effects.applyBlockEffects(block);
    EXPECT_EQ(host.ship->getCrew()->count(), 0u);
    EXPECT_EQ(host.crewRefreshes, 1);
}

class StoryCharactersTest : public BlockEffectsTest {
protected:
    void SetUp() override
    {
        BlockEffectsTest::SetUp();
        quadrant(1, 11, 2);
        planet(10, 11, 2, 4);
        zone(100, 10, 1, 2);
    }
    KVStoryCharacters characters{host};
};

TEST_F(StoryCharactersTest, TheSwordsmanJoinsWithHisGearEachTimeHeIsCalled)
{
    setRandomState(11);
    const int id =
        characters.recruitStoryCharacter(9037, 6, 2, true, gamedb::readMapPlanetById(db, 10), zoneModel(100));
    ASSERT_GT(id, 0);
    EXPECT_EQ(intRows("SELECT armorId, weapon1Id, weapon2Id, move1Id FROM Character WHERE _id = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{48, 208, 207, 118}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + n(id) +
                     " AND talentType BETWEEN 640 AND 647 AND talentLevel = 1;"),
              8);
    EXPECT_EQ(scalar("SELECT crewTypeId FROM GameCharacter WHERE gameCharacterId = " + n(id) + ";"), 2);
    EXPECT_EQ(scalar("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + n(id) + ";"), 35);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacterTrait WHERE gameCharacterId = " + n(id) + ";"), 4);
    EXPECT_NE(host.ship->getCrew()->objectForKey(id), nullptr);
    EXPECT_EQ(host.scores.back().first, 4);
    EXPECT_EQ(scalar("SELECT entryTypeId FROM CaptainsLog;"), 8);

    // No lookup comes first: a second call adds a second crew member.
    const int second =
        characters.recruitStoryCharacter(9037, 6, 2, true, gamedb::readMapPlanetById(db, 10), zoneModel(100));
    EXPECT_GT(second, id);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE storyCharacterId = 9037;"), 2);
    EXPECT_NE(host.ship->getCrew()->objectForKey(second), nullptr);
}

// A story character the table does not know joins under a name of his
// faction: a coin for the sex, the family name, then the given name, joined
// as a given name and a family name.
TEST_F(StoryCharactersTest, AnUnknownStoryCharacterJoinsUnderAGeneratedName)
{
    constexpr int kUnknown = 99001;
    for (uint32_t seed : {11u, 12u, 400u}) {
        SCOPED_TRACE(seed);
        setRandomState(seed);
        const bool male = coinFlip();
        const std::string family = randomFamilyName(2);
        const std::string expected = std::string(randomHumanName(male ? 1 : 0)) + " " + family;
        setRandomState(seed);
        const int id = characters.recruitStoryCharacter(kUnknown, 4, 2, true, gamedb::readMapPlanetById(db, 10),
                                                        zoneModel(100));
        ASSERT_GT(id, 0);
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT displayName FROM GameCharacter WHERE gameCharacterId = " + n(id) + ";").c_str());
        EXPECT_EQ(std::string(q.getStringField(0, "")), expected);
    }
}

// The jobs by the job points of the level's CharacterLevel row: with 2 or
// more, the second job at level 1 and the primary at (points - 1), at most
// 3; with 1, the primary alone at 1. The crew member aboard carries the
// second job as the saved rows do.
TEST_F(StoryCharactersTest, JobsFollowTheLevelsJobPoints)
{
    struct Case {
        int jobPoints;
        std::vector<std::vector<int>> jobs;  // (jobType, jobLevel) in insert order
        int jobType2;
    };
    for (const Case& c : {Case{1, {{26, 1}}, 0}, Case{5, {{2, 1}, {26, 3}}, 2}, Case{3, {{2, 1}, {26, 2}}, 2}}) {
        SCOPED_TRACE(c.jobPoints);
        // The static row changes only for this case.
        sgtest::ownSql(*data.getDb(), "SAVEPOINT points;");
        sgtest::ownSql(
            *data.getDb(),
            ("UPDATE CharacterLevel SET job = " + n(c.jobPoints) + " WHERE level = 4 AND levelType = 2;").c_str());
        const int id =
            characters.recruitStoryCharacter(102, 4, 2, true, gamedb::readMapPlanetById(db, 10), zoneModel(100));
        sgtest::ownSql(*data.getDb(), "ROLLBACK TO points; RELEASE points;");
        ASSERT_GT(id, 0);
        EXPECT_EQ(intRows("SELECT jobType, jobLevel FROM GameJob WHERE gameCharacterId = " + n(id) + " ORDER BY _id;"),
                  c.jobs);
        auto* aboard = dynamic_cast<KVEGameCharacterModel*>(host.ship->getCrew()->objectForKey(id));
        ASSERT_NE(aboard, nullptr);
        EXPECT_EQ(aboard->getJobType(), 26);
        EXPECT_EQ(aboard->getJobType2(), c.jobType2);
    }
}

}  // namespace
