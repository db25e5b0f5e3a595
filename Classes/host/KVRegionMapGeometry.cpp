/*
 * Does the region map's arithmetic from its arguments and the map and tile sizes alone, changing
 * no state. Two conversions flip the vertical axis between points and tiles, and blockTiles goes
 * through the first, so both agree on rows. The neighbour searches stay in tile coordinates and
 * treat isValidTile as the map's border, so with the default map size of 0 they find nothing.
 */
#include "host/KVRegionMapGeometry.h"

#include <algorithm>
#include <cmath>

KVTilePoint KVRegionMapGeometry::tileCoordForPosition(float px, float py) const
{
    KVTilePoint tile;
    tile.x = static_cast<int>(px / tileWidth);
    // With 10 rows of 32, py 304 gives 16 / 32, row 0, while py 0 gives exactly row 10, one past
    // the last.
    tile.y = static_cast<int>((static_cast<float>(mapHeight) * tileHeight - py) / tileHeight);
    return tile;
}

void KVRegionMapGeometry::positionForTileCoord(const KVTilePoint& tile, float& px, float& py) const
{
    px = std::trunc(tileWidth * static_cast<float>(tile.x) + tileWidth * 0.5f);
    py = std::trunc(static_cast<float>(mapHeight) * tileHeight - tileHeight * static_cast<float>(tile.y) -
                    tileHeight * 0.5f);
}

std::vector<KVTilePoint> KVRegionMapGeometry::blockTiles(float x, float y, float width, float height) const
{
    std::vector<KVTilePoint> tiles;
    const int tx0 = static_cast<int>(x / tileWidth);
    const int ty0 = static_cast<int>(y / tileHeight);
    // Truncated like the start, so x 40 with width 40 runs from column 1 up to 2 and covers column
    // 1 alone.
    const int tx1 = static_cast<int>((x + width) / tileWidth);
    const int ty1 = static_cast<int>((y + height) / tileHeight);
    for (int tx = tx0; tx < tx1; ++tx) {
        for (int ty = ty0; ty < ty1; ++ty) {
            // The extra point lifts the position off the tile's bottom edge, which would otherwise
            // count as the row below.
            tiles.push_back(tileCoordForPosition(static_cast<float>(tx) * tileWidth,
                                                 static_cast<float>(ty) * tileHeight + 1.0f));
        }
    }
    return tiles;
}

std::vector<KVTilePoint> KVRegionMapGeometry::adjacentWalkableTiles(const KVTilePoint& tile) const
{
    const KVTilePoint four[] = {{tile.x, tile.y + 1}, {tile.x, tile.y - 1}, {tile.x + 1, tile.y}, {tile.x - 1, tile.y}};
    if (std::all_of(std::begin(four), std::end(four), [this](const KVTilePoint& t) { return isValidTile(t); })) {
        return {four[0], four[1], four[2], four[3]};
    }
    std::vector<KVTilePoint> found;
    std::vector<KVTilePoint> open{tile};
    auto contains = [](const std::vector<KVTilePoint>& list, const KVTilePoint& t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    // From corner (0,0) of a large map this finds (0,0), (1,0), (1,1), (2,0): (0,1) is queued
    // first but stays last. A tile with no valid neighbour that is itself outside gives an empty
    // list.
    while (found.size() < 4 && !open.empty()) {
        const KVTilePoint current = open.front();
        if (isValidTile(current)) {
            found.push_back(current);
        }
        open.erase(open.begin());
        const KVTilePoint around[] = {{current.x, current.y - 1},     {current.x - 1, current.y},
                                      {current.x, current.y + 1},     {current.x + 1, current.y},
                                      {current.x - 1, current.y - 1}, {current.x - 1, current.y + 1},
                                      {current.x + 1, current.y - 1}, {current.x + 1, current.y + 1}};
        for (const KVTilePoint& next : around) {
            if (!isValidTile(next) || contains(found, next) || contains(open, next)) {
                continue;
            }
            // Before the current last element, as the search has always
            // ordered its open list.
            const auto at = open.empty() ? open.begin() : open.end() - 1;
            open.insert(at, next);
        }
    }
    return found;
}

std::vector<KVTilePoint> KVRegionMapGeometry::worldTilesAround(
    const KVTilePoint& tile, const std::function<int(const KVTilePoint&)>& worldAt) const
{
    const KVTilePoint nine[] = {{tile.x, tile.y},         {tile.x, tile.y - 1},     {tile.x - 1, tile.y},
                                {tile.x, tile.y + 1},     {tile.x + 1, tile.y},     {tile.x - 1, tile.y - 1},
                                {tile.x - 1, tile.y + 1}, {tile.x + 1, tile.y - 1}, {tile.x + 1, tile.y + 1}};
    std::vector<KVTilePoint> worlds;
    for (const KVTilePoint& t : nine) {
        // The border test comes first, so worldAt is never asked about a tile outside the map.
        if (isValidTile(t) && worldAt(t) != 0) {
            worlds.push_back(t);
        }
    }
    return worlds;
}

float pinchScale(float scale, float distanceNow, float distanceBefore)
{
    float next = distanceBefore > 0.0f ? scale * distanceNow / distanceBefore : scale;
    if (std::fabs(scale - next) > 0.15f) {
        // Scale 0.4 with the fingers going from 100 to 200 apart asks for 0.8 and gets 0.55.
        next = next < scale ? scale - 0.15f : scale + 0.15f;
    }
    return std::min(0.6f, std::max(0.2f, next));
}

KVMapTap decideMapTap(const KVMapTapInput& in)
{
    // A world outranks a gate on the same tile. While the ship moves or the game isn't idle, both
    // are passed over and the last test decides, so a right click can still abort a course.
    if (in.worldId != 0 && in.idle && !in.shipMoving) {
        if (in.onShipTile) {
            return KVMapTap::Arrive;
        }
        return in.rightButton ? KVMapTap::SendOrSetWaypoint : KVMapTap::Nothing;
    }
    if (in.gateDir != 0 && in.idle && !in.shipMoving) {
        if (in.onShipTile) {
            return KVMapTap::GateJump;
        }
        return in.rightButton ? KVMapTap::SendOrSetWaypoint : KVMapTap::Nothing;
    }
    if (in.rightButton && in.hasShip) {
        return in.shipMoving ? KVMapTap::AbortCourse : KVMapTap::SendOrSetWaypoint;
    }
    return KVMapTap::Nothing;
}
