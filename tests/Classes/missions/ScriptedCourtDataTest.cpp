// Every story row the court, heir and expedition missions name is shipped:
// the story blocks they attach and schedule, the contact types and traits of
// the contacts they make or read, the goods of their errands and the story
// zones they travel to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/missions/MissionFixture.h"
#include "missions/KVScriptedRows.h"
#include "newgame/KVGalaxyGenerator.h"

namespace {

class ScriptedCourtDataTest : public missiontest::MissionTest {
protected:
    void expectRows(const std::string& table, const std::vector<int>& ids)
    {
        for (int id : ids) {
            const std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE _id = " + std::to_string(id) + ";";
            EXPECT_EQ(data.getDb()->execScalar(sql.c_str(), 0), 1) << table << " " << id;
        }
    }
};

TEST_F(ScriptedCourtDataTest, EveryNamedStoryRowIsShipped)
{
    const std::set<int> storyZones = KVGalaxyGenerator::storyZoneIds();
    for (const scripted::StoryRows& rows :
         {scripted::courtStoryRows(), scripted::heirStoryRows(), scripted::expeditionStoryRows()}) {
        EXPECT_FALSE(rows.blocks.empty());
        expectRows("Block2", rows.blocks);
        expectRows("Contact", rows.contactTypes);
        expectRows("ContactTrait", rows.traits);
        expectRows("ResourcesByResource", rows.resources);
        for (int zone : rows.storyZones) {
            EXPECT_EQ(storyZones.count(zone), 1U) << zone;
        }
    }
}

}  // namespace
