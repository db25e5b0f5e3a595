// Every row class of the game record, the story states and the profile,
// generated from its column lists: the start value of each accessor, and
// each column read by the class's reader from a row of its real table (or
// join), once with values and once with NULLs. Save tables are probed on a
// save made from the shipped schema with the shipped data attached, profile
// tables on a profile made from its own schema.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "Classes/models/RowColumnsTable.h"
#include "db/coredb/CoreDbRows.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/GameDataRows.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameConfigModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestStateModel.h"

namespace {

using namespace rowtable;

// Every integer column of the list but _id reads NULL as 0.
template <class Model>
std::map<std::string, std::string> nullIntegersAsZero(const std::vector<Column>& columns)
{
    // Maps a column name to the text expected when that column is NULL. _id and the text and real
    // columns get no entry and so keep the usual readings.
    std::map<std::string, std::string> nulls;
    for (const Column& column : columns) {
        if (column.kind == Kind::Int && column.name != "_id") {
            nulls[column.name] = "0";
        }
    }
    return nulls;
}

std::vector<RowClass> saveRowClasses()
{
    // Each entry stands in its own braces, which keeps the alias M local and lets the next entry
    // use the name again. An entry ties a factory and a column list to the table and the reader
    // they are checked with.
    std::vector<RowClass> classes;
    {
        using M = KVEGameDataModel;
        classes.push_back({"KVEGameDataModel", [] { return M::create(); },
                           {KVE_GAME_DATA_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {},
                           "GameData",
                           filler<M, gamedb::fillGameDataModel>(),
                           {}});
    }
    {
        using M = KV2GameDataModel;
        // This model draws on two tables, so its row comes from a join on the shared _id. The two
        // column lists stand side by side without a comma because the expanded list brings its own
        // separator; adding one here would break the initializer.
        classes.push_back({"KV2GameDataModel", [] { return M::create(); },
                           {KVE_GAME_DATA_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)
                                KVE_GAME_CONFIG_COLUMNS(COLUMN_INT, COLUMN_REAL)},
                           {},
                           "GameData INNER JOIN GameConfig ON GameData._id = GameConfig._id",
                           filler<M, gamedb::fillGameDataModel2>(),
                           {}});
    }
    {
        using M = KVEGameConfigModel;
        // Written by the new-game start only; no reader fills it.
        classes.push_back({"KVEGameConfigModel", [] { return M::create(); },
                           {intColumn<M>("_id", &M::getId), KVE_GAME_CONFIG_COLUMNS(COLUMN_INT, COLUMN_REAL)},
                           {},
                           "",
                           nullptr,
                           {}});
    }
    {
        using M = KVEGameStateModel;
        // Reads the story states through the reader for the GameState table; QuestState below has
        // a table and a reader of its own.
        classes.push_back({"KVEGameStateModel", [] { return M::create(); },
                           {KVE_GAME_STATE_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {},
                           "GameState",
                           filler<M, gamedb::fillGameState>(),
                           {"stateType"}});
    }
    {
        using M = KVEQuestStateModel;
        classes.push_back({"KVEQuestStateModel", [] { return M::create(); },
                           {KVE_QUEST_STATE_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {},
                           "QuestState",
                           filler<M, gamedb::fillQuestState>(),
                           {}});
    }
    return classes;
}

std::vector<RowClass> profileRowClasses()
{
    std::vector<RowClass> classes;
    {
        using M = KVECoreGameModel;
        // Built as a named variable so that its NULL readings can be worked out from its own
        // columns.
        RowClass games{"KVECoreGameModel", [] { return M::create(); },
                       {KVE_CORE_GAME_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                       {},
                       "Games",
                       filler<M, coredb::fillCoreGame>(),
                       {}};
        // Must come before push_back, which stores a copy: a change to games after that would not
        // reach the list.
        games.nulls = nullIntegersAsZero<M>(games.columns);
        classes.push_back(games);
    }
    {
        using M = KVECoreDataModel;
        // The career row joins Games, CoreData and Map, and its columns are the CoreData list
        // followed by the joined list. A lambda stands in for the filler template because
        // fillCareer takes a third argument.
        RowClass career{"KVECoreDataModel", [] { return M::create(); },
                        {KVE_CORE_DATA_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)
                             KVE_CORE_DATA_JOINED_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                        {},
                        "Games INNER JOIN CoreData on Games._id = CoreData._id INNER JOIN Map ON Map._id = "
                        "Games.region_id",
                        [](const CppSQLite3Query& row, sg::SGObject* o) {
                            // The reader gets the object as a plain SGObject, and the cast is
                            // unchecked, so this entry must be run with objects from its own
                            // factory alone.
                            coredb::fillCareer(row, static_cast<M*>(o), true);
                        },
                        {}};
        // The joined Games integers read NULL as 0 and the seed as "--"; the
        // CoreData columns keep the usual readings.
        std::vector<Column> joined = {KVE_CORE_DATA_JOINED_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)};
        // Taken from the joined list instead of career.columns, so that the CoreData integers get
        // no entry. The assignment replaces the whole map, so the seed has to be added after it.
        career.nulls = nullIntegersAsZero<M>(joined);
        career.nulls["mapSeed"] = "--";
        classes.push_back(career);
    }
    {
        using M = KVEOptionModel;
        // An option starts with id -1, which is why it lists a start value where the other profile
        // classes list none. fillOption fills the base class, so the filler is given both the
        // model and its base.
        classes.push_back({"KVEOptionModel", [] { return M::create(); },
                           {KVE_OPTION_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {{"_id", "-1"}},
                           "Option",
                           baseFiller<M, KVEOptionModelBase, coredb::fillOption>(),
                           {}});
    }
    {
        using M = KVETemplateModel;
        classes.push_back({"KVETemplateModel", [] { return M::create(); },
                           {KVE_TEMPLATE_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {},
                           "Template",
                           baseFiller<M, KVETemplateModelBase, coredb::fillTemplate>(),
                           {}});
    }
    {
        using M = KVEUnlock2Model;
        // The earned flag is added to the column list by hand with flagColumn, since its getter
        // answers true or false and not a number.
        classes.push_back({"KVEUnlock2Model", [] { return M::create(); },
                           {KVE_UNLOCK2_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)
                                flagColumn<M>("earned", &M::getEarned)},
                           {},
                           "Unlock2",
                           baseFiller<M, KVEUnlock2ModelBase, coredb::fillUnlock>(),
                           {"earned"}});
    }
    {
        using M = KVEMapModel;
        // The same Map table also takes part in the career join above; here its own reader is
        // checked on it alone.
        classes.push_back({"KVEMapModel", [] { return M::create(); },
                           {KVE_MAP_COLUMNS(COLUMN_INT, COLUMN_TEXT, COLUMN_REAL)},
                           {},
                           "Map",
                           baseFiller<M, KVEMapModelBase, coredb::fillMap>(),
                           {}});
    }
    return classes;
}

// The fixture supplies db, the save that the first group of classes is read from.
class ProfileRowColumnsTest : public gamedbtest::ShippedSaveTest {};

TEST_F(ProfileRowColumnsTest, EveryClassStartsEmptyAndReadsEachColumnFromARowAndFromNull)
{
    // Save classes are checked on the save's connection and profile classes on the profile's, as
    // the two groups of tables live in separate databases.
    for (const RowClass& rowClass : saveRowClasses()) {
        checkRowClass(*db.getDb(), rowClass);
    }
    KV2CoreDb profile;
    // The profile must be open before getDb() is dereferenced in the loop, and it stays open until
    // every profile class has been read.
    profile.openDatabase();
    for (const RowClass& rowClass : profileRowClasses()) {
        checkRowClass(*profile.getDb(), rowClass);
    }
    profile.closeDatabase();
}

}  // namespace
