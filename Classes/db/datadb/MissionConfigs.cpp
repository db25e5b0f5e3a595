// MissionConfig: small configuration rows, grouped by mission family (or a
// fixed group) and told apart within a group by option1.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/static/KVEMissionConfigModel.h"

namespace {

// Shared by the three readers below, so that a config looks the same whichever way it was found. A
// new column needs its line only here.
void fillMissionConfig(const CppSQLite3Query& row, KVEMissionConfigModel* config)
{
    config->setId(gamedb::readInt(row, "_id"));
    config->setGroupId(gamedb::readInt(row, "groupId"));
    config->setOption1(gamedb::readInt(row, "option1"));
    config->setOption2(gamedb::readInt(row, "option2"));
    config->setOption3(gamedb::readInt(row, "option3"));
    config->setOption4(gamedb::readInt(row, "option4"));
    config->setOption5(gamedb::readInt(row, "option5"));
    config->setOption6(gamedb::readInt(row, "option6"));
    config->setPngPath(gamedb::readText(row, "pngPath"));
    config->setName(gamedb::readText(row, "name"));
    config->setName2(gamedb::readText(row, "name2"));
    config->setDesc(gamedb::readText(row, "desc"));
    config->setDesc2(gamedb::readText(row, "desc2"));
}

}  // namespace

sg::SGArray* CCGDataDb::readMissionConfigsByGroup(int groupId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM MissionConfig WHERE groupId = %d;", groupId);
    return gamedb::readList<KVEMissionConfigModel>(m_db->execQuery(sql), fillMissionConfig);
}

// Searches across all groups. Since option1 tells rows apart only within a group, the list can mix
// configs of several groups.
sg::SGArray* CCGDataDb::readMissionConfigsByOption1(int option1)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM MissionConfig WHERE option1 = %d;", option1);
    return gamedb::readList<KVEMissionConfigModel>(m_db->execQuery(sql), fillMissionConfig);
}

KVEMissionConfigModel* CCGDataDb::readMissionConfigByGroupAndOption(int groupId, int option1)
{
    CppSQLite3Buffer sql;
    // LIMIT 1 has no ORDER BY, so the pair should be unique in the table; with duplicates, which
    // row comes back is not defined.
    sql.format("SELECT * FROM MissionConfig WHERE groupId = %d AND option1 = %d LIMIT 1;", groupId, option1);
    // The lambda runs the query inside readOne and captures sql by reference, so the buffer has to
    // live until readOne returns. No match gives a model whose _id is -1, not null.
    return gamedb::readOne<KVEMissionConfigModel>([&] { return m_db->execQuery(sql); }, fillMissionConfig);
}
