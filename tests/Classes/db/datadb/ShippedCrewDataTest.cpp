// The crew and equipment rows the game ships: every level type climbs
// properly, and each kind of equipment and each fixed id callers use exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "combat/KVEnemyCrewGenerator.h"
#include "combat/KVEnemyShipGenerator.h"
#include "db/KVEBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVEWeightedRoller.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameStart.h"
#include "rules/KVAppearance.h"
#include "rules/KVKindIcons.h"

namespace {

using namespace datadbtest;

// The crew member kinds: 1 captain, 2 officer, 3 crew; each is a level type.
constexpr int kLevelTypes[] = {1, 2, 3};

class ShippedCrewDataTest : public ShippedDataTest {
protected:
    // level -> xp of one level type, straight from the table.
    std::map<int, int> thresholds(int levelType)
    {
        std::map<int, int> result;
        CppSQLite3Buffer sql;
        for (CppSQLite3Query q = m_db.getDb()->execQuery(
                 sql.format("SELECT level, xp FROM CharacterLevel WHERE levelType = %d;", levelType));
             !q.eof(); q.nextRow()) {
            result[q.getIntField(0)] = q.getIntField(1);
        }
        return result;
    }
};

TEST_F(ShippedCrewDataTest, EveryLevelTypeStartsAtZeroAndClimbs)
{
    for (const int type : kLevelTypes) {
        const std::map<int, int> levels = thresholds(type);
        ASSERT_GE(levels.size(), 2u) << "level type " << type;
        EXPECT_EQ(levels.begin()->first, 1) << "level type " << type;
        EXPECT_EQ(levels.begin()->second, 0) << "level type " << type;
        int previousXp = -1;
        int expectedLevel = 1;
        for (const auto& [level, xp] : levels) {
            EXPECT_EQ(level, expectedLevel++) << "levels of type " << type << " leave a gap";
            EXPECT_GT(xp, previousXp) << "type " << type << " level " << level;
            previousXp = xp;
        }
    }
}

TEST_F(ShippedCrewDataTest, ExperienceBoundariesOfEveryLevelType)
{
    for (const int type : kLevelTypes) {
        const std::map<int, int> levels = thresholds(type);
        const int top = levels.rbegin()->first;
        for (const auto& [level, xp] : levels) {
            EXPECT_EQ(m_db.readCharacterLevelByXp(xp, type)->getLevel(), level) << "type " << type << " at " << xp;
            if (xp > 0) {
                EXPECT_EQ(m_db.readCharacterLevelByXp(xp - 1, type)->getLevel(), level - 1)
                    << "type " << type << " one below " << xp;
            }
            // The row of a level and the row reached at its threshold are one row.
            EXPECT_EQ(m_db.readCharacterLevel(level, type)->getId(), m_db.readCharacterLevelByXp(xp, type)->getId());
        }
        EXPECT_EQ(m_db.readCharacterLevelByXp(2000000000, type)->getLevel(), top) << "type " << type;
        EXPECT_EQ(m_db.readCharacterLevel(top + 1, type)->getId(), -1) << "type " << type;
        KVECharacterLevelModel* negative = m_db.readCharacterLevelByXp(-1, type);
        EXPECT_EQ(negative->getId(), -1) << "type " << type;
        EXPECT_EQ(negative->getLevel(), 0);
    }
}

// Every reader takes a level row's job and talent as what a member of that
// level may hold in all (job ranks summed over his jobs, talents learned):
// so the first level already allows the first rank of a job, no level allows
// less than the one below it, and the climb to the top grants more of both.
TEST_F(ShippedCrewDataTest, JobAndTalentAllowancesAreTotalsUpToEachLevel)
{
    for (const int type : kLevelTypes) {
        const int top = thresholds(type).rbegin()->first;
        EXPECT_GE(m_db.readCharacterLevel(1, type)->getJob(), 1) << "type " << type;
        EXPECT_GE(m_db.readCharacterLevel(1, type)->getTalent(), 0) << "type " << type;
        for (int level = 2; level <= top; ++level) {
            KVECharacterLevelModel* below = m_db.readCharacterLevel(level - 1, type);
            KVECharacterLevelModel* row = m_db.readCharacterLevel(level, type);
            EXPECT_GE(row->getJob(), below->getJob()) << "type " << type << " level " << level;
            EXPECT_GE(row->getTalent(), below->getTalent()) << "type " << type << " level " << level;
        }
        EXPECT_GT(m_db.readCharacterLevel(top, type)->getJob(), m_db.readCharacterLevel(1, type)->getJob() + 1)
            << "type " << type;
        EXPECT_GT(m_db.readCharacterLevel(top, type)->getTalent(), m_db.readCharacterLevel(1, type)->getTalent() + 1)
            << "type " << type;
    }
}

// A new captain's crew start with a level and an experience from one column
// of the experience priority (0 is the starter pack's step above A): the
// table must give that level for that experience, or the first pay day
// "levels" them to another level than the one they started with.
TEST_F(ShippedCrewDataTest, EveryStartingExperienceReachesItsStartingLevel)
{
    for (int rank = 0; rank <= 5; ++rank) {
        KVEGameNewCharacterModel* start = KVEGameNewCharacterModel::create();
        ASSERT_NE(start, nullptr);
        start->setPriority(KVEGameNewCharacterModel::kExperience, rank);
        const struct {
            const char* who;
            int levelType;
            int experience;
            int level;
        } people[] = {
            {"captain", 1, start->getCaptainExperience(), start->getCaptainLevel()},
            {"officers", 2, start->getOfficerExperience(), start->getOfficerLevel()},
            {"crew", 3, start->getCrewExperience(), start->getCrewLevel()},
        };
        for (const auto& p : people) {
            EXPECT_EQ(m_db.readCharacterLevelByXp(p.experience, p.levelType)->getLevel(), p.level)
                << "rank " << rank << ": " << p.who << " start at level " << p.level << " with " << p.experience
                << " experience";
        }
    }
}

TEST_F(ShippedCrewDataTest, EveryCharacterKindHasAHealthFloor)
{
    for (int kind = 1; kind <= 7; ++kind) {
        KVECharacterTypeModel* type = m_db.readCharacterType(kind);
        EXPECT_EQ(type->getId(), kind);
        EXPECT_FALSE(type->getName().empty()) << kind;
        // Factors are percentages; a floor below 1 would let health reach 0.
        EXPECT_GT(type->getHPFactor(), 1.0) << kind;
        EXPECT_GE(type->getHPFactor2(), 1.0) << kind;
    }
}

TEST_F(ShippedCrewDataTest, EquipmentOfEveryKindInTheDefaultAndDealerGroups)
{
    for (const int group : {0, 100}) {
        for (int kind = 1; kind <= 6; ++kind) {
            KVEWeaponModel* weapon = m_db.readWeaponByGroupAndType(kind, group);
            EXPECT_NE(weapon->getId(), -1) << "weapon kind " << kind << " group " << group;
        }
        for (const int kind : {1, 2, 4}) {
            EXPECT_NE(m_db.readArmorByTypeAndGroup(kind, group)->getId(), -1)
                << "armour kind " << kind << " group " << group;
        }
    }
    // Dealers and finds draw from these groups: none may come up empty.
    for (const int group : {100, 101, 102, 103, 104, 105, 106, 109}) {
        EXPECT_GT(m_db.readWeaponsByGroup(group)->count() + m_db.readWeaponsByGroupOfTypeSix(group)->count(), 0u)
            << group;
        EXPECT_GT(m_db.readArmorsByGroup(group)->count(), 0u) << group;
        std::set<int> gearKinds;
        for (sg::SGObject* object : *m_db.readGearsByGroup(group)) {
            gearKinds.insert(static_cast<KVEGearModel*>(object)->getGearType());
        }
        EXPECT_EQ(gearKinds, (std::set<int>{1, 2, 3, 4})) << group;
    }
}

// The landing services find their traits by kind: the spice hall's (18),
// the payday's (21) and those that hold crew back from deserting (41).
TEST_F(ShippedCrewDataTest, TheLandingServicesTraitsHaveTheirKinds)
{
    const struct {
        int id;
        const char* name;  // null: not looked at here
        int actionType;
    } cases[] = {
        {1, "Gossip", 18},        {3, "Seedy", 18},     {14, nullptr, 18},  {34, nullptr, 18}, {86, nullptr, 18},
        {98, nullptr, 18},        {105, nullptr, 18},   {150, nullptr, 18}, {187, nullptr, 18},
        {4, "Professional", 21},  {7, nullptr, 21},     {13, nullptr, 21},  {89, nullptr, 21}, {110, nullptr, 21},
        {75, nullptr, 41},        {12, nullptr, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CppSQLite3Buffer sql;
        CppSQLite3Query q =
            m_db.getDb()->execQuery(sql.format("SELECT traitName, actionType FROM Trait WHERE _id = %d;", c.id));
        ASSERT_FALSE(q.eof());
        if (c.name != nullptr) {
            EXPECT_STREQ(q.getStringField(0), c.name);
        }
        EXPECT_EQ(q.getIntField(1), c.actionType);
    }
}

TEST_F(ShippedCrewDataTest, FixedIdsThatCallersReadExist)
{
    // The machine kind's own weapon and armour, and the initiative penalty.
    EXPECT_EQ(m_db.readWeapon(204)->getId(), 204);
    EXPECT_EQ(m_db.readArmor(102)->getId(), 102);
    EXPECT_EQ(m_db.readEffect(189)->getInitBonus(), -10);
    // The basic attack of each weapon kind.
    for (const int id : {18, 19, 20, 308, 309, 333}) {
        KVETalentModel* talent = m_db.readTalent(id);
        EXPECT_EQ(talent->getId(), id);
        EXPECT_EQ(talent->getTargetType(), "ENEMY_CREW") << id;
        EXPECT_EQ(talent->getActionType(), -1) << id;
    }
}

// Every shipped talent names its family's picture (the skill it draws on)
// as its own, so that talents of one family look alike on every screen.
TEST_F(ShippedCrewDataTest, EveryTalentNamesItsFamilysPicture)
{
    int rows = 0;
    for (CppSQLite3Query q = m_db.getDb()->execQuery("SELECT _id, skillType, pngPath FROM Talent;"); !q.eof();
         q.nextRow()) {
        ++rows;
        EXPECT_EQ(std::string(q.getStringField(2)), talentFamilyIcon(q.getStringField(1))) << "talent " << q.getIntField(0);
    }
    EXPECT_GT(rows, 0);
}

// The jobs a new game hires for its stations grant, at every rank, the
// station skills the crew hiring counts on when it decides how many hands
// each station still needs; their other skills are their own.
TEST_F(ShippedCrewDataTest, StationJobsGrantWhatTheCrewHiringCountsOnAtEveryRank)
{
    for (const int jobType : {1, 2, 3, 4, 16, 24}) {
        for (int level = 1; level <= 36; ++level) {
            SCOPED_TRACE("job " + std::to_string(jobType) + " rank " + std::to_string(level));
            KVEJobModel* row = m_db.readJob(jobType, level);
            ASSERT_NE(row->getId(), -1);
            const KVNewGameStart::StationPoints counted = KVNewGameStart::hirePoints(jobType, level);
            EXPECT_EQ(row->getSkPilot(), counted.pilot);
            EXPECT_EQ(row->getSkNavigation(), counted.navigation);
            EXPECT_EQ(row->getSkElectronics(), counted.electronics);
            EXPECT_EQ(row->getSkGunnery(), counted.gunnery);
            EXPECT_EQ(row->getSkShipOps(), counted.shipOps);
        }
    }
}

// Every job an enemy crew or ship may be given, of the people among them
// (the xenos and machines are told by their kind), has its name and icon:
// an enemy's hover and the captain's log say it.
TEST_F(ShippedCrewDataTest, EveryJobTheEnemiesAreGivenIsNamed)
{
    std::set<int> jobs;
    sg::SGPoolManager::sharedPoolManager()->push();
    for (int index = 0; index < 4; ++index) {
        for (int crewType = 0; crewType <= 11; ++crewType) {
            for (int storyId : {0, 4104, 4102, 3210, 9041, 9029}) {
                for (bool raised : {false, true}) {
                    for (int rank : {2, 3}) {
                        KVEWeightedRoller* roller = KVEWeightedRoller::create();
                        KVEnemyCrewGenerator::fillJobRoller(roller, index, crewType, storyId, raised, rank);
                        for (int i = 0; i < roller->count(); ++i) {
                            jobs.insert(roller->idAt(i));
                        }
                    }
                }
            }
        }
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    for (int role : KVEnemyShipGenerator::officerRoleOrder()) {
        jobs.insert(role);
    }
    for (int craft = 1; craft <= 3; ++craft) {
        jobs.insert(KVEnemyShipGenerator::pilotJob(craft));
    }
    for (int job : jobs) {
        if (job >= 1000) {
            continue;
        }
        SCOPED_TRACE("job " + std::to_string(job));
        EXPECT_NE(m_db.readJobConfigName(job, false), "ERROR");
        EXPECT_NE(m_db.readJobConfigName(job, true), "ERROR");
        EXPECT_NE(m_db.readJobConfigIcon(job), "icon_job_question.png");
    }
}

// The wing jobs fly small craft and have rows of their own; the station jobs
// are no wing jobs, so they count in the ship's pools and a captain may train them.
TEST_F(ShippedCrewDataTest, WingJobsAreTheCraftPilotsAndOnlyThey)
{
    struct Wing {
        int jobType;
        const char* name;
    };
    for (const Wing& wing : {Wing{25, "Wing Commando"}, Wing{35, "Wing Bomber"}, Wing{36, "Wing Leader"},
                             Wing{38, "Saboteur"}}) {
        EXPECT_EQ(m_db.readJobConfigName(wing.jobType, true), wing.name);
        EXPECT_TRUE(m_db.hasJobConfigOption1InRange(wing.jobType, 0, 0)) << wing.name;
        EXPECT_GT(m_db.readJob(wing.jobType, 1)->getSkPilot(), 0) << wing.name;
    }
    for (const int jobType : {1, 2, 3, 4, 16, 24}) {
        EXPECT_FALSE(m_db.hasJobConfigOption1InRange(jobType, 0, 0)) << "job " << jobType;
    }
}


// The spice hall offers jobs 5, 6, 8, 11 and 12 by what they teach ("Rifles
// and Evasion Skills", "Adds +Pistols, +Doctor" ...), its bonus lines name
// the first three Soldiers, Pistoleers and Swordsmen, and it makes those three
// a level lower because the recruiting raises boarders one level. Each job
// grants exactly its skills at every rank; the military three take the rank
// bonus of contacts' recruiting.
TEST_F(ShippedCrewDataTest, RecruitedCombatJobsTeachWhatTheSpiceHallOffers)
{
    enum { kPistols = 1, kRifles = 2, kBlades = 3, kEvasion = 4, kTactics = 5, kDoctor = 13, kCommand = 14 };
    struct Offered {
        int jobType;
        const char* name;
        const char* icon;
        std::set<int> skills;
        bool boarder;
        int bonusKind;
    };
    const Offered offered[] = {
        {5, "Soldier", "icon_job_soldier.png", {kRifles, kEvasion}, true, 1},
        {6, "Pistoleer", "icon_job_pistoleer.png", {kPistols, kEvasion}, true, 1},
        {8, "Swordsman", "icon_job_swordsman.png", {kBlades, kEvasion}, true, 1},
        {11, "Combat Medic", "icon_job_medic.png", {kPistols, kDoctor}, false, 0},
        {12, "Medical Officer", "icon_job_medicalofficer.png", {kDoctor, kCommand, kTactics}, false, 0},
    };
    for (const Offered& job : offered) {
        SCOPED_TRACE(job.name);
        EXPECT_EQ(m_db.readJobConfigName(job.jobType, false), job.name);
        EXPECT_EQ(m_db.readJobConfigIcon(job.jobType), job.icon);
        EXPECT_EQ(m_db.hasJobConfigOption1In134(job.jobType, 0, 0), job.boarder);
        EXPECT_FALSE(m_db.hasJobConfigOption1InRange(job.jobType, 0, 0));
        EXPECT_EQ(m_db.readJobConfigAt(job.jobType)->getOption4(), job.bonusKind);
        for (const int level : {1, 2, 3, 4, 17, 36}) {
            KVEJobModel* row = m_db.readJob(job.jobType, level);
            ASSERT_NE(row->getId(), -1) << "rank " << level;
            for (int skill = 1; skill <= 17; ++skill) {
                EXPECT_EQ(row->getSkill(skill), job.skills.count(skill) != 0 ? level : 0)
                    << "rank " << level << " skill " << skill;
            }
        }
    }
}

// A talent the new game hands its officers and crew is a GameTalent row that
// the crew screens, the talent manifest and every talent read join with its
// shipped row by kind and level; a kind without a level-1 row would be held
// and never seen or used.
TEST_F(ShippedCrewDataTest, EveryTalentTheNewCrewIsHandedIsShipped)
{
    const std::vector<int> handed = KVNewGameStart::talentTypesHandedOut();
    ASSERT_FALSE(handed.empty());
    CppSQLite3Buffer sql;
    for (const int talentType : handed) {
        CppSQLite3Query q = m_db.getDb()->execQuery(
            sql.format("SELECT COUNT(*) FROM Talent WHERE talentType = %d AND talentLevel = 1;", talentType));
        EXPECT_GT(q.getIntField(0), 0) << "talent type " << talentType;
    }
}

// A trait reads the same everywhere: the operation cards and the map name it
// from the game's own list, the crew lists and the log from the shipped row.
TEST_F(ShippedCrewDataTest, EveryShippedTraitIsNamedAsTheGameNamesIt)
{
    int named = 0;
    for (CppSQLite3Query q = m_db.getDb()->execQuery("SELECT _id, traitName FROM Trait ORDER BY _id;"); !q.eof();
         q.nextRow()) {
        const int id = q.getIntField(0);
        const std::string expected = traitName(id);
        if (expected == "ERROR") {
            continue;
        }
        ++named;
        EXPECT_EQ(std::string(q.getStringField(1)), expected) << "trait " << id;
    }
    EXPECT_GT(named, 0);
}

}  // namespace
