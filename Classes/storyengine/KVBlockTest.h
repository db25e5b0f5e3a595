#pragma once

#include <functional>

#include "db/gamedb/ScheduledBlocks.h"

class CCGGameDb;
class CCGDataDb;
class KV2BlockEngineDelegate;
class KV2GameDataModel;
class KVEBlock2Model;
class KVECharacterRankModel;
class KVEGameContactModel;

// A story block's test has two halves. Its codes (the developer-only mark
// and the requirement code) come first, and some codes write as they test
// (a score counted, a state put, a standing raised): they are asked once for
// one showing, and the screen that asks first keeps their answer in the
// save, in the step of the test, beside what it settles of the block. Its
// bounds (what the ship carries, the room aboard, the states, the gold, the
// crew, the contacts and the standing) write nothing: every ask judges them
// again, against the standing and contact of that ask, as things stand
// then. A block refused at any ask with preOnFailDelete 1 loses its
// scheduled rows in a step of its own.
namespace blocktest {

// A codes' answer as the save keeps it.
constexpr int kUntested = 0;
constexpr int kHeld = 1;
constexpr int kRefused = 2;

// What one ask tests: the block (none, or one read back with _id -1, is
// refused), and the game, the map's side of the engine (none refuses), the
// standing and the contact of this ask.
struct Ask {
    KVEBlock2Model* block = nullptr;
    KV2GameDataModel* gameData = nullptr;
    CCGGameDb* db = nullptr;
    KV2BlockEngineDelegate* delegate = nullptr;
    KVECharacterRankModel* standing = nullptr;
    KVEGameContactModel* contact = nullptr;

    // The block of the id read from the static data; none without it.
    static KVEBlock2Model* read(CCGDataDb* data, int blockId);
    bool codesHold() const;
    bool boundsHold() const;
    // The whole test asked now, codes then bounds, in no step of its own
    // (the caller's step holds what the codes write); refused, the block
    // lets its scheduled rows go.
    bool holds() const;
};

// The codes' kept answer when there is one; else the codes tested now, in a
// step of their own, and keep handed their answer in that same step, so
// that what they wrote stands or is undone with it. Then the bounds, asked
// now. A refused step raises.
bool once(CCGGameDb& db, int kept, const Ask& ask, const std::function<void(int answer)>& keep);

// The bounds alone, for a block whose codes an earlier ask of the same
// showing held (the player a screen opens for the block it tested): asked
// now; refused, the block lets its scheduled rows go in a step of its own.
bool boundsHoldNow(CCGGameDb& db, const Ask& ask);

// The whole test run now, in a step of its own, for a screen that keeps no
// answer: what plays the block asks its bounds again.
bool now(CCGGameDb& db, const std::function<bool()>& test);

// A block the screen plays from a due row: tested now in a step of its own;
// when it holds, it is kept due as tested (queued) in that step. The id of
// the row, 0 when the block does not hold.
int keepDueIfHolds(CCGGameDb& db, gamedb::DueBlock due, const Ask& ask);

// A due row: one kept as tested has its codes held and its bounds asked
// again; one not tested yet is tested now in a step of its own, and in that
// step marked tested when it holds. A row that does not hold is let go (the
// row deleted, then letGo) in the step of the ask that refused it.
bool dueHolds(CCGGameDb& db, const gamedb::DueBlock& due, const Ask& ask, const std::function<void()>& letGo = {});

}  // namespace blocktest
