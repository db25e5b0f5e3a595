// The column lists of the story, mission, log and contact rows against the
// tables they are read from, in a save made from the shipped schema with the
// shipped data attached: every listed column exists under its name, in the
// table's order, and the table has no column the list leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "models/story/KVECaptainsLogModelBase.h"
#include "models/story/KVEDialog2ModelBase.h"
#include "models/story/KVEGameBlockContactModelBase.h"
#include "models/story/KVEGameBlockPlanetModelBase.h"
#include "models/story/KVEGameBlockZoneModelBase.h"
#include "models/story/KVEGameMissionItemModelBase.h"
#include "models/story/KVEGameMissionModelBase.h"
#include "models/story/KVEGameMissionSegmentModelBase.h"
#include "models/story/KVEGameMissionStepModelBase.h"
#include "models/story/KVEQuestLog2ModelBase.h"
#include "models/story/KVESystemLogModelBase.h"
#include "models/world/KVEContactTraitModelBase.h"
#include "models/world/KVEGameContactLinkModelBase.h"
#include "models/world/KVEGameContactModelBase.h"
#include "models/world/KVEGameContactTraitModelBase.h"

namespace {

#define COLUMN_NAME(Name, member, column) column,

struct Table {
    const char* schema;  // "main" for the save, "data" for the static data
    const char* name;
    std::vector<std::string> listed;
    // Columns of the table that the row class does not read.
    std::vector<std::string> unread;
};

using StoryWorldColumnsTest = gamedbtest::ShippedSaveTest;

TEST_F(StoryWorldColumnsTest, ColumnListsMatchTheirTables)
{
    const Table tables[] = {
        {"data", "Dialog2", {KVE_DIALOG2_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"data", "QuestLog2", {KVE_QUEST_LOG2_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"data", "ContactTrait", {KVE_CONTACT_TRAIT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameBlockZone", {KVE_GAME_BLOCK_ZONE_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameBlockPlanet", {KVE_GAME_BLOCK_PLANET_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameBlockContact", {KVE_GAME_BLOCK_CONTACT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameMission", {KVE_GAME_MISSION_COLUMNS(COLUMN_NAME, COLUMN_NAME)},
         {"rumorId", "rumorType", "medicalRequired"}},
        {"main", "GameMissionSegment", {KVE_GAME_MISSION_SEGMENT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameMissionStep", {KVE_GAME_MISSION_STEP_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameMissionItem", {KVE_GAME_MISSION_ITEM_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "CaptainsLog", {KVE_CAPTAINS_LOG_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "SystemLog", {KVE_SYSTEM_LOG_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameContact", {KVE_GAME_CONTACT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameContactTrait", {KVE_GAME_CONTACT_TRAIT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
        {"main", "GameContactLink", {KVE_GAME_CONTACT_LINK_COLUMNS(COLUMN_NAME, COLUMN_NAME)}, {}},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        std::vector<std::string> actual;
        const std::string sql = std::string("PRAGMA ") + table.schema + ".table_info(" + table.name + ");";
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        for (; !q.eof(); q.nextRow()) {
            actual.push_back(q.getStringField("name", ""));
        }
        std::vector<std::string> expected = table.listed;
        expected.insert(expected.end(), table.unread.begin(), table.unread.end());
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
