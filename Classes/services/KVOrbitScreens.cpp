/*
 * Holds six makers in one process-wide set and builds the orbit screen, the operation cards, the
 * mission screens and the lists through them. Each setter fills its own slot, so they may be
 * called in any order, but before the first request for that screen. Only pushOrbit touches the
 * director; the others hand the node back for the caller to place.
 */
#include "services/KVOrbitScreens.h"

#include <utility>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kOrbitFade = 0.18f;

struct OrbitMakers {
    KVOrbitScreens::OrbitMaker orbit;
    KVOrbitScreens::OperationMaker operation;
    KVOrbitScreens::MissionRunMaker missionRun;
    KVOrbitScreens::MissionResultMaker missionResult;
    KVOrbitScreens::ListMaker list;
    KVOrbitScreens::ListMaker worldList;
};

// The set is built on the first call, so a maker can be registered even from another file's static
// initialisation.
OrbitMakers& orbitMakers()
{
    static OrbitMakers registered;
    return registered;
}

}  // namespace

void KVOrbitScreens::setOrbitMaker(OrbitMaker maker) { orbitMakers().orbit = std::move(maker); }
void KVOrbitScreens::setOperationMaker(OperationMaker maker) { orbitMakers().operation = std::move(maker); }
void KVOrbitScreens::setMissionRunMaker(MissionRunMaker maker) { orbitMakers().missionRun = std::move(maker); }
void KVOrbitScreens::setMissionResultMaker(MissionResultMaker maker)
{
    orbitMakers().missionResult = std::move(maker);
}
void KVOrbitScreens::setListMaker(ListMaker maker) { orbitMakers().list = std::move(maker); }
void KVOrbitScreens::setWorldListMaker(ListMaker maker) { orbitMakers().worldList = std::move(maker); }

bool KVOrbitScreens::pushOrbit(int worldId, KVRegionMap* map, bool fade)
{
    // A missing maker and a maker that fails both end as null here. The test comes before any
    // scene is made, so on false the scene stack is as it was.
    sg::SGNode* orbit = orbitMakers().orbit ? orbitMakers().orbit(worldId, map) : nullptr;
    if (orbit == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(orbit);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (fade) {
        // The transition wraps the new scene and is itself what gets pushed; the orbit node is
        // already in the scene by then.
        director->pushScene(sg::SGTransitionFade::create(kOrbitFade, scene));
    } else {
        director->pushScene(scene);
    }
    return true;
}

sg::SGNode* KVOrbitScreens::makeOperation(KVWorldOrbitDelegate* orbit, KVRegionMap* map, int operationType,
                                          int rumorId)
{
    return orbitMakers().operation ? orbitMakers().operation(orbit, map, operationType, rumorId) : nullptr;
}

sg::SGNode* KVOrbitScreens::makeMissionRun(int zoneId, int stepId, KVRegionMap* map)
{
    return orbitMakers().missionRun ? orbitMakers().missionRun(zoneId, stepId, map) : nullptr;
}

sg::SGNode* KVOrbitScreens::makeMissionResult(int resultId, KVRegionMap* map)
{
    return orbitMakers().missionResult ? orbitMakers().missionResult(resultId, map) : nullptr;
}

sg::SGNode* KVOrbitScreens::makeList(int kind, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host)
{
    // Kind 2 goes to the world list's maker and every other kind to the shared one, which tells
    // them apart by the kind passed on. There is no falling back from one to the other: with only
    // the shared maker set, kind 2 yields null.
    const ListMaker& maker = kind == kWorldList ? orbitMakers().worldList : orbitMakers().list;
    return maker ? maker(kind, quadrantId, map, host) : nullptr;
}

std::string KVOrbitScreens::listRefusal(int kind)
{
    // The name serves both the log line and the player's sentence. An unlisted kind such as 9
    // falls through to "list", giving "The list is not available."
    const char* name = kind == kMissionList   ? "Missions list"
                       : kind == kWorldList   ? "Zuza Atlas"
                       : kind == kRankList    ? "Factions and Conflicts list"
                       : kind == kRumorList   ? "Known Rumors list"
                       : kind == kContactList ? "Known Contacts list"
                                              : "list";
    sg::SGLog("Error: the %s could not be made: nothing opened", name);
    return std::string("The ") + name + " is not available.";
}
