#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
}
class KVMapOverlayDelegate;
class KVRegionMap;
class KVWorldOrbitDelegate;

// How the region map reaches the orbit screen, and how the orbit and the
// map reach the screens that later subsystems bring (the orbital operation
// cards, the mission-step screen, and the half-screen lists both lay over
// themselves), without naming them: each registers its maker at start-up. A
// screen whose maker is missing makes nothing, and its caller says so and
// keeps its input.
class KVOrbitScreens {
public:
    // The orbit screen of a world, ready to be put alone into a scene.
    using OrbitMaker = std::function<sg::SGNode*(int worldId, KVRegionMap* map)>;
    // The card screen of an orbital operation (1 patrolling, 2 spying,
    // 3 blockading, 6 salvaging) at the world whose rumour row is given (-1
    // when none).
    using OperationMaker =
        std::function<sg::SGNode*(KVWorldOrbitDelegate* orbit, KVRegionMap* map, int operationType, int rumorId)>;
    // The mission-step screen of a step at a zone.
    using MissionRunMaker = std::function<sg::SGNode*(int zoneId, int stepId, KVRegionMap* map)>;
    // The same screen made again from a result panel the save keeps (its
    // GameMissionResult row), to play the step's block still due and show
    // the panel.
    using MissionResultMaker = std::function<sg::SGNode*(int resultId, KVRegionMap* map)>;
    // A half-screen list laid over a screen: its kind (kMissionList and the
    // others below), the quadrant it is about, and the host told when it
    // closes.
    using ListMaker =
        std::function<sg::SGNode*(int kind, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host)>;
    static constexpr int kMissionList = 1;
    static constexpr int kWorldList = 2;
    static constexpr int kRankList = 3;
    static constexpr int kRumorList = 4;
    static constexpr int kContactList = 5;

    static void setOrbitMaker(OrbitMaker maker);
    static void setOperationMaker(OperationMaker maker);
    static void setMissionRunMaker(MissionRunMaker maker);
    static void setMissionResultMaker(MissionResultMaker maker);
    static void setListMaker(ListMaker maker);
    // The Zuza Atlas (kWorldList) has a maker of its own; the other kinds go
    // to the list maker.
    static void setWorldListMaker(ListMaker maker);

    // Makes the orbit screen and pushes it in a new scene, with the 0.18 s
    // fade or at once; false when nothing was pushed.
    static bool pushOrbit(int worldId, KVRegionMap* map, bool fade);
    static sg::SGNode* makeOperation(KVWorldOrbitDelegate* orbit, KVRegionMap* map, int operationType, int rumorId);
    static sg::SGNode* makeMissionRun(int zoneId, int stepId, KVRegionMap* map);
    static sg::SGNode* makeMissionResult(int resultId, KVRegionMap* map);
    static sg::SGNode* makeList(int kind, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host);
    // What a host tells the player when a list of that kind could not be
    // made ("The Missions list is not available."), after logging the fault.
    static std::string listRefusal(int kind);
};
