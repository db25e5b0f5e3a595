// The operations the enemy generators share, in a real save: job rows by
// level through a cache, a compartment's component against the upgrade
// budget, and the job talents a generated member is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGDictionary.h"
#include "combat/KVEnemyGeneration.h"
#include "combat/KVOutfitRequest.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

const char* kGenerationData =
    "INSERT INTO Job (_id, jobName, jobType, jobLevel, skPilot, enabled) VALUES (1, 'Pilot I', 24, 1, 1, 1), "
    "(2, 'Pilot XXXII', 24, 32, 9, 1), (3, 'Gunner XXXII', 4, 32, 0, 1), (4, 'Pilot XXXII again', 24, 32, 10, 1);"
    "INSERT INTO Talent (talentType, talentLevel, actionType, jobType, jobLevel, talentName) VALUES "
    "(129, 1, -1, 32, 1, 'a'), (129, 2, -1, 32, 2, 'b'), (50, 1, -1, 32, 1, 'c'), (122, 1, -1, 32, 1, 'd'),"
    "(227, 1, -1, 6, 1, 'e'), (226, 1, -1, 6, 1, 'f'), (230, 1, -1, 6, 1, 'g'), (60, 1, -1, 6, 1, 'h');";

class GenerationTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder, kGenerationData);
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    int addMemberWithJob(int jobType, int jobLevel)
    {
        const int id = db.insertCharacter(KVECharacterModel::create());
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        gamedb::insertGameCharacter(db, crew);
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(id);
        job->setJobType(jobType);
        job->setJobLevel(jobLevel);
        gamedb::insertGameJob(db, job);
        return id;
    }

    std::multiset<int> learned(int id)
    {
        std::multiset<int> types;
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT talentType FROM GameTalent WHERE gameCharacterId = " + std::to_string(id) + ";").c_str());
        for (; !q.eof(); q.nextRow()) {
            types.insert(q.getIntField(0));
        }
        return types;
    }

    CCGGameDb db;
};

TEST_F(GenerationTest, JobLevelsAreReadOnceAndCappedAt32)
{
    sg::SGDictionary* level = gamedb::readJobLevel(db, 32);
    ASSERT_EQ(level->count(), 2u);
    auto* pilot = static_cast<KVEJobModel*>(level->objectForKey(24));
    EXPECT_EQ(pilot->getId(), 4);  // the later row of a type wins
    EXPECT_EQ(pilot->getGameCharacterId(), -1);
    EXPECT_EQ(gamedb::readJobLevel(db, 7)->count(), 0u);

    sg::SGDictionary* cache = sg::SGDictionary::create();
    KVEJobModel* high = gamedb::lookupCachedJob(db, cache, 24, 40);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->getJobLevel(), 32);
    EXPECT_NE(cache->objectForKey(32), nullptr);
    EXPECT_EQ(cache->objectForKey(40), nullptr);
    // Served from the cache: a row added now is not seen.
    sgtest::ownSql(*db.getDb(), "INSERT INTO data.Job (jobType, jobLevel) VALUES (16, 32);");
    EXPECT_EQ(gamedb::lookupCachedJob(db, cache, 16, 32), nullptr);
    EXPECT_EQ(gamedb::lookupCachedJob(db, cache, 4, 33)->getId(), 3);
    EXPECT_EQ(gamedb::lookupCachedJob(db, cache, 24, 1)->getSkPilot(), 1);
}

TEST_F(GenerationTest, ComponentRollKeepsDefaultsWithoutBudgetOrAlternatives)
{
    KVEShipDataCompartmentModel* data = KVEShipDataCompartmentModel::create();
    KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();

    KVEShipConfigurationModel* none = outfit::makeRequest(0);
    data->setDefaultComponent(1);
    rollCompartmentComponent(db, compartment, data, none);
    EXPECT_EQ(compartment->getShipComponentId(), 1);
    EXPECT_EQ(outfit::upgradeBudget(none), 0);

    KVEShipConfigurationModel* request = outfit::makeRequest(15);
    data->setDefaultComponent(6);  // no alternatives
    rollCompartmentComponent(db, compartment, data, request);
    EXPECT_EQ(compartment->getShipComponentId(), 6);
    EXPECT_EQ(outfit::upgradeBudget(request), 30);

    // From level 20 the default weighs nothing: every roll upgrades, each
    // upgrade spending one of the budget, until the budget is gone. The
    // catalogue holds the default's alternatives.
    sgtest::ownSql(*db.getDb(),
                   "INSERT INTO data.ShipComponent (_id, componentType) VALUES (107, 4), (109, 4), (110, 4), "
                   "(111, 4), (151, 4);");
    KVEShipConfigurationModel* rich = outfit::makeRequest(20);
    outfit::setUpgradeBudget(rich, 3);
    data->setDefaultComponent(4);
    setRandomState(5);
    for (int i = 0; i < 5; ++i) {
        rollCompartmentComponent(db, compartment, data, rich);
        if (i < 3) {
            EXPECT_NE(compartment->getShipComponentId(), 4) << i;
        } else {
            EXPECT_EQ(compartment->getShipComponentId(), 4) << i;
        }
    }
    EXPECT_EQ(outfit::upgradeBudget(rich), 0);
}

TEST_F(GenerationTest, JobTalentsFirstPassPreferredThenRandom)
{
    // Job 32 takes every level of talent 129 first; the pass that filled the
    // count still ends with its random pick, which writes talent 50 unless
    // it draws the passed-over 122.
    std::set<std::multiset<int>> firstPassResults;
    for (unsigned seed = 1; seed < 20; ++seed) {
        const int agent = addMemberWithJob(32, 2);
        std::srand(seed);
        pickJobTalents(db, agent, 32, 1, 0);
        const std::multiset<int> got = learned(agent);
        EXPECT_TRUE(got == (std::multiset<int>{129, 129}) || got == (std::multiset<int>{129, 129, 50})) << seed;
        firstPassResults.insert(got);
    }
    EXPECT_EQ(firstPassResults.size(), 2u) << "no seed made the random pick after a filled first pass";

    // No count: nothing written; no job: nothing either.
    const int idle = addMemberWithJob(32, 2);
    pickJobTalents(db, idle, 32, 0, 0);
    EXPECT_TRUE(learned(idle).empty());
    const int jobless = db.insertCharacter(KVECharacterModel::create());
    pickJobTalents(db, jobless, 6, 5, 1);
    EXPECT_TRUE(learned(jobless).empty());

    // Talent 122 is never taken at random; the list runs out before 5.
    const int many = addMemberWithJob(32, 2);
    for (unsigned seed = 1; seed < 20; ++seed) {
        std::srand(seed);
        sgtest::ownSql(*db.getDb(),
                       ("DELETE FROM GameTalent WHERE gameCharacterId = " + std::to_string(many) + ";").c_str());
        pickJobTalents(db, many, 32, 5, 0);
        EXPECT_EQ(learned(many), (std::multiset<int>{129, 129, 50}));
    }

    // A job-6 specialist takes the preferred types of his draw first, and
    // then one random pick of what is left, even when they filled the count.
    for (unsigned seed = 1; seed < 12; ++seed) {
        const int scout = addMemberWithJob(6, 1);
        setRandomState(seed);
        const int draw = nextRandomValue() % 4;
        setRandomState(seed);
        std::srand(seed);
        pickJobTalents(db, scout, 6, 2, 1);
        const std::multiset<int> got = learned(scout);
        // Offered: 227, 226, 230 and 60; 229, 231, 232, 234 and 225 are not.
        const std::multiset<int> preferred = draw == 0   ? std::multiset<int>{227, 226}
                                             : draw == 1 ? std::multiset<int>{227}
                                             : draw == 2 ? std::multiset<int>{230, 227}
                                                         : std::multiset<int>{230, 226};
        const std::size_t expected = draw == 1 ? 2u : 3u;
        EXPECT_EQ(got.size(), expected) << "seed " << seed << " draw " << draw;
        for (int type : preferred) {
            EXPECT_EQ(got.count(type), 1u) << "seed " << seed << " type " << type;
        }
    }
}

}  // namespace
