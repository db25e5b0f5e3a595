// Recruiting crew and what the crew's traits and talents do on arrival,
// against a fresh save with a small data file and a recording region map.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "RecordingRegionMap.h"
#include "host/KVMapGameActivity.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace crewevents_test {

// Some SQL texts below spell these out as plain numbers, ship 7 in the crew inserts and turn 40 in
// a log query, so a change here has to be repeated there.
constexpr int kShip = 7;
constexpr int kTurn = 40;
constexpr int kCaptainFace = 2;

// Character type 2; level rows 1 to 45 of crew (3: job = level) and
// officers (2); job 5 raises the level, job 8 does not and favours faction
// 4; traits acting on arrival (17 orbit, 16 leaving, 15 landing).
std::string crewEventsData()
{
    CCGDataDb probe;
    return "INSERT INTO CharacterType (_id, name, HPFactor, HPFactor2, MPFactor, MPFactor2) VALUES "
           "(2, 'Human', 100.0, 10.0, 100.0, 10.0);"
           "WITH RECURSIVE lv(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM lv WHERE n < 45) "
           "INSERT INTO CharacterLevel (xp, level, skill, job, talent, levelType) "
           "SELECT n * 10, n, 1, n, 1, 3 FROM lv UNION ALL SELECT n * 20, n, 1, n + 4, 2, 2 FROM lv;"
           "INSERT INTO JobConfig (_id, groupId, option1, option2, name, name2) VALUES "
           "(5, 1, 3, 0, 'Gunner', 'Gunnery'), (8, 1, 2, 4, 'Brawler', 'Brawling');"
           "INSERT INTO Trait (_id, traitName, actionType) VALUES (23, 'Wanderer', 17), (29, 'Frail', 17), "
           "(30, 'Homesick', 16), (180, 'Crimson Pox', 15);"
           "INSERT INTO Talent (talentType, talentLevel, actionType, resultType, jobType, cooldown, talentName) "
           "VALUES (900, 1, 17, 2, 5, 0, 'Sharp Eyes'), (901, 1, 13, 2, 5, 0, 'Talent Scout'), (902, 1, 16, 3, 5, 0, 'Gossip');"
           "PRAGMA user_version=" +
           std::to_string(probe.dataVersion()) + ";";
}

// Sets up a data file, a save and a region map with one ship, whose crew starts empty, and wires
// all of them into the activity. Tests call the activity, then read the save with q() and text()
// or look at what the map recorded.
class CrewEventsTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The file has to be in the folder before openDatabase below can read it.
        makeDataDb(m_folder, crewEventsData());
        KVAppearanceCounts counts;
        counts.maleOutfits = counts.femaleOutfits = counts.maleHeads = counts.femaleHeads = 4;
        // These counts are set through a free function and outlive the fixture, so TearDown puts
        // the defaults back. Four of each gives a recruit faces other than the captain's to choose
        // from.
        setAppearanceCounts(counts);
        data.openDatabase(false);
        db.openGameDatabase(1, 3);
        // The checks read on the same connection, which sees the rows before they are committed.
        exec("BEGIN;");

        gameData = KV2GameDataModel::create();
        // Held for the whole test and released in TearDown, since the activity is given a plain
        // pointer.
        gameData->retain();
        gameData->setTurn(kTurn);
        KVMapShipSprite* figure = KVMapShipSprite::create();
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setId(kShip);
        figure->setGameShip(ship);
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setFaceId(kCaptainFace);
        figure->setCaptain(captain);
        // Recruits are added to this dictionary and one arrival test puts a member in by hand, so
        // it must exist even while the crew is empty.
        figure->setCrewMembers(sg::SGDictionary::create());
        map.setShipFigure(figure);

        activity.setGameDb(&db);
        activity.setDataDb(&data);
        activity.setGameData(gameData);
        activity.setRegionMap(&map);
    }

    void TearDown() override
    {
        gameData->release();
        // Back to the defaults so that later tests in the same process do not see four outfits and
        // heads.
        setAppearanceCounts(KVAppearanceCounts{});
        // Both databases are closed before the base class tears down the save folder they were
        // opened from.
        db.closeDatabase();
        data.closeDatabase();
        SaveFolderTest::TearDown();
    }

    void exec(const std::string& sql) { sgtest::ownSql(*db.getDb(), sql.c_str()); }
    // -99 is the null value, chosen outside everything expected below, so a NULL is not mistaken
    // for a real 0 or -1.
    int q(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -99); }
    // Gives the first column of the first row, so a query that can match several rows needs an
    // ORDER BY to pick the right one.
    std::string text(const std::string& sql) { return db.getDb()->execQuery(sql.c_str()).getStringField(0); }

    // Id and name are fixed, as the tests expect zone 11 as the recruit's home and "Port Vell" in
    // the log. The ratings come in the order economy, population, military, law, government.
    static KVEMapZoneModel* zone(int econ, int population, int military, int law, int gov)
    {
        KVEMapZoneModel* z = KVEMapZoneModel::create();
        z->setId(11);
        z->setName("Port Vell");
        z->setEconRating(econ);
        z->setPopulationRating(population);
        z->setMilitaryRating(military);
        z->setLawType(law);
        z->setGovRating(gov);
        return z;
    }

    static KVEMapPlanetModel* planet(int danger)
    {
        KVEMapPlanetModel* p = KVEMapPlanetModel::create();
        p->setId(1);
        p->setDanger(danger);
        return p;
    }

    // The order matters to callers that index the result: 0 is strength and 2 is fortitude.
    std::vector<int> attributes(int id)
    {
        const std::string row = "FROM GameCharacter WHERE _id = " + std::to_string(id) + ";";
        return {q("SELECT attStrength " + row),  q("SELECT attQuickness " + row), q("SELECT attFortitude " + row),
                q("SELECT attWisdom " + row),    q("SELECT attCharisma " + row),  q("SELECT attResilience " + row)};
    }

    CCGGameDb db;
    CCGDataDb data;
    KV2GameDataModel* gameData = nullptr;
    captaintest::RecordingRegionMap map;
    KVMapGameActivity activity;
};

TEST_F(CrewEventsTest, RecruitWritesItsRowsAndJoinsTheCrew)
{
    // The seed fixes the draws, so a failure can be repeated with the same recruit.
    setRandomState(1234);
    const int id = activity.recruitCharacter(5, 25, 3, false, planet(2), zone(6, 4, 3, 2, 1), false);
    ASSERT_GT(id, 0);
    const std::string where = " WHERE _id = " + std::to_string(id) + ";";

    // Job 5 raises the level: 25 becomes 26, status 2, experience of level 26 + 1.
    EXPECT_EQ(q("SELECT characterId FROM Character" + where), 2);
    EXPECT_EQ(q("SELECT level FROM Character" + where), 26);
    EXPECT_EQ(q("SELECT status FROM Character" + where), 2);
    // Crew level 26 stands at 26 * 10 = 260 in the level rows, and one is added to give 261.
    EXPECT_EQ(q("SELECT experience FROM Character" + where), 261);

    // The GameCharacter row carries the Character row's id.
    EXPECT_EQ(q("SELECT gameCharacterId FROM GameCharacter" + where), id);
    EXPECT_EQ(q("SELECT crewTypeId FROM GameCharacter" + where), 3);
    // Economy rating 6 plus 15 for crew, less the planet's danger of 2, makes 19.
    EXPECT_EQ(q("SELECT payRate FROM GameCharacter" + where), 6 + 15 - 2);
    EXPECT_EQ(q("SELECT payTurn FROM GameCharacter" + where), kTurn);
    EXPECT_EQ(q("SELECT createdTurn FROM GameCharacter" + where), kTurn);
    EXPECT_EQ(q("SELECT homeMapZoneId FROM GameCharacter" + where), 11);
    EXPECT_EQ(q("SELECT gameShipId FROM GameCharacter" + where), kShip);
    EXPECT_EQ(q("SELECT factionId FROM GameCharacter" + where), 3);
    EXPECT_EQ(q("SELECT jobType FROM GameCharacter" + where), 5);
    EXPECT_NE(q("SELECT faceId FROM GameCharacter" + where), kCaptainFace);
    // The attributes depend on the draws, so their range is checked and not the exact values.
    for (int value : attributes(id)) {
        EXPECT_GE(value, 10);
        EXPECT_LE(value, 30);
    }

    const std::string mine = " WHERE gameCharacterId = " + std::to_string(id) + ";";
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameJob" + mine), 1);
    EXPECT_EQ(q("SELECT jobType FROM GameJob" + mine), 5);
    EXPECT_EQ(q("SELECT jobLevel FROM GameJob" + mine), 26);
    EXPECT_EQ(q("SELECT experience FROM GameJob" + mine), 0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait" + mine), 3);
    // Three rows with three different ids: the same trait must not be rolled twice for one
    // recruit.
    EXPECT_EQ(q("SELECT COUNT(DISTINCT traitId) FROM GameCharacterTrait" + mine), 3);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE optionId = 0 AND gameCharacterId = " +
                std::to_string(id) + ";"),
              3);

    EXPECT_EQ(q("SELECT scoreValue FROM GameScore WHERE scoreType = 4;"), 1);
    EXPECT_EQ(q("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 8 AND regionId = 10 AND gameTurn = 40;"), 1);
    const std::string log = text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 8;");
    const std::string name = text("SELECT displayName FROM GameCharacter" + where);
    EXPECT_EQ(log, "Recruited Crew " + name + " (level 26 Gunner) in Port Vell.");

    // In the ship's crew, with health and spirit raised to its maxima.
    auto* member = dynamic_cast<KVEGameCharacterModel*>(map.shipFigure->getCrewMembers()->objectForKey(id));
    ASSERT_NE(member, nullptr);
    // The dictionary is keyed by the character id, and the figure's own lookup must return the
    // very same object, not a second copy.
    EXPECT_EQ(map.shipFigure->getCrewMember(id), member);
    EXPECT_GT(member->getMaxHealth(), 0);
    // The saved row has to agree with the member in memory, and the maximum above 0 rules out a
    // match of two zeros.
    EXPECT_EQ(q("SELECT health FROM Character" + where), member->getMaxHealth());
    EXPECT_EQ(q("SELECT spirit FROM Character" + where), member->getMaxSpirit());
    EXPECT_EQ(map.calls, std::vector<std::string>({"blockCode", "crewTotals"}));

    // A second recruit counts on.
    activity.recruitCharacter(8, 3, 3, false, planet(2), zone(6, 4, 3, 2, 1), false);
    // The score row is raised from 1 to 2, while the log gains a new line for each recruit.
    EXPECT_EQ(q("SELECT scoreValue FROM GameScore WHERE scoreType = 4;"), 2);
    EXPECT_EQ(q("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 8;"), 2);
}

// The first four values go into recruitCharacter and the rest are what the save must hold
// afterwards. The rank is the word that follows "Recruited" in the log.
struct RecruitCase {
    int job, level, faction;
    bool officer;
    int wantLevel, wantStatus, wantFaction, wantPay, wantJobLevel;
    const char* rank;
};

TEST_F(CrewEventsTest, RecruitLevelFactionPayAndRankFollowJobAndKind)
{
    const RecruitCase cases[] = {
        // Option1 2 keeps the level.
        {8, 1, 3, false, 1, 1, 3, 10 + 15 - 3, 1, "Crew"},
        // Officer: pay ignores danger, job level 1; faction 50 becomes 0.
        {5, 25, 50, true, 26, 2, 0, 10 + 30, 1, "Officer"},
        // A job without a row: no raise; faction 12 becomes 0.
        {99, 4, 12, false, 4, 1, 0, 10 + 15 - 3, 4, "Crew"},
    };
    // Every case gets another seed, as none of the expected values may depend on the draws.
    int seed = 7;
    for (const RecruitCase& c : cases) {
        SCOPED_TRACE(c.job);
        setRandomState(seed++);
        // Economy 10 and danger 3 give crew 10 + 15 - 3 = 22 and the officer 10 + 30 = 40. Crew of
        // level 1 and level 4 are paid alike, so the level plays no part.
        const int id = activity.recruitCharacter(c.job, c.level, c.faction, c.officer, planet(3), zone(10, 2, 1, 1, 1),
                                                 false);
        const std::string where = " WHERE _id = " + std::to_string(id) + ";";
        EXPECT_EQ(q("SELECT level FROM Character" + where), c.wantLevel);
        EXPECT_EQ(q("SELECT status FROM Character" + where), c.wantStatus);
        EXPECT_EQ(q("SELECT factionId FROM GameCharacter" + where), c.wantFaction);
        EXPECT_EQ(q("SELECT payRate FROM GameCharacter" + where), c.wantPay);
        EXPECT_EQ(q("SELECT crewTypeId FROM GameCharacter" + where), c.officer ? 2 : 3);
        EXPECT_EQ(q("SELECT jobLevel FROM GameJob WHERE gameCharacterId = " + std::to_string(id) + ";"),
                  c.wantJobLevel);
        // Earlier cases have left their lines in the log, so the newest comes first for text() to
        // pick up.
        const std::string log = text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 8 ORDER BY _id DESC;");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(log.rfind(std::string("Recruited ") + c.rank + " ", 0), 0u) << log;
    }
}

TEST_F(CrewEventsTest, RecruitAttributesFromAnEmptyPlaceAndTheJobBonus)
{
    // No ratings, no danger, no bonus and no level bonus: every attribute 10.
    setRandomState(99);
    const int plain = activity.recruitCharacter(99, 1, 3, false, planet(0), zone(0, 0, 0, 0, 0), false);
    // This bare value of 10 is the base line for the bonus checks here and in the talent test.
    EXPECT_EQ(attributes(plain), std::vector<int>(6, 10));

    // Job 8 favours faction 4: main, second and raises become 1 each, so
    // strength and fortitude gain 1 and one attribute gains 2.
    for (int seed = 1; seed <= 12; ++seed) {
        setRandomState(seed);
        const int id = activity.recruitCharacter(8, 1, 4, false, planet(0), zone(0, 0, 0, 0, 0), false);
        const std::vector<int> got = attributes(id);
        int sum = 0;
        for (int value : got) {
            sum += value;
        }
        // Six times 10 plus the bonuses makes 64 for every seed, wherever the raise of 2 lands.
        // Strength and fortitude are therefore checked with a lower bound: strength is 11, or 13
        // if it also takes the raise.
        EXPECT_EQ(sum, 60 + 1 + 1 + 2) << seed;
        EXPECT_GE(got[0], 11) << "strength";
        EXPECT_GE(got[2], 11) << "fortitude";
        EXPECT_NE(q("SELECT faceId FROM GameCharacter WHERE _id = " + std::to_string(id) + ";"), kCaptainFace);
    }
}

TEST_F(CrewEventsTest, RecruitingTalentRaisesAttributesAndRevealsTheFirstTrait)
{
    // Crew member 101 on ship 7 holds talent 901, which the data gives action type 13. Used turn 0
    // lets the test see when the talent is spent.
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId) VALUES (101, 101, 7);"
         "INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (101, 901, 1, 0);");

    // Without talents the talent stays unused and every trait but 50 hidden.
    setRandomState(3);
    const int plain = activity.recruitCharacter(99, 1, 3, false, planet(0), zone(0, 0, 0, 0, 0), false);
    // The last argument was false, so the talent on board must be left alone.
    EXPECT_EQ(q("SELECT talentUsedTurn FROM GameTalent;"), 0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE characterKnows = 1 AND traitId <> 50 AND "
                "gameCharacterId = " +
                std::to_string(plain) + ";"),
              0);

    for (int seed = 20; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        // Without this reset the turn written by the previous round would still be there and the
        // check for kTurn would prove nothing.
        exec("UPDATE GameTalent SET talentUsedTurn = 0;");
        // The map keeps its entries across rounds, so the new ones are counted from here.
        const size_t entriesBefore = map.logEntries.size();
        setRandomState(seed);
        const int id = activity.recruitCharacter(99, 1, 3, false, planet(0), zone(0, 0, 0, 0, 0), true);
        // Starts with AND to follow an existing WHERE. The query that needs an ORDER BY cuts off
        // the closing semicolon and uses WHERE 1 as its condition to build on.
        const std::string mine = " AND gameCharacterId = " + std::to_string(id) + ";";
        // The bonus lifts at least one attribute above the bare 10.
        std::vector<int> got = attributes(id);
        EXPECT_GT(*std::max_element(got.begin(), got.end()), 10);
        EXPECT_EQ(q("SELECT talentUsedTurn FROM GameTalent;"), kTurn);
        // Trait 50 is known from the start. If it was rolled, it is the single known trait and no
        // reveal is logged, so the round adds one entry instead of two.
        const bool rolledFifty = q("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 50" + mine) > 0;
        if (rolledFifty) {
            EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE characterKnows = 1" + mine), 1);
            EXPECT_EQ(map.logEntries.size(), entriesBefore + 1);
        } else {
            // Exactly the first of the three is revealed.
            EXPECT_EQ(q("SELECT characterKnows FROM GameCharacterTrait WHERE 1" + mine.substr(0, mine.size() - 1) +
                        " ORDER BY _id LIMIT 1;"),
                      1);
            EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE characterKnows = 1" + mine), 1);
            // An assertion, because the next line reads the last entry and would otherwise look at
            // the wrong one.
            ASSERT_EQ(map.logEntries.size(), entriesBefore + 2);
            EXPECT_EQ(map.logEntries.back()->getLogEntry().rfind("Noticed new recruit has ", 0), 0u);
        }
        // The attribute message is the first new entry, ahead of the one about the trait.
        EXPECT_EQ(map.logEntries[entriesBefore]->getLogEntry(), "Promising recruit with highest Attributes");
    }
}

// Crew of the ship (101, 102) and of another ship (103).
class ArrivalEffectsTest : public CrewEventsTest {
protected:
    // The base setup must run first, as it opens the save these rows go into. Member 103 belongs
    // to ship 8 and serves as the one who must not be affected.
    void SetUp() override
    {
        CrewEventsTest::SetUp();
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId) VALUES (101, 101, 7), (102, 102, 7), "
             "(103, 103, 8);");
    }

    void trait(int who, int traitId)
    {
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
             std::to_string(who) + ", " + std::to_string(traitId) + ", 1, 0);");
    }

    // Builds the text the recording map keeps for an operation, for example "damage 101 4".
    static std::string op(const char* what, int id, int amount)
    {
        return std::string(what) + " " + std::to_string(id) + " " + std::to_string(amount);
    }

    // A seed whose first draw (mod 100) passes test.
    template <typename Test> static uint32_t seedWhere(Test test)
    {
        // There is no upper limit, so the test passed in must be one that some seed can meet. It
        // also uses up draws, which is why callers set the returned seed again before acting.
        for (uint32_t seed = 1;; ++seed) {
            setRandomState(seed);
            if (test()) {
                return seed;
            }
        }
    }
};

TEST_F(ArrivalEffectsTest, TraitsActInListOrderWithTheirOwnDraws)
{
    trait(101, 23);
    trait(102, 23);
    trait(101, 29);
    trait(103, 23);  // another ship's crew
    trait(102, 30);  // another kind of arrival

    setRandomState(555);
    // The expected amounts are drawn in advance from the same seed, in the order the activity must
    // draw them. Trait 23 takes one draw per member, 5 to 9. Trait 29 takes two, 3 to 9 each, the
    // damage before the spirit loss.
    const int a = 5 + nextRandomValue() % 5;
    const int b = 5 + nextRandomValue() % 5;
    const int c = 3 + nextRandomValue() % 7;
    const int d = 3 + nextRandomValue() % 7;
    // Rewinds the generator so that the activity meets the very same four draws.
    setRandomState(555);
    EXPECT_EQ(activity.applyArrivalTraits(17), -1);
    EXPECT_EQ(map.crewOps, std::vector<std::string>({op("gainSpirit", 101, a), op("gainSpirit", 102, b),
                                                      op("damage", 101, c), op("loseSpirit", 101, d)}));

    map.crewOps.clear();
    EXPECT_EQ(activity.applyArrivalTraits(16), -1);
    // Of all the traits given above, 30 is the one with action type 16, so member 102 alone is
    // touched.
    ASSERT_EQ(map.crewOps.size(), 1u);
    EXPECT_EQ(map.crewOps[0].rfind("loseSpirit 102 ", 0), 0u);

    map.crewOps.clear();
    // No trait in the data has action type 35, so nothing may reach the map.
    EXPECT_EQ(activity.applyArrivalTraits(35), -1);
    EXPECT_TRUE(map.crewOps.empty());
}

TEST_F(ArrivalEffectsTest, CrimsonPoxSpreadsToAZoneWithoutRumourOnce)
{
    trait(101, 180);
    exec("INSERT INTO map.MapPlanet (_id, regionId, name) VALUES (1, 10, 'Vell');"
         "INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (5, 'Kessel', 10);"
         "INSERT INTO map.MapZone (_id, name, planetId) VALUES (11, 'Port Vell', 1);");
    // Two rows for zone 11 and one for zone 12: the spread must delete both of the first and leave
    // the other, which makes the final count 1.
    exec("INSERT INTO GameZoneEcon (mapZoneId) VALUES (11), (11), (12);");
    map.currentZoneId = 11;

    // A first draw of 0 to 3 out of 100 is what lets the pox spread.
    const uint32_t seed = seedWhere([] { return nextRandomValue() % 100 < 4; });
    setRandomState(seed);
    // Skips the draw spent on the chance, so that the next two are those for the length. The
    // ending turn lies between 40 + 252 = 292 and 292 + 199 + 499 = 990.
    nextRandomValue();
    const int ending = kTurn + 252 + nextRandomValue() % 200 + nextRandomValue() % 500;
    setRandomState(seed);
    activity.applyArrivalTraits(15);
    EXPECT_EQ(q("SELECT COUNT(*) FROM RumorZone;"), 1);
    EXPECT_EQ(q("SELECT rumorType FROM RumorZone WHERE mapZoneId = 11;"), 15);
    EXPECT_EQ(q("SELECT turnStarted FROM RumorZone WHERE mapZoneId = 11;"), kTurn);
    EXPECT_EQ(q("SELECT turnEnding FROM RumorZone WHERE mapZoneId = 11;"), ending);
    EXPECT_EQ(q("SELECT characterKnows FROM RumorZone WHERE mapZoneId = 11;"), 1);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameZoneEcon WHERE mapZoneId = 11;"), 0);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameZoneEcon;"), 1);

    // The zone's rumour blocks a second spread, and nothing more is drawn.
    setRandomState(seed);
    nextRandomValue();
    // Comparing generator states catches work that leaves no row behind. A single draw means the
    // chance was rolled, the rumour was found, and neither the length nor the overcoming roll
    // followed.
    const uint32_t afterOneDraw = getRandomState();
    setRandomState(seed);
    activity.applyArrivalTraits(15);
    EXPECT_EQ(getRandomState(), afterOneDraw);
    EXPECT_EQ(q("SELECT COUNT(*) FROM RumorZone;"), 1);

    // In orbit (no zone) the pox spreads nowhere.
    exec("DELETE FROM RumorZone;");
    // With the rumour row gone and the same lucky seed, the missing zone is the one thing left
    // that can stop the spread.
    map.currentZoneId = -1;
    setRandomState(seed);
    activity.applyArrivalTraits(15);
    EXPECT_EQ(q("SELECT COUNT(*) FROM RumorZone;"), 0);
}

TEST_F(ArrivalEffectsTest, OvercomingThePoxRemovesTheTrait)
{
    trait(101, 180);
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setId(101);
    member->setGameCharacterId(101);
    // The member must be in the ship's crew under the same id as the trait row, so that the object
    // in memory can be checked as well as the save.
    map.shipFigure->getCrewMembers()->setObject(member, 101);
    // Needs two draws in a row: 4 to 99, so the pox does not spread, then 0 to 7, so it is
    // overcome.
    const uint32_t seed = seedWhere([] {
        const int spread = nextRandomValue() % 100;
        return spread >= 4 && nextRandomValue() % 100 < 8;
    });

    // No trait gained: the pox stays.
    setRandomState(seed);
    activity.applyArrivalTraits(15);
    // The map is asked for the new trait even though it grants none, and the pox is removed only
    // once that request succeeds.
    EXPECT_EQ(map.crewOps, std::vector<std::string>({op("newTrait", 101, 99)}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 180;"), 1);

    map.grantTraits = true;
    // The same seed repeats the same rolls, so the granted trait is the one difference from the
    // run above.
    setRandomState(seed);
    activity.applyArrivalTraits(15);
    EXPECT_EQ(q("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 180;"), 0);
    // An empty list, not a missing one: the member's traits in memory have been brought in line
    // with the save.
    ASSERT_NE(member->getTraits(), nullptr);
    EXPECT_EQ(static_cast<int>(member->getTraits()->count()), 0);
}

TEST_F(ArrivalEffectsTest, ReadyTalentGivesItsUserExperience)
{
    // The result is -1 without a talent and otherwise the talent's result type from the data, 2
    // for talent 900 and 3 for talent 902.
    EXPECT_EQ(activity.applyArrivalTalent(17, 1), -1) << "no talent";
    EXPECT_TRUE(map.crewOps.empty());

    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (101, 900, 1, 3);");
    setRandomState(31);
    EXPECT_EQ(activity.applyArrivalTalent(17, 1), 2);
    ASSERT_EQ(map.crewOps.size(), 1u);
    EXPECT_EQ(map.crewOps[0].rfind("xp 101 ", 0), 0u);
    // The prefix "xp 101 " is seven characters long, so the rest of the text is the amount.
    const int xp = std::stoi(map.crewOps[0].substr(7));
    EXPECT_GE(xp, 1);
    EXPECT_LE(xp, 5);
    EXPECT_EQ(q("SELECT talentUsedTurn FROM GameTalent;"), 3) << "an attribute talent does nothing else on arrival";
    EXPECT_TRUE(map.logEntries.empty());
}

TEST_F(ArrivalEffectsTest, ATalentThatFindsNothingStaysReadyButItsUserLearns)
{
    // A rumour talent with no rumour left to learn.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (102, 902, 1, 5);");
    setRandomState(8);
    // The result type comes back even though there was no rumour to learn, so it does not tell a
    // caller that the talent achieved anything.
    EXPECT_EQ(activity.applyArrivalTalent(16, 1), 3);
    // The old turn 5 remains instead of 40, which is what keeps the talent ready for the next
    // arrival.
    EXPECT_EQ(q("SELECT talentUsedTurn FROM GameTalent;"), 5);
    EXPECT_TRUE(map.logEntries.empty());
    ASSERT_EQ(map.crewOps.size(), 1u);
    EXPECT_EQ(map.crewOps[0].rfind("xp 102 ", 0), 0u);
}

}  // namespace crewevents_test
