#pragma once

#include <array>
#include <string>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"
#include "ui/CCGInterfaceBuilder.h"

namespace sg {
class SGTouch;
}
class CCGGameDb;
class KVECharacterRankModel;
class KVEMapGateModel;
class KVEMapPlanetModel;
class KVEMapQuadrantModel;
class KVEMapZoneModel;
class KVERumorPlanetModel;
class KVERumorQuadrantModel;
class KVERumorZoneModel;
class KVRegionMap;

// The information box the map screens show beside the pointer: a gate jump
// from the region map, a gate route or a quadrant of the galactic map, or a
// planet with its landing zones. Each build replaces the whole content with
// the values it is given; showing, scaling and hiding are the caller's.
class KVHoverMap : public sg::SGNode, public CCGInterfaceBuilder {
public:
    static constexpr int kFactionCount = 11;

    KVHoverMap() = default;
    ~KVHoverMap() override = default;

    // Autoreleased and hidden; null when init fails.
    static KVHoverMap* create(sg::SGPoint windowSize);

    virtual bool initWithWindowSize(sg::SGPoint windowSize);
    virtual bool isInitialised() { return initialised; }
    virtual void setInitialised(bool value) { initialised = value; }
    virtual int getSpareValue() { return spareValue; }
    virtual void setSpareValue(int value) { spareValue = value; }
    virtual void buildGateRoute(KVRegionMap* map, KVEMapGateModel* gate, KVEMapQuadrantModel* first,
                                KVEMapQuadrantModel* second);
    virtual void buildGateJump(KVRegionMap* map, KVEMapGateModel* gate, KVEMapQuadrantModel* quadrant,
                               int distance);
    virtual void buildQuadrant(KVEMapQuadrantModel* quadrant, int knownContacts, int missions, int offeredMissions,
                               int jumps, const std::array<int, kFactionCount>& planetsPerFaction, int danger,
                               KVECharacterRankModel* standing);
    virtual void buildPlanet(KVEMapPlanetModel* planet, KVEMapZoneModel* zoneA, KVEMapZoneModel* zoneB,
                             int distance, int known, KVECharacterRankModel* standingA,
                             KVECharacterRankModel* standingB, CCGGameDb* gameDb,
                             KVERumorQuadrantModel* quadrantRumor, KVERumorPlanetModel* planetRumor,
                             KVERumorZoneModel* zoneRumorA, KVERumorZoneModel* zoneRumorB);
    // Puts the box beside the pointer on the side that keeps it on screen;
    // position is the pointer's place in the map node's coordinates.
    virtual void placeAtTouch(sg::SGPoint position, sg::SGTouch* touch);
    // The same with the pointer's place in GL coordinates already known.
    void placeAtPoint(sg::SGPoint position, sg::SGPoint glPoint);
    // The distance a world's or a gate's box names, told again as the ship
    // moves under it; a box without a distance keeps its text.
    void setDistance(int distance);
    virtual sg::SGNode* getBackground() { return background; }
    virtual void setBackground(sg::SGNode* node) { background = node; }

    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }

    // A zone's service list ("Refuel, Repair, 2 Contacts"), without the
    // final separator.
    static std::string serviceList(KVEMapZoneModel* zone, KVERumorZoneModel* rumor, int rep);
    // The rating line of a zone and its x (zone A's side); empty when none.
    static std::string ratingLine(KVEMapZoneModel* zone, bool known, int permit, KVERumorQuadrantModel* quadrantRumor,
                                  KVERumorPlanetModel* planetRumor, KVERumorZoneModel* zoneRumor, int* xA, int* xB);

private:
    // Clears the box and makes the background and the content node.
    sg::SGNode* beginView();
    void addHeaderBar(sg::SGNode* content, sg::SGPoint position, float width);
    void buildGateView(KVRegionMap* map, KVEMapGateModel* gate, const std::string& title, bool jump,
                       KVEMapQuadrantModel* quadrant, int distance);
    void addZoneIcons(sg::SGNode* content, KVEMapZoneModel* zone, KVERumorZoneModel* rumor, int rep,
                      CCGGameDb* gameDb, bool right, float width);

    bool initialised = false;
    int spareValue = 0;
    sg::SGNode* background = nullptr;
    // The distance line of the box built last; null when it has none.
    sg::SGLabelBMFont* distanceLabel = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
};
