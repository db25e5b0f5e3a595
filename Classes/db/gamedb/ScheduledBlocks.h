#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameBlockContactModel;
class KVEGameBlockPlanetModel;
class KVEGameBlockZoneModel;

// Story blocks scheduled for later: in a zone, on a planet, in a region or
// with a contact, each due from its turn on (-1: at once).
// Each operation runs on the open save database it is given.
namespace gamedb {

// A row is due from its turn on (-1: at once). Zone rows with a negative
// zone, planet and region rows with -1 are due everywhere.
// The zone's due rows and every due row of a negative zone, earliest first.
sg::SGArray* readGameBlocksZone(CCGGameDb& db, int zoneId, int currentTurn);
// The block's first zone row, due or not.
KVEGameBlockZoneModel* readGameBlockZoneByBlockId(CCGGameDb& db, int blockId);
int insertGameBlockZone(CCGGameDb& db, KVEGameBlockZoneModel* block);
// Adds the turns to the turn of every zone row of the block.
void delayGameBlockZone(CCGGameDb& db, int blockId, int turns);
// One due row of the planet.
KVEGameBlockPlanetModel* readGameBlockPlanet(CCGGameDb& db, int planetId, int currentTurn);
int insertGameBlockPlanet(CCGGameDb& db, KVEGameBlockPlanetModel* block);
// The region's due rows, earliest first (readGameBlocks() reads them all).
sg::SGArray* readGameBlocks(CCGGameDb& db, int regionId, int currentTurn);
// One due row of the contact.
KVEGameBlockContactModel* readGameBlockContact(CCGGameDb& db, int contactId, int currentTurn);
int insertGameBlockContact(CCGGameDb& db, KVEGameBlockContactModel* block);
// Every row of the block in all four tables, all or nothing; the rows removed.
int deleteGameBlockAll(CCGGameDb& db, int blockId);

// A story block a screen has settled to play (a mission step's result,
// after the step was carried out, or a block a story chain queued behind the
// one that named it), with the contact it is played with, the mission it
// closes and the faction whose standing it is played with (-1: the
// contact's, else the region's); the row goes in the step that plays the
// block, so that a game made again from the save before then plays it. A
// queued block had its codes tested and held (by the chain that queued it,
// or the screen that settled it): they are not asked again, its bounds are;
// any other is tested when it is first played, and marked queued in the
// step of that test. An
// offered row keeps the choice its block (a block group's) offered, open
// until the captain's pick: its options are the blocks offered, in the
// order they were shown, and relaunch whether a dialogue pick brings the
// group back. A court row (courtEventId, the court's cinema event) keeps a
// court audience open until it is left: its members are its options, each
// with the name and the portrait it was shown with.
struct DueBlock {
    int id = -1;
    int blockId = 0;
    int contactId = 0;
    int missionId = 0;
    int factionId = -1;
    bool queued = false;
    bool offered = false;
    bool relaunch = false;
    int courtEventId = 0;
    // A region's story the map tested as it was entered: it plays as the
    // map plays its stories.
    bool mapStory = false;
};
// A member of a court kept open: the block speaking with it starts.
struct DueCourtMember {
    int blockId = 0;
    std::string name;
    std::string portrait;
};
int insertGameBlockDue(CCGGameDb& db, const DueBlock& due);
// The options of an offered row, added in the order given.
void insertGameBlockDueOptions(CCGGameDb& db, int dueId, const std::vector<int>& blockIds);
// In the order they were added; empty for a row that offers none.
std::vector<int> readGameBlockDueOptions(CCGGameDb& db, int dueId);
// The members of a court row, in the order given.
void insertGameBlockDueMembers(CCGGameDb& db, int dueId, const std::vector<DueCourtMember>& members);
std::vector<DueCourtMember> readGameBlockDueMembers(CCGGameDb& db, int dueId);
// The oldest a screen settled (a region's story the map keeps due plays by
// its own story event); none when no such block is due.
std::optional<DueBlock> readFirstGameBlockDue(CCGGameDb& db);
// The region's stories the map keeps due, oldest first.
std::vector<DueBlock> readMapStoriesDue(CCGGameDb& db);
// None when the row has gone (its block played).
std::optional<DueBlock> readGameBlockDue(CCGGameDb& db, int dueId);
// The row that keeps the block due as a region's story; none.
std::optional<DueBlock> readMapStoryDue(CCGGameDb& db, int blockId);
// The row's block was tested and held: its codes are not asked again.
int markGameBlockDueQueued(CCGGameDb& db, int dueId);
// The row with its options.
int deleteGameBlockDue(CCGGameDb& db, int dueId);

}  // namespace gamedb
