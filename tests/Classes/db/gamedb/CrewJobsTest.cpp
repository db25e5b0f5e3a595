// A crew member's jobs and the jobs open to him, job levels written back, and
// the job skill bonuses of a ship's crew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/db/gamedb/CrewSaveFixture.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/TalentPicks.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobModel.h"

using namespace gamedbtest;

namespace {

// Adds a job catalogue to the crew save. A held job is a GameJob row with a type and a level, and
// its Job row is the one where both agree, so type 1 at level 3 leads to Soldier III with id 13.
class CrewJobsTest : public CrewSaveTest {
protected:
    void SetUp() override
    {
        CrewSaveTest::SetUp();
        // Job 1 at levels 1 to 3; jobs 2 and 4 at level 1; job 3 disabled;
        // jobs 25 and 35 left out of the ship's bonuses.
        exec("INSERT INTO data.Job (_id, jobName, jobType, jobLevel, skLightFirearms, skMelee, skPilot, skExplorer, "
             "enabled) VALUES (11, 'Soldier I', 1, 1, 1, 0, 0, 0, 1), (12, 'Soldier II', 1, 2, 2, 1, 0, 0, 1), "
             "(13, 'Soldier III', 1, 3, 3, 2, 0, 5, 1), (21, 'Pilot I', 2, 1, 0, 0, 4, 0, 1), "
             "(31, 'Hidden I', 3, 1, 9, 9, 9, 9, 0), (41, 'Artisan I', 4, 1, 0, 0, 0, 1, 1), "
             "(251, 'Cook I', 25, 1, 7, 7, 7, 7, 1), (351, 'Medic I', 35, 1, 7, 7, 7, 7, 1);");
    }

    // Keeps the list's order, so comparing the names also checks the sorting. The cast is
    // unchecked and fits lists of catalogue jobs only, not lists of held jobs.
    static std::vector<std::string> jobNames(sg::SGArray* jobs)
    {
        std::vector<std::string> names;
        for (sg::SGObject* object : *jobs) {
            names.push_back(static_cast<KVEJobModel*>(object)->getJobName());
        }
        return names;
    }
};

TEST_F(CrewJobsTest, MemberWithoutJobsHoldsNothingAndIsOfferedEveryEnabledFirstLevel)
{
    const int member = addMember();
    EXPECT_EQ(gamedb::readGameJobs(db, member)->count(), 0u);
    EXPECT_EQ(gamedb::readJobsActive(db, member)->count(), 0u);
    // Without a job the reader still returns a model, marked by the id -1.
    EXPECT_EQ(gamedb::readGameJob(db, member)->getId(), -1);
    // No rows to add up gives 0 here, unlike the skill sums of a ship's crew, which give -1.
    EXPECT_EQ(gamedb::sumGameCharacterJobLevels(db, member), 0);

    sg::SGArray* offered = gamedb::readJobsAvailable(db, member);
    EXPECT_EQ(jobNames(offered), (std::vector<std::string>{"Artisan I", "Cook I", "Medic I", "Pilot I", "Soldier I"}))
        << "level 1 of every enabled job, by name";
    // An offered job belongs to nobody yet, so its member id is -1.
    EXPECT_EQ((column<KVEJobModel>(offered, &KVEJobModel::getGameCharacterId)),
              (std::vector<int>{-1, -1, -1, -1, -1}));
    auto* soldier = static_cast<KVEJobModel*>(offered->objectAtIndex(4));
    EXPECT_EQ(soldier->getId(), 11);
    EXPECT_EQ(soldier->getJobType(), 1);
    EXPECT_EQ(soldier->getJobLevel(), 1);
    EXPECT_EQ(soldier->getSkLightFirearms(), 1);
}

TEST_F(CrewJobsTest, HeldJobsAreListedAtTheirLevelAndNeverOfferedAgain)
{
    const int member = addMember();
    const int other = addMember();
    // The arguments are the member, job type, level and experience, and the result is the id of
    // the GameJob row.
    const int soldierRow = addJob(member, 1, 3, 40);
    const int pilotRow = addJob(member, 2, 1, 5);
    addJob(member, 9, 2);  // no Job row of that type and level
    addJob(other, 4, 1);

    sg::SGArray* held = gamedb::readGameJobs(db, member);
    ASSERT_EQ(held->count(), 2u) << "the job without its Job row drops out";
    auto* pilot = static_cast<KVEGameJobModel*>(held->objectAtIndex(0));
    auto* soldier = static_cast<KVEGameJobModel*>(held->objectAtIndex(1));
    EXPECT_EQ(pilot->getJobName(), "Pilot I");
    EXPECT_EQ(pilot->getId(), pilotRow);
    EXPECT_EQ(soldier->getJobName(), "Soldier III");
    // The two lists carry different ids for the same job: this one gives the held row, which an
    // update needs, while the active list below gives the catalogue row.
    EXPECT_EQ(soldier->getId(), soldierRow) << "the GameJob row's id";
    EXPECT_EQ(soldier->getGameCharacterId(), member);
    EXPECT_EQ(soldier->getJobLevel(), 3);
    EXPECT_EQ(soldier->getExperience(), 40);
    EXPECT_EQ(gamedb::readGameJob(db, member)->getGameCharacterId(), member);

    sg::SGArray* active = gamedb::readJobsActive(db, member);
    EXPECT_EQ(jobNames(active), (std::vector<std::string>{"Pilot I", "Soldier III"}));
    auto* soldierLevel = static_cast<KVEJobModel*>(active->objectAtIndex(1));
    EXPECT_EQ(soldierLevel->getId(), 13) << "the Job row's id, which stands first in the join";
    EXPECT_EQ(soldierLevel->getSkLightFirearms(), 3);
    EXPECT_EQ(soldierLevel->getSkExplorer(), 5);
    EXPECT_EQ(soldierLevel->getGameCharacterId(), member);

    EXPECT_EQ(jobNames(gamedb::readJobsAvailable(db, member)),
              (std::vector<std::string>{"Artisan I", "Cook I", "Medic I"}));
    // A held job of no type takes no job off the offer.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + std::to_string(member) + ", NULL, 0);");
    // In SQL a NULL inside a NOT IN list keeps the test from ever being true, which would empty
    // the offer. The unchanged three names guard against that.
    EXPECT_EQ(jobNames(gamedb::readJobsAvailable(db, member)),
              (std::vector<std::string>{"Artisan I", "Cook I", "Medic I"}));
    // The sum runs over the held rows alone: 3 + 1 + 2, plus 0 from the row without a type.
    EXPECT_EQ(gamedb::sumGameCharacterJobLevels(db, member), 6) << "the job without its Job row still counts";
    EXPECT_EQ(gamedb::sumGameCharacterJobLevels(db, other), 1);
}

TEST_F(CrewJobsTest, UpdateWritesLevelAndExperienceOfTheNamedRowOnly)
{
    const int member = addMember();
    const int first = addJob(member, 1, 1, 10);
    const int second = addJob(member, 2, 1, 20);
    KVEGameJobModel* job = gamedb::readGameJob(db, member);
    // With two jobs held, the single read returns the one added first. The rest of the test
    // changes that row, so it stops here if another one comes back.
    ASSERT_EQ(job->getId(), first);
    job->setJobLevel(2);
    job->setExperience(0);
    job->setJobType(4);  // not written
    gamedb::updateGameJob(db, job);
    // The first row has the new level and experience but still type 1, and the second row is as it
    // was added.
    EXPECT_EQ(intRows("SELECT _id, jobType, jobLevel, experience FROM GameJob ORDER BY _id;"),
              (std::vector<std::vector<int>>{{first, 1, 2, 0}, {second, 2, 1, 20}}));

    job->setId(999);
    gamedb::updateGameJob(db, job);
    // The levels are still 2 and 1 after the update with id 999.
    EXPECT_EQ(scalar("SELECT SUM(jobLevel) FROM GameJob;"), 3) << "an id without a row changes nothing";
}

TEST_F(CrewJobsTest, ShipCrewBonusesCountSpiritedMembersOfTheShipAndSkipThreeJobs)
{
    // One member with one job. The last two fields are the sums expected for ship 1.
    struct Case {
        const char* name;
        int spirit;
        int ship;
        int jobType;
        int jobLevel;
        int lightFirearms;  // the ship's sum, -1 when nothing is summed
        int melee;
    };
    // Spirit must be above 25: at 26 Soldier II adds its 2 and 1, at 25 it adds nothing. Each
    // remaining case has spirit to spare and fails on one other condition, so a -1 points to that
    // condition.
    const Case cases[] = {
        {"spirit 26 counts", 26, 1, 1, 2, 2, 1},
        {"spirit 25 does not", 25, 1, 1, 2, -1, -1},
        {"job 25 left out", 90, 1, 25, 1, -1, -1},
        {"job 35 left out", 90, 1, 35, 1, -1, -1},
        {"another ship's member", 90, 2, 1, 3, -1, -1},
        {"a level without its Job row", 90, 1, 1, 7, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Members stay in the save from one case to the next, so their jobs are cleared to keep
        // them out of the next sum.
        exec("DELETE FROM GameJob;");
        addJob(addMember({.ship = c.ship, .spirit = c.spirit}), c.jobType, c.jobLevel);
        KVEJobModel* sum = gamedb::sumShipCrewJobSkills(db, 1);
        // The result is a sum and no single job, so id, type and level are -1 and the name is
        // empty even when skills were added up.
        EXPECT_EQ(sum->getId(), -1);
        EXPECT_EQ(sum->getJobType(), -1);
        EXPECT_EQ(sum->getJobLevel(), -1);
        EXPECT_EQ(sum->getJobName(), "");
        // An SQL sum over no rows is NULL, which reads as -1 and so differs from a real sum of 0.
        EXPECT_EQ(sum->getSkLightFirearms(), c.lightFirearms);
        EXPECT_EQ(sum->getSkMelee(), c.melee);
        // Takes the members of this case below the spirit limit before the next one is added.
        exec("UPDATE Character SET spirit = 0;");
    }

    // Several members and jobs add up per skill.
    exec("DELETE FROM GameJob;");
    const int a = addMember({.spirit = 80});
    const int b = addMember({.spirit = 30});
    addJob(a, 1, 3);
    addJob(a, 2, 1);
    addJob(b, 1, 1);
    KVEJobModel* sum = gamedb::sumShipCrewJobSkills(db, 1);
    EXPECT_EQ(sum->getSkLightFirearms(), 4);
    EXPECT_EQ(sum->getSkMelee(), 2);
    EXPECT_EQ(sum->getSkPilot(), 4);
    EXPECT_EQ(sum->getSkExplorer(), 5);
    EXPECT_EQ(sum->getSkDoctor(), -1) << "a skill NULL in every summed Job row";
}

}  // namespace

namespace {

// Every kind of operation fails loudly on a closed save instead of reading
// nothing.
TEST_F(CrewJobsTest, AClosedSaveRaisesDatabaseNotOpen)
{
    // The operations below run after this, so each one meets a closed database.
    db.closeDatabase();
    // The entries reach the database in different ways, as their labels say, so a missing check in
    // one of them shows up under its own name. The ids need not exist, because the error has to
    // come before any row is looked up.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"prepared sum", [&] { gamedb::sumGameCharacterJobLevels(db, 1); }},
        {"formatted list", [&] { gamedb::readGameJobs(db, 1); }},
        {"locker list", [&] { db.readGameWeapons(); }},
        {"count", [&] { gamedb::countGameCombatCharacter(db, 1, -1); }},
        {"prepared list", [&] { gamedb::readCharacterEffects(db, 1); }},
        {"pick", [&] { gamedb::readShipTalentRandomByAction(db, 1, 13, 1); }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        EXPECT_THROW(run(), CppSQLite3Exception);
    }
}

}  // namespace
