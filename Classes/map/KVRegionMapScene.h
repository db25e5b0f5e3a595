#pragma once

#include <memory>

#include "map/KVCourse.h"
#include "map/KVMapActionRunner.h"
#include "map/KVRegionMap.h"
#include "map/KVRegionMapGeometry.h"
#include "map/KVRegionTileMapBuild.h"
#include "map/KVTravelHazards.h"
#include "nodes/SGLayer.h"

class CCGDataDb;
class KVEMapQuadrantModel;
class KVERegionModel;
class KVEWeightedRoller;
class KVMapShipSprite;
namespace sg {
class SGDictionary;
}

// The region map the captain plays on: the running game's rows (kept inside
// an open transaction of the save), the map-action queue served from the
// frame update, the player's ship figure, travel with its counted steps and
// the hazard roll of each step. The turn processing's handlers are plugged
// in through KVTurnProcessing.
class KVRegionMapScene : public sg::SGLayer, public KVRegionMap, private KVTravelHazardHost {
public:
    // Autoreleased; null when the save has no game record or active ship.
    // With withTileMap the region's tile map is loaded and built (it needs
    // the renderer); without, the map keeps the default 96 x 64 tiles.
    static KVRegionMapScene* create(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns,
                                    bool withTileMap = false);

    static constexpr int kTileMapTag = 11111;
    // The world id and gate direction on the built map's data layers; 0 off
    // the map or without a tile map.
    int worldIdAt(const KVTilePoint& tile) const;
    int gateDirAt(const KVTilePoint& tile) const;
    const KVRegionTileMapLayers& tileMapLayers() const { return m_layers; }
    ~KVRegionMapScene() override;

    // KVRegionMap
    CCGGameDb* getGameDb() override { return m_db; }
    KV2GameDataModel* getGameData() override { return m_gameData; }
    KVECharacterRankModel* getCharacterRank(int factionId) override { return rankModelForFaction(factionId); }
    void startNavigation(bool go) override;
    void runTurnCheckpoint() override;
    void applyBlockCode(KVEGameScoreModel* score) override;

    // The standing with a faction: empty rows for faction 0 and for the
    // xeno factions 50 and 51 (their id set), the save's row otherwise.
    KVECharacterRankModel* rankModelForFaction(int factionId);
    // The landed zone's faction, else the orbited world's, else the quadrant's.
    int getCurrentFactionId() const;
    // The quadrant rumour's type; 0 without one.
    int getHeldRowThirdColumn() const;
    bool isIdle() const { return interruptionState == 0 && m_runner->queue().empty(); }

    void pushMapAction(const MapAction& action) override { m_runner->push(action); }
    KVMapActionRunner& runner() { return *m_runner; }
    void pauseMap() { m_runner->paused = true; }
    void resumeMap() { m_runner->paused = false; }

    void update(float dt) override { m_runner->update(dt); }
    // Entering again: the queue resumes and input comes back on, whatever
    // switched it off before (a mutiny, a contact, a failed handler).
    void onEnterTransitionDidFinish() override;

    KVMapShipSprite* getShipFigure() const { return m_shipFigure; }
    const KVRegionMapGeometry& geometry() const { return m_geometry; }
    void setGeometry(const KVRegionMapGeometry& geometry) { m_geometry = geometry; }
    KVEWeightedRoller* getHazardRoller() const { return m_hazardRoller; }
    // Builds the hazard table from the ship and the quadrant as they are now.
    void rebuildHazardTable();
    KVHazardWorld& hazardWorld() { return m_world; }

    // The right-click mode: on, a right click only stores the destination.
    bool rightClickSetsWaypoint = false;
    int interruptionState = 0;
    int landedZoneId = 0;
    int orbitWorldId = 0;
    int localFactionCache = -1;
    // The faction of the zone the ship is landed at; -1 when not landed.
    int landedZoneFactionId = -1;
    int sfxMuted = 0;
    bool touchEnabled = false;

    // A tap or click on a tile; returns what it did.
    KVMapTap tapTile(const KVTilePoint& tile, bool rightButton, int worldId, int gateDir);
    // A course to the tile: stored destination, charges of a short hop, the
    // counted steps (each queues a travel step). Returns the counted steps.
    int setCourse(const KVTilePoint& tile);
    // The ship's move has reached the tile (the figure's actions ran).
    void finishCourse(const KVTilePoint& tile, int facingDir, int worldId, int gateDir);
    void abortNavigation();
    // One travel step's hazard roll (map action type 15).
    void rollTravelHazards();

private:
    bool initWithSave(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap);
    void buildMap();
    // The tile of the next target on a route planned on the galactic map:
    // the gate towards the route's next quadrant, else its world here.
    bool routeTarget(KVTilePoint& target);
    KVHazardShip hazardShip() const;
    KVCourseRows courseRows();

    // KVTravelHazardHost
    KVReadyTalent readyTalent(int turn, int talentAction, int shipId) override;
    void markTalentUsed(int gameTalentId, int turn) override;
    int countReadyTalents(int talentAction, int shipId, int turn) override;
    void addShipsLogEntry(KVEShipsLogModel* entry, bool immediate) override;
    void giveTrait(int gameCharacterId, int eventKind, bool positive) override;
    int grantCrewExperience(int amount, int count) override;
    int grantScienceRecords(const KVReadyTalent& talent, int turn) override;
    int lowSpiritCrewCount(int shipId) override;
    int officerCount(int shipId) override;
    int randomFactionId() override;
    int randomFactionAnyId() override;
    void playSoundEffect(int id) override;
    void setTouchEnabled(bool enabled) override;
    void hideHudBehindCurtain() override {}
    void endCourse(bool arrive) override;

    CCGGameDb* m_db = nullptr;
    CCGDataDb* m_data = nullptr;
    KVTurnProcessing* m_turns = nullptr;
    std::unique_ptr<KVMapActionRunner> m_runner;
    KV2GameDataModel* m_gameData = nullptr;
    KVEMapQuadrantModel* m_quadrant = nullptr;
    KVERegionModel* m_region = nullptr;
    sg::SGDictionary* m_factionRanks = nullptr;
    sg::SGDictionary* m_planets = nullptr;
    KVMapShipSprite* m_shipFigure = nullptr;
    KVEWeightedRoller* m_hazardRoller = nullptr;
    KVRegionMapGeometry m_geometry;
    KVRegionTileMapLayers m_layers;
    KVHazardWorld m_world;
};
