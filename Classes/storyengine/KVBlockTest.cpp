/*
 * Runs the two halves of a block's test inside savepoints, so that what a test writes and what is
 * recorded about it stand or fall together. A first ask goes through firstAsk, codes before
 * bounds; later asks take the codes as held and judge the bounds alone. On that later path a
 * savepoint is opened only when a refusal has something to delete or to run.
 */
#include "storyengine/KVBlockTest.h"

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/story/KVEBlock2Model.h"
#include "storyengine/KVBlockEngine.h"

namespace {

bool blockExists(const blocktest::Ask& ask) { return ask.block != nullptr && ask.block->getId() != -1; }

// A refusal's one write, in a step of its own when there is one to make.
void letGoInStep(CCGGameDb& db, const blocktest::Ask& ask, const std::function<void()>& more = {})
{
    if (!more && !(blockExists(ask) && lettingGoOnFailure(ask.block))) {
        return;
    }
    gamedb::runUnderSavepoint(*db.getDb(), "block_test", [&] {
        if (blockExists(ask)) {
            letFailedBlockGo(ask.block, &db);
        }
        if (more) {
            more();
        }
    });
}

// The first ask of a showing, inside its step: the codes, their answer
// handed to keep, then the bounds; refused, the block lets its scheduled
// rows go.
bool firstAsk(CCGGameDb& db, const blocktest::Ask& ask, const std::function<void(int answer)>& keep = {})
{
    const bool codes = ask.codesHold();
    if (keep) {
        // Only the codes' answer is kept, before the bounds are known: a block refused by its
        // bounds alone is kept as held and may pass at a later ask.
        keep(codes ? blocktest::kHeld : blocktest::kRefused);
    }
    if (codes && ask.boundsHold()) {
        return true;
    }
    if (blockExists(ask)) {
        letFailedBlockGo(ask.block, &db);
    }
    return false;
}

}  // namespace

KVEBlock2Model* blocktest::Ask::read(CCGDataDb* data, int blockId)
{
    return data != nullptr && blockId > 0 ? data->readBlock2(blockId) : nullptr;
}

bool blocktest::Ask::codesHold() const
{
    return blockExists(*this) && delegate != nullptr && blockCodesHold(block, delegate);
}

bool blocktest::Ask::boundsHold() const
{
    return blockExists(*this) && delegate != nullptr && gameData != nullptr && db != nullptr &&
           blockBoundsHold(block, gameData, db, delegate, standing, contact);
}

bool blocktest::Ask::holds() const
{
    return blockExists(*this) && delegate != nullptr &&
           checkBlockPreconditions(block, gameData, db, delegate, standing, contact);
}

bool blocktest::once(CCGGameDb& db, int kept, const Ask& ask, const std::function<void(int answer)>& keep)
{
    // A kept refusal asks and deletes nothing more, since the ask that refused it already let the
    // rows go. A value other than held or refused counts as untested.
    if (kept == kRefused) {
        return false;
    }
    if (kept == kHeld) {
        return boundsHoldNow(db, ask);
    }
    return gamedb::runUnderSavepoint(*db.getDb(), "block_test", [&] { return firstAsk(db, ask, keep); });
}

bool blocktest::boundsHoldNow(CCGGameDb& db, const Ask& ask)
{
    if (ask.boundsHold()) {
        return true;
    }
    letGoInStep(db, ask);
    return false;
}

bool blocktest::now(CCGGameDb& db, const std::function<bool()>& test)
{
    return gamedb::runUnderSavepoint(*db.getDb(), "block_test", test);
}

int blocktest::keepDueIfHolds(CCGGameDb& db, gamedb::DueBlock due, const Ask& ask)
{
    // due is this function's own copy, so the caller's row is unchanged. The flag makes a later
    // dueHolds skip the codes.
    due.queued = true;
    return gamedb::runUnderSavepoint(*db.getDb(), "block_test",
                                     [&] { return firstAsk(db, ask) ? gamedb::insertGameBlockDue(db, due) : 0; });
}

bool blocktest::dueHolds(CCGGameDb& db, const gamedb::DueBlock& due, const Ask& ask,
                         const std::function<void()>& letGo)
{
    const auto letRowGo = [&] {
        gamedb::deleteGameBlockDue(db, due.id);
        if (letGo) {
            letGo();
        }
    };
    if (due.queued) {
        if (ask.boundsHold()) {
            return true;
        }
        // Handing over letRowGo makes the step open even when the block is missing or keeps its
        // rows, so the due row is deleted in either case.
        letGoInStep(db, ask, letRowGo);
        return false;
    }
    return gamedb::runUnderSavepoint(*db.getDb(), "block_test", [&] {
        if (firstAsk(db, ask)) {
            // If this step is undone, the mark goes with the codes' writes, and the next ask tests
            // the codes again.
            gamedb::markGameBlockDueQueued(db, due.id);
            return true;
        }
        letRowGo();
        return false;
    });
}
