// Crew in general: levels by experience, crew kinds, job levels, and the
// effects, traits and talents that act on a crew member.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVETraitModel.h"

namespace {

using gamedb::readInt;
using gamedb::readText;

void fillCharacterLevel(const CppSQLite3Query& row, KVECharacterLevelModel* m)
{
    // The column list is handed only the fill macro, so its expansion finds the row and the model
    // through the parameter names row and m. Renaming either parameter breaks it.
    KVE_CHARACTER_LEVEL_COLUMNS(GAMEDB_FILL_INT)
}

void fillCharacterType(const CppSQLite3Query& row, KVECharacterTypeModel* m)
{
    // This table also has real columns, hence a third fill macro beside those for integers and
    // text.
    KVE_CHARACTER_TYPE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_REAL, GAMEDB_FILL_TEXT)
}

void fillJob(const CppSQLite3Query& row, KVEJobModel* job)
{
    job->setId(readInt(row, "_id"));
    job->setJobName(readText(row, "jobName"));
    job->setJobType(readInt(row, "jobType"));
    job->setJobLevel(readInt(row, "jobLevel"));
    // The skill columns are filled by the shared helper and so are not listed here.
    gamedb::readCrewSkills(row, job);
    job->setEnabled(readInt(row, "enabled"));
    job->setSortBy(readInt(row, "sortBy"));
}

void fillEffect(const CppSQLite3Query& row, KVEEffectModel* m)
{
    KVE_EFFECT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The nine columns only: the twelve further integers belong to the trait
// rules and keep their start value.
void fillTrait(const CppSQLite3Query& row, KVETraitModel* trait)
{
    trait->setId(readInt(row, "_id"));
    trait->setTraitName(readText(row, "traitName"));
    trait->setTraitDesc(readText(row, "traitDesc"));
    trait->setCharacterEffectId(readInt(row, "characterEffectId"));
    trait->setTraitScore(readInt(row, "traitScore"));
    trait->setActionType(readInt(row, "actionType"));
    trait->setResultType(readInt(row, "resultType"));
    trait->setTraitGroupId(readInt(row, "traitGroupId"));
    trait->setTraitGroupId2(readInt(row, "traitGroupId2"));
}

void fillTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    KVE_TALENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

KVECharacterLevelModel* CCGDataDb::readCharacterLevelByXp(int experience, int levelType)
{
    KVECharacterLevelModel* level = KVECharacterLevelModel::create();
    // Declared before the row, so the row is destroyed first and the scope ends last, once nothing
    // reads from the statement any more.
    KVEStatementScope scope(stmtCharacterLevelByXp);
    // The placeholders run levelType, then xp, the reverse of the parameter order. Both are
    // integers, so swapped binds would still run and pick a wrong level.
    stmtCharacterLevelByXp.bind(1, levelType);
    stmtCharacterLevelByXp.bind(2, experience);
    CppSQLite3Query row = stmtCharacterLevelByXp.execQuery();
    // No row means that the level type is unknown or that the experience lies below the lowest xp
    // of the type.
    if (row.eof()) {
        level->setId(-1);
    } else {
        fillCharacterLevel(row, level);
    }
    return level;
}

KVECharacterLevelModel* CCGDataDb::readCharacterLevel(int level, int levelType)
{
    // The buffer stands outside the lambda, so the formatted text outlasts the lambda's call while
    // readOne works on the returned query.
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVECharacterLevelModel>(
        [&] {
            return m_db->execQuery(sql.format(
                "SELECT * FROM CharacterLevel WHERE level = %d AND levelType = %d LIMIT 1;", level, levelType));
        },
        fillCharacterLevel);
}

KVECharacterTypeModel* CCGDataDb::readCharacterType(int crewTypeId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVECharacterTypeModel>(
        [&] {
            return m_db->execQuery(sql.format("SELECT * FROM CharacterType WHERE _id = %d LIMIT 1;", crewTypeId));
        },
        fillCharacterType);
}

// The query sets no order: should two rows share a type and a level, which of them is read is not
// fixed.
KVEJobModel* CCGDataDb::readJob(int jobType, int jobLevel)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEJobModel>(
        [&] {
            return m_db->execQuery(
                sql.format("SELECT * FROM Job WHERE jobType = %d AND jobLevel = %d LIMIT 1;", jobType, jobLevel));
        },
        fillJob);
}

KVEEffectModel* CCGDataDb::readEffect(int effectId)
{
    // The scope lasts until readOne has returned, so the row is copied into the model before the
    // shared statement is let go.
    KVEStatementScope scope(stmtEffectById);
    stmtEffectById.bind(1, effectId);
    return gamedb::readOne<KVEEffectModel>([&] { return stmtEffectById.execQuery(); }, fillEffect);
}

// The list can be shorter than four, since a repeated or unknown id adds nothing: 5, 5, 0 and 9
// give at most the rows 5 and 9 when no row has the id 0. Callers have to match effects by _id,
// not by position.
sg::SGArray* CCGDataDb::readEffectsByIds(int id1, int id2, int id3, int id4)
{
    KVEStatementScope scope(stmtEffectsByIds);
    stmtEffectsByIds.bind(1, id1);
    stmtEffectsByIds.bind(2, id2);
    stmtEffectsByIds.bind(3, id3);
    stmtEffectsByIds.bind(4, id4);
    return gamedb::readList<KVEEffectModel>(stmtEffectsByIds.execQuery(), fillEffect);
}

KVETraitModel* CCGDataDb::readTrait(int traitId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVETraitModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Trait WHERE _id = %d LIMIT 1;", traitId)); },
        fillTrait);
}

// Formats its query on each call, unlike the effect readers, which bind to statements prepared at
// the open and so depend on prepareStatements having run.
KVETalentModel* CCGDataDb::readTalent(int talentId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVETalentModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Talent WHERE _id = %d LIMIT 1;", talentId)); },
        fillTalent);
}
