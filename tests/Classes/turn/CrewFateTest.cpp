/*
 * Follows a crew member from recruitment through gained traits to death, and checks the rows, log
 * entries and screens each step leaves behind. resolveFatalWound decides between rescue, survival
 * and death from the defeat mode, the rank and a draw. driftCrewTrait gives a new trait, and the
 * weights for such a draw come from buildTraitDriftRoller, which some tests call directly without
 * any draw. Chances are handled by fixed seeds, by extreme base values that make a draw certain,
 * or by trying seeds until the event happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Classes/turn/TurnFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CharacterTraits.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "rules/KVEWeightedRoller.h"
#include "support/SGOwnRows.h"
#include "turn/KVTraitDrift.h"

namespace {

class CrewFateTest : public turntest::TurnTest {
protected:
    int count(const std::string& sql) { return scalar(sql); }
    // Returns the first field of the first row. No row at all gives an empty string, so a missing
    // row and an empty field look the same to the caller.
    std::string text(const std::string& sql)
    {
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        return q.eof() ? std::string() : q.getStringField(0, "");
    }
};

TEST_F(CrewFateTest, DefeatModeTableForDeaths)
{
    // crewType is 1 for the captain, 2 for an officer and 3 for plain crew.
    struct Case {
        const char* name;
        int crewType;
        int defeatMode;
        // Works opposite to its name: it is the base of the chance to survive. 1000 makes survival
        // certain and -1000 makes death certain, which takes the luck out of the draw.
        int baseDeathChance;
        bool dies;
    };
    // The spared rows use -1000, so only the defeat mode can have saved them. The captain's last
    // row uses 1000 for the opposite reason: in mode 2 not even a sure draw keeps him alive.
    const Case cases[] = {
        {"captain, mode 0: spared", 1, 0, -1000, false},
        {"captain, mode 1: spared", 1, 1, -1000, false},
        {"officer, mode 1: spared", 2, 1, -1000, false},
        {"officer, mode 0: survives a sure draw", 2, 0, 1000, false},
        {"officer, mode 0: dies a hopeless draw", 2, 0, -1000, true},
        {"crew, mode 2: survives a sure draw", 3, 2, 1000, false},
        {"crew, mode 1: dies a hopeless draw", 3, 1, -1000, true},
        {"captain, mode 2: the career ends", 1, 2, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the crew alive and the logs empty. The rollback throws away what the
        // previous case wrote, a new transaction is opened, and the start rows are put in again.
        exec("ROLLBACK;");
        exec("BEGIN;");
        SetUpRowsAgain();
        gameData->setDefeatMode(c.defeatMode);
        gameData->setBaseDeathChance(c.baseDeathChance);
        const int id = c.crewType == 1 ? captainId : (c.crewType == 2 ? crewB : crewA);
        KVEGameCharacterModel* m = member(id);
        ASSERT_NE(m, nullptr);
        // A death takes the member out of the figure's crew, which may drop the last hold on him.
        // The test still reads him afterwards, so it keeps its own hold until the release at the
        // end of the case.
        m->retain();
        m->setHealth(0);
        const int spiritBefore = m->getSpirit();
        setRandomState(23);
        EXPECT_EQ(turns->resolveFatalWound(m), c.dies);
        if (c.dies && c.crewType != 1) {
            // A dead crew member or officer disappears from the save and from the ship, and leaves
            // one point of score 5 and one log entry.
            EXPECT_EQ(count("SELECT COUNT(*) FROM GameCharacter WHERE _id = " + std::to_string(id) + ";"), 0);
            EXPECT_EQ(figure->getCrewMember(id), nullptr);
            EXPECT_EQ(count("SELECT scoreValue FROM GameScore WHERE scoreType = 5;"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 2;"), 1);
        } else if (c.dies) {
            // The captain's row is kept and marked with status 5 instead of being deleted. The
            // profile is marked too, and the game over screen is the last thing queued.
            EXPECT_EQ(count("SELECT status FROM Character WHERE _id = 1;"), 5);
            EXPECT_EQ(profile.coreStatus, 1);
            ASSERT_FALSE(pushed.empty());
            EXPECT_EQ(pushed.back().type, maptype::kGameOver);
        } else {
            // A survivor gets back at least his fortitude plus 6, and the save must hold the same
            // health as the model.
            EXPECT_GE(m->getHealth(), m->getAttFortitude() + 6);
            EXPECT_EQ(count("SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"), m->getHealth());
            if (c.crewType == 1) {
                EXPECT_EQ(m->getSpirit(), spiritBefore) << "a spared captain keeps his spirit";
            }
        }
        m->release();
    }
}

TEST_F(CrewFateTest, TheCaptainsDeathEndsTheCareerExactlyOnce)
{
    gameData->setDefeatMode(2);
    KVEGameCharacterModel* captain = member(captainId);
    captain->setHealth(0);
    EXPECT_TRUE(turns->resolveFatalWound(captain));
    // The captain's health is still 0, so the same question gets the same answer, but the log, the
    // profile and the screens must not be written to a second time.
    EXPECT_TRUE(turns->resolveFatalWound(captain)) << "still dead";
    // The career has already ended, so this returns false and its text is dropped. The log keeps
    // the reason given first.
    EXPECT_FALSE(turns->endCaptainCareer("Lost in the defeat."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 3;"), 1);
    EXPECT_EQ(text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 3;"),
              "Killed in terrible accident during ship operations.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameScore WHERE scoreType = 5;"), 0)
        << "the captain is not counted among the crew's deaths";
    // Counts the game over actions among all that were queued, since others may stand beside them.
    EXPECT_EQ(std::count_if(pushed.begin(), pushed.end(), [](const MapAction& a) { return a.type == maptype::kGameOver; }),
              1);
    // Builds the exact headline a fallen crew member would get, with the captain's data, and
    // expects to find it nowhere.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Captain Vey, a level 7 " +
                                                         data.readJobConfigName(captain->getJobType(), false) +
                                                         ", has died aboard our ship."),
              0)
        << "the career's end is his record; the ship's log of the fallen is for his crew";
    // Autocommit would be on if something had committed or rolled back. The end of the career has
    // to leave the caller's transaction open.
    EXPECT_FALSE(db.getDb()->isAutoCommit());
}

TEST_F(CrewFateTest, ADeadMansValuableGearReturnsToTheHold)
{
    // Weapons with a groupId of 100 or more come back to the hold, and lower ones do not. The ids
    // are looked up by that limit, so the test does not depend on particular weapons in the
    // shipped data.
    const int valuable = scalar("SELECT _id FROM data.Weapon WHERE groupId >= 100 ORDER BY _id LIMIT 1;");
    const int common = scalar("SELECT _id FROM data.Weapon WHERE groupId < 100 AND groupId >= 0 ORDER BY _id LIMIT 1;");
    const int gear = scalar("SELECT _id FROM data.Gear ORDER BY _id LIMIT 1;");
    const int second = scalar("SELECT _id FROM data.Gear ORDER BY _id LIMIT 1 OFFSET 1;");
    const int third = scalar("SELECT _id FROM data.Gear ORDER BY _id LIMIT 1 OFFSET 2;");
    ASSERT_GT(third, 0);
    ASSERT_GT(valuable, 0);
    ASSERT_GT(common, 0);
    KVEGameCharacterModel* m = member(crewA);
    // The slots are filled on the model and not written to the save by the test. One weapon lies
    // on each side of the limit, and there is one gear move more than the two that come back.
    m->setWeapon1Id(valuable);
    m->setWeapon2Id(common);
    m->setMove1Id(gear);
    m->setMove2Id(second);
    m->setMove3Id(third);
    turns->recoverCrewGear(crewA);
    // A gameCharacterId of 0 means that the item lies in the hold and no one carries it.
    EXPECT_EQ(intRows("SELECT itemId, itemQty, gameCharacterId FROM GameWeapon;"),
              (std::vector<std::vector<int>>{{valuable, 1, 0}}));
    EXPECT_EQ(intRows("SELECT itemId, itemQty, gameCharacterId FROM GameGear ORDER BY _id;"),
              (std::vector<std::vector<int>>{{gear, 1, 0}, {second, 1, 0}}))
        << "the first two gear moves come back, the third is lost with him";
    // For an id nobody has, the chance is the plain base value, with no attribute added.
    EXPECT_EQ(turns->survivalChance(999), gameData->getBaseDeathChance());
}

TEST_F(CrewFateTest, TraitDriftWeightsAndExclusions)
{
    // held lists the trait ids the member has already. weights pairs a trait with the weight
    // expected for it, and hidden is what the builder should report through its last argument.
    struct Case {
        const char* name;
        std::vector<int> held;
        int cause;
        bool positive;
        int crewType;
        std::vector<std::pair<int, int>> weights;  // -1: cannot be drawn
        bool hidden;
    };
    // A trait already held can never be drawn again, as 22, 85 and 49 show in their rows. The
    // cause and the held traits then alter the base weights: trait 140 has 3 with no companion,
    // and 5 when 49 and 40 are held. Trait 50 hides the result for a plain member but not for the
    // captain.
    const Case cases[] = {
        {"contagion: the pox and hypochondria only from the cause", {}, 100, false, 3,
         {{180, 80}, {195, 5}, {53, -1}, {87, -1}, {86, -1}, {85, -1}, {22, -1}}, false},
        {"the pox scarred cannot be infected", {181}, 100, false, 3, {{180, -1}}, false},
        {"rugged bars weak system and hypochondria", {20}, 99, false, 3, {{146, -1}, {195, -1}, {181, 60}}, false},
        {"stubborn bars every other temperament", {22}, 50, true, 3, {{38, -1}, {151, -1}, {22, -1}}, false},
        {"addictive tic adds to what is there", {85}, 11, false, 3, {{86, 11}, {145, 10}, {85, -1}}, false},
        {"a mysterious member gains a hidden trait", {50}, 11, true, 3, {{14, 3}}, true},
        {"the captain never gains greed and always knows", {50}, 21, true, 1, {{89, -1}, {75, -1}}, false},
        {"an officer is never disloyal or loyal", {}, 21, true, 2, {{75, -1}, {89, 5}}, false},
        {"a cause without a row: base weights only", {}, 75, true, 3, {{14, 3}, {9, 3}, {143, 3}, {140, 3}}, false},
        {"fearless brings bravery and rashness", {40}, 75, true, 3, {{73, 10}, {81, 10}, {212, 5}}, false},
        {"the later of two companion rows sets the weight", {49, 40}, 75, true, 3, {{212, 5}, {49, -1}, {140, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool hidden = false;
        KVEWeightedRoller* roller = buildTraitDriftRoller(c.held, c.cause, c.positive, c.crewType, false, hidden);
        for (const auto& [trait, weight] : c.weights) {
            EXPECT_EQ(roller->getWeight(trait), weight) << "trait " << trait;
        }
        EXPECT_EQ(hidden, c.hidden);
    }
    bool hidden = false;
    // The fifth argument marks a job of law, and trait 98 is then barred for the member.
    EXPECT_EQ(buildTraitDriftRoller({}, 54, false, 3, true, hidden)->getWeight(98), -1) << "a job of law";
}

// Every trait whose companion row sets weights brings at least one trait
// the member could not draw as likely without it.
TEST_F(CrewFateTest, EveryCompanionRowSetsItsWeights)
{
    const int keys[] = {5,  7,  8,  9,  11, 14, 16, 17, 18,  20,  23,  24,  25,  26,  27,  28,  29,  30,  31,  33,
                        34, 36, 38, 40, 41, 48, 49, 58, 64,  65,  68,  71,  72,  76,  77,  78,  79,  83,  86,  87,
                        89, 95, 98, 99, 100, 142, 145, 150, 153, 154, 200, 206, 210, 211, 212, 213};
    bool hidden = false;
    // The yardstick for all keys. Cause 75 has no weights of its own, so a difference from this
    // roller can come only from the held trait.
    KVEWeightedRoller* bare = buildTraitDriftRoller({}, 75, true, 3, false, hidden);
    for (const int key : keys) {
        SCOPED_TRACE(key);
        KVEWeightedRoller* roller = buildTraitDriftRoller({key}, 75, true, 3, false, hidden);
        bool raised = false;
        for (int i = 0; i < roller->count(); ++i) {
            const int trait = roller->idAt(i);
            const int weight = roller->getWeight(trait);
            // The key itself is skipped, because a held trait is barred and would differ every
            // time. Barred traits are skipped as well, so a row that did nothing but forbid would
            // not count.
            raised = raised || (trait != key && weight > 0 && weight != bare->getWeight(trait));
        }
        EXPECT_TRUE(raised);
    }
}

// Whatever a drift can draw, for any cause, either way, whatever single
// trait the member holds and whatever the rank, is a shipped trait with a
// name: a missing row left the ship's log saying "New Trait: " and nothing
// more, and hid the trait from every crew list.
TEST_F(CrewFateTest, EveryTraitADriftCanGiveIsShippedWithAName)
{
    // 121 causes, two directions, 220 values of held and three ranks make 159720 rollers.
    // Collecting the ids in a set means the data is asked once for each trait and not once for
    // each roller.
    std::set<int> drawable;
    for (int cause = 0; cause <= 120; ++cause) {
        for (const bool positive : {true, false}) {
            for (int held = 0; held <= 219; ++held) {
                for (const int crewType : {1, 2, 3}) {
                    bool hidden = false;
                    // 0 is no trait id here and stands for a member who holds nothing.
                    const std::vector<int> traits = held == 0 ? std::vector<int>{} : std::vector<int>{held};
                    KVEWeightedRoller* roller = buildTraitDriftRoller(traits, cause, positive, crewType, false, hidden);
                    for (int i = 0; i < roller->count(); ++i) {
                        // Barred traits are still listed by the roller, with a weight of -1, so
                        // being listed does not mean that a trait can be drawn.
                        if (roller->getWeight(roller->idAt(i)) > 0) {
                            drawable.insert(roller->idAt(i));
                        }
                    }
                }
            }
        }
    }
    // With an empty set the loop below would check nothing and the test would pass.
    ASSERT_FALSE(drawable.empty());
    for (const int trait : drawable) {
        EXPECT_NE(text("SELECT traitName FROM data.Trait WHERE _id = " + std::to_string(trait) + ";"), "")
            << "trait " << trait << " can be drawn but has no shipped name";
    }
}

TEST_F(CrewFateTest, AFullMemberGainsOnlyFromThePlague)
{
    KVEGameCharacterModel* m = member(crewA);
    // Five traits make a member full. They are taken from the shipped data, so that each row has a
    // trait behind it.
    const std::vector<std::vector<int>> known = intRows("SELECT _id FROM data.Trait ORDER BY _id LIMIT 5;");
    ASSERT_EQ(known.size(), 5u);
    for (const auto& row : known) {
        const int trait = row[0];
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
             std::to_string(crewA) + ", " + std::to_string(trait) + ", 1, 0);");
    }
    // The rows above went straight into the save, so the model has to read its list again before
    // it counts as full.
    m->setTraits(gamedb::readGameCharacterTraits(db, crewA));
    // One refusal could be the luck of a draw. Thirty seeds without a gain show that the limit
    // holds.
    for (int seed = 1; seed <= 30; ++seed) {
        setRandomState(static_cast<uint32_t>(seed));
        EXPECT_FALSE(turns->driftCrewTrait(m, 49, false));
    }
    setRandomState(4);
    // Cause 99 is the plague and passes the limit, so the member ends up with a sixth trait.
    ASSERT_TRUE(turns->driftCrewTrait(m, 99, false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameCharacterTrait WHERE gameCharacterId = " + std::to_string(crewA) + ";"), 6);
    const std::string line = text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 9;");
    EXPECT_EQ(line.rfind("Oran has survived the crimson pox and gained a new Trait:", 0), 0u) << line;
    EXPECT_EQ(sounds, std::vector<int>{80});
}

// The drifted trait is written known or hidden: a mysterious member's new
// trait stays hidden, a plain member's, the captain's and a pox survivor's
// are known.
TEST_F(CrewFateTest, ADriftedTraitIsWrittenKnownOrHidden)
{
    struct Case {
        const char* name;
        bool captain;
        bool mysterious;  // holds trait 54, which hides what comes next
        int cause;
        bool positive;
        int knows;
    };
    const Case cases[] = {
        {"a mysterious member's trait stays hidden", false, true, 11, true, 0},
        {"a plain member knows its trait", false, false, 11, true, 1},
        {"the captain always knows", true, true, 11, true, 1},
        {"a pox survivor knows", false, true, 99, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = c.captain ? captainId : crewA;
        // There is no rollback between these cases, so traits and log are emptied by hand. The
        // queries below read the first matching row and would otherwise find the one from the case
        // before.
        exec("DELETE FROM GameCharacterTrait; DELETE FROM CaptainsLog;");
        if (c.mysterious) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
                 std::to_string(id) + ", 54, 1, 0);");
        }
        KVEGameCharacterModel* m = member(id);
        ASSERT_NE(m, nullptr);
        m->setTraits(gamedb::readGameCharacterTraits(db, id));
        ASSERT_EQ(m->getTraits()->count(), c.mysterious ? 1u : 0u);
        bool drifted = false;
        // A drift may come to nothing, so seeds are tried until one succeeds. Stopping at the
        // first success matters, because the check below expects exactly one new row.
        for (uint32_t seed = 1; seed <= 400 && !drifted; ++seed) {
            setRandomState(seed);
            drifted = turns->driftCrewTrait(m, c.cause, c.positive);
        }
        ASSERT_TRUE(drifted) << "some seed draws a new trait";
        // Trait 54 was put there by the test, so it is left out and the drifted trait remains.
        EXPECT_EQ(intRows("SELECT characterKnows FROM GameCharacterTrait WHERE gameCharacterId = " +
                          std::to_string(id) + " AND traitId <> 54;"),
                  (std::vector<std::vector<int>>{{c.knows}}));
        const std::string line = text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 9;");
        // Compares two truths: the vague wording has to appear exactly when the trait is hidden. A
        // known trait with that wording fails just as a hidden one without it does.
        EXPECT_EQ(line == m->getDisplayName() + " gained mysterious new Trait.", c.knows == 0) << line;
        // The ship's log names the new trait, or says it is unknown.
        const std::string name = text("SELECT traitName FROM GameCharacterTrait INNER JOIN data.Trait ON traitId = "
                                      "data.Trait._id WHERE gameCharacterId = " + std::to_string(id) +
                                      " AND traitId <> 54;");
        ASSERT_FALSE(shownHeadlines.empty());
        EXPECT_EQ(shownHeadlines.back(), c.knows == 0 ? "Unknown New Trait" : "New Trait: " + name);
        EXPECT_NE(shownHeadlines.back(), "New Trait: ");
    }
}

TEST_F(CrewFateTest, ARecruitJoinsWithItsFields)
{
    // A scripted recruit of the story data: an officer with a second job,
    // two traits of four slots, looks.
    const int group = 98765;
    exec("COMMIT;");
    // In row 30 the options give story id 4100, 1 for an officer, faction 2 and, last, job 3 as
    // the second job. Row 33 holds the trait slots 2, 0, 4 and 0, of which the zeros are empty.
    sgtest::ownSql(*data.getDb(),
                   "INSERT INTO MissionConfig (groupId, option1, option2, option3, option4, option5, option6, name) "
                   "VALUES (98765, 30, 4100, 1, 2, 1, 3, 'Ilsa Marr'), (98765, 31, 3, 5, 1, 0, 4, ''), "
                   "(98765, 32, 7, 12, 9, 12, 13, ''), (98765, 33, 2, 0, 4, 0, 0, ''), "
                   "(98765, 34, 3, 41, 2, 0, 0, '');");
    exec("BEGIN;");
    // The identity row is read back, and the expectations further down are taken from it, so the
    // rank, pay and number of jobs follow the data.
    const std::vector<std::vector<int>> identity =
        intRows("SELECT option2, option3, option4, option5, option6 FROM data.MissionConfig WHERE groupId = " +
                std::to_string(group) + " AND option1 = 30;");
    ASSERT_EQ(identity.size(), 1u);
    const bool officer = identity[0][1] == 1;
    exec("INSERT OR REPLACE INTO map.MapQuadrant (_id, name, regionId, active) VALUES (1, 'Q1', 1, 1);");
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, danger) VALUES (77, 1, 3, 'Sorrel', 4);");
    exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, econRating, factionId) VALUES "
         "(770, 'Sorrel Deep', 77, 1, 5, 2);");
    const int id = turns->recruitCrewMember(group, 770);
    // The recruit comes in at 7 - 1 = 6, measured against the captain's level.
    EXPECT_EQ(intRows("SELECT level, characterId FROM Character WHERE _id = " + std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{{6, 2}})) << "one level below a level-7 captain";
    // Character and GameCharacter share one id for the same person. An officer is paid 35 and
    // plain crew 16, and pay counts from the current turn, 200.
    EXPECT_EQ(intRows("SELECT gameCharacterId, crewTypeId, payRate, payTurn, homeMapZoneId, storyCharacterId, "
                      "factionId, gameShipId FROM GameCharacter WHERE _id = " +
                      std::to_string(id) + ";"),
              (std::vector<std::vector<int>>{
                  {id, officer ? 2 : 3, officer ? 35 : 16, 200, 770, identity[0][0], identity[0][2], shipId}}));
    const int jobs = count("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + std::to_string(id) + ";");
    // A second job is written only if the identity row names one, otherwise there is a single job
    // row.
    EXPECT_EQ(jobs, identity[0][4] > 0 ? 2 : 1);
    for (int attribute : {1, 2, 3, 4, 5, 6}) {
        // The empty first entry shifts the names by one, so the attribute numbers 1 to 6 can be
        // used as indexes directly.
        static const char* const kColumns[] = {"", "attStrength", "attQuickness", "attFortitude",
                                               "attWisdom", "attCharisma", "attResilience"};
        const int value = scalar(std::string("SELECT ") + kColumns[attribute] + " FROM GameCharacter WHERE _id = " +
                                 std::to_string(id) + ";");
        EXPECT_GE(value, 14);
        EXPECT_LE(value, 27 + 30);
    }
    // The recruit must be aboard at once, without the figure being built again from the save.
    ASSERT_NE(figure->getCrewMember(id), nullptr);
    EXPECT_EQ(count("SELECT scoreValue FROM GameScore WHERE scoreType = 4;"), 1);
    const std::string log = text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 8;");
    EXPECT_EQ(log.rfind(std::string("Recruited ") + (officer ? "Officer " : "Crew "), 0), 0u) << log;
    EXPECT_NE(log.find(" from Sorrel Deep."), std::string::npos) << log;
    // The order by _id is the order of writing, so this also checks that the filled slots are
    // taken from first to last.
    EXPECT_EQ(intRows("SELECT traitId, characterKnows FROM GameCharacterTrait WHERE gameCharacterId = " +
                      std::to_string(id) + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{2, 1}, {4, 1}}));
    EXPECT_EQ(intRows("SELECT jobType, jobLevel FROM GameJob WHERE gameCharacterId = " + std::to_string(id) +
                      " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{3, 1}, {1, 1}})) << "the second job first";
    // Pilot named twice takes the higher tier; doctor only the third.
    const std::vector<std::vector<int>> skills =
        intRows("SELECT skPilot, skNavigation, skDoctor, skMelee FROM GameCharacter WHERE _id = " + std::to_string(id) + ";");
    // Skills are partly rolled, so limits are checked and not exact values. Melee is named nowhere
    // and must stay at exactly 0.
    EXPECT_GE(skills[0][0], 9);
    EXPECT_GE(skills[0][1], 6);
    EXPECT_LE(skills[0][1], 9);
    EXPECT_LE(skills[0][2], 6);
    EXPECT_EQ(skills[0][3], 0);
    KVEGameCharacterModel* recruit = figure->getCrewMember(id);
    EXPECT_EQ(recruit->getHealth(), recruit->getMaxHealth());
    // A recruit joins in full health, and the save must say so as well as the model.
    EXPECT_EQ(count("SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"), recruit->getMaxHealth());
}

}  // namespace

namespace {

TEST_F(CrewFateTest, RevenantSavesOnceAndStoryDeathsLeaveTheirMarks)
{
    // In this mode and with this base value a plain crew member dies for certain, so a survival
    // can only be the work of trait 93.
    gameData->setDefeatMode(1);
    gameData->setBaseDeathChance(-1000);
    KVEGameCharacterModel* m = member(crewA);
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
         std::to_string(crewA) + ", 93, 1, 0);");
    KVEGameCharacterTraitModel* revenant = KVEGameCharacterTraitModel::create();
    // The trait is put both in the save and on the model. The model takes the id of the row just
    // inserted, so that both stand for the same trait and the rescue can remove it from both.
    revenant->setId(scalar("SELECT MAX(_id) FROM GameCharacterTrait;"));
    revenant->setTraitId(93);
    m->getTraits()->addObject(revenant);
    m->setHealth(0);
    m->setSpirit(33);
    EXPECT_FALSE(turns->resolveFatalWound(m));
    // This rescue differs from a survived draw: health and spirit stay as they were, and only the
    // trait is used up.
    EXPECT_EQ(m->getHealth(), 0) << "no heal";
    EXPECT_EQ(m->getSpirit(), 33);
    EXPECT_EQ(m->getTrait(93), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 93;"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 15;"), 1);

    // Turns the member into a character of the story before the second wound, so that his death
    // has marks to leave.
    m->setStoryCharacterId(5000);
    // Health is still 0 and the trait is gone, so the same call now ends in death.
    EXPECT_TRUE(turns->resolveFatalWound(m)) << "no second rescue";
    // The death sets state 5200 to 1 and writes block 5207 twice, once for regions and once for
    // zones, each with -1 as the place and 0 as the turn.
    EXPECT_EQ(intRows("SELECT stateStatus FROM GameState WHERE stateType = 5200;"),
              (std::vector<std::vector<int>>{{1}}));
    EXPECT_EQ(intRows("SELECT regionId, turn FROM GameBlock WHERE blockId = 5207;"),
              (std::vector<std::vector<int>>{{-1, 0}}));
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 5207;"),
              (std::vector<std::vector<int>>{{-1, 0}}));
}

TEST_F(CrewFateTest, LuckIsSpentWithAge)
{
    // Writes trait 140 for crewB into the save, which is also where the loop below looks to see
    // whether it has been spent.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
         std::to_string(crewB) + ", 140, 1, 0);");
    // The trait's definition is added only when the data at hand does not have it with action 49.
    // The story data is written outside the transaction, as in the recruit test.
    if (count("SELECT COUNT(*) FROM data.Trait WHERE _id = 140 AND actionType = 49;") != 1) {
        // Lucky as the full static data has it: a trait of the survival action.
        exec("COMMIT;");
        sgtest::ownSql(*data.getDb(),
                       "INSERT OR REPLACE INTO Trait (_id, traitName, actionType, traitScore) "
                       "VALUES (140, 'Lucky', 49, 1);");
        exec("BEGIN;");
    }
    // The chance without luck is the base value plus the member's resilience. Trait 140 adds 25 to
    // it.
    const int base = gameData->getBaseDeathChance() + member(crewB)->getAttResilience();
    gameData->setTurn(1200);
    int spent = 0;
    // Whether the luck runs out is a draw, so up to 40 seeds are tried. The loop has to end once
    // the trait is gone, since the next call would return the chance without the 25 and fail the
    // check.
    for (int seed = 1; seed <= 40 && spent == 0; ++seed) {
        setRandomState(static_cast<uint32_t>(seed));
        EXPECT_EQ(turns->survivalChance(crewB), base + 25) << "the bonus counts in the check that spends it";
        spent = count("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 140;") == 0 ? 1 : 0;
    }
    EXPECT_EQ(spent, 1);
}

}  // namespace
