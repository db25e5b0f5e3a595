#pragma once

class CCGGameDb;
class KVEGameZoneBookmarkModel;

// The coloured stars the captain puts on landing zones.
// Each operation runs on the open save database it is given.
namespace gamedb {

// bookmarkTypeId 0 none, 1 to 4 gold, red, blue, green. _id -1 when the
// zone has no row.
KVEGameZoneBookmarkModel* readGameZoneBookmark(CCGGameDb& db, int mapZoneId);
int deleteGameZoneBookmarks(CCGGameDb& db, int mapZoneId);
// The title is the player's text: it reaches the SQL only as a quoted
// literal. The new _id; the model is left as it was.
int insertGameZoneBookmark(CCGGameDb& db, KVEGameZoneBookmarkModel* bookmark);

}  // namespace gamedb
