// The coloured stars the captain puts on landing zones.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameZoneBookmarkModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

void fillBookmark(const CppSQLite3Query& row, KVEGameZoneBookmarkModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setBookmarkTypeId(readInt(row, "bookmarkTypeId"));
    m->setBookmarkTitle(readText(row, "bookmarkTitle"));
}

}  // namespace

KVEGameZoneBookmarkModel* CCGGameDb::readGameZoneBookmark(int mapZoneId)
{
    return gamedb::preparedOne<KVEGameZoneBookmarkModel>(stmtReadZoneBookmarks, fillBookmark, mapZoneId);
}

int CCGGameDb::deleteGameZoneBookmarks(int mapZoneId)
{
    return gamedb::runChange(*m_db, "DELETE FROM GameZoneBookmark WHERE mapZoneId = %d;", mapZoneId);
}

int CCGGameDb::insertGameZoneBookmark(KVEGameZoneBookmarkModel* bookmark)
{
    // The title goes in as a quoted literal (%Q): whatever the player typed
    // stays text.
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (%d, "
                             "%d, %Q);",
                             bookmark->getMapZoneId(), bookmark->getBookmarkTypeId(), bookmark->getBookmarkTitle());
}
