// Touches on the region map: a pinch of two fingers zooms, one finger or the
// mouse pans, a resting pointer shows the jump hover over a world or a gate,
// and a tap or right click acts on the tile (taps on the ship's own world or
// gate, courses and the abort).

#include <cmath>
#include <limits>

#include "actions/SGMoveBy.h"
#include "base/SGDictionary.h"
#include "base/SGSet.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "director/SGDirector.h"
#include "hud/KVHudBarRules.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "platform/SGTouch.h"
#include "ui/KVHoverMap.h"

namespace {

constexpr int kTouchSoundRefused = 24;

// Straight-line distance, used for the span between two fingers and for the length of a pan step.
float touchDistance(const sg::SGPoint& a, const sg::SGPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Tests a window point, with y running up, against the top strip, the lower left panel, the lower
// right panel and the bottom strip. The sizes are fixed, so in a window 1920 wide the right panel
// starts at x 1400 and the point (1500, 300) counts as HUD. The banner is tested only on request.
bool KVRegionMapScene::inHudRect(const sg::SGPoint& screen, bool bannerToo) const
{
    const sg::SGSize w = sg::SGDirector::sharedDirector()->getWinSize();
    const sg::SGRect rects[4] = {sg::SGRect(0, w.height - 65, w.width, 65), sg::SGRect(0, 0, 527, 95),
                                 sg::SGRect(w.width - 520, 0, 520, 499), sg::SGRect(0, 0, w.width, 45)};
    for (const sg::SGRect& r : rects) {
        if (r.containsPoint(screen)) {
            return true;
        }
    }
    return bannerToo && bannerRect().containsPoint(screen);
}

// In a window of 1920 by 1080 this spans x 696 to 1234 and y 972 to 1022.
sg::SGRect KVRegionMapScene::bannerRect() const
{
    const sg::SGSize w = sg::SGDirector::sharedDirector()->getWinSize();
    return sg::SGRect(w.width / 2 - 264, w.height - 108, 538, 50);
}

// Made on first use and then kept as a child of the map, hidden between uses. A failed creation
// leaves the field null, so callers must check the result and the next call tries again.
KVHoverMap* KVRegionMapScene::jumpHover()
{
    if (m_jumpHover == nullptr) {
        const sg::SGSize w = sg::SGDirector::sharedDirector()->getWinSize();
        m_jumpHover = KVHoverMap::create(sg::SGPoint(w.width, w.height));
        if (m_jumpHover != nullptr) {
            addChild(m_jumpHover, 22);
        }
    }
    return m_jumpHover;
}

void KVRegionMapScene::sgTouchesBegan(sg::SGSet* touches, sg::SGEvent*)
{
    for (sg::SGObject* object : *touches) {
        auto* touch = static_cast<sg::SGTouch*>(object);
        // m_touches outlives this event, so each touch is retained here; touchesGone or
        // resetTouches gives the reference back. The first two free slots take the ids that pan
        // and pinch follow.
        touch->retain();
        m_touches.push_back(touch);
        if (m_trackedTouchA == -1) {
            m_trackedTouchA = touch->getID();
        } else if (m_trackedTouchB == -1) {
            m_trackedTouchB = touch->getID();
        }
    }
    if (m_touches.size() == 1) {
        m_drag.dragged = false;
    }
    sg::SGTouch* first = m_touches.front();
    const sg::SGPoint screen = first->getLocation();
    const bool idle = isIdle();
    // The hover opens only on an idle map, with no overlay open and the pointer clear of the HUD
    // and its banner.
    if ((first->isHover() && idle && bannerRect().containsPoint(screen)) ||
        (m_hud != nullptr && m_hud->isOverlayOpen()) || inHudRect(screen, true) || !idle) {
        return;
    }
    // The HUD was tested in window points; tiles need the map's own space, which takes its pan and
    // zoom into account.
    const sg::SGPoint point = convertTouchToNodeSpace(first);
    const KVTilePoint tile = m_geometry.tileCoordForPosition(point.x, point.y);
    if (!m_geometry.isValidTile(tile) || !first->isHover()) {
        return;
    }
    KVHoverMap* hover = jumpHover();
    if (hover == nullptr || !fillJumpHover(tile, {m_shipFigure->getTileX(), m_shipFigure->getTileY()})) {
        return;
    }
    // Remembered so that refreshJumpHover can fill the box again without a touch.
    m_hoverTile = tile;
    // The box is a child of the map and would zoom with it. The inverse scale cancels that: at map
    // scale 0.5 the box gets 2 and keeps its size on screen.
    hover->setScale(1.0f / getScale());
    hover->placeAtTouch(point, first);
    hover->setVisible(true);
    // The event list gives way to the hover until closeJumpHover shows it again.
    if (m_hud != nullptr) {
        m_hud->setEventListVisible(false);
    }
}

void KVRegionMapScene::sgTouchesMoved(sg::SGSet*, sg::SGEvent*)
{
    // A pinch needs the two oldest touches to be the two tracked ones. If three fingers are down
    // and the first lifts, slot A is empty and the remaining two do nothing.
    if (m_touches.size() >= 2) {
        sg::SGTouch* a = nullptr;
        sg::SGTouch* b = nullptr;
        for (size_t i = 0; i < 2; ++i) {
            if (m_touches[i]->getID() == m_trackedTouchA) {
                a = m_touches[i];
            } else if (m_touches[i]->getID() == m_trackedTouchB) {
                b = m_touches[i];
            }
        }
        if (a == nullptr || b == nullptr) {
            return;
        }
        const float s = getScale();
        const float n = pinchScale(s, touchDistance(a->getLocationInView(), b->getLocationInView()),
                                   touchDistance(a->getPreviousLocationInView(), b->getPreviousLocationInView()));
        setScale(n);
        // The position grows in step with the zoom: going from scale 1.0 to 1.5 moves (-200, -100)
        // to (-300, -150).
        if (n != s) {
            setPosition(sg::SGPoint(getPosition().x * n / s, getPosition().y * n / s));
        }
        // The value stays until touchesGone sets it to zero with the last finger, so the fingers
        // of a pinch may lift one by one without it being lost.
        m_drag.distance = std::numeric_limits<float>::infinity();
        return;
    }
    // Only the finger in slot A pans. When that finger lifts first after a pinch, the other one
    // left on the glass doesn't move the map.
    if (m_touches.size() != 1 || m_touches.front()->getID() != m_trackedTouchA) {
        return;
    }
    sg::SGTouch* touch = m_touches.front();
    // A finger going from view y 300 to 310 has moved down, and before minus now gives the map
    // -10, which is down as well.
    const sg::SGPoint now = touch->getLocationInView();
    const sg::SGPoint before = touch->getPreviousLocationInView();
    // View points run y down; the map's run y up.
    runAction(sg::SGMoveBy::create(0.1f, sg::SGPoint((now.x - before.x), (before.y - now.y))));
    // Once the movement counts as a drag, the camera stops following the ship; otherwise the
    // follow action would go on pulling the map against the finger.
    if (m_drag.move(touchDistance(now, before))) {
        mapCentred = false;
        stopActionByTag(kCameraFollowTag);
    }
}

void KVRegionMapScene::sgTouchesEnded(sg::SGSet* touches, sg::SGEvent*)
{
    // The tap must be handled before touchesGone, which removes the touch from m_touches and
    // resets the distance.
    if (m_drag.isTap() && m_touches.size() == 1) {
        sg::SGTouch* touch = m_touches.front();
        handleTap(touch);
    }
    touchesGone(touches);
}

// A cancelled touch is dropped in the same way as an ended one but never acts as a tap.
void KVRegionMapScene::sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent*) { touchesGone(touches); }

void KVRegionMapScene::handleTap(sg::SGTouch* touch)
{
    if (touch->isHover()) {
        closeJumpHover();
        return;
    }
    if ((m_hud != nullptr && m_hud->isOverlayOpen()) || m_drag.dragged || !mapPlaysOn() || interruptionState != 0) {
        return;
    }
    const sg::SGPoint screen = touch->getLocation();
    // On an idle map a tap on the banner is passed over in silence. While the map is busy it falls
    // through to the next test and gets the refusal sound, like the rest of the HUD.
    if (bannerRect().containsPoint(screen) && isIdle()) {
        return;
    }
    if (inHudRect(screen, true)) {
        playSoundEffect(kTouchSoundRefused);
        return;
    }
    const sg::SGPoint point = convertTouchToNodeSpace(touch);
    const KVTilePoint tile = m_geometry.tileCoordForPosition(point.x, point.y);
    if (!m_geometry.isValidTile(tile)) {
        return;
    }
    tapTile(tile, touch->isRightButton(), worldIdAt(tile), gateDirAt(tile));
}

// Fills the box but doesn't show it. False means there is nothing to tell about the tile:
// sgTouchesBegan then opens nothing and refreshJumpHover closes the box. The ship's tile is a
// parameter because the two callers take it from different places.
bool KVRegionMapScene::fillJumpHover(const KVTilePoint& tile, const KVTilePoint& shipTile)
{
    const int distance = hudbar::distanceInAu(shipTile.x, shipTile.y, tile.x, tile.y);
    KVHoverMap* hover = jumpHover();
    if (hover == nullptr) {
        return false;
    }
    // Zero means no world, and likewise no gate below; a world is tried first.
    if (const int worldId = worldIdAt(tile)) {
        auto* planet =
            m_planets != nullptr ? dynamic_cast<KVEMapPlanetModel*>(m_planets->objectForKey(worldId)) : nullptr;
        if (planet == nullptr || planet->getId() == -1) {
            return false;
        }
        sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_db, planet->getId());
        const unsigned count = zones != nullptr ? zones->count() : 0;
        if (count == 0) {
            return false;
        }
        // These counts and the bookmark are looked up separately and put on the zone rows before
        // buildPlanet receives them.
        for (unsigned i = 0; i < count; ++i) {
            auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
            zone->setContactCount(gamedb::countGameContactsKnownInZone(*m_db, zone->getId()));
            zone->setMissionStepCount(gamedb::countGameMissionStepsKnownInZone(*m_db, zone->getId()));
            zone->setBookmarkTypeId(gamedb::zoneBookmarkType(*m_db, zone->getId()));
        }
        auto* zoneA = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(0));
        // The box takes at most two zones. With a single one, the second zone, its rank and its
        // rumour are all passed as null.
        auto* zoneB = count >= 2 ? static_cast<KVEMapZoneModel*>(zones->objectAtIndex(1)) : nullptr;
        hover->buildPlanet(
            planet, zoneA, zoneB, distance, gamedb::countGameKnownPlanet(*m_db, planet->getId()),
            rankModelForFaction(zoneA->getFactionId()),
            zoneB != nullptr ? rankModelForFaction(zoneB->getFactionId()) : nullptr, m_db, m_quadrantRumor,
            gamedb::readRumorPlanetByPlanet(*m_db, planet->getId()), gamedb::readRumorZoneByZone(*m_db, zoneA->getId()),
            zoneB != nullptr ? gamedb::readRumorZoneByZone(*m_db, zoneB->getId()) : nullptr);
    } else if (const int gateDir = gateDirAt(tile)) {
        KVEMapGateModel* gate = gamedb::readMapGateForQuadDir(*m_db, m_quadrant->getId(), gateDir);
        if (gate == nullptr || gate->getId() == -1) {
            return false;
        }
        const int here = m_gameData->getRegionId();
        KVEMapQuadrantModel* far = nullptr;
        // Picks the other end of the gate: for a gate joining 3 and 7, standing in 7 gives 3. If
        // neither end matches, far stays null.
        if (gate->getQuadrant1_id() == here) {
            far = gamedb::readMapQuadrant(*m_db, gate->getQuadrant2_id());
        } else if (gate->getQuadrant2_id() == here) {
            far = gamedb::readMapQuadrant(*m_db, gate->getQuadrant1_id());
        }
        hover->buildGateJump(this, gate, far, distance);
    } else {
        return false;
    }
    // Records the state of the save the box was drawn from, for followSaveInJumpHover to compare
    // with.
    m_jumpHoverDrawnAt = followSave();
    return true;
}

void KVRegionMapScene::refreshJumpHover()
{
    if (m_jumpHover == nullptr || !m_jumpHover->isVisible() || !m_geometry.isValidTile(m_hoverTile) ||
        m_shipFigure == nullptr) {
        return;
    }
    // Uses the figure's drawn position, not its stored tile, so the distance is measured from
    // where the figure stands on the map at that moment.
    const sg::SGPoint at = m_shipFigure->getPosition();
    if (!fillJumpHover(m_hoverTile, m_geometry.tileCoordForPosition(at.x, at.y))) {
        closeJumpHover();
    }
}

void KVRegionMapScene::followSaveInJumpHover()
{
    // Redraws only when the save's mark differs from the one last drawn. If the refill fails the
    // box is closed, and the visibility test ends further tries.
    if (m_jumpHover != nullptr && m_jumpHover->isVisible() && followSave() != m_jumpHoverDrawnAt) {
        refreshJumpHover();
    }
}

// Can be called with no hover open: the event list is shown and the flag cleared either way.
void KVRegionMapScene::closeJumpHover()
{
    if (m_jumpHover != nullptr) {
        m_jumpHover->setVisible(false);
    }
    if (m_hud != nullptr) {
        m_hud->setEventListVisible(true);
    }
    hoverFlag = false;
}

// Frees the tracked slots and gives back the references taken in sgTouchesBegan. A touch no longer
// in the list, as after resetTouches, isn't released a second time. Slot B doesn't move up when A
// empties; the next new finger takes A.
void KVRegionMapScene::touchesGone(sg::SGSet* touches)
{
    for (sg::SGObject* object : *touches) {
        auto* touch = static_cast<sg::SGTouch*>(object);
        if (touch->getID() == m_trackedTouchA) {
            m_trackedTouchA = -1;
        } else if (touch->getID() == m_trackedTouchB) {
            m_trackedTouchB = -1;
        }
        for (auto it = m_touches.begin(); it != m_touches.end(); ++it) {
            if (*it == touch) {
                (*it)->release();
                m_touches.erase(it);
                // Erasing invalidates the iterator, so the search has to stop here.
                break;
            }
        }
    }
    if (m_touches.empty()) {
        m_drag.distance = 0.0f;
    }
}

// Forgets the fingers without waiting for their end events, releasing each one first so that no
// reference is left behind.
void KVRegionMapScene::resetTouches()
{
    for (sg::SGTouch* touch : m_touches) {
        touch->release();
    }
    m_touches.clear();
    m_drag.begin();
    m_trackedTouchA = -1;
    m_trackedTouchB = -1;
}
