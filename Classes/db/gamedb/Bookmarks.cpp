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

// Runs the statement cached on db instead of formatting SQL, so the save's statements must be
// compiled first.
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

// Both a zone without a row (id -1) and a stored row of type 0 give 0.
int gamedb::zoneBookmarkType(CCGGameDb& db, int mapZoneId)
{
    KVEGameZoneBookmarkModel* bookmark = readGameZoneBookmark(db, mapZoneId);
    return bookmark != nullptr && bookmark->getId() != -1 ? bookmark->getBookmarkTypeId() : 0;
}

int gamedb::cycleZoneBookmark(CCGGameDb& db, int mapZoneId)
{
    KVEGameZoneBookmarkModel* bookmark = readGameZoneBookmark(db, mapZoneId);
    const bool stored = bookmark->getId() != -1;
    // A zone without a row starts from 0 and becomes 1; a stored 2 becomes 3; a stored 4 becomes
    // 5, which wraps to 0.
    int type = (stored ? bookmark->getBookmarkTypeId() : 0) + 1;
    if (type > 4) {
        type = 0;
    }
    bookmark->setBookmarkTypeId(type);
    bookmark->setMapZoneId(mapZoneId);
    // The delete clears every row of the zone before the insert, which keeps the row single and
    // gives it a new _id. These are two separate statements, so only the caller's step can bring
    // the old row back if the insert fails. Type 0 is written as a row too, which is how the title
    // outlives a star that is switched off.
    if (stored) {
        deleteGameZoneBookmarks(db, mapZoneId);
    }
    insertGameZoneBookmark(db, bookmark);
    return type;
}
