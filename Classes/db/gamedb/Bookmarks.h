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

// The colour a zone's star shows: 0 when the zone has no row.
int zoneBookmarkType(CCGGameDb& db, int mapZoneId);
// One click on a zone's star, from whatever the save holds now (another
// screen may have moved it since this one was drawn): the next colour is
// written as the zone's only row, its title kept. Run inside the caller's
// step; the new colour.
int cycleZoneBookmark(CCGGameDb& db, int mapZoneId);

}  // namespace gamedb
