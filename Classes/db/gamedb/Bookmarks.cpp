// The coloured stars the captain puts on landing zones.
#include "db/gamedb/Bookmarks.h"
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

KVEGameZoneBookmarkModel* gamedb::readGameZoneBookmark(CCGGameDb& db, int mapZoneId)
{
    return gamedb::preparedOne<KVEGameZoneBookmarkModel>(db.stmtReadZoneBookmarks, fillBookmark, mapZoneId);
}

int gamedb::deleteGameZoneBookmarks(CCGGameDb& db, int mapZoneId)
{
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameZoneBookmark WHERE mapZoneId = %d;", mapZoneId);
}

int gamedb::insertGameZoneBookmark(CCGGameDb& db, KVEGameZoneBookmarkModel* bookmark)
{
    // The title goes in as a quoted literal (%Q): whatever the player typed
    // stays text.
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (%d, "
                             "%d, %Q);",
                             bookmark->getMapZoneId(), bookmark->getBookmarkTypeId(), bookmark->getBookmarkTitle());
}
