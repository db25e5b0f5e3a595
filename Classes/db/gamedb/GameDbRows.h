#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/sqlite/CppSQLite3Query.h"

// Reading rows of the save database into row models. Columns are found by
// name; a NULL reads as -1, -1.0 or "".
namespace gamedb {

inline int readInt(const CppSQLite3Query& row, const char* column) { return row.getIntField(column, -1); }

inline double readReal(const CppSQLite3Query& row, const char* column) { return row.getFloatField(column, -1.0); }

inline std::string readText(const CppSQLite3Query& row, const char* column)
{
    return std::string(row.getStringField(column, ""));
}

inline int64_t readInt64(const CppSQLite3Query& row, const char* column) { return row.getInt64Field(column, -1); }

// The few columns whose NULL reads as something else name their value.
inline int readIntOr(const CppSQLite3Query& row, const char* column, int nullValue)
{
    return row.getIntField(column, nullValue);
}

inline std::string readTextOr(const CppSQLite3Query& row, const char* column, const char* nullValue)
{
    return std::string(row.getStringField(column, nullValue));
}

// Fills one column of a column list (INT(Name, member, "column"), see
// KVEModelColumns.h) from the query row `row` into the model `m`:
// KVE_GAME_SHIP_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT) reads a whole row.
#define GAMEDB_FILL_INT(Name, member, column) m->set##Name(gamedb::readInt(row, column));
#define GAMEDB_FILL_TEXT(Name, member, column) m->set##Name(gamedb::readText(row, column));
#define GAMEDB_FILL_REAL(Name, member, column) m->set##Name(gamedb::readReal(row, column));

// One model from the first row of the query, or one whose _id is -1 when the
// query has no row. Never null. The model is made before the query runs.
template <class Model, class Run, class Fill>
Model* readOne(Run&& runQuery, Fill&& fill)
{
    Model* model = Model::create();
    CppSQLite3Query row = std::forward<Run>(runQuery)();
    if (row.eof()) {
        model->setId(-1);
    } else {
        fill(row, model);
    }
    return model;
}

// One model per row, in the query's order; an empty array when none.
template <class Model, class Fill>
sg::SGArray* readList(CppSQLite3Query rows, Fill&& fill)
{
    sg::SGArray* list = sg::SGArray::create();
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        fill(rows, model);
        list->addObject(model);
    }
    return list;
}

// One model per row under the integer key read back from the model (often
// its _id); a later row with an equal key replaces the earlier model. An
// empty dictionary when none.
template <class Model, class Fill, class Key>
sg::SGDictionary* readDict(CppSQLite3Query rows, Fill&& fill, Key&& key)
{
    sg::SGDictionary* dictionary = sg::SGDictionary::create();
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        fill(rows, model);
        dictionary->setObject(model, static_cast<int>(std::invoke(key, model)));
    }
    return dictionary;
}

// The seventeen crew skill columns (KVECrewSkillColumns.h) of a row that
// carries them: a crew member's skills or a job level's bonuses.
template <class Model>
void readCrewSkills(const CppSQLite3Query& row, Model* m)
{
    m->setSkLightFirearms(readInt(row, "skLightFirearms"));
    m->setSkHeavyFirearms(readInt(row, "skHeavyFirearms"));
    m->setSkMelee(readInt(row, "skMelee"));
    m->setSkEvasion(readInt(row, "skEvasion"));
    m->setSkTactics(readInt(row, "skTactics"));
    m->setSkStealth(readInt(row, "skStealth"));
    m->setSkGunnery(readInt(row, "skGunnery"));
    m->setSkPilot(readInt(row, "skPilot"));
    m->setSkShipOps(readInt(row, "skShipOps"));
    m->setSkRepair(readInt(row, "skRepair"));
    m->setSkElectronics(readInt(row, "skElectronics"));
    m->setSkNavigation(readInt(row, "skNavigation"));
    m->setSkDoctor(readInt(row, "skDoctor"));
    m->setSkCommand(readInt(row, "skCommand"));
    m->setSkNegotiate(readInt(row, "skNegotiate"));
    m->setSkIntimidate(readInt(row, "skIntimidate"));
    m->setSkExplorer(readInt(row, "skExplorer"));
}

// The crew-combat columns of a Character row after its _id, up to tileY,
// as both the Character reads and the crew reads joined with it take them.
template <class Model>
void readCharacterCombatColumns(const CppSQLite3Query& row, Model* m)
{
    m->setCharacterId(readInt(row, "characterId"));
    m->setHealth(readInt(row, "health"));
    m->setSpirit(readInt(row, "spirit"));
    m->setExperience(readInt(row, "experience"));
    m->setArmorId(readInt(row, "armorId"));
    m->setWeapon1Id(readInt(row, "weapon1Id"));
    m->setWeapon2Id(readInt(row, "weapon2Id"));
    m->setMove1Id(readInt(row, "move1Id"));
    m->setMove2Id(readInt(row, "move2Id"));
    m->setMove3Id(readInt(row, "move3Id"));
    m->setLevel(readInt(row, "level"));
    m->setStatus(readInt(row, "status"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
}

}  // namespace gamedb
