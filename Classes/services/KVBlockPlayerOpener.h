#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class KVECharacterRankModel;
class KVEGameContactModel;
class KVMapGameActivity;

// How the screens that fire story blocks make the block player without
// knowing its screen: the story engine registers its maker at start-up.
class KVBlockPlayerOpener {
public:
    // The player's layer for the block, ready to be put alone into a scene;
    // null when it cannot be made.
    using Maker = std::function<sg::SGNode*(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                            KVEGameContactModel* contact)>;
    static void setMaker(Maker maker);
    // Null when no maker is registered or the player cannot be made.
    static sg::SGNode* make(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                            KVEGameContactModel* contact);
    // Makes the player and pushes it in a new scene with the 0.18 s fade;
    // false when nothing was pushed.
    static bool push(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                     KVEGameContactModel* contact);
};
