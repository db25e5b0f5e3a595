// The ship's move across the region map in real time: the turn to the new
// heading, the move at the map speed with the camera following, a counted
// travel step every 1.5 tiles, the engine sound and the course bar.

#include <algorithm>
#include <cmath>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFollow.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRepeat.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "services/KVSoundEffects.h"
#include "audio/SimpleAudioEngine.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/TravelPath.h"
#include "director/SGLog.h"
#include "hud/KVHudBarRules.h"
#include "map/KVCourse.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapScene.h"

#include <functional>
#include "map/KVShipSkeleton.h"
#include "models/profile/KV2GameDataModel.h"
#include "state/KVShipFigureSetup.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVTextFormat.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "nodes/SGLayer.h"
#include "sprites/SGSprite.h"

namespace {

constexpr int kCourseSoundEngine = 25;
constexpr int kCourseSoundStart = 73;
constexpr int kCourseSoundEnd = 74;
constexpr float kCourseBarInterval = 0.16f;
// A waypoint this many tile widths away (in x and y together) or nearer gets
// no course line.
constexpr float kCourseLineMinTiles = 5.0f;
constexpr float kCourseDegreesPerRadian = 57.29578f;

// The line's length. Each square is cut to a whole number before the sum,
// so a short line comes out slightly shorter than the true distance.
float courseLineLength(sg::SGPoint from, sg::SGPoint to)
{
    const double dx = static_cast<double>(from.x) - static_cast<double>(to.x);
    const double dy = static_cast<double>(from.y) - static_cast<double>(to.y);
    const double ix = std::trunc(dx * dx);
    const double iy = std::trunc(dy * dy);
    return static_cast<float>(std::sqrt(std::fabs(ix + iy)));
}

// The horizontal scale that stretches the 9-point bar over the line's length
// less a tile, half a tile short of each end point; a line shorter than a
// tile draws no bar rather than one turned back past the ship.
constexpr float kCourseBarWidth = 9.0f;
float courseBarScale(float length, float tileWidth)
{
    return std::max(0.0f, length - tileWidth) / kCourseBarWidth;
}

}  // namespace

void KVRegionMapScene::placeShipFigure()
{
    sg::SGNode* map = getTileMap();
    if (!hangShipFigure()) {
        return;
    }
    m_waypointMarker = loadSkeleton("sprites/selectors.json", "sprites/selectors.txt");
    if (m_waypointMarker != nullptr) {
        m_waypointMarker->getSkeleton()->setSkinByName("Waypoint");
        m_waypointMarker->setToSetupPose();
        m_waypointMarker->setAnimation(0, "Spin", true);
        map->addChild(m_waypointMarker, kMarkerZ, kWaypointMarkerTag);
    }
    m_courseBar = sg::SGSprite::createWithSpriteFrameName("map_bar_blue.png");
    if (m_courseBar != nullptr) {
        // Centred: the line is placed by its midpoint.
        m_courseBar->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        m_courseBar->setOpacity(96);
        m_courseBar->setScaleY(0.6f);
        map->addChild(m_courseBar, kMarkerZ, kGateFigureTag);
    }
    placeWaypointMarker();
}

bool KVRegionMapScene::hangShipFigure()
{
    sg::SGNode* map = getTileMap();
    if (map == nullptr || m_shipFigure == nullptr) {
        return false;
    }
    // The figure keeps its carrier as the set-up made it: a placement moves
    // it onto the map, it does not play the set-up again.
    m_shipFigure->removeFromParentAndCleanup(true);
    m_shipFigure->setPosition(positionForTileCoord({m_shipFigure->getTileX(), m_shipFigure->getTileY()}));
    m_shipFigure->setRotation(static_cast<float>(m_shipFigure->getShip()->getFacingDir()));
    map->addChild(m_shipFigure, kShipFigureZ);

    // A new movement ring under the carrier.
    m_movementMarker = nullptr;
    if (m_shipSkeleton != nullptr) {
        m_shipSkeleton->removeChildByTag(kMovementMarkerTag, true);
        m_movementMarker = loadSkeleton("sprites/selectors.json", "sprites/selectors.txt");
        if (m_movementMarker != nullptr) {
            m_movementMarker->getSkeleton()->setSkinByName("Movement");
            m_movementMarker->setToSetupPose();
            m_movementMarker->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            m_movementMarker->setAnimation(0, "Loop", true);
            m_shipSkeleton->addChild(m_movementMarker, -1, kMovementMarkerTag);
        }
    }
    return true;
}

void KVRegionMapScene::buildShipSkeleton()
{
    // The carrier's figure, its setup animation putting the flames on.
    m_shipSkeleton = loadSkeleton("sprites/ship_carrier.json", "sprites/ship_carrier.txt");
    if (m_shipSkeleton == nullptr) {
        return;
    }
    m_shipSkeleton->setScale(0.6f);
    const std::string skin =
        m_shipFigure->getShipType() != nullptr ? m_shipFigure->getShipType()->getSkinName() : std::string();
    prepareShipSkeleton(m_shipSkeleton, skin, [this] { attachEngineEffects(); });
    m_shipFigure->addChild(m_shipSkeleton, 0, kShipSkeletonTag);
}

bool KVRegionMapScene::setUpShipFigure(bool addToMap)
{
    KVMapShipSprite* figure = setUpShipFigureRows(*m_db, *m_data, m_gameData->getTurn(), m_geometry.mapWidth,
                                                  m_geometry.mapHeight, m_world.hazardDieSides);
    if (figure == nullptr) {
        sg::SGLog("The save has no active ship to put on the map");
        return false;
    }
    if (m_shipFigure != nullptr) {
        // The skeleton and the movement ring go with the old figure.
        m_shipFigure->removeFromParentAndCleanup(true);
        m_shipSkeleton = nullptr;
        m_movementMarker = nullptr;
    }
    retainMember(m_shipFigure, figure);
    noteShipFigureRead();
    buildShipSkeleton();
    if (addToMap) {
        hangShipFigure();
    }
    return true;
}

void KVRegionMapScene::attachEngineEffects()
{
    attachEngineFlames(m_shipSkeleton, [this] {
        return static_cast<sg::SGNode*>(createParticle("peffs/peff_engine_blue.plist", 0.3f));
    });
}

void KVRegionMapScene::placeWaypointMarker()
{
    const KVEGameShipModel* ship = m_shipFigure->getShip();
    KVTilePoint dest{ship->getDestTileX(), ship->getDestTileY()};
    if (m_geometry.isValidTile(dest)) {
        placeWaypoint(positionForTileCoord(dest));
        return;
    }
    // Without a destination, the next target of a route planned on the
    // galactic map; a step whose gate or world has no tile here leaves the
    // marker where it stands. Only without any route step does it go.
    KVEGamePathStepModel* step = gamedb::readGamePathStep(*m_db);
    if (step != nullptr && step->getId() != -1) {
        if (routeTarget(dest)) {
            placeWaypoint(positionForTileCoord(dest));
        }
        return;
    }
    if (m_waypointMarker != nullptr) {
        m_waypointMarker->setVisible(false);
    }
    if (m_courseBar != nullptr) {
        m_courseBar->setVisible(false);
    }
}

void KVRegionMapScene::placeWaypoint(sg::SGPoint position)
{
    if (m_waypointMarker != nullptr) {
        m_waypointMarker->setPosition(position);
        m_waypointMarker->setVisible(true);
    }
    if (m_courseBar == nullptr || m_shipFigure == nullptr) {
        return;
    }
    const sg::SGPoint from = m_shipFigure->getPosition();
    const sg::SGPoint d(position.x - from.x, position.y - from.y);
    const float tileWidth = m_geometry.tileWidth;
    if (!(std::fabs(d.x) + std::fabs(d.y) > kCourseLineMinTiles * tileWidth)) {
        m_courseBar->setVisible(false);
        return;
    }
    m_courseBar->stopAllActions();
    const float angle = sg::sgpToAngle(d);
    m_courseBar->setRotation(-(angle * kCourseDegreesPerRadian));
    const float length = courseLineLength(from, position);
    m_courseBar->setPosition(sg::SGPoint(from.x + std::cos(angle) * length * 0.5f,
                                         from.y + std::sin(angle) * length * 0.5f));
    m_courseBar->setScaleX(courseBarScale(length, tileWidth));
    m_courseBar->setVisible(true);
}

int KVRegionMapScene::setCourse(const KVTilePoint& tile)
{
    const float dx = static_cast<float>(tile.x - m_shipFigure->getTileX());
    const float dy = static_cast<float>(tile.y - m_shipFigure->getTileY());
    const float distance = std::sqrt(dx * dx + dy * dy);
    const int steps = courseRows().startCourse(tile.x, tile.y, landedZoneId, orbitWorldId);
    if (m_hud != nullptr) {
        m_hud->setLandButtonEnabled(false);
    }
    // A course beyond what the tanks reach is flown all the same, the rest
    // of it without fuel: the captain is told as it starts.
    const int reach = hudbar::fuelRangeInAu(*m_shipFigure);
    const int length = static_cast<int>(distance);
    if (length > reach) {
        showNotice(formatText("The waypoint lies %d AU away, beyond the %d AU our fuel reaches.", length, reach));
    }
    travelStepCount = 0;
    if (m_shipFigure->getParent() == nullptr) {
        // No tile map, so no figure to fly: the counted steps are queued at
        // once and the caller ends the course.
        for (int i = 0; i < steps; ++i) {
            countTravelStep();
        }
        return steps;
    }
    if (m_markLayer != nullptr) {
        m_markLayer->setVisible(false);
    }
    const KVMapSpeed speed = mapSpeedConstants(mapSpeedDouble);
    const sg::SGPoint from = m_shipFigure->getPosition();
    const sg::SGPoint to = positionForTileCoord(tile);
    const float heading = courseHeading(from.x, from.y, to.x, to.y);

    stopActionByTag(kEngineSoundTag);
    sg::SGAction* sound = sg::SGSequence::create(
        sg::SGDelayTime::create(speed.engineSoundDelay),
        sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::startEngineSound)));
    sound->setTag(kEngineSoundTag);
    runAction(sound);
    playSoundEffect(kCourseSoundStart);

    centerMapOn(from, true, true);
    stopActionByTag(kCameraFollowTag);
    sg::SGAction* follow = sg::SGFollow::create(m_shipFigure);
    follow->setTag(kCameraFollowTag);
    runAction(follow);

    if (isShortHop(distance) && m_hud != nullptr) {
        m_hud->refreshAll();
    }
    m_shipFigure->stopAllActions();
    sg::SGAction* move = sg::SGSequence::create(
        sg::SGEaseIn::create(sg::SGRotateTo::create(speed.turnTime, heading), 4.0f),
        sg::SGMoveTo::create(distance / speed.tilesPerSecond, to),
        sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::onCourseMoveDone)));
    move->setTag(kShipMoveTag);
    m_shipFigure->runAction(move);
    if (steps > 0) {
        m_shipFigure->runAction(sg::SGRepeat::create(
            sg::SGSequence::create(sg::SGDelayTime::create(speed.preStepDelay),
                                   sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::countTravelStep)),
                                   sg::SGDelayTime::create(speed.postStepDelay)),
            static_cast<uint32_t>(steps)));
    }
    m_shipFigure->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
        sg::SGDelayTime::create(kCourseBarInterval),
        sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::updateCourseLine)))));
    placeWaypointMarker();
    return steps;
}

void KVRegionMapScene::countTravelStep()
{
    ++travelStepCount;
    refreshJumpHover();
    pushMapAction(MapAction::ofType(maptype::kTravelStep));
}

void KVRegionMapScene::startEngineSound()
{
    m_engineSoundId = sfxMuted == 0 ? ::playSoundEffect(kCourseSoundEngine, true) : 0;
}

void KVRegionMapScene::updateCourseLine()
{
    if (m_courseBar == nullptr || m_shipFigure == nullptr) {
        return;
    }
    const KVEGameShipModel* ship = m_shipFigure->getShip();
    const sg::SGPoint from = m_shipFigure->getPosition();
    const sg::SGPoint to = positionForTileCoord({ship->getDestTileX(), ship->getDestTileY()});
    const float angle = sg::sgpToAngle(sg::SGPoint(to.x - from.x, to.y - from.y));
    const float length = courseLineLength(from, to);
    m_courseBar->setPosition(sg::SGPoint(from.x + std::cos(angle) * length * 0.5f,
                                         from.y + std::sin(angle) * length * 0.5f));
    m_courseBar->setScaleX(courseBarScale(length, m_geometry.tileWidth));
}

void KVRegionMapScene::stopCourseNodes()
{
    m_shipFigure->stopAllActions();
    stopActionByTag(kCameraFollowTag);
    stopActionByTag(kEngineSoundTag);
    if (m_engineSoundId != 0) {
        if (sgaudio::SimpleAudioEngine* audio = sgaudio::SimpleAudioEngine::sharedEngine()) {
            audio->stopEffect(m_engineSoundId);
        }
        m_engineSoundId = 0;
    }
    if (m_markLayer != nullptr) {
        m_markLayer->setVisible(true);
    }
}

void KVRegionMapScene::onCourseMoveDone()
{
    playSoundEffect(kCourseSoundEnd);
    stopCourseNodes();
    const sg::SGPoint at = m_shipFigure->getPosition();
    const KVTilePoint tile = m_geometry.tileCoordForPosition(at.x, at.y);
    const int facing = static_cast<int>(m_shipFigure->getRotation());
    courseEnded([&] { finishCourse(tile, facing, worldIdAt(tile), gateDirAt(tile)); });
}

void KVRegionMapScene::courseEnded(const std::function<void()>& writeRows)
{
    // Where the ship stopped and the course's turns are the save's in one
    // step, as the HUD shows them, however the course ended: arrived, broken
    // off or stopped by an event. A refused write undoes it whole.
    KVESavepoint step(*m_db->getDb(), "course_end");
    writeRows();
    m_db->updateGameData(m_gameData);
    step.releaseOrCommitted();
    placeWaypointMarker();
    if (m_hud != nullptr) {
        m_hud->refreshAll();
    }
}

void KVRegionMapScene::finishCourse(const KVTilePoint& tile, int facingDir, int worldId, int gateDir)
{
    courseRows().endCourse(tile.x, tile.y, facingDir, true, worldId, gateDir);
}

void KVRegionMapScene::endCourse(bool arrive)
{
    // Every end of a course is heard, however it ended.
    playSoundEffect(kCourseSoundEnd);
    KVTilePoint tile{m_shipFigure->getTileX(), m_shipFigure->getTileY()};
    int facing = m_shipFigure->getShip()->getFacingDir();
    if (m_shipFigure->getParent() != nullptr) {
        // The ship stops where its figure is now, between tiles or not.
        stopCourseNodes();
        const sg::SGPoint at = m_shipFigure->getPosition();
        tile = m_geometry.tileCoordForPosition(at.x, at.y);
        facing = static_cast<int>(m_shipFigure->getRotation());
    }
    courseEnded([&] {
        courseRows().endCourse(tile.x, tile.y, facing, arrive, arrive ? worldIdAt(tile) : 0,
                               arrive ? gateDirAt(tile) : 0);
    });
}

void KVRegionMapScene::abortNavigation()
{
    if (m_hud != nullptr) {
        m_hud->barkFromRandomCrew("Navigation aborted.");
    }
    playSoundEffect(kCourseSoundEnd);
    KVTilePoint tile{m_shipFigure->getTileX(), m_shipFigure->getTileY()};
    int facing = m_shipFigure->getShip()->getFacingDir();
    if (m_shipFigure->getParent() != nullptr) {
        stopCourseNodes();
        const sg::SGPoint at = m_shipFigure->getPosition();
        tile = m_geometry.tileCoordForPosition(at.x, at.y);
        facing = static_cast<int>(m_shipFigure->getRotation());
    }
    courseEnded([&] { courseRows().abortCourse(tile.x, tile.y, facing); });
}
