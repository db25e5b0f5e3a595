#pragma once

class KVEGameContactModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVStoryArcs;

// A story contact as an arc's table gives it: its row, the traits it comes
// with, the blocks that carry its thread on and the faction its web of
// relations is drawn from. Trait lists end at the first 0.
struct KVArcContactPlan {
    int storyContactId;
    const char* displayName;
    int contactType;
    int faceId;
    int factionId;
    int contactRep;
    int characterKnows;
    // Influence either added to the new row (addInfluence) or set with its
    // maximum as given.
    bool influenceAdded;
    int influence;
    int influenceMax;
    // createdTurn = the turn of the step; else left 0.
    bool stampCreatedTurn;
    int knownTraits[4];
    int traitsKnownOneInThree[4];
    int hiddenTraits[4];
    // 0: none. The contact block falls due at once with the contact; the
    // zone block at once in the contact's zone.
    int contactBlock;
    int zoneBlock;
    // The faction handed to linkRandomContacts; kArcNoLink for none.
    int linkFaction;
    // A game state that keeps the contact's zone (plain insert before the
    // contact is written); 0 for none.
    int zoneStateType;
};

constexpr int kArcNoLink = -1000;

// Whether the story contact already exists (the lookup of its story id).
bool arcContactExists(KVStoryArcs& arcs, int storyContactId);

// Writes the story contact of the plan in the zone, with its traits, blocks
// and links in that order; the new model, or null when the contact already
// exists or the zone does not (the latter with a log line naming the code).
// A contact whose arc goes on without a home (`zoneMayBeMissing`) is written
// with the zone id as it stands, so its own contact block still falls due.
KVEGameContactModel* placeArcContact(KVStoryArcs& arcs, const KVArcContactPlan& plan, int mapZoneId, int code,
                                     bool zoneMayBeMissing = false);

// The contact's zone and the zone's planet, read for a story character who
// joins there; empty models (with a log line naming the code) when either
// is gone, never null.
void readArcContactHome(KVStoryArcs& arcs, KVEGameContactModel* contact, KVEMapZoneModel*& zone,
                        KVEMapPlanetModel*& planet, int code);

// A story character's level: one below the captain's, at least 4.
int arcRecruitLevel(KVStoryArcs& arcs);

// Whether a zone model names a zone of the map.
bool arcZoneExists(const KVEMapZoneModel* zone);
