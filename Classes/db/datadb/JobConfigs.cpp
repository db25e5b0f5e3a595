// JobConfig: display data of jobs, recruits and professions, read once per
// open into two caches that the screens' look-ups answer from.
#include <initializer_list>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVEJobConfigModel.h"

namespace {

// Stands in for the icon both in the cached look-up and in the direct reader, so the two agree on
// an unknown id.
constexpr const char* kQuestionIcon = "icon_job_question.png";

void fillJobConfig(const CppSQLite3Query& row, KVEJobConfigModel* config)
{
    config->setId(gamedb::readInt(row, "_id"));
    config->setGroupId(gamedb::readInt(row, "groupId"));
    config->setOption1(gamedb::readInt(row, "option1"));
    config->setOption2(gamedb::readInt(row, "option2"));
    config->setOption3(gamedb::readInt(row, "option3"));
    config->setOption4(gamedb::readInt(row, "option4"));
    config->setOption5(gamedb::readInt(row, "option5"));
    config->setOption6(gamedb::readInt(row, "option6"));
    config->setOption7(gamedb::readInt(row, "option7"));
    // A NULL pngPath becomes empty text here. The cached rows keep it that way, while
    // readJobConfig puts the question icon in its place afterwards.
    config->setPngPath(gamedb::readText(row, "pngPath"));
    config->setName(gamedb::readText(row, "name"));
    config->setName2(gamedb::readText(row, "name2"));
    config->setDesc(gamedb::readText(row, "desc"));
    config->setDesc2(gamedb::readText(row, "desc2"));
}

// option1 of the id's row, 0 when it has none (as a fresh row would hold).
bool option1In(const KVEJobConfigModel* row, std::initializer_list<int> values)
{
    // Neither caller lists 0 among its values, so an id without a row never matches.
    const int option1 = row != nullptr ? row->getOption1() : 0;
    for (const int value : values) {
        if (option1 == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

KVEJobConfigModel* CCGDataDb::cachedJobConfig(int id) const
{
    // Before the first open there is nothing cached: every id is unknown.
    if (m_jobConfigs == nullptr) {
        return nullptr;
    }
    // The cast is unchecked: it relies on the dictionary holding only KVEJobConfigModel objects
    // keyed by _id, as readJobConfigs builds it. A dictionary passed to setJobConfigs has to keep
    // to that.
    return static_cast<KVEJobConfigModel*>(m_jobConfigs->objectForKey(id));
}

// Stops at the first match: option1 values of 0, 3 and 1 succeed at the second id. Three ids that
// all hold 1 fail here but pass hasJobConfigOption1In134.
bool CCGDataDb::hasJobConfigOption1InRange(int id1, int id2, int id3)
{
    for (const int id : {id1, id2, id3}) {
        if (option1In(cachedJobConfig(id), {2, 3, 4})) {
            return true;
        }
    }
    return false;
}

bool CCGDataDb::hasJobConfigOption1In134(int id1, int id2, int id3)
{
    for (const int id : {id1, id2, id3}) {
        if (option1In(cachedJobConfig(id), {1, 3, 4})) {
            return true;
        }
    }
    return false;
}

std::string CCGDataDb::readJobConfigName(int id, bool alternative)
{
    const KVEJobConfigModel* row = cachedJobConfig(id);
    if (row == nullptr) {
        return "ERROR";
    }
    // Tested ahead of the alternative, so a group-2 row gives its name even when name2 is set and
    // asked for.
    if (row->getGroupId() == 2) {
        return row->getName();
    }
    if (alternative) {
        std::string name2 = row->getName2();
        if (!name2.empty()) {
            return name2;
        }
    }
    return row->getName();
}

KVEJobConfigModel* CCGDataDb::readJobConfigAt(int id)
{
    // The row is shared with the cache: a change made through this pointer shows in later
    // look-ups, and the next open replaces the cache that holds it. The row made below for an
    // unknown id is not added to the cache.
    if (KVEJobConfigModel* row = cachedJobConfig(id)) {
        return row;
    }
    KVEJobConfigModel* none = KVEJobConfigModel::create();
    none->setId(-1);
    return none;
}

std::string CCGDataDb::readJobConfigDescription(int id)
{
    const KVEJobConfigModel* row = cachedJobConfig(id);
    return row != nullptr ? row->getDesc() : "No description";
}

std::string CCGDataDb::readJobConfigIcon(int id)
{
    const KVEJobConfigModel* row = cachedJobConfig(id);
    return row != nullptr ? row->getPngPath() : kQuestionIcon;
}

// Searches the group-2 cache from the front. If it holds a row with _id 12 and option3 4, the id
// 12 gives 4, while an id that belongs to another group comes back unchanged.
int CCGDataDb::readJobConfigGroup2Option3(int id)
{
    if (m_group2JobConfigs == nullptr) {
        return id;
    }
    for (sg::SGObject* object : *m_group2JobConfigs) {
        const auto* row = static_cast<const KVEJobConfigModel*>(object);
        if (row->getId() == id) {
            return row->getOption3();
        }
    }
    return id;
}

KVEJobConfigModel* CCGDataDb::readJobConfig(int id)
{
    KVEJobConfigModel* config = KVEJobConfigModel::create();
    CppSQLite3Buffer sql;
    CppSQLite3Query row = m_db->execQuery(sql.format("SELECT * FROM JobConfig WHERE _id = %d LIMIT 1;", id));
    if (row.eof()) {
        config->setId(-1);
        config->setName("UNKNOWN");
        config->setPngPath(kQuestionIcon);
        return config;
    }
    fillJobConfig(row, config);
    // Has to follow fillJobConfig, which would otherwise overwrite the icon with the empty text of
    // a NULL column.
    config->setPngPath(row.getStringField("pngPath", kQuestionIcon));
    return config;
}

// prepareStatements fills the group-2 cache through this method, so the sort by option6 also sets
// the order of the cached rows.
sg::SGArray* CCGDataDb::readJobConfigsByGroup(int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readList<KVEJobConfigModel>(
        m_db->execQuery(sql.format("SELECT * FROM JobConfig WHERE groupId = %d ORDER BY option6;", groupId)),
        fillJobConfig);
}

sg::SGDictionary* CCGDataDb::readJobConfigs()
{
    sg::SGDictionary* configs = sg::SGDictionary::create();
    for (CppSQLite3Query rows = m_db->execQuery("SELECT * FROM JobConfig;"); !rows.eof(); rows.nextRow()) {
        KVEJobConfigModel* config = KVEJobConfigModel::create();
        fillJobConfig(rows, config);
        // The key is taken from the filled model, so the fill has to come first. An empty table
        // skips the loop and gives an empty dictionary, not null.
        configs->setObject(config, config->getId());
    }
    return configs;
}
