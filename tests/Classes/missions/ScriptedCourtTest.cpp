// The court arc's missions: the prince's diplomacy, the court evidence, the
// collective's errands and the bombing conspiracy, on the court galaxy.
#include <gtest/gtest.h>

#include "Classes/missions/CourtStoryFixture.h"
#include "db/gamedb/Contacts.h"
#include "rules/KVResources.h"

namespace {

using courtstorytest::CourtStoryTest;

class ScriptedCourtTest : public CourtStoryTest {
protected:
    int stashRegion(int zoneId)
    {
        return scalar("SELECT p.regionId FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE z._id = " +
                      n(zoneId) + ";");
    }
};

TEST_F(ScriptedCourtTest, EveryTemplateMakesItsMission)
{
    const Shape shapes[] = {
        {5110, 5110, "Crimson Summit", 4, 4, 0, 0, 0},   {5112, 5112, "Prime Pilgrimage", 2, 2, 0, 0, 0},
        {5113, 5113, "Internal Pressure", 2, 2, 1, 0, 0}, {5114, 5114, "Admissible Evidence", 4, 4, 1, 1, 0},
        {5115, 5115, "Mounting Pressure", 4, 5, 1, 0, 0}, {5120, 5120, "Conspiracy in Motion", 4, 5, 0, 0, 0},
        {5201, 5201, "Running Guns", 2, 2, 0, 0, 0},      {5402, 5402, "Pulling the Thread", 4, 4, 0, 0, 0},
    };
    for (const Shape& shape : shapes) {
        expectShape(shape);
    }
}

// The court's missions work for the captain's faction against the rival
// princess's, with the story blocks of their table on the steps.
TEST_F(ScriptedCourtTest, CourtMissionsServeTheCaptainAgainstTheRival)
{
    struct Case {
        int templateId;
        std::vector<int> zones;  // 0: any zone
        std::vector<int> wins;
        std::vector<int> losses;
    };
    const Case cases[] = {
        {5112, {6002, 1010}, {5085, 5092}, {5091, 5091}},
        {5113, {6003, 1010}, {5086, 5093}, {5091, 5091}},
        {5114, {0, kRivalZone, 0, kRivalZone}, {0, 5087, 0, 5088}, {0, 5094, 0, 5094}},
        {5120, {kWreckZone, kWreckZone, kWreckZone, 0, kCourtZone}, {5139, 5140, 5141, 5144, 5146}, {0, 0, 5145, 0, 0}},
        {5402, {kWreckZone, kWreckZone, 0, kCourtZone}, {5410, 5411, 5412, 5415}, {0, 0, 0, 5415}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        const std::vector<int> zones = stepColumn(id, "mapZoneId");
        ASSERT_EQ(zones.size(), c.zones.size());
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (c.zones[i] != 0) {
                EXPECT_EQ(zones[i], c.zones[i]) << i;
            }
        }
        EXPECT_EQ(stepColumn(id, "winBlockId"), c.wins);
        EXPECT_EQ(stepColumn(id, "lossBlockId"), c.losses);
        for (int faction : stepColumn(id, "forFactionId")) {
            EXPECT_EQ(faction, 2);
        }
    }
    // The spice hall meeting runs its story block before the step.
    EXPECT_EQ(stepColumn(make(5402), "preBlockId"), (std::vector<int>{0, 0, 5413, 0}));
}

TEST_F(ScriptedCourtTest, TheEnvoyIsTheHighPrinceOfTheFaction)
{
    const int pilgrimage = make(5112);
    KVEGameContactModel* prince = gamedb::readGameContactByStoryId(db, 2);
    EXPECT_EQ(text("SELECT segmentTitle FROM GameMissionSegment WHERE missionId = " + n(pilgrimage) + " ORDER BY _id"),
              prince->getTitle());
    EXPECT_NE(text("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + n(pilgrimage) + " ORDER BY _id")
                  .find(prince->getFullName()),
              std::string::npos);
    // The negotiator of the rival's court travels as a passenger of the offering contact's faction.
    const int pressure = make(5113);
    const std::vector<std::vector<int>> items =
        intRows("SELECT itemType, legal, factionId, againstFactionId FROM GameMissionItem WHERE missionId = " +
                n(pressure) + ";");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0][0], 2);
    EXPECT_GE(items[0][1], 4);
    EXPECT_LE(items[0][1], 7);
    EXPECT_EQ(items[0][2], 1);
    EXPECT_EQ(items[0][3], 3);
    EXPECT_EQ(text("SELECT itemName FROM GameMissionItem WHERE missionId = " + n(pressure)),
              text("SELECT segmentDesc FROM GameMissionSegment WHERE missionId = " + n(pressure) + " ORDER BY _id"));
}

// Without the high princes' rows the diplomacy has nobody to petition: the
// request makes no mission and leaves the save as it was.
TEST_F(ScriptedCourtTest, WithoutTheHighPrinceNoDiplomacyIsMade)
{
    exec("DELETE FROM GameContact WHERE contactId = 33;");
    EXPECT_EQ(make(5112), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameMission;"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameMissionStep;"), 0);
}

TEST_F(ScriptedCourtTest, CargoErrandsPayForTheGoodsAndCountTheUnits)
{
    struct Errand {
        int resource;
        int least;
        int most;
        int extra;
        int win;
        int pre;
    };
    const Errand running[] = {{37, 12, 16, 15000, 5237, 0}, {40, 10, 12, 15000, 5239, 5238}};
    for (uint32_t seed : {3U, 11U, 29U}) {
        SCOPED_TRACE(seed);
        const int id = make(5201, seed);
        ASSERT_GT(id, 0);
        const std::vector<std::vector<int>> steps =
            intRows("SELECT s.altId, s.payment, g.counterMax, g.counter, s.winBlockId, s.preBlockId, s.forFactionId, "
                    "s.againstFactionId, s.mapZoneId, s.missionActionId FROM GameMissionStep s JOIN GameMissionSegment g "
                    "ON g._id = s.missionSegmentId WHERE s.missionId = " + n(id) + " ORDER BY s._id;");
        ASSERT_EQ(steps.size(), 2U);
        for (std::size_t i = 0; i < 2; ++i) {
            const Errand& e = running[i];
            const std::vector<int>& s = steps[i];
            EXPECT_EQ(s[0], e.resource);
            EXPECT_GE(s[2], e.least);
            EXPECT_LE(s[2], e.most);
            EXPECT_EQ(s[3], 0);
            const int bonus = static_cast<int>(static_cast<float>(s[2] * resourceBasePrice(e.resource)) * 0.95f);
            EXPECT_GT(s[1], e.extra + bonus);
            EXPECT_EQ(s[4], e.win);
            EXPECT_EQ(s[5], e.pre);
            EXPECT_EQ(s[6], 11);
            EXPECT_EQ(zoneType(s[8]), 9);
            EXPECT_EQ(zoneFaction(s[8]), 0);
            // The stash's quadrant holds the faction the goods are hidden from.
            EXPECT_EQ(s[7], stashRegion(s[8]));
            EXPECT_EQ(s[9], 9);
        }
        const std::string first =
            text("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + n(id) + " ORDER BY _id");
        EXPECT_NE(first.find(std::to_string(steps[0][2]) + " units of " + resourceName(37) + ", supplied"),
                  std::string::npos)
            << first;
        // The supplier's line closes its sentence once: "... or less. Then travel".
        EXPECT_NE(first.find(" or less. Then travel to the secret stockpile"), std::string::npos) << first;
    }
}

TEST_F(ScriptedCourtTest, TheCrimsonSummitOpensInARandomNobleFactionAndCarriesTheCase)
{
    const int id = make(5110);
    ASSERT_GT(id, 0);
    const std::vector<int> zones = stepColumn(id, "mapZoneId");
    const std::vector<int> against = stepColumn(id, "againstFactionId");
    const int opening = zoneFaction(zones[0]);
    EXPECT_GE(opening, 1);
    EXPECT_LE(opening, 9);
    EXPECT_EQ(against[0], opening);
    EXPECT_EQ(against[3], opening);
    EXPECT_EQ(zoneType(zones[3]), 9);
    EXPECT_EQ(stepColumn(id, "winBlockId"), (std::vector<int>{5180, 0, 0, 5181}));
    EXPECT_EQ(intRows("SELECT itemType, legal, againstFactionId FROM GameMissionItem WHERE missionId = " + n(id)),
              (std::vector<std::vector<int>>{{1, 2, 11}}));
    EXPECT_EQ(text("SELECT itemName FROM GameMissionItem WHERE missionId = " + n(id)), "Isolde's Collateral");
}

// The fallbacks: a wreck no state remembers, or one that is gone, is a
// settlement of the rival's faction; a missing rival princess leaves the
// court's missions opposing the unaligned.
TEST_F(ScriptedCourtTest, AMissingWreckOrRivalFallsBackToPickedZones)
{
    struct Case {
        const char* name;
        const char* sql;
        int templateId;
        int step;
        int faction;
    };
    const Case cases[] = {
        {"no wreck state", "DELETE FROM GameState WHERE stateType = 5030;", 5120, 0, 3},
        {"wreck zone gone", "UPDATE GameState SET stateStatus = 99999 WHERE stateType = 5030;", 5402, 0, 3},
        {"no rival princess", "DELETE FROM GameContact WHERE storyContactId = 5004;", 5114, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("SAVEPOINT fallback;");
        exec(c.sql);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        const int zoneId = stepColumn(id, "mapZoneId")[static_cast<std::size_t>(c.step)];
        EXPECT_EQ(zoneFaction(zoneId), c.faction);
        EXPECT_NE(zoneType(zoneId), 9);
        EXPECT_NE(zoneId, kWreckZone);
        exec("ROLLBACK TO fallback; RELEASE fallback;");
    }
    // Without the rival the diplomacy with her faction's high prince cannot be made.
    exec("DELETE FROM GameContact WHERE storyContactId = 5004;");
    EXPECT_EQ(make(5113), -1);
}

}  // namespace
