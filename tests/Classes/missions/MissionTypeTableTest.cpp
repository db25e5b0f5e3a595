// Every procedural type the choice can draw, asked for through a contact's
// request: each is written whole, with its own steps, zones, title and end.
#include <gtest/gtest.h>

#include "Classes/missions/MissionFixture.h"

namespace {

using missiontest::MissionFamilyTest;

// Asks generateMission for each listed mission type in turn and checks that what it stores is
// complete. The test first prepares one world that satisfies all families at once, with a rumour,
// a conflict, a turn and zones for the possible rivals, then forces each type and reads its rows
// by mission id. Exact texts and amounts are not compared here.
class MissionTypeTableTest : public MissionFamilyTest {};

TEST_F(MissionTypeTableTest, EveryProceduralTypeIsWrittenWhole)
{
    // The salvage family asks with planet 102 and needs this rumour to find its site.
    planetRumor(102, 8);
    // The id 5 is what the conflict intelligence family passes as its argument. The conflict runs
    // from turn 0 to 9999, so it is still open at turn 400.
    exec("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType, turnStarted, turnEnding) "
         "VALUES (5, 1, 2, 4, 0, 9999);");
    // A late turn gives the end check below its meaning: an end turn counted from 0 instead of the
    // current turn could not pass as later than 400 unless it were very long.
    setTurn(400);
    // Every faction the rival can be drawn from holds a zone one jump away.
    zone(2014, 102, 1, 3);
    zone(2015, 102, 1, 4);
    // The last argument is the holder, so faction 0 gets a zone too, beside factions 3 and 4.
    zone(2016, 102, 1, 0);
    struct Family {
        const char* name;
        std::vector<int> types;
        int kind;
        int arg;
    };
    const int rumor = KVMissionFactory::kKindQuadrantRumor;
    const Family families[] = {
        {"strikes", {300, 320, 340, 341}, rumor, 0},
        {"wilderness hunts", {402, 403, 407, 408, 409, 413, 414}, rumor, 0},
        {"salvage", {440, 441, 442, 443, 444, 445, 446}, KVMissionFactory::kKindPlanetRumor, 102},
        {"prisoners", {550, 551, 552, 553}, rumor, 0},
        {"fugitives", {580, 581}, rumor, 0},
        // Built by their shipped configuration groups.
        {"configured fugitives", {582, 583, 584, 585}, rumor, 0},
        {"stockpiles", {600, 601, 602, 603, 604, 606, 607, 608, 609, 610, 611}, rumor, 0},
        {"medicine", {640, 641, 642}, rumor, 0},
        {"research", {700, 701, 702, 703, 704, 705, 706}, rumor, 0},
        {"intelligence", {710, 711, 714, 715, 716, 717, 718}, rumor, 0},
        {"conflict intelligence", {712}, KVMissionFactory::kKindConflict, 5},
    };
    for (const Family& family : families) {
        for (int type : family.types) {
            SCOPED_TRACE(std::string(family.name) + " " + std::to_string(type));
            forceType(type);
            // Seeding with the type's own number makes its result independent of the missions
            // built before it; 551 starts from state 551 wherever it stands in the list.
            setRandomState(static_cast<uint32_t>(type));
            KVMissionFactory* f = factory(family.kind, family.arg);
            const int id = f->generateMission();
            // Stops the test on a refusal, since the checks below read first rows that would not
            // exist. The rival is printed because a refusal may depend on it.
            ASSERT_GT(id, 0) << "against " << f->getAgainstFactionId();
            // Missions built by configuration groups store the negative type: 583 is saved as
            // -583, while 581 stays 581.
            EXPECT_EQ(number(id, "GameMission", "missionType"), type >= 582 && type <= 585 ? -type : type);
            EXPECT_FALSE(column(id, "GameMission", "missionTitle")[0].empty());
            EXPECT_FALSE(column(id, "GameMission", "missionDesc")[0].empty());
            EXPECT_GT(number(id, "GameMission", "endTurn"), 400);
            const std::vector<std::string> zones = column(id, "GameMissionStep", "mapZoneId");
            ASSERT_FALSE(zones.empty());
            for (const std::string& zone : zones) {
                // Each step must point to a real zone; an unset id of 0 or -1 fails here.
                EXPECT_GT(std::stoi(zone), 0);
            }
            EXPECT_FALSE(column(id, "GameMissionSegment", "_id").empty());
            // No step of these families lands on the Secret Message.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(id) +
                             " AND stepTitle LIKE 'Agents will be waiting for us in the spice hall%';"),
                      0);
        }
    }
}

}  // namespace
