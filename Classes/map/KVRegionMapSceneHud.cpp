/*
 * Puts a region map and its HUD into one scene and carries calls between them. The map reaches the
 * HUD through two pointers, m_mapHud for the banner, curtain, event list and bar, and m_hud for
 * the status line; the methods here test the one they use, so a map without a HUD gets through
 * them. A return to the landing zone goes through the map's action queue, and a log line waits for
 * the save's open step before it reaches the list.
 */
#include <memory>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVERetainedMember.h"
#include "state/KVShipFigureSetup.h"
#include "state/KVMapShipSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "nodes/SGScene.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"

// The scene's side of its HUD: making the two together, the banner's hold
// on the queue and the few map operations the HUD's buttons call.

sg::SGScene* KVRegionMapScene::createScene(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap)
{
    KVRegionMapScene* map = create(db, data, turns, withTileMap);
    if (map == nullptr) {
        // A map that could not be made still gives the caller a scene, an empty one without a HUD.
        return sg::SGScene::create();
    }
    return sceneWithHud(map);
}

sg::SGScene* KVRegionMapScene::sceneWithHud(KVRegionMapScene* map)
{
    sg::SGScene* scene = sg::SGScene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    // The same HUD is handed over twice, once for each of the two pointers the map keeps to it.
    map->setMapHud(hud);
    map->setHud(hud);
    return scene;
}

void KVRegionMapScene::returnToLandingZone()
{
    // Under way the figure's tile is still the one it set out from, so the world looked up below
    // would be the one left behind.
    if (!isIdle() || m_shipFigure->isMoving()) {
        return;
    }
    const KVTilePoint tile{m_shipFigure->getTileX(), m_shipFigure->getTileY()};
    const int worldId = worldIdAt(tile);
    if (worldId == 0) {
        return;
    }
    playSoundEffect(1);
    MapAction arrival = MapAction::ofType(maptype::kArrival);
    arrival.firstId = worldId;
    arrival.secondId = landedZoneId;
    pushMapAction(arrival);
}

void KVRegionMapScene::playBanner(int style, std::string bigText, std::string caption, std::string image)
{
    pauseMap();
    if (m_mapHud != nullptr) {
        m_mapHud->showBanner(style, std::move(bigText), std::move(caption), std::move(image));
    }
    // The timer runs on the map and not on the HUD, so the pause above is matched by
    // bannerFinished even when no banner could be shown.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(KVRegionMapHud::kBannerSeconds),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::bannerFinished))));
}

void KVRegionMapScene::bannerFinished()
{
    resumeMap();
    if (m_mapHud != nullptr) {
        m_mapHud->showHud();
        m_mapHud->fadeOutCurtain();
    }
}

void KVRegionMapScene::fileLogEntry(KVEShipsLogModel* entry, bool immediate, bool refresh)
{
    if (entry == nullptr || m_mapHud == nullptr || m_mapHud->getEventList() == nullptr) {
        return;
    }
    // A line told inside a step shows once the step stands.
    entry->retain();
    // The retain above is paid back by this deleter when the last copy of the pointer goes, so the
    // entry outlives the caller's own hold and is released whether or not the callback ever runs.
    std::shared_ptr<KVEShipsLogModel> held(entry, [](KVEShipsLogModel* e) { e->release(); });
    KVESaveRollbackWatch::whenStepStands([this, held, immediate, refresh] {
        // Looked up again, since the HUD or its list may have gone between the filing and the
        // step's end.
        KVHudEventList* list = m_mapHud != nullptr ? m_mapHud->getEventList() : nullptr;
        if (list == nullptr) {
            return;
        }
        list->addEvent(held.get(), immediate);
        if (refresh) {
            list->refresh();
        }
    });
}

void KVRegionMapScene::redrawShipHud()
{
    // The bar redraws only the figures marked: the captain's hit points and
    // the hull are marked here, the rest by the status line.
    if (m_mapHud != nullptr && m_mapHud->getHudBar() != nullptr) {
        m_mapHud->getHudBar()->setCaptainHealthDirty(true);
        m_mapHud->getHudBar()->setHullDirty(true);
    }
    if (m_hud != nullptr) {
        m_hud->refreshStatusLine();
    }
}

// The reverse of what bannerFinished does to the HUD and curtain; the map's queue is not paused
// here.
void KVRegionMapScene::hideHudBehindCurtain()
{
    if (m_mapHud != nullptr) {
        m_mapHud->hideHud();
        m_mapHud->fadeInCurtain();
    }
}
