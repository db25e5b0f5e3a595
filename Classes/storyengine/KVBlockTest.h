#pragma once

#include <functional>

#include "db/gamedb/ScheduledBlocks.h"

class CCGGameDb;

// A story block is tested once for one showing. Some of its requirement
// codes write as they test (a score counted, a state put, a standing
// raised), so a second test of the same showing counts again. The screen
// that asks keeps the answer in the save, in the step of the test, beside
// what it settles of the block; every later ask (its own, the screen made
// again from the save, the player that plays the block) reads that answer,
// and the player plays the block as it stands.
namespace blocktest {

// An answer as the save keeps it.
constexpr int kUntested = 0;
constexpr int kHeld = 1;
constexpr int kRefused = 2;

// The kept answer when there is one; else the block's test run now, in a
// step of its own, and keep handed the answer in that same step, so that
// what the test wrote stands or is undone with it. A refused step raises.
bool once(CCGGameDb& db, int kept, const std::function<bool()>& test, const std::function<void(int answer)>& keep);

// A block the screen plays from a due row: tested now in a step of its own;
// when it holds, it is kept due as tested (queued) in that step. The id of
// the row, 0 when the block does not hold.
int keepDueIfHolds(CCGGameDb& db, gamedb::DueBlock due, const std::function<bool()>& test);

// A due row: one kept as tested holds as it was; one not tested yet is
// tested now in a step of its own, and in that step marked tested when it
// holds, or let go (the row deleted, then letGo) when it does not.
bool dueHolds(CCGGameDb& db, const gamedb::DueBlock& due, const std::function<bool()>& test,
              const std::function<void()>& letGo = {});

}  // namespace blocktest
