// The column lists of the crew and world row classes against the tables they
// are read from: a save made from the shipped schema with the shipped static
// data attached. A misspelt or misplaced column name shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/crew/KVECharacterEffectModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/static/KVEBackerModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

using namespace gamedbtest;

namespace {

// The column-list macros expand the macro they are given once per field, as (Name, member,
// column). This one keeps the column and drops the other two, and its trailing comma turns the
// expansion into the body of a braced list. Lists that take several macros get this same one in
// each place, so their fields end up in a single flat list in the order they are written.
#define COLUMN_NAME(Name, member, column) column,

// One table and the columns expected of it. The columns may stay empty where the struct only tells
// tableColumns which table to read.
struct Table {
    const char* schema;  // "main" for the save, "data" for the static data
    const char* table;
    std::vector<std::string> columns;
};

class CrewRowColumnsTest : public ShippedSaveTest {
protected:
    // Asks SQLite for the table's real columns, which table_info returns one per row in table
    // order. The schema prefix ties the question to one attached database, so a table of the same
    // name in the other cannot answer. An unknown table gives no rows rather than an error, so a
    // wrong table name shows up as an empty list. The columns field of the argument is not looked
    // at.
    std::vector<std::string> tableColumns(const Table& t)
    {
        std::vector<std::string> names;
        CppSQLite3Query q =
            db.getDb()->execQuery((std::string("PRAGMA ") + t.schema + ".table_info(\"" + t.table + "\");").c_str());
        for (; !q.eof(); q.nextRow()) {
            names.emplace_back(q.getStringField("name"));
        }
        return names;
    }
};

TEST_F(CrewRowColumnsTest, ColumnListsNameTheTableColumnsInTableOrder)
{
    // The two pending tables share one column macro for the hand they hold, so only their first
    // two columns are spelled out here. Those two must come first, because the comparison is by
    // position.
    const Table tables[] = {
        {"main", "GameCharacter", {KVE_GAME_CHARACTER_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
        {"main", "Character", {KVE_CHARACTER_COLUMNS(COLUMN_NAME)}},
        {"main", "GameJob", {KVE_GAME_JOB_COLUMNS(COLUMN_NAME)}},
        {"main", "GameCharacterTrait", {KVE_GAME_CHARACTER_TRAIT_COLUMNS(COLUMN_NAME)}},
        {"main", "GameTalent", {KVE_GAME_TALENT_COLUMNS(COLUMN_NAME)}},
        {"main", "CharacterAward", {KVE_CHARACTER_AWARD_COLUMNS(COLUMN_NAME)}},
        {"main", "CharacterRank", {KVE_CHARACTER_RANK_COLUMNS(COLUMN_NAME)}},
        {"main", "CharacterEffect", {KVE_CHARACTER_EFFECT_COLUMNS(COLUMN_NAME)}},
        {"main", "GameCombatPending", {KVE_GAME_COMBAT_PENDING_COLUMNS(COLUMN_NAME)}},
        {"main", "GameCombatCharacter", {KVE_GAME_COMBAT_CHARACTER_COLUMNS(COLUMN_NAME)}},
        {"main", "GameExplorerPending", {"_id", "mapZoneId", KVE_PENDING_HAND_COLUMNS(COLUMN_NAME)}},
        {"main", "GameOrbitalPending", {"_id", "planetId", KVE_PENDING_HAND_COLUMNS(COLUMN_NAME)}},
        {"main", "RumorZone", {KVE_RUMOR_ZONE_COLUMNS(COLUMN_NAME)}},
        {"main", "RumorPlanet", {KVE_RUMOR_PLANET_COLUMNS(COLUMN_NAME)}},
        {"main", "RumorQuadrant", {KVE_RUMOR_QUADRANT_COLUMNS(COLUMN_NAME)}},
        {"main", "GameConflict", {KVE_GAME_CONFLICT_COLUMNS(COLUMN_NAME)}},
        {"main", "GameRecord", {KVE_GAME_RECORD_COLUMNS(COLUMN_NAME)}},
        {"main", "GameScore", {KVE_GAME_SCORE_COLUMNS(COLUMN_NAME)}},
        {"data", "Effect", {KVE_EFFECT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
        {"data", "Gear", {KVE_GEAR_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
        {"data", "Talent", {KVE_TALENT_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
        {"data", "CharacterType", {KVE_CHARACTER_TYPE_COLUMNS(COLUMN_NAME, COLUMN_NAME, COLUMN_NAME)}},
        {"data", "CharacterLevel", {KVE_CHARACTER_LEVEL_COLUMNS(COLUMN_NAME)}},
        {"data", "JobConfig", {KVE_JOB_CONFIG_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
        {"data", "Backer", {KVE_BACKER_COLUMNS(COLUMN_NAME, COLUMN_NAME)}},
    };
    for (const Table& t : tables) {
        // The failure message prints two lists of names but not whose they are, so the trace adds
        // the table. EXPECT lets the remaining tables be checked after a mismatch.
        SCOPED_TRACE(t.table);
        EXPECT_EQ(t.columns, tableColumns(t));
    }
}

// The economy row holds created_turn after RareRes9, where the resource ids
// skip it; the table may keep it elsewhere. Same columns, by name.
TEST_F(CrewRowColumnsTest, ZoneEconomyHoldsEveryColumnOfItsTable)
{
    std::vector<std::string> listed = {KVE_GAME_ZONE_ECON_COLUMNS(COLUMN_NAME, COLUMN_NAME)};
    // Only schema and table are needed to read the names, hence the empty column list.
    std::vector<std::string> table = tableColumns({"main", "GameZoneEcon", {}});
    // Sorting both sides forgives position and nothing else: a missing, extra, doubled or misspelt
    // name still makes the lists differ.
    std::sort(listed.begin(), listed.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(listed, table);
}

// The joined columns the rumour and trait readers add exist in the tables
// they are joined from.
TEST_F(CrewRowColumnsTest, JoinedColumnsExistWhereTheyAreJoinedFrom)
{
    // Were the Trait table not found, this list would be empty and every joined column below would
    // be reported.
    const std::vector<std::string> trait = tableColumns({"data", "Trait", {}});
    // A subset check: Trait may have more columns than the reader joins, so each joined name is
    // looked up by itself and printed when absent.
    for (const std::string& column : {KVE_GAME_CHARACTER_TRAIT_JOINED(COLUMN_NAME, COLUMN_NAME)}) {
        EXPECT_NE(std::find(trait.begin(), trait.end(), column), trait.end()) << column;
    }
}

}  // namespace
