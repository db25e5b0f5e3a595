/*
 * Makes block players through two registered functions and pushes them as scenes of their own.
 * make() and push() use the plain maker; makeDue() and pushDue() prefer the queued one, and also
 * see that the due row is settled, either by the player in its block's step or here at once.
 */
#include "services/KVBlockPlayerOpener.h"

#include <utility>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kBlockPlayerFade = 0.18f;

KVBlockPlayerOpener::Maker& blockPlayerMaker()
{
    static KVBlockPlayerOpener::Maker registered;
    return registered;
}

KVBlockPlayerOpener::QueuedMaker& queuedPlayerMaker()
{
    static KVBlockPlayerOpener::QueuedMaker registered;
    return registered;
}

void pushOver(sg::SGNode* player)
{
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kBlockPlayerFade, scene));
}

}  // namespace

// Clears the queued maker, so a start-up that registers both must call this before
// setQueuedMaker().
void KVBlockPlayerOpener::setMaker(Maker m)
{
    blockPlayerMaker() = std::move(m);
    queuedPlayerMaker() = nullptr;
}

void KVBlockPlayerOpener::setQueuedMaker(QueuedMaker m) { queuedPlayerMaker() = std::move(m); }

sg::SGNode* KVBlockPlayerOpener::make(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                      KVEGameContactModel* contact, KVZoneDelegate* zone)
{
    // An empty std::function throws when called, hence the test.
    return blockPlayerMaker() ? blockPlayerMaker()(host, blockId, standing, contact, zone) : nullptr;
}

sg::SGNode* KVBlockPlayerOpener::makeDue(KVMapGameActivity* host, CCGGameDb& db, int dueId, int blockId,
                                         KVECharacterRankModel* standing, KVEGameContactModel* contact,
                                         KVZoneDelegate* zone, std::function<void()> settle)
{
    // The queued maker takes blockId before dueId, the reverse of this method's own order; both
    // are int, so a swap would compile.
    sg::SGNode* player = queuedPlayerMaker() ? queuedPlayerMaker()(host, blockId, dueId, standing, contact, zone)
                                             : make(host, blockId, standing, contact, zone);
    auto* settling = dynamic_cast<KVBlockSettling*>(player);
    // The cast gives null for a null player as well. The queued maker is asked for again because a
    // player from the plain maker was never told dueId and cannot remove the row, even if it can
    // settle.
    if (settling != nullptr && queuedPlayerMaker()) {
        if (settle) {
            settling->settleWithBlock(std::move(settle));
        }
        return player;
    }
    // Reached without a player too: the row goes although null is returned, so a false from
    // pushDue() does not mean the block is still due. Row and settle share one savepoint, so they
    // are written as one step.
    gamedb::runUnderSavepoint(*db.getDb(), "block_due", [&] {
        gamedb::deleteGameBlockDue(db, dueId);
        if (settle) {
            settle();
        }
    });
    return player;
}

bool KVBlockPlayerOpener::push(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                               KVEGameContactModel* contact, KVZoneDelegate* zone)
{
    sg::SGNode* player = make(host, blockId, standing, contact, zone);
    if (player == nullptr) {
        return false;
    }
    pushOver(player);
    return true;
}

bool KVBlockPlayerOpener::pushDue(KVMapGameActivity* host, CCGGameDb& db, int dueId, int blockId,
                                  KVECharacterRankModel* standing, KVEGameContactModel* contact, KVZoneDelegate* zone)
{
    sg::SGNode* player = makeDue(host, db, dueId, blockId, standing, contact, zone);
    if (player == nullptr) {
        return false;
    }
    pushOver(player);
    return true;
}

bool KVBlockPlayerOpener::settleWithBlock(sg::SGNode* player, std::function<void()> writes)
{
    // A null player, or one that does not settle, ends in false with writes never run; the caller
    // still has to see to them.
    auto* settling = dynamic_cast<KVBlockSettling*>(player);
    if (settling == nullptr) {
        return false;
    }
    settling->settleWithBlock(std::move(writes));
    return true;
}
