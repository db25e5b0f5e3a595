#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "host/KVMapGameActivity.h"
#include "storyengine/KVTurnScreens.h"
#include "turn/KVTurnHost.h"

class CCGDataDb;
class KVEGameCombatPendingModel;
class KVLayer;
class KVRegionMapScene;
class KVTurnStoryProcessor;
struct KVMissionRequest;

// The region map's side of the running game's turn processing: what the
// turn processing asks of its host and of the screens over the map, each
// answered by the scene, its HUD, its queue or the screen that exists for it.
// A screen whose maker makes nothing is logged as an error and refused. The map scene
// owns one when it runs without a turn processing handed in; it then owns
// the story processor wired to it, and, when it opened the game itself, the
// static data it reads.
class KVRegionMapTurns : public KVTurnHost, public KVTurnScreens {
public:
    explicit KVRegionMapTurns(KVRegionMapScene& map);
    ~KVRegionMapTurns() override;
    KVRegionMapTurns(const KVRegionMapTurns&) = delete;
    KVRegionMapTurns& operator=(const KVRegionMapTurns&) = delete;

    // The story processor wired to this map; made on first use.
    KVTurnStoryProcessor& processor();
    // Opens the static data for a map that opens its game itself; throws
    // when the data cannot be opened.
    CCGDataDb* openOwnDataDb();
    // The static data this link opened, handed to the link of a map made
    // again on the same game.
    void handOwnDataDbTo(KVRegionMapTurns& other) { std::swap(m_ownData, other.m_ownData); }
    // The oldest story block the save holds due, played over the map with
    // its contact; its row goes in the block's own step (and with it the
    // mission it closes, when no step of it is left). A block that no longer
    // holds is given up.
    void pushDueBlock();

    // ---- KVTurnHost ----
    CCGGameDb* turnGameDb() override;
    CCGDataDb* turnDataDb() override;
    KV2CoreDb* turnCoreDb() override;
    KVECoreDataModel* turnActiveGame() override;
    std::string turnCaptainFigure() override;
    KV2GameDataModel* turnGameData() override;
    KVMapShipSprite* turnShipFigure() override;
    int turnCurrentQuadrantId() override;
    int turnCurrentRegionId() override;
    void turnPushMapAction(const MapAction& action) override;
    void turnSetTouchEnabled(bool enabled) override;
    void turnPlaySound(int effectId) override;
    void turnShowLogEntry(KVEShipsLogModel* entry, bool immediate) override;
    void turnCrewHealthChanged() override;
    void turnTrackRunTurn(int captainLevel, int difficulty, int shipTypeId, int turn) override;
    void turnReportAchievement(int index) override;
    void turnRedrawForRegion(int regionId) override;
    void turnReloadFromLastCommit(const std::string& reason) override;
    void turnCommitHeld() override;
    void turnTellNotListed(const std::string& text) override;
    void turnTellProfileNotice(const KVDamagedProfile& notice) override;
    void turnOpenScreen(const std::string& name) override;

    // ---- KVTurnScreens ----
    int currentZoneId() override;
    KVEMapZoneModel* currentZone() override;
    sg::SGDictionary* regionPlanets() override;
    KVECharacterRankModel* characterRank(int factionId) override;
    int currentLocationFactionId() override;
    bool shipCombatFlag() override;
    void refreshMapMarks() override;
    int worldIdAtShip() override;
    bool checkBlockPreconditions(KVEBlock2Model* block) override;
    void applyBlockOutcomes(KVEBlock2Model* block, KVECharacterRankModel* rank) override;
    void pushBlockPlayer(int blockId, KVECharacterRankModel* rank) override;
    void pushDueBlockPlayer(int dueId, int blockId, KVECharacterRankModel* rank) override;
    void pushShipStatus() override;
    void pushGalacticMap() override;
    void pushCrewList() override;
    bool pushGateJump(int gateId) override;
    void replaceWithGameOver(int gameId) override;
    void openWorldList(int quadrantId) override;
    void openRankList(int quadrantId) override;
    void pushOrbit(int worldId, bool fade) override;
    void pushZoneHub(int zoneId) override;
    // Hands over to the combat router, which serves every pending combat and
    // returns to the map; without a router the map takes input back.
    void pushCombatRouter() override;
    int activeGameId() override;
    void startNavigation(bool go) override;
    int generateScriptedMission(int templateId, int contactArg) override;
    // A mission of the factory for the request; its row id, 0 when none was made.
    int generateMission(const KVMissionRequest& request);
    void setTouchEnabled(bool enabled) override;
    void playSoundEffect(int id) override;
    void stopTravel() override;
    void setVisitingWorld(bool visiting) override;
    void setTravelState(int state) override;
    void pauseQueue() override;
    void resumeQueue() override;
    void runAfter(float seconds, std::function<void()> step) override;
    void setHudPanelVisible(bool visible) override;
    void fadeHudCurtain(bool in, float seconds) override;
    void showBanner(int kind, const std::string& first, const std::string& second,
                    const std::string& image) override;
    void showQuadrantRemark() override;
    void showContactShipPicture(const std::string& imagePath) override;
    int generateConfiguredMission(int configGroupId, int contactArg) override;
    void refreshHud() override;

private:
    static inline KVRegionMapTurns* s_missionOwner = nullptr;
    // A screen whose maker made nothing: logged as the fault it is, and the
    // player told; the map keeps its input.
    void refuse(const std::string& name);
    // The screen pushed over the map in this frame (the orbit a landing
    // pushes before its hub), or nullptr when the map itself is on top.
    KVLayer* screenPushedOverMap();
    // A half-screen list of the status screens over the map's HUD.
    void openList(int kind, int quadrantId, const std::string& name);

    KVRegionMapScene& m_map;
    std::unique_ptr<KVTurnStoryProcessor> m_processor;
    std::unique_ptr<CCGDataDb> m_ownData;
    // The handles the block player borrows.
    KVMapGameActivity m_activity;
};
