// Crew members in a real save: inserted as Character and crew row pairs, read
// in every form, written back, counted, given jobs and their job bonuses summed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Job levels of the static data: job 1 at levels 1 to 3, job 2 at level 1.
const char* kJobs =
    "INSERT INTO Job (_id, jobName, jobType, jobLevel, skLightFirearms, skMelee, skGunnery, skPilot, skExplorer, "
    "enabled) VALUES (1, 'Soldier I', 1, 1, 1, 0, 0, 0, 0, 1), (2, 'Soldier II', 1, 2, 2, 1, 0, 0, 0, 1),"
    "(3, 'Soldier III', 1, 3, 3, 2, 0, 0, 5, 1), (4, 'Pilot I', 2, 1, 0, 0, 4, 3, 1, 1);";

// What the tests vary about a member; addMember fixes the rest. It is filled by position, so {1,
// 3, "Cook", 50, 60} is ship 1, crew type 3, experience 50, spirit 60. Experience comes before
// spirit, and as both are ints a swap would compile unnoticed.
struct Member {
    int ship;
    int crewType;
    const char* name;
    int experience;
    int spirit;
};

class CrewTest : public SaveFolderTest {
protected:
    // The order matters: the base class comes first because makeDataDb writes into its folder, and
    // the static data with the jobs is in place before the save is opened.
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder, kJobs);
        db.openGameDatabase(1, 3);
    }

    // The save is closed before the base class finishes with the folder. One test closes the save
    // itself, so closing must also work on a save that is already closed.
    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    // Writes the Character row, then the crew row under its id; returns the id.
    int addMember(const Member& member)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        // A plain stored value that reads back through getCharacterId. It is not the row id, which
        // insertCharacter returns and which links the two rows.
        character->setCharacterId(1);
        character->setHealth(40);
        character->setSpirit(member.spirit);
        character->setExperience(member.experience);
        const int characterId = db.insertCharacter(character);
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(characterId);
        crew->setGameShipId(member.ship);
        crew->setCrewTypeId(member.crewType);
        crew->setDisplayName(member.name);
        // These three values differ from what an unfilled model reports, so the reader tests can
        // tell a column that was read from one that was left out. For example, the home zone reads
        // 77 from one reader and 0 from another.
        crew->setPayTurn(5);
        crew->setHomeMapZoneId(77);
        crew->setIsStarred(1);
        return gamedb::insertGameCharacter(db, crew);
    }

    // The fallback of -99 is a value that no test expects, so it cannot pass for a real result.
    int scalar(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }

    // Keeps the order of the list, so comparing names also checks how the reader sorts.
    static std::vector<std::string> names(sg::SGArray* crew)
    {
        std::vector<std::string> result;
        for (sg::SGObject* object : *crew) {
            result.push_back(static_cast<KVEGameCharacterModel*>(object)->getDisplayName());
        }
        return result;
    }

    CCGGameDb db;
};

TEST_F(CrewTest, CrewRowTakesTheIdOfItsCharacterRow)
{
    // The ids rest on a save that starts with no crew: Ada gets 1, the stray Character row 2 and
    // Bo 3. A crew table that counted for itself would give Bo 2.
    const int first = addMember({1, 1, "Ada", 0, 50});
    EXPECT_EQ(first, 1);
    // A Character row whose crew row was never written (an interrupted
    // recruit) puts the two tables' numbering out of step.
    KVECharacterModel* stray = KVECharacterModel::create();
    // Asserted, because the numbers that follow mean nothing unless the stray really took id 2.
    ASSERT_EQ(db.insertCharacter(stray), 2);
    const int second = addMember({1, 3, "Bo", 0, 33});
    EXPECT_EQ(second, 3);
    EXPECT_EQ(scalar("SELECT gameCharacterId FROM GameCharacter WHERE _id = 3;"), 3);

    KVEGameCharacterModel* bo = gamedb::readGameCharacter(db, second);
    EXPECT_EQ(bo->getDisplayName(), "Bo");
    // With crew id 2 the join would have picked up the stray's Character row instead, and Bo's
    // spirit of 33 would be lost.
    EXPECT_EQ(bo->getSpirit(), 33) << "joined with its own Character row";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE _id != gameCharacterId;"), 0);
}

TEST_F(CrewTest, CrewRowWithoutItsCharacterRowIsRefused)
{
    addMember({1, 1, "Ada", 0, 50});
    // Only Character row 1 exists here, so zero, a negative id and an id past the last row all
    // lack a partner.
    for (int characterId : {0, -1, 9}) {
        SCOPED_TRACE(characterId);
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(characterId);
        EXPECT_THROW(gamedb::insertGameCharacter(db, crew), CppSQLite3Exception);
    }
    // The Character row already has its crew row.
    KVEGameCharacterModel* twin = KVEGameCharacterModel::create();
    twin->setGameCharacterId(1);
    EXPECT_THROW(gamedb::insertGameCharacter(db, twin), CppSQLite3Exception);
    // Ada's row is still the only one, so none of the four refused inserts left anything behind.
    // They added no Character row either, which is why the next member gets id 2.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter;"), 1);
    // The cached insert is still usable.
    EXPECT_EQ(addMember({1, 3, "Bo", 0, 50}), 2);
}

TEST_F(CrewTest, InsertWritesEveryStoredColumn)
{
    // A different number in each integer column makes two swapped columns visible, which equal
    // values would hide.
    KVECharacterModel* character = KVECharacterModel::create();
    const int id = db.insertCharacter(character);
    KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
    // Column n after _id holds 100 + n; the name is the text column.
    crew->setGameCharacterId(id);
    crew->setGameShipId(102);
    crew->setCrewTypeId(103);
    crew->setCrewSkinId(104);
    crew->setSkinAccessoryId(105);
    crew->setStoryCharacterId(106);
    crew->setCreatedTurn(107);
    crew->setFactionId(108);
    crew->setFaceId(109);
    crew->setDisplayName("O'Hara");
    crew->setSkLightFirearms(111);
    crew->setSkHeavyFirearms(112);
    crew->setSkMelee(113);
    crew->setSkEvasion(114);
    crew->setSkTactics(115);
    crew->setSkStealth(116);
    crew->setSkGunnery(117);
    crew->setSkPilot(118);
    crew->setSkShipOps(119);
    crew->setSkRepair(120);
    crew->setSkElectronics(121);
    crew->setSkNavigation(122);
    crew->setSkDoctor(123);
    crew->setSkCommand(124);
    crew->setSkNegotiate(125);
    crew->setSkIntimidate(126);
    crew->setSkExplorer(127);
    crew->setAttQuickness(128);
    crew->setAttStrength(129);
    crew->setAttFortitude(1);  // reads 2 through the effective getter
    crew->setAttWisdom(131);
    crew->setAttCharisma(132);
    crew->setAttResilience(133);
    crew->setPayRate(134);
    crew->setPayTurn(135);
    crew->setJobType(136);
    crew->setHomeMapZoneId(137);
    crew->setIsStarred(138);
    KVEEffectModel* bonus = KVEEffectModel::create();
    // With this bonus the effective strength is 129 + 5 = 134. The insert has to store the plain
    // 129, or the bonus would be counted again after the row is read back.
    bonus->setAttStrength(5);
    crew->getEffectTotal()->addEffect(bonus);
    // An id unlike the Character row's shows that the insert takes its key from gameCharacterId
    // and not from the model's own id.
    crew->setId(555);

    EXPECT_EQ(gamedb::insertGameCharacter(db, crew), id);
    EXPECT_EQ(crew->getId(), 555) << "the model's own _id is left alone";

    CppSQLite3Query row = db.getDb()->execQuery("SELECT * FROM GameCharacter;");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getIntField("_id"), id);
    EXPECT_STREQ(row.getStringField("displayName"), "O'Hara");
    // Listed in the order of the setters above, because the loop derives each expected number from
    // the position. A column added in one place must be added at the same position in the other.
    const char* columns[] = {"gameShipId",     "crewTypeId",     "crewSkinId",   "skinAccessoryId", "storyCharacterId",
                             "createdTurn",    "factionId",      "faceId",       "displayName",     "skLightFirearms",
                             "skHeavyFirearms", "skMelee",       "skEvasion",    "skTactics",       "skStealth",
                             "skGunnery",      "skPilot",        "skShipOps",    "skRepair",        "skElectronics",
                             "skNavigation",   "skDoctor",       "skCommand",    "skNegotiate",     "skIntimidate",
                             "skExplorer",     "attQuickness",   "attStrength",  "attFortitude",    "attWisdom",
                             "attCharisma",    "attResilience",  "payRate",      "payTurn",         "jobType",
                             "homeMapZoneId",  "isStarred"};
    // Starts at 102 because gameShipId is the second column after _id. The first, gameCharacterId,
    // holds the returned id and not 101.
    int expected = 102;
    for (const char* column : columns) {
        if (std::string(column) == "displayName") {
            // The name uses up number 110 even though it is text, so skLightFirearms is still
            // expected to be 111.
            ++expected;
            continue;
        }
        // Fortitude was set to 1 instead of 130. A value of 2 here would mean the insert had
        // stored the effective reading. The counter moves on as usual, so attWisdom expects 131.
        const int stored = std::string(column) == "attFortitude" ? 1 : expected;
        EXPECT_EQ(row.getIntField(column, -99), stored) << column;
        ++expected;
    }
    EXPECT_EQ(row.getIntField("attStrength"), 129) << "effect bonuses are never stored";
}

// A small crew: ship 1 carries a captain, an officer and three crew; ship 2
// only a captain and an officer; ship 3 nobody.
class SmallCrewTest : public CrewTest {
protected:
    // The members are added out of order on purpose: the ids run Cook 1, Captain 2, Gunner 3,
    // Officer 4, Mate 5, which matches neither crew type nor experience. A reader that returned
    // rows by id would therefore fail. The spirits 24 and 25 sit on either side of the limit used
    // in the low spirit test.
    void SetUp() override
    {
        CrewTest::SetUp();
        cook = addMember({1, 3, "Cook", 50, 60});
        captain = addMember({1, 1, "Captain", 10, 80});
        gunner = addMember({1, 3, "Gunner", 300, 24});
        officer = addMember({1, 2, "Officer", 900, 25});
        mate = addMember({1, 3, "Mate", 120, 10});
        addMember({2, 1, "Other Captain", 0, 50});
        addMember({2, 2, "Other Officer", 0, 50});
    }

    // Row ids set in SetUp. The two members of ship 2 are there only to be filtered out, so their
    // ids are not kept.
    int cook = 0;
    int captain = 0;
    int gunner = 0;
    int officer = 0;
    int mate = 0;
};

TEST_F(SmallCrewTest, CrewOfOneTypeByExperience)
{
    // Highest experience first: Gunner 300, Mate 120, Cook 50. The Officer has 900 and would lead
    // the list if the crew type were not filtered.
    sg::SGArray* crew = gamedb::readGameCharactersByShip(db, 1, 3);
    EXPECT_EQ(names(crew), (std::vector<std::string>{"Gunner", "Mate", "Cook"}));
    auto* gunnerRow = static_cast<KVEGameCharacterModel*>(crew->objectAtIndex(0));
    EXPECT_EQ(gunnerRow->getId(), gunner);
    EXPECT_EQ(gunnerRow->getGameCharacterId(), gunner);
    EXPECT_EQ(gunnerRow->getExperience(), 300);
    EXPECT_EQ(gunnerRow->getSpirit(), 24);
    EXPECT_EQ(gunnerRow->getHealth(), 40);
    // This is the value 1 that addMember stored for everyone, unlike the gunner's row id checked
    // above.
    EXPECT_EQ(gunnerRow->getCharacterId(), 1);
    EXPECT_EQ(gunnerRow->getPayTurn(), 5);
    EXPECT_TRUE(gunnerRow->getPayDue());
    // The row holds 77 and a star, yet the model reports 0 for both. A model from this reader must
    // not be relied on for these two fields.
    EXPECT_EQ(gunnerRow->getHomeMapZoneId(), 0) << "not read by this reader";
    EXPECT_EQ(gunnerRow->getIsStarred(), 0) << "not read by this reader";

    EXPECT_EQ(gamedb::readGameCharactersByShip(db, 2, 3)->count(), 0u) << "only officers aboard";
    EXPECT_EQ(names(gamedb::readGameCharactersByShip(db, 1, 1)), (std::vector<std::string>{"Captain"}));
}

TEST_F(SmallCrewTest, WholeCrewAsADictionaryByCharacterId)
{
    // Unlike the list reader, this one takes every crew type and also fills the star and the home
    // zone.
    sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(db, 1);
    ASSERT_EQ(crew->count(), 5u);
    std::vector<std::string> order;
    SGDICT_FOREACH(crew, element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        EXPECT_EQ(element->getIntKey(), member->getGameCharacterId());
        EXPECT_TRUE(member->getPayDue());
        EXPECT_EQ(member->getIsStarred(), 1);
        EXPECT_EQ(member->getHomeMapZoneId(), 77);
        order.push_back(member->getDisplayName());
    }
    // By crew type, then by falling experience: types 1 and 2 come first, then the three of type 3
    // with 300, 120 and 50. Walking the dictionary has to keep that order.
    EXPECT_EQ(order, (std::vector<std::string>{"Captain", "Officer", "Gunner", "Mate", "Cook"}));
    EXPECT_EQ(static_cast<KVEGameCharacterModel*>(crew->objectForKey(mate))->getDisplayName(), "Mate");

    sg::SGDictionary* empty = gamedb::readGameCharactersByShipDict(db, 3);
    // A ship without crew gives an empty dictionary and not null, so a caller can count or walk it
    // without a check.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0u);
}

TEST_F(SmallCrewTest, OneMemberById)
{
    KVEGameCharacterModel* member = gamedb::readGameCharacter(db, officer);
    EXPECT_EQ(member->getDisplayName(), "Officer");
    EXPECT_EQ(member->getHomeMapZoneId(), 77);
    // Each reader fills its own set of fields. This one brings the home zone but neither the star
    // nor the due pay, although the row is starred.
    EXPECT_EQ(member->getIsStarred(), 0) << "not read by this reader";
    EXPECT_FALSE(member->getPayDue());

    KVEGameCharacterModel* nobody = gamedb::readGameCharacter(db, 99);
    // An unknown id still gives a model, with id -1 and an empty name. Callers have to test the
    // id, because a null check would not notice the missing member.
    EXPECT_EQ(nobody->getId(), -1);
    EXPECT_EQ(nobody->getDisplayName(), "");
    EXPECT_FALSE(nobody->getPayDue());
}

TEST_F(SmallCrewTest, NullColumnsReadTheirCrewReadings)
{
    // The readings for NULL are not uniform: pay rate and home zone give 0, the pay turn 1, a
    // skill -1 and the name an empty string. Cook held pay turn 5 before, so reading 1 cannot be a
    // leftover.
    sgtest::ownSql(*db.getDb(),
                   ("UPDATE GameCharacter SET payRate = NULL, payTurn = NULL, homeMapZoneId = NULL, skMelee = "
                    "NULL, displayName = NULL WHERE _id = " +
                    std::to_string(cook) + ";")
                       .c_str());
    // Level is a column of the Character row, so it needs its own statement. Cook's id fits both
    // tables because the pair shares one id.
    sgtest::ownSql(*db.getDb(),
                   ("UPDATE Character SET level = NULL WHERE _id = " + std::to_string(cook) + ";").c_str());
    // The same member through three readers, which must agree on what NULL means. Cook is at index
    // 2 of the list because his experience of 50 is the lowest of the three type 3 crew.
    std::vector<KVEGameCharacterModel*> reads = {
        gamedb::readGameCharacter(db, cook),
        static_cast<KVEGameCharacterModel*>(gamedb::readGameCharactersByShipDict(db, 1)->objectForKey(cook)),
        static_cast<KVEGameCharacterModel*>(gamedb::readGameCharactersByShip(db, 1, 3)->objectAtIndex(2)),
    };
    for (KVEGameCharacterModel* member : reads) {
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->getId(), cook);
        EXPECT_EQ(member->getPayRate(), 0);
        EXPECT_EQ(member->getPayTurn(), 1);
        EXPECT_EQ(member->getHomeMapZoneId(), 0);
        EXPECT_EQ(member->getSkMelee(), -1);
        EXPECT_EQ(member->getLevel(), -1);
        EXPECT_EQ(member->getDisplayName(), "");
    }
}

TEST_F(SmallCrewTest, LowSpiritIsStrictlyBelowTheLimit)
{
    // Gunner with 24 and Mate with 10 are below 25; the Officer, at exactly 25, is not. Raising
    // the limit to 26 lets him in, ahead of the others because type 2 sorts before type 3.
    sg::SGArray* low = gamedb::readShipCrewWithSpiritBelow(db, 1, 25);
    EXPECT_EQ(names(low), (std::vector<std::string>{"Gunner", "Mate"}));
    for (sg::SGObject* object : *low) {
        // This reader leaves due pay unset, whereas the by-ship readers report it for the same
        // members.
        EXPECT_FALSE(static_cast<KVEGameCharacterModel*>(object)->getPayDue());
    }
    EXPECT_EQ(names(gamedb::readShipCrewWithSpiritBelow(db, 1, 26)),
              (std::vector<std::string>{"Officer", "Gunner", "Mate"}))
        << "by crew type";
    EXPECT_EQ(gamedb::readShipCrewWithSpiritBelow(db, 1, 0)->count(), 0u);
    EXPECT_EQ(gamedb::readShipCrewWithSpiritBelow(db, 3, 100)->count(), 0u);
}

TEST_F(SmallCrewTest, CombatantsBySideThenSlot)
{
    // The rows go in as Mate, Captain, Gunner, the reverse of the expected order, and Cook fights
    // in combat 8 so that the filter on the combat has something to leave out.
    sgtest::ownSql(*db.getDb(),
                   ("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
                    "characterPlayerId, fromCombatShipId, initScore) VALUES "
                    "(7, 2, " +
                    std::to_string(mate) +
                    ", 0, 1, 2, 9),"
                    "(7, 2, " +
                    std::to_string(captain) +
                    ", 1, -1, 1, NULL),"
                    "(7, 2, " +
                    std::to_string(gunner) +
                    ", 0, -1, 1, 4),"
                    "(8, 2, " +
                    std::to_string(cook) + ", 0, -1, 1, 4);")
                       .c_str());
    sg::SGArray* fighters = gamedb::readGameCharactersByCombat(db, 7);
    // Side -1 comes before side 1, and the slot decides only within a side. Sorting by slot first
    // would put Mate, in slot 0, ahead of the Captain in slot 1.
    EXPECT_EQ(names(fighters), (std::vector<std::string>{"Gunner", "Captain", "Mate"}));
    struct Expected {
        int side;
        int slot;
        int initScore;
    };
    // The Captain's score was stored as NULL and reads as 0.
    const Expected expected[] = {{-1, 0, 4}, {-1, 1, 0}, {1, 0, 9}};
    for (unsigned int i = 0; i < fighters->count(); ++i) {
        auto* fighter = static_cast<KVEGameCharacterModel*>(fighters->objectAtIndex(i));
        EXPECT_EQ(fighter->getCharacterPlayerId(), expected[i].side) << i;
        EXPECT_EQ(fighter->getSlot(), expected[i].slot) << i;
        EXPECT_EQ(fighter->getInitScore(), expected[i].initScore) << i;
        EXPECT_TRUE(fighter->getPayDue());
    }
    EXPECT_EQ(gamedb::readGameCharactersByCombat(db, 9)->count(), 0u);
}

TEST_F(SmallCrewTest, CrewRowWithoutCharacterRowIsInvisible)
{
    // Written with plain SQL because insertGameCharacter refuses a crew row that has no Character
    // row.
    sgtest::ownSql(*db.getDb(),
                   "INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName) "
                   "VALUES (50, 50, 1, 3, 'Ghost');");
    // The readers need both halves of the pair, so the ghost gives the same empty model as an id
    // that does not exist.
    EXPECT_EQ(gamedb::readGameCharacter(db, 50)->getId(), -1);
    // Still Gunner, Mate and Cook, although the ghost has the right ship and crew type.
    EXPECT_EQ(gamedb::readGameCharactersByShip(db, 1, 3)->count(), 3u);
    EXPECT_EQ(gamedb::readGameCharactersByShipDict(db, 1)->objectForKey(50), nullptr);
}

TEST_F(SmallCrewTest, UpdatesWriteTheirColumnsOfTheOneMember)
{
    // The name carries both kinds of quote. Pasted unescaped into a statement, the single quote
    // would end the text early, so the update has to pass the name as data.
    gamedb::updateGameCharacterName(db, mate, "Ma'ate \"Two\"");
    EXPECT_EQ(gamedb::readGameCharacter(db, mate)->getDisplayName(), "Ma'ate \"Two\"");
    EXPECT_EQ(gamedb::readGameCharacter(db, cook)->getDisplayName(), "Cook");

    KVEGameCharacterModel* member = gamedb::readGameCharacter(db, gunner);
    // Seventeen different values, read back below in the same order, so two skills written to each
    // other's columns would show.
    member->setSkTactics(1);
    member->setSkStealth(2);
    member->setSkElectronics(3);
    member->setSkCommand(4);
    member->setSkNegotiate(5);
    member->setSkRepair(6);
    member->setSkIntimidate(7);
    member->setSkExplorer(8);
    member->setSkNavigation(9);
    member->setSkPilot(10);
    member->setSkDoctor(11);
    member->setSkEvasion(12);
    member->setSkHeavyFirearms(13);
    member->setSkLightFirearms(14);
    member->setSkMelee(15);
    member->setSkGunnery(16);
    member->setSkShipOps(17);
    gamedb::updateGameCharacterSkills(db, member);
    KVEGameCharacterModel* back = gamedb::readGameCharacter(db, gunner);
    EXPECT_EQ(std::vector<int>({back->getSkTactics(), back->getSkStealth(), back->getSkElectronics(),
                                back->getSkCommand(), back->getSkNegotiate(), back->getSkRepair(),
                                back->getSkIntimidate(), back->getSkExplorer(), back->getSkNavigation(),
                                back->getSkPilot(), back->getSkDoctor(), back->getSkEvasion(),
                                back->getSkHeavyFirearms(), back->getSkLightFirearms(), back->getSkMelee(),
                                back->getSkGunnery(), back->getSkShipOps()}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // Cook serves as the bystander after each update: a statement without its condition on the
    // member would change his row too.
    EXPECT_EQ(gamedb::readGameCharacter(db, cook)->getSkMelee(), 0);

    // Gear is not among the columns the crew row insert writes; it belongs to the Character half
    // of the pair. The read back therefore also checks that the update hit the Character row of
    // the same member.
    member->setArmorId(21);
    member->setWeapon1Id(22);
    member->setWeapon2Id(23);
    member->setMove1Id(24);
    member->setMove2Id(25);
    member->setMove3Id(26);
    gamedb::updateCharacterGear(db, member);
    back = gamedb::readGameCharacter(db, gunner);
    EXPECT_EQ(std::vector<int>({back->getArmorId(), back->getWeapon1Id(), back->getWeapon2Id(), back->getMove1Id(),
                                back->getMove2Id(), back->getMove3Id()}),
              std::vector<int>({21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(gamedb::readGameCharacter(db, cook)->getArmorId(), 0);

    // The same model goes through all three updates, still carrying the skills and gear set
    // before.
    member->setCrewSkinId(31);
    member->setSkinAccessoryId(32);
    member->setFaceId(133);
    gamedb::updateCharacterSkinFields(db, member);
    back = gamedb::readGameCharacter(db, gunner);
    EXPECT_EQ(std::vector<int>({back->getCrewSkinId(), back->getSkinAccessoryId(), back->getFaceId()}),
              std::vector<int>({31, 32, 133}));
    EXPECT_EQ(gamedb::readGameCharacter(db, cook)->getFaceId(), 0);
}

TEST_F(CrewTest, ClosedSaveRaisesInsteadOfWriting)
{
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(1);
    db.closeDatabase();
    EXPECT_THROW(gamedb::updateGameCharacterName(db, 1, "Ada"), CppSQLite3Exception);
    EXPECT_THROW(gamedb::updateGameCharacterSkills(db, member), CppSQLite3Exception);
    EXPECT_THROW(gamedb::updateCharacterGear(db, member), CppSQLite3Exception);
    EXPECT_THROW(gamedb::updateCharacterSkinFields(db, member), CppSQLite3Exception);
    EXPECT_THROW(gamedb::insertGameCharacter(db, member), CppSQLite3Exception);
    // Reads and counts have to raise as well. On an open save a missing member gives id -1 and an
    // empty ship gives 0, so a quiet result here would look like a save without crew.
    EXPECT_THROW(gamedb::readGameCharacter(db, 1), CppSQLite3Exception);
    EXPECT_THROW(gamedb::countGameCharacterOfficersByShip(db, 1), CppSQLite3Exception);
    EXPECT_THROW(gamedb::countGameCharacterCrewType3ByShip(db, 1), CppSQLite3Exception);
    EXPECT_THROW(gamedb::sumGameCharacterJobSkills(db, 1), CppSQLite3Exception);
}

TEST_F(CrewTest, CrewAndOfficerCounts)
{
    // Crew types to put aboard and the two counts they should give. The counts need not add up to
    // everyone aboard: ship 3 carries four members but counts one crew and two officers.
    struct Ship {
        int id;
        std::vector<int> crewTypes;
        int crew;
        int officers;
    };
    const Ship ships[] = {
        {1, {1, 2, 2, 3, 3, 3}, 3, 3},
        {2, {1, 2}, 0, 2},
        {3, {0, -1, 4, 3}, 1, 2},  // type 0 and below count as officers, type 4 as neither
        {4, {}, 0, 0},
    };
    // Every ship is filled before the first count. A count that ignored the ship would then give 4
    // crew and 7 officers each time, and fail.
    for (const Ship& ship : ships) {
        for (int type : ship.crewTypes) {
            addMember({ship.id, type, "Someone", 0, 50});
        }
    }
    for (const Ship& ship : ships) {
        SCOPED_TRACE(ship.id);
        EXPECT_EQ(gamedb::countGameCharacterCrewType3ByShip(db, ship.id), ship.crew);
        EXPECT_EQ(gamedb::countGameCharacterOfficersByShip(db, ship.id), ship.officers);
    }
}

TEST_F(CrewTest, StoryCharactersAndStoryContacts)
{
    EXPECT_EQ(gamedb::countGameCharacterByStoryId(db, 12), 0);
    for (int ship : {1, 2, 5}) {
        addMember({ship, 3, "Story", 0, 50});
    }
    // addMember leaves the story id unset, so it is written here, for two of the three ships. Ship
    // 2 stays without it and must not be counted.
    sgtest::ownSql(*db.getDb(), "UPDATE GameCharacter SET storyCharacterId = 12 WHERE gameShipId IN (1, 5);");
    EXPECT_EQ(gamedb::countGameCharacterByStoryId(db, 12), 2) << "enemy ships included";
    EXPECT_EQ(gamedb::countGameCharacterByStoryId(db, 13), 0);

    // Row id and story id differ in both rows, so returning the wrong column could not pass. With
    // two contacts, a lookup that just took the first row would fail as well.
    sgtest::ownSql(*db.getDb(), "INSERT INTO GameContact (_id, storyContactId) VALUES (4, 40), (9, 41);");
    EXPECT_EQ(gamedb::lookupGameContactByStoryId(db, 41), 9);
    EXPECT_EQ(gamedb::lookupGameContactByStoryId(db, 40), 4);
    // No match gives 0, unlike readGameCharacter, which marks a missing row with -1.
    EXPECT_EQ(gamedb::lookupGameContactByStoryId(db, 42), 0);
}

TEST_F(CrewTest, JobsAndTheirSummedSkillBonuses)
{
    // Three cases: the veteran gets two known jobs, the rookie none, and the oddity one job whose
    // level has no match in the static data.
    const int veteran = addMember({1, 3, "Veteran", 0, 50});
    const int rookie = addMember({1, 3, "Rookie", 0, 50});
    const int oddity = addMember({1, 3, "Oddity", 0, 50});

    KVEGameJobModel* job = KVEGameJobModel::create();
    // The insert neither uses nor changes the model's own id, so one model can be reused to write
    // several rows. Whoever needs the row's id has to take it from the return value.
    job->setId(321);
    job->setGameCharacterId(veteran);
    job->setJobType(1);
    job->setJobLevel(3);
    job->setExperience(40);
    const int first = gamedb::insertGameJob(db, job);
    EXPECT_GT(first, 0);
    EXPECT_EQ(job->getId(), 321);
    // The member stays the same, so this becomes the veteran's second job.
    job->setJobType(2);
    job->setJobLevel(1);
    job->setExperience(0);
    EXPECT_EQ(gamedb::insertGameJob(db, job), first + 1);
    // The first row keeps its experience of 40 although the model now holds 0, so the second call
    // added a row and did not overwrite the first.
    EXPECT_EQ(scalar("SELECT experience FROM GameJob WHERE _id = " + std::to_string(first) + ";"), 40);
    // A job at a level the static data does not know adds nothing.
    job->setGameCharacterId(oddity);
    // Job type 1 is known only up to level 3, so level 9 finds no row to add.
    job->setJobType(1);
    job->setJobLevel(9);
    gamedb::insertGameJob(db, job);

    // Soldier III and Pilot I only, not the lower soldier levels.
    KVEJobModel* sum = gamedb::sumGameCharacterJobSkills(db, veteran);
    // The result is a sum and not a job of its own, so id, name, type and level keep their unset
    // values and only the skills carry meaning.
    EXPECT_EQ(sum->getId(), -1);
    EXPECT_EQ(sum->getJobName(), "");
    EXPECT_EQ(sum->getJobType(), -1);
    EXPECT_EQ(sum->getJobLevel(), -1);
    // Soldier III alone gives 3. Adding up all the soldier levels would give 1 + 2 + 3 = 6, and
    // melee would come to 3 instead of 2.
    EXPECT_EQ(sum->getSkill(1), 3);   // light firearms
    EXPECT_EQ(sum->getSkill(3), 2);   // melee
    EXPECT_EQ(sum->getSkill(9), 4);   // gunnery
    EXPECT_EQ(sum->getSkill(7), 3);   // pilot
    EXPECT_EQ(sum->getSkill(17), 6);  // explorer, from both jobs
    EXPECT_EQ(sum->getSkill(10), 0);  // a skill neither job grants (NULL in the data) adds nothing

    // Having no job and having only an unmatched one must look the same: a model is still
    // returned, and no null check is needed.
    for (int member : {rookie, oddity}) {
        SCOPED_TRACE(member);
        KVEJobModel* none = gamedb::sumGameCharacterJobSkills(db, member);
        EXPECT_EQ(none->getId(), -1);
        EXPECT_EQ(none->getJobType(), -1);
        EXPECT_EQ(none->getJobLevel(), -1);
        // Skill numbers run from 1 to 17. With nothing to sum each must be 0 and not the -1 that
        // the other fields hold, so adding the bonus to a member's skills leaves them unchanged.
        for (int skill = 1; skill <= 17; ++skill) {
            EXPECT_EQ(none->getSkill(skill), 0) << "skill " << skill;
        }
    }
}

}  // namespace
