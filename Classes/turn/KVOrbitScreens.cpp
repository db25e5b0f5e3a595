/*
 * Builds the orbit, operation, mission run and list screens through maker functions registered at
 * run time, so that callers need not know the screens' classes. The setters fill one shared set of
 * makers, and the push and make calls look their maker up there. An unset maker gives null, or
 * false from pushOrbit. Registering again replaces the earlier maker, and an empty function clears
 * it.
 */
#include "turn/KVOrbitScreens.h"

#include <utility>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kPushFade = 0.18f;

struct Makers {
    KVOrbitScreens::OrbitMaker orbit;
    KVOrbitScreens::OperationMaker operation;
    KVOrbitScreens::MissionRunMaker missionRun;
    KVOrbitScreens::ListMaker list;
    KVOrbitScreens::ListMaker worldList;
};

Makers& makers()
{
    static Makers registered;
    return registered;
}

}  // namespace

void KVOrbitScreens::setOrbitMaker(OrbitMaker maker) { makers().orbit = std::move(maker); }
void KVOrbitScreens::setOperationMaker(OperationMaker maker) { makers().operation = std::move(maker); }
void KVOrbitScreens::setMissionRunMaker(MissionRunMaker maker) { makers().missionRun = std::move(maker); }
void KVOrbitScreens::setListMaker(ListMaker maker) { makers().list = std::move(maker); }
void KVOrbitScreens::setWorldListMaker(ListMaker maker) { makers().worldList = std::move(maker); }

bool KVOrbitScreens::pushOrbit(int worldId, KVRegionMap* map, bool fade)
{
    sg::SGNode* orbit = makers().orbit ? makers().orbit(worldId, map) : nullptr;
    // Checked before the director is touched: on false the scene stack is as it was, and the
    // caller still has its own screen.
    if (orbit == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(orbit);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (fade) {
        director->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
    } else {
        director->pushScene(scene);
    }
    return true;
}

sg::SGNode* KVOrbitScreens::makeOperation(KVWorldOrbitDelegate* orbit, KVRegionMap* map, int operationType,
                                          int rumorId)
{
    return makers().operation ? makers().operation(orbit, map, operationType, rumorId) : nullptr;
}

sg::SGNode* KVOrbitScreens::makeMissionRun(int zoneId, int stepId, KVRegionMap* map)
{
    return makers().missionRun ? makers().missionRun(zoneId, stepId, map) : nullptr;
}

sg::SGNode* KVOrbitScreens::makeList(int kind, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host)
{
    // The world list has a maker of its own. The other kinds share one maker, which tells them
    // apart by the kind passed on.
    const ListMaker& maker = kind == kWorldList ? makers().worldList : makers().list;
    return maker ? maker(kind, quadrantId, map, host) : nullptr;
}

std::string KVOrbitScreens::listRefusal(int kind)
{
    // A kind outside the five named ones falls through to the plain word, giving "The list is not
    // available."
    const char* name = kind == kMissionList   ? "Missions list"
                       : kind == kWorldList   ? "Zuza Atlas"
                       : kind == kRankList    ? "Factions and Conflicts list"
                       : kind == kRumorList   ? "Known Rumors list"
                       : kind == kContactList ? "Known Contacts list"
                                              : "list";
    sg::SGLog("Error: the %s could not be made: nothing opened", name);
    return std::string("The ") + name + " is not available.";
}
