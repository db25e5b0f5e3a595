/*
 * Keeps the ship's data and the save in step while it flies a course on the map. startCourse
 * clears the landing or orbit, stores the destination and returns the number of counted steps;
 * endCourse writes the final tile and may queue an arrival or a gate jump. abortCourse charges
 * fuel and a turn, then ends the course without either action. Map fuel is taken from the ship in
 * memory and reaches the save when endCourse writes the position.
 */
#include "map/KVCourse.h"

#include <algorithm>
#include <cmath>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/Ships.h"
#include "state/KVMapShipSprite.h"
#include "models/profile/KV2GameDataModel.h"

namespace {
constexpr float kTilesPerCountedStep = 1.5f;
constexpr int kArrivalPriority = -100;
constexpr int kLandedState = 48;
constexpr int kOrbitState = 60;
}  // namespace

KVMapSpeed mapSpeedConstants(bool fast)
{
    return fast ? KVMapSpeed{3.0f, 0.68f, 0.18f, 0.2f, 0.2f} : KVMapSpeed{1.5f, 1.38f, 0.36f, 0.54f, 0.4f};
}

// The fraction is dropped: 3.2 tiles give 2 steps, and a diagonal neighbour at about 1.41 gives 0.
int countedTravelSteps(float distanceTiles) { return static_cast<int>(distanceTiles / kTilesPerCountedStep); }

bool isShortHop(float distanceTiles) { return distanceTiles <= kTilesPerCountedStep; }

float courseHeading(float fromX, float fromY, float toX, float toY)
{
    const float angle = std::atan2(toY - fromY, toX - fromX);
    // Turns radians into degrees and reverses the direction of rotation. A target at larger x and
    // equal y gives -90, one straight towards smaller y gives 0.
    return -(angle * 57.29578f) - 90.0f;
}

void KVCourseRows::chargeMapFuel()
{
    KVEGameShipModel* ship = m_figure->getShip();
    const int cost = m_figure->getEngine() != nullptr ? m_figure->getEngine()->getMapFuelCost() : 0;
    // Fuel stops at 0: with 3 left and a cost of 5 the ship still flies and ends up empty. Without
    // an engine the cost is 0.
    ship->setFuel(std::max(0, ship->getFuel() - cost));
}

void KVCourseRows::storeDestination(int tileX, int tileY)
{
    // A step of its own (a waypoint set alone), or a part of the course's.
    KVESavepoint step(*m_db.getDb(), "course_destination");
    KVEGameShipModel* ship = m_figure->getShip();
    gamedb::updateShipDestination(m_db, ship->getId(), tileX, tileY);
    step.releaseOrCommitted();
    // Memory follows only after the database write, so the ship does not take on a destination
    // ahead of its save.
    ship->setDestTileX(tileX);
    ship->setDestTileY(tileY);
}

int KVCourseRows::startCourse(int tileX, int tileY, int& landedZoneId, int& orbitWorldId)
{
    // The ship leaves its landing or its orbit for the new destination in
    // one step: a refused write leaves it where the save has it.
    KVESavepoint step(*m_db.getDb(), "course_start");
    if (landedZoneId != 0) {
        m_db.deleteGameState(kLandedState);
    }
    if (orbitWorldId != 0) {
        m_db.deleteGameState(kOrbitState);
    }
    // A new course: the next arrival's hazards strike again.
    gamedb::clearArrivalHazards(m_db);
    storeDestination(tileX, tileY);
    step.releaseOrCommitted();
    // These are the caller's own variables, cleared only after the save step is released.
    landedZoneId = 0;
    orbitWorldId = 0;
    const float dx = static_cast<float>(tileX - m_figure->getTileX());
    const float dy = static_cast<float>(tileY - m_figure->getTileY());
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A hop this short yields no counted steps, so its fuel and two turns are charged at the
    // start.
    if (isShortHop(distance)) {
        chargeMapFuel();
        m_gameData->setTurn(m_gameData->getTurn() + 2);
    }
    m_figure->setMoving(true);
    return countedTravelSteps(distance);
}

void KVCourseRows::endCourse(int tileX, int tileY, int facingDir, bool arrive, int worldIdAtTile, int gateDirAtTile)
{
    KVEGameShipModel* ship = m_figure->getShip();
    m_figure->setTileX(tileX);
    m_figure->setTileY(tileY);
    ship->setTileX(tileX);
    ship->setTileY(tileY);
    ship->setFacingDir(facingDir);
    gamedb::updateShipPosition(m_db, ship->getId(), tileX, tileY, facingDir, ship->getFuel());
    m_figure->setAverageSpirit(gamedb::averageShipCrewSpirit(m_db, ship->getId()));
    m_figure->setUnpaidCrewCount(gamedb::countShipCrewUnpaid(m_db, ship->getId(), m_gameData->getTurn()));
    m_figure->setMoving(false);
    // An aborted course that stops on another tile keeps its destination, so the waypoint stays
    // set.
    if (ship->getDestTileX() == tileX && ship->getDestTileY() == tileY) {
        // Cleared in the save too: kept only in memory, a reload would fly a
        // course of length 0 to it and be charged for it.
        storeDestination(-1, -1);
    }
    if (!arrive) {
        return;
    }
    // A world takes precedence over a gate on the same tile, so at most one action is queued.
    if (worldIdAtTile != 0) {
        MapAction arrival = MapAction::ofType(maptype::kArrival, kArrivalPriority);
        arrival.firstId = worldIdAtTile;
        arrival.secondId = 0;
        m_push(arrival);
    } else if (gateDirAtTile != 0) {
        MapAction jump = MapAction::ofType(maptype::kGateJump, kArrivalPriority);
        jump.firstId = gateDirAtTile;
        m_push(jump);
    }
}

void KVCourseRows::abortCourse(int tileX, int tileY, int facingDir)
{
    // Must come before endCourse, which saves the fuel together with the position and counts
    // unpaid crew by the current turn.
    chargeMapFuel();
    m_gameData->setTurn(m_gameData->getTurn() + 1);
    endCourse(tileX, tileY, facingDir, false, 0, 0);
}
