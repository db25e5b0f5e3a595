#pragma once

class CCGGameDb;
class KVEGameBlockModel;

// Reads the galaxy's story needs beside the rows other areas already serve:
// the widest jump between quadrants (a bound for searches that widen) and a
// region-scheduled block by its block id.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The greatest jump count between two quadrants of the galaxy; 0 when no
// route is stored.
int readMapRouteDistanceMax(CCGGameDb& db);
// The block's first region row (lowest _id); _id -1 when it has none.
KVEGameBlockModel* readGameBlockByBlockId(CCGGameDb& db, int blockId);

}  // namespace gamedb
