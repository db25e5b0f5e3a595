#pragma once

#include <functional>
#include <vector>

// The geometry and touch decisions of the region map, apart from the nodes
// that carry them: tiles count rows from the top of the map, map points are
// the map layer's node space.
struct KVTilePoint {
    int x = 0;
    int y = 0;
    bool operator==(const KVTilePoint& o) const { return x == o.x && y == o.y; }
};

struct KVRegionMapGeometry {
    int mapWidth = 0;   // tiles
    int mapHeight = 0;  // tiles
    float tileWidth = 32.0f;
    float tileHeight = 32.0f;

    KVTilePoint tileCoordForPosition(float px, float py) const;
    // The tile's centre, truncated to whole points.
    void positionForTileCoord(const KVTilePoint& tile, float& px, float& py) const;
    bool isValidTile(const KVTilePoint& tile) const
    {
        return tile.x >= 0 && tile.x < mapWidth && tile.y >= 0 && tile.y < mapHeight;
    }

    // Tiles a block rectangle (bottom-left map points) covers; its right and
    // top edges are exclusive.
    std::vector<KVTilePoint> blockTiles(float x, float y, float width, float height) const;

    // Up to four tiles inside the map nearest the tile: its four neighbours
    // when all are inside, else a search outward from the tile itself.
    std::vector<KVTilePoint> adjacentWalkableTiles(const KVTilePoint& tile) const;
    // The tile and its eight neighbours inside the map that hold a world.
    std::vector<KVTilePoint> worldTilesAround(const KVTilePoint& tile,
                                              const std::function<int(const KVTilePoint&)>& worldAt) const;
};

// One move event of a two-finger pinch: the new layer scale, changed by at
// most 0.15 per event and kept within 0.2 .. 0.6.
float pinchScale(float scale, float distanceNow, float distanceBefore);

// The single touch's travel: a drag once it has gone past the threshold.
struct KVDragTracker {
    float distance = 0.0f;
    float threshold = 10.0f;
    bool dragged = false;

    void begin()
    {
        distance = 0.0f;
        dragged = false;
    }
    // Adds a move; true when this move turns the touch into a drag.
    bool move(float screenDistance)
    {
        distance += screenDistance;
        if (distance > threshold && !dragged) {
            dragged = true;
            return true;
        }
        return false;
    }
    // A touch ending below the threshold is a tap.
    bool isTap() const { return threshold > distance; }
};

// What a tap or click on a valid tile of the map comes to.
enum class KVMapTap { Nothing, Arrive, GateJump, SendOrSetWaypoint, AbortCourse };

struct KVMapTapInput {
    bool rightButton = false;
    bool idle = true;        // no interruption and an empty queue
    bool shipMoving = false;
    bool hasShip = true;
    int worldId = 0;  // "Worlds" tile id at the tile
    int gateDir = 0;  // "Gates" tile id at the tile
    bool onShipTile = false;
};

KVMapTap decideMapTap(const KVMapTapInput& in);
