#pragma once

#include <functional>

#include "state/KVMapAction.h"

class CCGGameDb;
class KV2GameDataModel;
class KVMapShipSprite;

// Timing of a course at the two map speeds.
struct KVMapSpeed {
    float tilesPerSecond;
    float engineSoundDelay;
    float preStepDelay;
    float postStepDelay;
    float turnTime;
};
KVMapSpeed mapSpeedConstants(bool fast);

// Counted steps of a straight course of d tiles: one per 1.5 tiles.
int countedTravelSteps(float distanceTiles);
// A course of at most 1.5 tiles is charged at once instead of per step.
bool isShortHop(float distanceTiles);
// Rotation in degrees that points the ship figure from one map point to another.
float courseHeading(float fromX, float fromY, float toX, float toY);

// The save side of travel on the region map: the ship row's destination and
// position, fuel and turns, and the arrival queued at the end. The scene
// drives the figure's actions and calls these at the matching moments.
class KVCourseRows {
public:
    KVCourseRows(CCGGameDb& db, KV2GameDataModel* gameData, KVMapShipSprite* figure,
                 std::function<void(const MapAction&)> push)
        : m_db(db), m_gameData(gameData), m_figure(figure), m_push(std::move(push))
    {
    }

    // Start of a course to the tile: leaves the landing zone and orbit (game
    // states 48 and 60), stores the destination and, for a short hop,
    // charges the engine's map fuel cost and two turns at once. Returns the
    // number of counted steps the course will queue.
    int startCourse(int tileX, int tileY, int& landedZoneId, int& orbitWorldId);

    // Stores the tile as the destination without moving.
    void storeDestination(int tileX, int tileY);

    // End of a course where the ship stands: stores its tile, facing and
    // fuel, refreshes the crew counts, clears a destination reached (in the
    // row and in the save, so that a reload does not fly to it again) and,
    // when arriving, queues the arrival on a world or the jump at a gate
    // behind everything else.
    void endCourse(int tileX, int tileY, int facingDir, bool arrive, int worldIdAtTile, int gateDirAtTile);

    // A course broken off: the map fuel cost and one turn, then the end of
    // the course without arrival.
    void abortCourse(int tileX, int tileY, int facingDir);

    // The engine's map fuel cost taken from the ship (never below 0).
    void chargeMapFuel();

private:
    CCGGameDb& m_db;
    KV2GameDataModel* m_gameData;
    KVMapShipSprite* m_figure;
    std::function<void(const MapAction&)> m_push;
};
