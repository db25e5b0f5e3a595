#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class KVECharacterRankModel;
class KVEGameContactModel;
class KVMapGameActivity;
class KVZoneDelegate;

// A block player that writes, in the step of the block it was made for,
// what the screen that opened it settles by that block (that it was played),
// so that the two stand or are undone together.
class KVBlockSettling {
public:
    virtual ~KVBlockSettling() = default;
    virtual void settleWithBlock(std::function<void()> writes) = 0;
};

// How the screens that fire story blocks make the block player without
// knowing its screen: the story engine registers its maker at start-up.
class KVBlockPlayerOpener {
public:
    // The player's layer for the block, ready to be put alone into a scene;
    // null when it cannot be made. The zone is the landed zone's hub when
    // the block plays inside a zone, else null.
    using Maker = std::function<sg::SGNode*(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                            KVEGameContactModel* contact, KVZoneDelegate* zone)>;
    // The maker of a player for a block a story chain queued and the save
    // kept due (its GameBlockDue row): tested when it was queued, the block
    // plays as it stands, and its row goes in its own step.
    using QueuedMaker = std::function<sg::SGNode*(KVMapGameActivity* host, int blockId, int dueId,
                                                  KVECharacterRankModel* standing, KVEGameContactModel* contact)>;
    // Registering a maker lets go of the queued and the tested ones: a
    // stand-in player plays those blocks as any other.
    static void setMaker(Maker maker);
    static void setQueuedMaker(QueuedMaker maker);
    // The maker of a player for a block the screen that asks has tested and
    // found to hold: it plays untested, so that its tests, some of which
    // write, run once.
    static void setTestedMaker(Maker maker);
    // Null when no maker is registered or the player cannot be made.
    static sg::SGNode* make(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                            KVEGameContactModel* contact, KVZoneDelegate* zone = nullptr);
    // A player for a block the caller tested; made by the plain maker when
    // no tested maker is registered. Null when it cannot be made.
    static sg::SGNode* makeTested(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                  KVEGameContactModel* contact);
    // Null when no queued maker is registered or the player cannot be made.
    static sg::SGNode* makeQueued(KVMapGameActivity* host, int blockId, int dueId, KVECharacterRankModel* standing,
                                  KVEGameContactModel* contact);
    // Makes the player and pushes it in a new scene with the 0.18 s fade;
    // false when nothing was pushed.
    static bool push(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                     KVEGameContactModel* contact, KVZoneDelegate* zone = nullptr);
    // Hands a player made here the writes that go in its block's step; false
    // when the player takes none (a stand-in), and nothing is written.
    static bool settleWithBlock(sg::SGNode* player, std::function<void()> writes);
};
