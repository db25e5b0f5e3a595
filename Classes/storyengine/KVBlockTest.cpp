#include "storyengine/KVBlockTest.h"

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"

bool blocktest::once(CCGGameDb& db, int kept, const std::function<bool()>& test,
                     const std::function<void(int answer)>& keep)
{
    if (kept != kUntested) {
        return kept == kHeld;
    }
    return gamedb::runUnderSavepoint(*db.getDb(), "block_test", [&] {
        const bool holds = test();
        if (keep) {
            keep(holds ? kHeld : kRefused);
        }
        return holds;
    });
}

int blocktest::keepDueIfHolds(CCGGameDb& db, gamedb::DueBlock due, const std::function<bool()>& test)
{
    int dueId = 0;
    due.queued = true;
    once(db, kUntested, test, [&](int answer) {
        if (answer == kHeld) {
            dueId = gamedb::insertGameBlockDue(db, due);
        }
    });
    return dueId;
}

bool blocktest::dueHolds(CCGGameDb& db, const gamedb::DueBlock& due, const std::function<bool()>& test,
                         const std::function<void()>& letGo)
{
    return once(db, due.queued ? kHeld : kUntested, test, [&](int answer) {
        if (answer == kHeld) {
            gamedb::markGameBlockDueQueued(db, due.id);
            return;
        }
        gamedb::deleteGameBlockDue(db, due.id);
        if (letGo) {
            letGo();
        }
    });
}
