// The region map's keys and zoom steps, and what the lists laid over the
// map ask of it: a refresh, a point shown, the return to the landing zone.

#include "actions/SGCallFunc.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEOptionModel.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGRotateBy.h"
#include "actions/SGSequence.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapScene.h"
#include "ui/KVTileHighlight.h"
#include "sprites/SGSprite.h"
#include "turn/KVTurnProcessing.h"

namespace {

constexpr float kKeysZoomInBelow = 0.6f;
constexpr float kKeysZoomInStep = 0.1f;
constexpr float kKeysZoomOutStep = 0.06f;
constexpr float kKeysPan = 64.0f;
constexpr int kKeysHighlightZ = 19;

struct KeysPan {
    int code;
    float dx;
    float dy;
};

constexpr KeysPan kKeysPans[] = {
    {37, kKeysPan, 0.0f},        {100, kKeysPan, 0.0f},        {38, 0.0f, -kKeysPan},  {104, 0.0f, -kKeysPan},
    {39, -kKeysPan, 0.0f},       {102, -kKeysPan, 0.0f},       {40, 0.0f, kKeysPan},   {98, 0.0f, kKeysPan},
    {97, kKeysPan, kKeysPan},    {99, -kKeysPan, kKeysPan},    {103, kKeysPan, -kKeysPan},
    {105, -kKeysPan, -kKeysPan},
};

}  // namespace

void KVRegionMapScene::zoomIn()
{
    const float s0 = getScale();
    if (!(s0 < kKeysZoomInBelow) || interruptionState == 1) {
        return;
    }
    setScale(s0 + kKeysZoomInStep);
    // About the layer's origin, as the pinch zooms.
    const float ratio = getScale() / s0;
    setPosition(sg::SGPoint(getPosition().x * ratio, getPosition().y * ratio));
}

void KVRegionMapScene::zoomOut()
{
    const float s0 = getScale();
    if (!(s0 > minimumScale)) {
        return;
    }
    setScale(s0 - kKeysZoomOutStep);
    const float ratio = getScale() / s0;
    setPosition(sg::SGPoint(getPosition().x * ratio, getPosition().y * ratio));
}

void KVRegionMapScene::panBy(float dx, float dy)
{
    runAction(sg::SGMoveBy::create(0.1f, sg::SGPoint(dx, dy)));
}

void KVRegionMapScene::keyWentDown(int keyCode)
{
    // Page Up and Page Down zoom whatever lies over the map; a list open over
    // it takes the same keys for its own paging.
    if (keyCode == 33) {
        zoomIn();
        return;
    }
    if (keyCode == 34) {
        zoomOut();
        return;
    }
    const bool overlayOpen = m_hud != nullptr && m_hud->isOverlayOpen();
    if (!isIdle() || overlayOpen) {
        return;
    }
    for (const KeysPan& pan : kKeysPans) {
        if (pan.code == keyCode) {
            panBy(pan.dx, pan.dy);
            return;
        }
    }
}

void KVRegionMapScene::keyReleased(int keyCode)
{
    if (m_hud != nullptr && m_hud->isOverlayOpen()) {
        return;
    }
    switch (keyCode) {
    // Where the figure is now: under way it is past the tile it set out from.
    case 101: centerMapOn(m_shipFigure->getPosition(), true, true); break;
    case 287: zoomIn(); break;
    case 288: zoomOut(); break;
    default: break;
    }
    auto bound = keyBindings.find(keyCode);
    if (bound == keyBindings.end()) {
        return;
    }
    const int action = bound->second;
    if (action == 6001) {
        travelToWaypoint(true);
        return;
    }
    if (!isIdle()) {
        return;
    }
    switch (action) {
    case 6002: openMapOverlay(kMissionList); break;
    case 6003: pushMapAction(MapAction::ofType(maptype::kFactions)); break;
    case 6004: openMapOverlay(kContactList); break;
    case 6005: openMapOverlay(kRumorList); break;
    case 6006: pushMapAction(MapAction::ofType(maptype::kAtlas)); break;
    case 6007: pushMapAction(MapAction::ofType(maptype::kGalacticMap)); break;
    case 6008: pushMapAction(MapAction::ofType(maptype::kCrewManifest)); break;
    case 6009:
        if (m_hud != nullptr) {
            m_hud->onCargoButton();
        }
        break;
    case 6011: pushMapAction(MapAction::ofType(maptype::kShipStatus)); break;
    default: break;
    }
}

void KVRegionMapScene::overlayDidClose()
{
    if (m_hud != nullptr) {
        m_hud->overlayDidClose();
    }
    // The last point a list showed (the ship, as the contacts list opens, or
    // a row's place) was centred in what the list left free; with the list
    // gone the map moves by that shift, so the point stands in the middle of
    // the whole window.
    if (m_overlayShiftInPlace != 0.0f) {
        const float shift = m_overlayShiftInPlace;
        m_overlayShiftInPlace = 0.0f;
        if (m_centringPanRunning) {
            stopActionByTag(kCameraFollowTag);
            setPosition(m_lastCentringTarget);
            endCentringPan();
        }
        setPosition(sg::SGPoint(getPositionX() - shift, getPositionY()));
    }
}

void KVRegionMapScene::overlayRefresh()
{
    if (m_hud != nullptr) {
        m_hud->refreshAll();
    }
    buildMapMarks();
}

void KVRegionMapScene::showPoint(sg::SGPoint tilePoint, int flag)
{
    const KVTilePoint tile{static_cast<int>(tilePoint.x), static_cast<int>(tilePoint.y)};
    const sg::SGPoint p = positionForTileCoord(tile);
    centerMapOn(p, true, flag != 0);
    addTileHighlight(getTileMap(), p, kKeysHighlightZ, kTileHighlightTag);
}

void KVRegionMapScene::returnToLandedZone()
{
    if (!isIdle() || landedZoneId == 0) {
        return;
    }
    const int worldId = worldIdAt({m_shipFigure->getTileX(), m_shipFigure->getTileY()});
    if (worldId == 0 || m_shipFigure->isMoving()) {
        return;
    }
    playSoundEffect(1);
    MapAction arrival = MapAction::ofType(maptype::kArrival);
    arrival.firstId = worldId;
    arrival.secondId = landedZoneId;
    pushMapAction(arrival);
}

void KVRegionMapScene::applyOptions(bool speedDouble, bool rightClickWaypoint)
{
    mapSpeedDouble = speedDouble;
    rightClickSetsWaypoint = rightClickWaypoint;
    m_runner->setFastSpeed(speedDouble);
}
