/*
 * Keeps the profile's maps, captain templates, options, career summaries and unlocks in SQLite
 * tables, creating and seeding the tables when they are missing. Statements are formatted as text,
 * and rows become model objects through the fill functions of CoreDbRows.h. A career is spread
 * over a Games row, a CoreData row with the same _id and the Map row named by region_id; the reads
 * inner-join the three, so a career lacking one of them is not found. Work that spans several
 * statements, or a row and its file, mostly runs inside runAtomically or a savepoint so that its
 * parts stand or fall together.
 */
#include "db/coredb/KV2CoreDb.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <array>
#include <initializer_list>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/SGArray.h"
#include "db/coredb/CoreDbRows.h"
#include "base/SGDictionary.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"

namespace {

// AUTOINCREMENT makes SQLite remember the highest id in sqlite_sequence, even after rows are
// deleted. insertMap reads and raises that counter.
constexpr const char* kCreateMap =
    "CREATE TABLE Map (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, desc TEXT, mapSeed TEXT);";
constexpr const char* kCreateTemplate =
    "CREATE TABLE Template (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, desc TEXT, priAttributes INTEGER, "
    "priSkills INTEGER, priProfession INTEGER, priShip INTEGER, priContacts INTEGER, professionId INTEGER);";
constexpr const char* kCreateOption =
    "CREATE TABLE Option (_id INTEGER PRIMARY KEY AUTOINCREMENT, optionKey INTEGER, optionValue INTEGER, "
    "optionGroup INTEGER);";
// _id is no number of its own here: insertCoreData fills it with the id of the career's Games row,
// which the joins rely on.
constexpr const char* kCreateCoreData =
    "CREATE TABLE CoreData (_id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER, factionId INTEGER, shipId "
    "INTEGER, turn INTEGER, status INTEGER, shipName TEXT);";
constexpr const char* kCreateUnlock2 =
    "CREATE TABLE Unlock2 (_id INTEGER PRIMARY KEY AUTOINCREMENT, lockId INTEGER, gameId INTEGER, date TEXT, "
    "unlockTypeId INTEGER);";

// The fixed _id 1 is what refreshDefaultMap deletes before it inserts this row again.
constexpr const char* kInsertDefaultMapV2 =
    "INSERT INTO Map (_id, name, desc, mapSeed) VALUES (1, 'Default Map v2', 'The new default map.', "
    "'kv-v02-42-2-53091310');";
constexpr const char* kInsertDefaultMapV1 =
    "INSERT INTO Map (_id, name, desc, mapSeed) VALUES (2, 'Default Map', 'The default map build.', "
    "'kv-v01-32-4-190827144');";

// These inserts name no columns, so their values follow the column order of kCreateTemplate. The
// first row reads priAttributes 4, priSkills 1, priProfession 3, priShip 2, priContacts 5,
// professionId 3. The template files use another order (contacts, ship, profession), so the same
// priorities appear there as 4, 1, 5, 2, 3.
constexpr const char* kInsertDefaultTemplates[] = {
    "INSERT INTO Template VALUES(1,'Corsair (Pirate)','Prioritizes Skills and Ship',4,1,3,2,5,3);",
    "INSERT INTO Template VALUES(2,'Nomad (Explorer)','Prioritizes Skills and Contacts',4,1,5,3,2,6);",
    "INSERT INTO Template VALUES(3,'Tracker (Bounty Hunter)','Prioritizes XP and Ship',4,5,1,2,3,1);",
    "INSERT INTO Template VALUES(4,'Traveler (Smuggler)','Prioritizes Attributes and Contacts',1,5,4,3,2,2);",
};

// The captain template file's integer keys, in the order the files hold them.
constexpr std::array<const char*, 30> kTemplateKeys = {
    "PriorityAttributes", "PrioritySkills", "PriorityContacts", "PriorityShip", "PriorityProfession",
    "SkLightFirearms",    "SkHeavyFirearms", "SkMelee",         "SkEvasion",    "SkTactics",
    "SkStealth",          "SkGunnery",       "SkPilot",         "SkShipOps",    "SkRepair",
    "SkElectronics",      "SkNavigation",    "SkDoctor",        "SkCommand",    "SkNegotiate",
    "SkIntimidate",       "SkExplorer",      "AttQuickness",    "AttStrength",  "AttFortitude",
    "AttWisdom",          "AttCharisma",     "AttResilience",   "ShipId",       "ProfessionId",
};

struct DefaultTemplate {
    // Matched to kTemplateKeys by index. A key added there needs a value at the same place in each
    // row below, because a row that is too short compiles and fills its end with 0.
    std::array<int, kTemplateKeys.size()> values;
    // An initializer_list does not own its elements; they live as long as the static table that is
    // brace-initialised with them.
    std::initializer_list<int> contactIds;
};

// Priorities and profession agree with the template's row above.
const DefaultTemplate kDefaultTemplates[] = {
    {{4, 1, 5, 2, 3, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 9, 0, 8, 8, 20, 14, 14, 12, 3, 3}, {1}},
    {{4, 1, 2, 3, 5, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 10, 12, 12, 16, 14, 11, 11, 7, 6},
     {10, 11, 8, 7, 4, 1}},
    {{4, 5, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 14, 12, 16, 14, 8, 1},
     {5, 6, 15, 8}},
    {{1, 5, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 14, 30, 30, 24, 24, 7, 2},
     {1, 4, 2, 5, 7, 8}},
};
// Template ids run from 1 to this count and pick entry id - 1, so the table above must keep the
// order and number of the rows in kInsertDefaultTemplates.
constexpr int kDefaultTemplateCount = static_cast<int>(std::size(kDefaultTemplates));

// The tabs are plain white space to SQLite. Newest careers come first; a playDate that datetime()
// cannot read becomes NULL and sorts last.
constexpr const char* kCareerList =
    "SELECT * FROM Games \t\t\t   INNER JOIN CoreData on Games._id = CoreData._id\t\t\t   INNER JOIN Map ON "
    "Map._id = Games.region_id\t\t\t   ORDER BY datetime(playDate) DESC;";
// One career by its id.
constexpr const char* kCareerById = "SELECT * FROM Games INNER JOIN CoreData on Games._id = CoreData._id INNER JOIN "
                                    "Map ON Map._id = Games.region_id WHERE Games._id = %d;";

using coredb::fillCareer;
using coredb::fillMap;
using coredb::fillOption;
using coredb::fillTemplate;
using coredb::fillUnlock;

// The only kind of unlock that is earned in play and read back.
constexpr int kUnlockEarnedInPlay = 1;
// countOptionsWithValue always asks about the region map's key bindings.
constexpr int kRegionMapKeyGroup = 1;

// The highest map id with a file "map_<n>.db" (or a name made from it) in
// the folder; 0 when there is none.
long highestMapFileIn(const std::string& folder)
{
    long highest = 0;
    // With the error code the iterator does not throw for a folder it cannot read: the loop ends,
    // and the highest id found so far, or 0, is returned.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("map_", 0) != 0) {
            continue;
        }
        // Parsing starts after the four characters of "map_" and takes at most nine digits, so the
        // number fits an int id and std::stol cannot overflow. "map_12.db" stops at index 6, finds
        // ".db" there and gives 12. "map_12.db-journal" counts as 12 too, while "map_.db" and a
        // ten-digit number are passed over.
        size_t digits = 4;
        while (digits < name.size() && digits < 13 && name[digits] >= '0' && name[digits] <= '9') {
            ++digits;
        }
        if (digits > 4 && name.compare(digits, 3, ".db") == 0) {
            highest = std::max(highest, std::stol(name.substr(4, digits - 4)));
        }
    }
    return highest;
}

}  // namespace

KV2CoreDb::KV2CoreDb() = default;

KV2CoreDb::~KV2CoreDb() = default;

// Existing tables are left as they are, so this can run on each open. Map and Template have
// functions of their own because they also need their default rows.
void KV2CoreDb::createTables()
{
    if (!hasTable("Map")) {
        createMapTable();
    }
    if (!hasTable("Template")) {
        createTemplateTable();
    }
    createTableIfMissing("Option", kCreateOption);
    createTableIfMissing("CoreData", kCreateCoreData);
    createTableIfMissing("Unlock2", kCreateUnlock2);
}

// Deletes template_1.json to template_4.json without looking at what they hold, so it must not run
// for a profile whose templates are to be kept. A file that is missing or cannot be removed is
// passed over.
void KV2CoreDb::removeNewProfileFiles()
{
    for (int templateId = 1; templateId <= kDefaultTemplateCount; ++templateId) {
        std::error_code ignored;
        std::filesystem::remove(templateFilePath(templateId), ignored);
    }
}

void KV2CoreDb::createMapTable()
{
    // createTables checks only that the table exists. A Map table left without its default rows
    // would therefore not be seeded at the next open, so the table and rows are made together.
    runAtomically([this] {
        m_db->execDML(kCreateMap);
        m_db->execDML(kInsertDefaultMapV2);
        m_db->execDML(kInsertDefaultMapV1);
    });
}

// The files are written only together with the table, so a failed write
// undoes the table too and the next open tries again.
void KV2CoreDb::createTemplateTable()
{
    runAtomically([this] {
        m_db->execDML(kCreateTemplate);
        for (const char* insert : kInsertDefaultTemplates) {
            m_db->execDML(insert);
        }
        for (int templateId = 1; templateId <= kDefaultTemplateCount; ++templateId) {
            const std::string path = templateFilePath(templateId);
            const std::string text = defaultTemplateText(templateId);
            if (!sg::sgWriteFileAtomically(path, text.data(), text.size())) {
                // Throwing out of the lambda is what undoes the table and its rows. Files already
                // written for lower ids stay, and the next attempt writes them again.
                throw CppSQLite3Exception(CPPSQLITE_ERROR, "Could not write the captain template file " + path);
            }
        }
    });
}

// Fails on the primary key while a row with _id 1 exists, so refreshDefaultMap deletes that row
// first.
void KV2CoreDb::insertDefaultMapV2() { m_db->execDML(kInsertDefaultMapV2); }

bool KV2CoreDb::refreshDefaultMap()
{
    // Acts on version 1 alone. Version 0, SQLite's default, and version 2 both return false, and
    // since the version is raised along with the row, a second call changes nothing.
    if (m_db->execScalar("pragma user_version;", 0) != 1) {
        return false;
    }
    runAtomically([this] {
        m_db->execDML("DELETE FROM Map WHERE _id = 1;");
        insertDefaultMapV2();
        m_db->execDML("pragma user_version=2;");
    });
    return true;
}

// Builds the JSON of a default template: the integer keys in table order, then contactList as an
// array of objects with one contactId each. Ids outside 1 to 4, such as 0 or 5, give an empty
// string.
std::string KV2CoreDb::defaultTemplateText(int templateId)
{
    if (templateId < 1 || templateId > kDefaultTemplateCount) {
        return "";
    }
    const DefaultTemplate& source = kDefaultTemplates[templateId - 1];
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (size_t i = 0; i < kTemplateKeys.size(); ++i) {
        writer.Key(kTemplateKeys[i]);
        writer.Int(source.values[i]);
    }
    writer.Key("contactList");
    writer.StartArray();
    for (const int contactId : source.contactIds) {
        writer.StartObject();
        writer.Key("contactId");
        writer.Int(contactId);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The row's _id in the file name is what ties a template row to its file: row 3 belongs to
// template_3.json in the writable folder.
std::string KV2CoreDb::templateFilePath(int templateId)
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "template_" + std::to_string(templateId) +
           ".json";
}

sg::SGArray* KV2CoreDb::readMaps()
{
    return gamedb::readList<KVEMapModel>(m_db->execQuery("SELECT * FROM Map;"), fillMap);
}

KVEMapModel* KV2CoreDb::readMap(int mapId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Map WHERE _id = %d LIMIT 1", mapId);
    return gamedb::readOne<KVEMapModel>([&] { return m_db->execQuery(sql); }, fillMap);
}

int KV2CoreDb::countMaps() { return m_db->execScalar("SELECT COUNT(_id) FROM Map", 0); }

int KV2CoreDb::insertMap(KVEMapModel* map)
{
    // A new galaxy never takes the id of a map file on disk: a profile that
    // lost its Map rows would otherwise have the file of a galaxy that older
    // saves play on replaced by the new one.
    const long highest = highestMapFileIn(sg::SGFileUtils::sharedFileUtils()->getWritablePath());
    // The counter may be ahead of the highest row, because it still remembers deleted maps, so the
    // larger of the two is taken.
    const long used = std::max<long>(m_db->execScalar("SELECT IFNULL(MAX(_id), 0) FROM Map;", 0),
                                     m_db->execScalar("SELECT IFNULL(MAX(seq), 0) FROM sqlite_sequence WHERE name = 'Map';", 0));
    // With rows up to 2 and a file map_7.db, highest is 7 and used is 2: the counter becomes 7 and
    // the new map gets id 8. When no file is ahead, SQLite's own counting is left alone.
    if (highest > used) {
        CppSQLite3Buffer bump;
        // sqlite_sequence has no unique key on name, so the old entry goes first; inserting alone
        // could leave two entries for Map.
        m_db->execDML("DELETE FROM sqlite_sequence WHERE name = 'Map';");
        m_db->execDML(bump.format("INSERT INTO sqlite_sequence (name, seq) VALUES ('Map', %ld);", highest));
    }
    CppSQLite3Buffer sql;
    // %Q puts the text in quotes and doubles any apostrophe in it, so a name such as O'Neil stays
    // one SQL string. The other inserts of player text rely on it too.
    sql.format("INSERT INTO Map (name, desc, mapSeed) VALUES (%Q, %Q, %Q);", map->getName().c_str(),
               map->getDesc().c_str(), map->getMapSeed().c_str());
    m_db->execDML(sql);
    // Has to follow the insert directly: another insert on this connection in between would change
    // the id it returns.
    return lastInsertId();
}

// Removes the row alone. Careers whose region_id names this map drop out of the joined reads, and
// a map file still on disk keeps its id from being reused through insertMap.
int KV2CoreDb::deleteMap(int mapId)
{
    CppSQLite3Buffer sql;
    sql.format("DELETE FROM Map WHERE _id = %d;", mapId);
    return m_db->execDML(sql);
}

sg::SGArray* KV2CoreDb::readTemplates()
{
    return gamedb::readList<KVETemplateModel>(m_db->execQuery("SELECT * FROM Template;"), fillTemplate);
}

int KV2CoreDb::countTemplates() { return m_db->execScalar("SELECT COUNT(_id) FROM Template", 0); }

// Writes the row without a template file; insertTemplateWithFile adds both.
int KV2CoreDb::insertTemplate(KVETemplateModel* templateModel)
{
    CppSQLite3Buffer sql;
    sql.format("INSERT INTO Template (name,desc,priAttributes,priSkills,priProfession,priShip,priContacts,"
               "professionId  ) VALUES (%Q,%Q,%d,%d,%d,%d,%d,%d);",
               templateModel->getName().c_str(), templateModel->getDesc().c_str(), templateModel->getPriAttributes(),
               templateModel->getPriSkills(), templateModel->getPriProfession(), templateModel->getPriShip(),
               templateModel->getPriContacts(), templateModel->getProfessionId());
    m_db->execDML(sql);
    return lastInsertId();
}

int KV2CoreDb::insertTemplateWithFile(KVETemplateModel* templateModel, const std::string& fileText)
{
    int templateId = -1;
    std::string writtenPath;
    try {
        runAtomically([&] {
            // The row goes first because its new id is part of the file name.
            templateId = insertTemplate(templateModel);
            const std::string path = templateFilePath(templateId);
            int why = 0;
            if (!sg::sgWriteFileAtomically(path, fileText.data(), fileText.size(), &why)) {
                throw CppSQLite3Exception(CPPSQLITE_ERROR, sg::sgSystemReason(why).c_str(), why, path);
            }
            // Set once the file is written, so the catch block removes a file made by this call
            // and leaves the disk alone if the insert or the write itself failed.
            writtenPath = path;
        });
    } catch (const CppSQLite3Exception&) {
        // The row is rolled back; a file that made it to disk before the
        // release failed would name a row that does not exist.
        if (!writtenPath.empty()) {
            std::remove(writtenPath.c_str());
        }
        throw;
    }
    return templateId;
}

// Deletes the row; the template's JSON file is not touched here.
int KV2CoreDb::deleteTemplate(int templateId)
{
    CppSQLite3Buffer sql;
    sql.format("DELETE FROM Template WHERE _id = %d;", templateId);
    return m_db->execDML(sql);
}

int KV2CoreDb::insertCoreData(KVECoreDataModel* coreData)
{
    // An id of 0 or -1 means there is no Games row yet. Without this check the summary would be
    // stored under an id that does not belong to the career.
    if (coreData->getId() <= 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "A career summary needs the _id of its Games row");
    }
    CppSQLite3Buffer sql;
    // OR REPLACE lets a career that already has a summary be written again: the old row is
    // replaced as a whole instead of the insert failing on _id.
    sql.format("INSERT OR REPLACE INTO CoreData (_id, level, factionId, shipId, turn, status, shipName) VALUES "
               "(%d, %d, %d, %d, %d, %d, %Q);",
               coreData->getId(), coreData->getLevel(), coreData->getFactionId(), coreData->getShipId(),
               coreData->getTurn(), coreData->getStatus(), coreData->getShipName().c_str());
    m_db->execDML(sql);
    return lastInsertId();
}

// factionId is not among the columns set, so it keeps the value given by insertCoreData. No row is
// created when the career has no summary; the count of changed rows is then 0.
int KV2CoreDb::updateCoreData(KVECoreDataModel* coreData)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE CoreData set level=%d, shipId=%d, turn=%d, status=%d, shipName=%Q WHERE _id = %d ;",
               coreData->getLevel(), coreData->getShipId(), coreData->getTurn(), coreData->getStatus(),
               coreData->getShipName().c_str(), coreData->getId());
    return m_db->execDML(sql);
}

// The Games row stays, yet without its summary the career no longer appears in the joined reads.
int KV2CoreDb::deleteCoreData(int gameId)
{
    CppSQLite3Buffer sql;
    sql.format("DELETE FROM CoreData WHERE _id = %d;", gameId);
    return m_db->execDML(sql);
}

// Puts a career back whose Games row is gone, under its old id. Returns false and changes nothing
// when the career is null, has no positive id or is still listed in Games.
bool KV2CoreDb::relistCareer(KVECoreDataModel* career)
{
    CppSQLite3Buffer sql;
    if (career == nullptr || career->getId() <= 0 ||
        m_db->execScalar(sql.format("SELECT COUNT(_id) FROM Games WHERE _id = %d;", career->getId()), 0) != 0) {
        return false;
    }
    runAtomically([&] {
        CppSQLite3Buffer statement;
        // Without a Map row the inner join would hide the career again. A missing row is made
        // under the old region_id, so the career keeps pointing at the same map; an existing row
        // is left as it is.
        if (m_db->execScalar(statement.format("SELECT COUNT(_id) FROM Map WHERE _id = %d;", career->getRegion_id()),
                             0) == 0) {
            m_db->execDML(statement.format("INSERT INTO Map (_id, name, desc, mapSeed) VALUES (%d, %Q, %Q, %Q);",
                                           career->getRegion_id(), career->getName().c_str(),
                                           "The galaxy of a captain found on disk.", career->getMapSeed().c_str()));
        }
        // active is written as 0, so a career put back does not become the one that
        // readGamesWithCoreDataByActive looks for. playDate is the present local time, which
        // places it near the top of the career list.
        m_db->execDML(statement.format(
            "INSERT INTO Games (_id, difficult, game_title, character_id, active, rUsed, rHash, game_setup1, "
            "game_setup2, region_id, turn, playDate) VALUES (%d, %d, %Q, %d, 0, 0, 1, %Q, %Q, %d, %d, "
            "datetime('now', 'localtime'));",
            career->getId(), career->getDifficult(), career->getGame_title().c_str(), career->getCharacter_id(),
            career->getGame_setup1().c_str(), career->getGame_setup2().c_str(), career->getRegion_id(),
            career->getTurn()));
        // Any summary left under this id is replaced, so a career that lost just its Games row can
        // be put back as well.
        insertCoreData(career);
    });
    return true;
}

sg::SGArray* KV2CoreDb::readGamesWithCoreData()
{
    return gamedb::readList<KVECoreDataModel>(m_db->execQuery(kCareerList),
                                              [](const CppSQLite3Query& row, KVECoreDataModel* career) {
                                                  fillCareer(row, career, true);
                                              });
}

KVECoreDataModel* KV2CoreDb::readGamesWithCoreDataByActive()
{
    CppSQLite3Buffer sql;
    // Looks for active = 1. The model's playDate is not taken from the row here, unlike in
    // readGamesWithCoreData.
    sql.format("SELECT * FROM Games\t\t\t   INNER JOIN CoreData on Games._id = CoreData._id\t\t\t   INNER JOIN Map "
               "ON Map._id = Games.region_id\t\t\t   WHERE active = %d;",
               1);
    return gamedb::readOne<KVECoreDataModel>([&] { return m_db->execQuery(sql); },
                                             [](const CppSQLite3Query& row, KVECoreDataModel* career) {
                                                 fillCareer(row, career, false);
                                             });
}

KVECoreDataModel* KV2CoreDb::readGamesWithCoreDataById(int gameId)
{
    CppSQLite3Buffer sql;
    sql.format(kCareerById, gameId);
    return gamedb::readOne<KVECoreDataModel>([&] { return m_db->execQuery(sql); },
                                             [](const CppSQLite3Query& row, KVECoreDataModel* career) {
                                                 fillCareer(row, career, false);
                                             });
}

// Refills an object the caller already holds, so everyone who keeps a pointer to it sees the new
// values. When it returns false, because there is no usable id or no joined row, the object is
// unchanged.
bool KV2CoreDb::rereadCareer(KVECoreDataModel* career, bool withPlayDate)
{
    if (career == nullptr || career->getId() <= 0) {
        return false;
    }
    CppSQLite3Buffer sql;
    sql.format(kCareerById, career->getId());
    CppSQLite3Query row = m_db->execQuery(sql);
    if (row.eof()) {
        return false;
    }
    fillCareer(row, career, withPlayDate);
    return true;
}

// Adds to the dictionary without emptying it: entries whose key has no stored row stay.
// keepStoredOption relies on this to lay stored rows over the defaults.
void KV2CoreDb::readOptions(int group, sg::SGDictionary* options)
{
    // Rows come in ascending _id (the table has no other index), so for each
    // key the row written last, of either group, is the one that stays.
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Option WHERE optionGroup = %d OR optionGroup = 0;", group);
    for (CppSQLite3Query row = m_db->execQuery(sql); !row.eof(); row.nextRow()) {
        KVEOptionModel* option = KVEOptionModel::create();
        fillOption(row, option);
        options->setObject(option, option->getOptionKey());
    }
}

// Does not look for an existing row with the same key and group. A second one is simply added, and
// readOptions then lets the later row win.
int KV2CoreDb::insertOption(KVEOptionModel* option)
{
    CppSQLite3Buffer sql;
    sql.format("INSERT INTO Option (optionKey,optionValue,optionGroup  ) VALUES (%d,%d,%d);", option->getOptionKey(),
               option->getOptionValue(), option->getOptionGroup());
    m_db->execDML(sql);
    return lastInsertId();
}

// Finds the row by _id alone, so an option that was not stored yet, with id -1, changes nothing
// and gives 0.
int KV2CoreDb::updateOption(KVEOptionModel* option)
{
    CppSQLite3Buffer sql;
    sql.format("UPDATE Option set optionKey=%d,optionValue=%d,optionGroup=%d where _id = %d ;", option->getOptionKey(),
               option->getOptionValue(), option->getOptionGroup(), option->getId());
    return m_db->execDML(sql);
}

void KV2CoreDb::storeOption(sg::SGDictionary* options, int key, int value, int newGroup)
{
    // No dictionary, no entry under the key and an object of another type all end as a null entry,
    // which is treated as a new option.
    auto* entry = options != nullptr ? dynamic_cast<KVEOptionModel*>(options->objectForKey(key)) : nullptr;
    // An entry can be in the dictionary with no row behind it, marked by id -1. Its first change
    // inserts a row and later ones update it.
    const int rowId = entry != nullptr ? entry->getId() : -1;
    // An existing entry keeps its own group; newGroup counts only when there is none.
    const int group = entry != nullptr ? entry->getOptionGroup() : newGroup;
    // The change is made on a separate object, so the dictionary's entry keeps its old value until
    // the database step has been released.
    KVEOptionModel* row = KVEOptionModel::createWithValues(group, key, value);
    row->setId(rowId);
    try {
        KVESavepoint step(*m_db, "store_option");
        if (rowId == -1) {
            row->setId(insertOption(row));
        } else {
            updateOption(row);
        }
        step.release();
    } catch (...) {
        if (options != nullptr) {
            keepStoredOption(options, group, key);
        }
        // Any exception that keepStoredOption caught has been dealt with by now, so this passes on
        // the failure of the write itself.
        throw;
    }
    if (entry == nullptr) {
        if (options != nullptr) {
            options->setObject(row, key);
        }
        return;
    }
    // The entry is changed in place, so pointers to it stay valid. Taking over the id matters
    // after an insert: with -1 left in place, the next change would add a second row.
    entry->setOptionValue(value);
    entry->setId(row->getId());
}

// Brings one key back in line with the profile after a failed write. It builds a scratch
// dictionary from the game group's defaults, then those of the given group, then the stored rows,
// each laid over the one before, and copies over just the entry for key.
void KV2CoreDb::keepStoredOption(sg::SGDictionary* options, int group, int key)
{
    sg::SGDictionary* stored = sg::SGDictionary::create();
    KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, stored);
    if (group != kOptionGroupGame) {
        KVEOptionModel::createDefaultKeyBindings(group, stored);
    }
    try {
        readOptions(group, stored);
    } catch (const std::exception& failure) {
        // The failure stops here so that storeOption can still report the first one; options then
        // keeps the entry it had.
        sg::SGLog("The option %d could not be read again from the profile: %s", key, failure.what());
        return;
    }
    if (sg::SGObject* option = stored->objectForKey(key)) {
        options->setObject(option, key);
    } else {
        // Neither a default nor a stored row exists for the key, so an entry left in the
        // dictionary would show a value the profile does not have.
        options->removeObjectForKey(key);
    }
}

// Counts stored rows; a default key binding that has no row in Option is not seen here.
int KV2CoreDb::countOptionsWithValue(int value)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT COUNT(_id) FROM Option WHERE optionGroup = %d AND optionValue = %d;", kRegionMapKeyGroup, value);
    return m_db->execScalar(sql, 0);
}

sg::SGArray* KV2CoreDb::readUnlocksByType()
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Unlock2 WHERE unlockTypeId = %d;", kUnlockEarnedInPlay);
    return gamedb::readList<KVEUnlock2Model>(m_db->execQuery(sql), fillUnlock);
}

sg::SGDictionary* KV2CoreDb::readUnlockDictionary()
{
    sg::SGDictionary* unlocks = sg::SGDictionary::create();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Unlock2 WHERE unlockTypeId = %d;", kUnlockEarnedInPlay);
    for (CppSQLite3Query row = m_db->execQuery(sql); !row.eof(); row.nextRow()) {
        KVEUnlock2Model* unlock = KVEUnlock2Model::create();
        fillUnlock(row, unlock);
        // Keyed by lockId, so if a lock has several rows, the one read last stays.
        unlocks->setObject(unlock, unlock->getLockId());
    }
    return unlocks;
}

// Adds a row without checking whether the lock is already open; isUnlocked can tell beforehand.
int KV2CoreDb::insertUnlock(KVEUnlock2Model* unlock)
{
    CppSQLite3Buffer sql;
    sql.format("INSERT INTO Unlock2 (lockId, gameId, date, unlockTypeId) VALUES (%d, %d, %Q, %d);", unlock->getLockId(),
               unlock->getGameId(), unlock->getDate().c_str(), unlock->getUnlockTypeId());
    m_db->execDML(sql);
    return lastInsertId();
}

// Returns a count, not a yes or no: LIMIT 1 applies to the single row that COUNT yields, so two
// rows for a lock give 2. Rows of any unlockTypeId count, whereas the two read functions above
// take type 1 alone.
int KV2CoreDb::isUnlocked(int lockId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT COUNT(_id) FROM Unlock2 WHERE lockId = %d LIMIT 1;", lockId);
    return m_db->execScalar(sql, 0);
}
