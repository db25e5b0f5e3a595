#pragma once

#include <functional>
#include <vector>

namespace sg {
class SGArray;
class SGNode;
}
class KVESelectBlockBoxDelegate;
class KVMapGameActivity;

// The cinemas a "CinemaEvent" story block opens, by event id: a fixed list
// compiled into the game. Id 0 is the bare base cinema; 2 and 2020 are the
// court audiences; every other listed id is a numbered cinema, whose screen
// registers its maker here. Ids not listed open nothing.
class KVCinemaRegistry {
public:
    // The cinema's layer, to be put alone into a scene; the select-box
    // delegate is handed to every cinema but the bare base.
    using Maker = std::function<sg::SGNode*(int eventId, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate)>;
    // A court shown again as the save keeps it: with the members it showed
    // (generic list items), not chosen again.
    using KeptCourtMaker = std::function<sg::SGNode*(int eventId, KVMapGameActivity* host,
                                                     KVESelectBlockBoxDelegate* delegate, sg::SGArray* members)>;

    static const std::vector<int>& listedIds();
    static bool isListed(int eventId);
    // The courts leave the block player's waiting to its scene transition.
    static bool isCourt(int eventId);
    // Registers the screen of a listed id; an unlisted id is refused (false).
    static bool setMaker(int eventId, Maker maker);
    // The block a listed cinema hands to the block player as it closes,
    // whatever happens in it (0: none); registered with its screen.
    static void setFollowUpBlock(int eventId, int blockId);
    static int followUpBlock(int eventId);
    // Null for an unlisted id, and for a listed one whose screen is not
    // built (or cannot be made).
    static sg::SGNode* make(int eventId, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate);
    // Registered with a court's screen; null for an id that is no court.
    static void setKeptCourtMaker(int eventId, KeptCourtMaker maker);
    static sg::SGNode* makeKeptCourt(int eventId, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate,
                                     sg::SGArray* members);
};
