#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class CCGGameDb;
class KVECharacterRankModel;
class KVEGameContactModel;
class KVMapGameActivity;
class KVZoneDelegate;

// A block player that writes, in the step of the block it was made for,
// what the screen that opened it settles by that block (that its turn has
// come), so that the two stand or are undone together; a block its bounds
// refuse as the player is made settles the same in the step that lets it go.
class KVBlockSettling {
public:
    virtual ~KVBlockSettling() = default;
    virtual void settleWithBlock(std::function<void()> writes) = 0;
};

// How the screens that fire story blocks make the block player without
// knowing its screen: the story engine registers its makers at start-up.
// A screen opens a player only for a block it has tested and found to
// hold. The screen's test asked the block's codes, which write, once for
// the showing; the player asks only its bounds again.
class KVBlockPlayerOpener {
public:
    // The player's layer for the block, ready to be put alone into a scene;
    // null when it cannot be made. The zone is the landed zone's hub when
    // the block plays inside a zone, else null.
    using Maker = std::function<sg::SGNode*(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                            KVEGameContactModel* contact, KVZoneDelegate* zone)>;
    // The maker of a player for a block the save keeps due (its
    // GameBlockDue row): a block kept as tested has its bounds judged again,
    // a choice or a court kept open is offered again, and the row goes in
    // the step that plays it (or lets it go).
    using QueuedMaker = std::function<sg::SGNode*(KVMapGameActivity* host, int blockId, int dueId,
                                                  KVECharacterRankModel* standing, KVEGameContactModel* contact,
                                                  KVZoneDelegate* zone)>;
    // Registering a maker lets go of the queued one: a stand-in player plays
    // due blocks as any other.
    static void setMaker(Maker maker);
    static void setQueuedMaker(QueuedMaker maker);
    // Null when no maker is registered or the player cannot be made.
    static sg::SGNode* make(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                            KVEGameContactModel* contact, KVZoneDelegate* zone = nullptr);
    // A player for the block of a due row. A block the row keeps as tested
    // has only its bounds judged again; the row, with what settle adds, goes
    // in the block's step, or in the step that lets it go when its bounds
    // refuse it. Without a player that takes the row (none can be made,
    // or a stand-in plays it), the row and what settle adds go now, in a
    // step of their own, so that no later entry asks again. Null when no
    // player can be made.
    static sg::SGNode* makeDue(KVMapGameActivity* host, CCGGameDb& db, int dueId, int blockId,
                               KVECharacterRankModel* standing, KVEGameContactModel* contact,
                               KVZoneDelegate* zone = nullptr, std::function<void()> settle = {});
    // Makes the player and pushes it in a new scene with the 0.18 s fade;
    // false when nothing was pushed.
    static bool push(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                     KVEGameContactModel* contact, KVZoneDelegate* zone = nullptr);
    // The same for the block of a due row (see makeDue).
    static bool pushDue(KVMapGameActivity* host, CCGGameDb& db, int dueId, int blockId,
                        KVECharacterRankModel* standing, KVEGameContactModel* contact, KVZoneDelegate* zone = nullptr);
    // Hands a player made here the writes that go in its block's step (or in
    // the step that lets the block go, when its bounds refuse it); false
    // when the player takes none (a stand-in), and nothing is written.
    static bool settleWithBlock(sg::SGNode* player, std::function<void()> writes);
};
