// The marks over the region map's worlds: names, zone types, banners,
// services, stash and exploration, the turning system mark, and the marks of
// the known mission steps, contacts and rumours of this region.

#include <set>

#include "actions/SGRepeatForever.h"
#include "actions/SGRotateBy.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapMarks.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "tilemaps/SGTMXLayer.h"

namespace {

// Draw order within the shared batch: service marks at 0 lie lowest, the zone type at 5 above
// them, and the marks of steps, contacts and rumours at 10 on top. Names go to m_markLayer, so
// 1002 ranks them only against that layer's own children.
constexpr int kMarksZoneZ = 5;
constexpr int kMarksServiceZ = 0;
constexpr int kMarksKnownZ = 10;
constexpr int kMarksNameZ = 1002;
// The zone type that shows stash and exploration marks in place of service marks.
constexpr int kMarksWildZone = 9;

// Gives null for a missing dictionary, an unknown world and an entry of another type alike, so
// callers need only one check.
KVEMapPlanetModel* marksPlanet(sg::SGDictionary* planets, int worldId)
{
    return planets != nullptr ? dynamic_cast<KVEMapPlanetModel*>(planets->objectForKey(worldId)) : nullptr;
}

}  // namespace

// Adds one centred sprite to the map batch, which then holds it. A missing batch, a null frame
// name or a sprite that can't be made gives null and draws nothing, so callers may pass an empty
// slot's frame without testing it.
sg::SGSprite* KVRegionMapScene::addMark(const char* frame, float x, float y, int zOrder, int tag)
{
    if (m_mapBatch == nullptr || frame == nullptr) {
        return nullptr;
    }
    sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName(frame);
    if (mark == nullptr) {
        return nullptr;
    }
    mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    mark->setPosition(sg::SGPoint(x, y));
    m_mapBatch->addChild(mark, zOrder, tag);
    return mark;
}

// Works in two passes. The first walks the worlds of the tile map, stores each planet's tile and
// draws its own marks; the second places steps, contacts and rumours by those stored tiles, so it
// can't run before the first. Calling it again starts from a cleared batch and cleared layers.
void KVRegionMapScene::buildMapMarks()
{
    if (m_mapBatch == nullptr || m_markLayer == nullptr) {
        return;
    }
    // Gate figures share the batch and outlive every rebuild.
    if (sg::SGArray* children = m_mapBatch->getChildren()) {
        // Runs backwards because a removal shifts the later children down: taking out index 2
        // leaves 0 and 1 where they were. The signed index lets an empty batch start at -1 and
        // skip the loop.
        for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(static_cast<unsigned>(i)));
            if (child->getTag() != kGateFigureTag) {
                m_mapBatch->removeChild(child, true);
            }
        }
    }
    m_markLayer->removeAllChildrenWithCleanup(true);
    if (m_bannerLayer != nullptr) {
        m_bannerLayer->removeAllChildrenWithCleanup(true);
    }

    const KVRegionMapGeometry& g = m_geometry;
    for (const KVTileMapObjectRect& object : tileMapObjectRects(m_layers.worldsGroup)) {
        const int worldId = object.name;
        // Cuts the object's corner down to whole tiles: with tiles 100 wide, an x of 250 gives
        // column 2 and a snapped x of 200. The extra 1.0 in y keeps the looked-up point off the
        // exact border between two tiles.
        const int tx = static_cast<int>(object.x / g.tileWidth);
        const int ty = static_cast<int>(object.y / g.tileHeight);
        const KVTilePoint tile = g.tileCoordForPosition(static_cast<float>(tx) * g.tileWidth,
                                                        static_cast<float>(ty) * g.tileHeight + 1.0f);
        // The object's name is both the world id and the GID of its picture. The tile is set
        // before the planet is looked up, so a world without a planet row still shows its picture.
        if (m_layers.worlds != nullptr && g.isValidTile(tile)) {
            m_layers.worlds->setTileGID(static_cast<uint32_t>(worldId),
                                        sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y)));
        }
        // Every world of the region has its planet row; a map file out of
        // step with the save leaves that world unmarked.
        KVEMapPlanetModel* planet = marksPlanet(m_planets, worldId);
        if (planet == nullptr) {
            continue;
        }
        // planetPoint below reads these back to place the marks of the second pass.
        planet->setTileX(tile.x);
        planet->setTileY(tile.y);
        const sg::SGPoint p = positionForTileCoord(tile);

        if (sg::SGLabelBMFont* name =
                createLabel(planet->getName().c_str(), 420.0f, -1, "fonts/font_kv2_modal_title.fnt")) {
            name->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            name->setPosition(sg::SGPoint(p.x, p.y + 112.0f));
            name->setScale(1.4f);
            m_markLayer->addChild(name, kMarksNameZ);
        }

        sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_db, planet->getId());
        const unsigned zoneCount = zones != nullptr ? zones->count() : 0;
        // True for a single zone, or when the first two zones belong to one faction; the world
        // then gets one centred banner. Without zones the value isn't used.
        bool oneFaction = zoneCount == 1;
        if (zoneCount >= 2) {
            oneFaction = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(0))->getFactionId() ==
                         static_cast<KVEMapZoneModel*>(zones->objectAtIndex(1))->getFactionId();
        }
        for (unsigned n = 0; n < zoneCount; ++n) {
            auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(n));
            if (zone == nullptr) {
                break;
            }
            // Mirrors the marks: the first zone's go to the right of the world, those of a later
            // zone to the left.
            const float side = n == 0 ? 1.0f : -1.0f;
            // The first zone alone decides the type mark in the middle, and types outside 1 to 10
            // get none.
            if (n == 0) {
                const char* typeFrame = zoneTypeMapMark(zone->getZoneType());
                if (zone->getZoneType() >= 1 && zone->getZoneType() <= 10) {
                    addMark(typeFrame, p.x, p.y, kMarksZoneZ);
                }
            }
            // Has to come before serviceMarkFrames, which is handed this rumour.
            zone->setZoneRumor(gamedb::readRumorZoneByZone(*m_db, zone->getId()));
            // With p.x at 500, two factions put their banners at 522 and 478, while a shared
            // faction puts one at 500.
            if ((oneFaction && n == 0) || !oneFaction) {
                const float bx = oneFaction ? p.x : p.x + 22.0f * side;
                if (sg::SGSprite* banner =
                        sg::SGSprite::createWithSpriteFrameName(factionSmallBannerImage(zone->getFactionId()))) {
                    banner->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                    banner->setPosition(sg::SGPoint(bx, p.y - 80.0f));
                    if (m_bannerLayer != nullptr) {
                        m_bannerLayer->addChild(banner, kMarksZoneZ);
                    }
                }
            }
            if (zone->getZoneType() != kMarksWildZone) {
                const int rep = rankModelForFaction(zone->getFactionId())->getRep();
                const KVServiceMarks marks = serviceMarkFrames(zone, zone->getZoneRumor(), rep);
                // Frame i belongs to slot offset i, so the offsets must be at least as many as the
                // frames. The side flips dx only: an offset of 60 becomes -60 for the second zone,
                // at the same height.
                for (size_t i = 0; i < marks.frames.size(); ++i) {
                    addMark(marks.frames[i], p.x + kServiceSlotOffsets[i].dx * side,
                            p.y + kServiceSlotOffsets[i].dy, kMarksServiceZ);
                }
            } else {
                // The cargo is counted only when the cache rating is above zero, which spares a
                // query for the other zones. Stash sits 20 above the middle and exploration 20
                // below, so both can show together.
                if (zone->getCacheRating() > 0 && gamedb::countStashCargoInZone(*m_db, zone->getId()) > 0) {
                    addMark("mapmark_stash.png", p.x + 82.0f * side, p.y + 20.0f, kMarksServiceZ);
                }
                if (zone->getExplorerRating() > 0) {
                    addMark("mapmark_explore.png", p.x + 82.0f * side, p.y - 20.0f, kMarksServiceZ);
                }
            }
        }
        // Centred on the object's own rectangle, not on the snapped tile: x 200 and width 100 give
        // 250.
        if (sg::SGSprite* system = addMark("mapmark_system.png", object.x + object.width * 0.5f,
                                           object.y + object.height * 0.5f, kMarksServiceZ)) {
            system->runAction(sg::SGRepeatForever::create(sg::SGRotateBy::create(30.0f, 365.0f, 365.0f)));
        }
    }

    // Returns false, leaving the output untouched, when the world isn't among m_planets; the
    // callers then draw no mark.
    auto planetPoint = [this](int worldId, sg::SGPoint& out) {
        KVEMapPlanetModel* planet = marksPlanet(m_planets, worldId);
        if (planet == nullptr) {
            return false;
        }
        out = positionForTileCoord({planet->getTileX(), planet->getTileY()});
        return true;
    };
    const int quadrantId = m_quadrant->getId();
    sg::SGPoint p;
    if (sg::SGArray* steps = gamedb::readGameMissionStepsAll(*m_db)) {
        for (unsigned i = 0; i < steps->count(); ++i) {
            auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
            // The lookup stands last so that p is written only for a known step of this quadrant.
            if (step != nullptr && step->getCharacterKnows() == 2 && step->getQuadId() == quadrantId &&
                planetPoint(step->getWorldId(), p)) {
                if (sg::SGSprite* mark =
                        addMark("mapmark_mission.png", p.x + 38.0f, p.y + 84.0f, kMarksKnownZ, kMissionMarkTag)) {
                    mark->setRotation(45.0f);
                }
            }
        }
    }
    if (sg::SGArray* contacts = gamedb::readGameContactsByQuadrant(*m_db, quadrantId, 1)) {
        for (unsigned i = 0; i < contacts->count(); ++i) {
            auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
            // Contacts stand 38 to the left and mission steps 38 to the right at the same height,
            // so a world with both shows both. They share one tag, so a search for it can meet
            // either kind.
            if (contact != nullptr && planetPoint(contact->getWorldId(), p)) {
                addMark("mapmark_contact.png", p.x - 38.0f, p.y + 84.0f, kMarksKnownZ, kMissionMarkTag);
            }
        }
    }
    // One rumour mark per world, however many rumours the captain knows there.
    std::set<int> rumorWorlds;
    // Both rumour queries are filtered here by region, since neither is given one.
    const int regionId = m_region->getId();
    if (sg::SGArray* zoneRumors = gamedb::readRumorZonesKnown(*m_db)) {
        for (unsigned i = 0; i < zoneRumors->count(); ++i) {
            auto* rumor = dynamic_cast<KVERumorZoneModel*>(zoneRumors->objectAtIndex(i));
            if (rumor != nullptr && rumor->getRegionId() == regionId) {
                rumorWorlds.insert(rumor->getWorldId());
            }
        }
    }
    if (sg::SGArray* planetRumors = gamedb::readRumorPlanetsKnown(*m_db)) {
        for (unsigned i = 0; i < planetRumors->count(); ++i) {
            auto* rumor = dynamic_cast<KVERumorPlanetModel*>(planetRumors->objectAtIndex(i));
            if (rumor != nullptr && rumor->getRegionId() == regionId) {
                rumorWorlds.insert(rumor->getWorldId());
            }
        }
    }
    // Rumour marks sit in the middle, between the contact and mission marks, and carry no tag of
    // their own.
    for (int worldId : rumorWorlds) {
        if (planetPoint(worldId, p)) {
            addMark("mapmark_rumor.png", p.x, p.y + 88.0f, kMarksKnownZ);
        }
    }
}
