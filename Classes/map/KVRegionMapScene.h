#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/DbFiles.h"
#include "db/gamedb/KVESavepoint.h"
#include "services/KVEMenuBoxDelegate.h"
#include "services/KVEOptionsDelegate.h"
#include "services/KVRefusalNotices.h"
#include "map/KVCourse.h"
#include "map/KVMapActionRunner.h"
#include "host/KVRegionMap.h"
#include "host/KVRegionMapGeometry.h"
#include "map/KVRegionTileMapBuild.h"
#include "host/KVMapOverlayDelegate.h"
#include "map/KVTravelHazards.h"
#include "ui/KVLayer.h"

class CCGDataDb;
class KV2CoreDb;
class KVEMapQuadrantModel;
class KVERegionModel;
class KVEWeightedRoller;
class KVMapShipSprite;
class KVRegionMapHud;
class KVERumorQuadrantModel;
class KVRegionMapHudLink;
namespace gamedb {
struct DueBlock;
}
class KVRegionMapTurns;
class KVSpineManager;
class KVHoverMap;
namespace spine {
class SkeletonAnimation;
class Atlas;
}  // namespace spine
namespace sg {
class SGDictionary;
class SGScene;
class SGLayer;
class SGNode;
class SGSprite;
class SGSet;
class SGEvent;
class SGTouch;
class SGSpriteBatchNode;
}  // namespace sg

// The region map the captain plays on: the running game's rows (kept inside
// an open transaction of the save), the map-action queue served from the
// frame update, the player's ship figure, travel with its counted steps and
// the hazard roll of each step. The turn processing's handlers are plugged
// in through KVTurnProcessing.
class KVRegionMapScene : public KVLayer,
                         public KVRegionMap,
                         public KVMapOverlayDelegate,
                         public KVEOptionsDelegate,
                         public KVEMenuBoxDelegate,
                         private KVTravelHazardHost {
public:
    // Autoreleased; null when the save has no game record or active ship.
    // With withTileMap the region's tile map is loaded and built (it needs
    // the renderer); without, the map keeps the default 96 x 64 tiles.
    // A null turns: the map owns the running game's turn processing, wired
    // to itself (see KVRegionMapTurns).
    static KVRegionMapScene* create(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns,
                                    bool withTileMap = false);
    // The map of the profile's active game with its HUD, opening the save
    // and the static data itself; null when the game cannot be opened.
    static sg::SGScene* createActiveGameScene();
    // Makes the loading scene open the active game's map.
    static void registerSceneFactory();
    // The map's side of the turn processing it owns; null when one was
    // handed in.
    KVRegionMapTurns* turnLink() const { return m_turnLink.get(); }

    static constexpr int kTileMapTag = 11111;
    // What the window shows beyond the region's picture; null before the
    // map is built.
    sg::SGNode* getOpenSpace() const { return m_openSpace; }
    void visit() override;
    KVTurnProcessor* getTurnProcessor() override;
    void commitSaveTransaction() override;
    int getCurrentMapObjectId() override;
    CCGDataDb* getStaticData() override { return m_data; }
    KV2BlockEngineDelegate* getBlockEngineDelegate() override;
    // Inside the map's tiles, with or without its tile map loaded.
    bool isTileInBounds(sg::SGPoint tile) override;
    // The world id and gate direction on the built map's data layers; 0 off
    // the map or without a tile map.
    int worldIdAt(const KVTilePoint& tile) const;
    // After a jump has moved the ship into another quadrant: the new region's
    // map built, the ship placed on its tile (with its flames when the
    // arrival flag is set), the marks and the hazard table made again.
    void enterCurrentQuadrant();
    bool quadrantArrivalFlag = false;
    int gateDirAt(const KVTilePoint& tile) const;
    const KVRegionTileMapLayers& tileMapLayers() const { return m_layers; }
    ~KVRegionMapScene() override;

    // KVRegionMap
    CCGGameDb* getGameDb() override { return m_db; }
    KV2GameDataModel* getGameData() override { return m_gameData; }
    KVECharacterRankModel* getCharacterRank(int factionId) override { return rankModelForFaction(factionId); }
    void travelToWaypoint(bool go) override;
    bool setUpShipFigure(bool addToMap) override;
    KVECharacterRankModel* pickHostileFactionRank() override;
    bool runTurnCheckpoint() override;
    bool saveFolderTakesWrites() override;
    void applyBlockCode(KVEGameScoreModel* score) override;
    // The crew operations other screens call, done by the turn processing
    // (nothing without one).
    void gainCrewSpirit(int gameCharacterId, int amount, bool showFloat) override;
    void loseCrewSpirit(int gameCharacterId, int amount) override;
    void damageCrewHealth(int gameCharacterId, int amount, bool showFloat) override;
    void awardCrewXp(int gameCharacterId, int amount) override;
    KVEGameCharacterTraitModel* gainNewTrait(KVEGameCharacterModel* member, int cause, bool positive) override;

    // The standing with a faction: empty rows for faction 0 and for the
    // xeno factions 50 and 51 (their id set), the save's row otherwise.
    KVECharacterRankModel* rankModelForFaction(int factionId);
    // The landed zone's faction, else the orbited world's, else the quadrant's.
    int getCurrentFactionId() const override;
    // The quadrant rumour's type; 0 without one.
    int getHeldRowThirdColumn() const;
    bool isIdle() const override { return interruptionState == 0 && m_runner->queue().empty(); }

    void pushMapAction(const MapAction& action) override { m_runner->push(action); }
    KVMapActionRunner& runner() { return *m_runner; }
    // The map's own hold on its queue and its touches. Lifted, the map plays
    // on only while it may (mapPlaysOn): nothing stands over it and no commit
    // waits, so no resume can run it under a box.
    void pauseMap() { m_runner->paused = true; }
    void resumeMap() { m_runner->paused = false; }
    bool mapPlaysOn() const;

    // A course under way stands still with the map while something stands
    // over it, and flies on once nothing does.
    void update(float dt) override;
    // Entering: the marks, the quadrant rumour and the hazard table are read
    // afresh.
    void onEnter() override;
    // Entered: the queue resumes and input comes back on, whatever switched
    // it off before (a mutiny, a contact, a failed handler); a game over or a
    // pending combat and the due story blocks are queued.
    void onEnterTransitionDidFinish() override;
    void cleanup() override;
    // Leaving: the queue holds and the keys are off until the map is back.
    void onExitTransitionDidStart() override;
    // Queues the story block when its pre-conditions hold; true when queued.
    bool checkRegionStory(int blockId);
    // The story event of a region's story the save keeps due, unless queued.
    void queueRegionStory(const gamedb::DueBlock& due);

    // The HUD layer beside the map (not owned); null runs the map without.
    void setHud(KVRegionMapHudLink* hud) { m_hud = hud; }
    KVRegionMapHudLink* getHud() const { return m_hud; }

    // The marks of worlds, zones, services, missions, contacts and rumours,
    // all thrown away and built again from the save.
    void buildMapMarks();
    void refreshMapMarks() override { buildMapMarks(); }
    static constexpr int kGateFigureTag = 3651;
    static constexpr int kMissionMarkTag = 8000;
    static constexpr int kTileHighlightTag = 3652;
    static constexpr int kCameraFollowTag = 9561;
    sg::SGSpriteBatchNode* getMapBatch() const { return m_mapBatch; }
    sg::SGLayer* getMarkLayer() const { return m_markLayer; }
    sg::SGNode* getBannerLayer() const { return m_bannerLayer; }
    sg::SGNode* getTileMap() const;

    // Touches: pinch, pan, the jump hover of a resting pointer, taps.
    void sgTouchesBegan(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesMoved(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesEnded(sg::SGSet* touches, sg::SGEvent* event) override;
    void sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent* event) override;
    // The pop-up over a world or gate under a resting pointer.
    KVHoverMap* jumpHover();
    bool hoverFlag = false;

    // The lists laid over the map.
    void overlayDidClose() override;
    void overlayRefresh() override;
    // Centres the map on the tile (tile coordinates in the point) and pulses
    // a highlight on it; flag not 0 leaves the map marked as centred.
    void showPoint(sg::SGPoint tile, int flag) override;
    int overlayHostKind() const override { return kRegionMapHost; }
    // Takes the ship back down to the zone it is landed at.
    void returnToLandedZone();

    // Map points of a tile's centre and the layer panned to put a map point
    // at the window's centre.
    sg::SGPoint positionForTileCoord(const KVTilePoint& tile) const;
    void centerMapOn(sg::SGPoint point, bool immediate, bool centred);
    // Every move of the layer (keys, drag, zoom, centring, a course's
    // follow) is held where the region's edge reaches the window's middle,
    // so that the window always shows some of the region.
    using KVLayer::setPosition;
    void setPosition(const sg::SGPoint& position) override;
    bool mapCentred = false;
    float minimumScale = 0.2f;

    // One zoom step in (below 0.6 only) or out (down to the minimum scale).
    void zoomIn();
    void zoomOut();
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;
    // Page Up and Page Down zoom the map whatever lies over it.
    bool takesKeyBeneath(int keyCode) const override { return keyCode == 33 || keyCode == 34; }
    // Key code to key-binding action (6001 and up).
    std::map<int, int> keyBindings;

    // The options as the options screen left them: the map speed and what a
    // right click does.
    void applyOptions(bool mapSpeedDouble, bool rightClickWaypoint);
    // The profile's stored options (defaults under them) applied at once:
    // sound and music, the speed flags, the right-click mode, the queue's
    // interval and the key tables.
    void applyStoredOptions(KV2CoreDb* profile);
    // The same from the map's own profile, as a load applies them: options
    // that cannot be read are logged and the defaults stay.
    void applyProfileOptions();
    bool mapSpeedDouble = false;
    bool cardSpeedDouble = false;
    // Key-binding action to the bound key's name, for the HUD's hints.
    std::map<int, std::string> keyNames;
    // The screens over the map (orbit, hub, gate, galactic map) read the
    // player's bindings through the host.
    const std::map<int, std::string>& keyLabels() override { return keyNames; }
    int keyActionOf(int keyCode) override
    {
        auto bound = keyBindings.find(keyCode);
        return bound != keyBindings.end() ? bound->second : 0;
    }

    // KVEOptionsDelegate: the options screen closed over the map (the stored
    // options applied from the scene's profile) or was dismissed (the HUD
    // back as it was before an overlay).
    void optionsChanged() override;
    void optionsClosed() override;

    // ---- The in-game menu and the screens laid over the HUD ----
    // HUD tags of the in-game menu's dim backdrop and of the menu; the
    // backdrop's tag turns negative while it fades out.
    static constexpr int kMenuBackdropTag = 3255;
    static constexpr int kMenuBoxTag = 3256;
    static constexpr int kOverlayZ = 22;
    static constexpr int kMenuBoxZ = 23;
    // Overlay kinds the HUD is told.
    static constexpr int kEscapeMenuOverlay = 1;
    static constexpr int kScreenOverlay = 3;
    // A ship under way stops (charged the engine's map fuel), the game is
    // saved, then the menu shows over a dim backdrop with the queue held.
    void openEscapeMenu() override;
    // The Ship Status pushed over the map, or whatever screen asked for it;
    // refused with a notice when it cannot be made.
    void openShipStatus() override;
    void openCombatRouter() override;
    void openOptions() override;
    void openSaveSlots() override;
    void openLoreLibrary() override;
    // The HUD's buttons: the in-game menu, or a list of a later screen.
    void openMapOverlay(int kind) override;
    // Escape and the middle button: closes the in-game menu when it is open,
    // else opens it while the map is idle with nothing laid over it.
    void keyBackClicked() override;
    // KVEMenuBoxDelegate: the menu closed (queue, HUD and backdrop back) or
    // let go of the map without closing its backdrop.
    void menuBoxDidClose() override;
    void menuBoxDidHide() override;
    // Saves the running game before the program ends.
    void commitBeforeQuit() override;
    // A write of the running game that found the disk full, met in one of
    // the map's callbacks: what was played since the last checkpoint is
    // dropped, the game is loaded again from the save as that checkpoint
    // left it, and the map that enters next tells the player which disk to
    // free. False for any other failure, or when the map is not the running
    // game's or there is no career to load again.
    bool takeFullDisk(const std::exception& failure);
    // Takes any other failure of the save after which the save has lost its
    // open transaction (SQLite ended it): the game goes back to its last
    // checkpoint and says so, as for a full disk.
    bool takeLostSave(const std::exception& failure);
    // Any other failure of a step its savepoint undid, that went on past the
    // step's screen into the engine: the save holds what it held before the
    // step, and the game is made again from it (the failure's words are the
    // reason told). A map not in play tells the reason on the screen on top,
    // which takes input again. False when no step of the running game's
    // save was undone by it.
    bool takeUndoneStep(const std::exception& failure);
    // A failure that came from the profile's file, not the save's, in
    // whatever state the game is: nothing of the save is undone for it, and
    // the game goes on as its save holds it; a box tells the profile's
    // reason, once the game can (the map made again after an undone step,
    // the one loaded again from the checkpoint, beside the folder's box). A
    // step of the save it undid on its way is told by the game made again.
    // False for a failure of another file, and when the map is not the
    // running game's.
    bool takeProfileFailure(const std::exception& failure);
    // A failure of the save that no screen took, handed over by the
    // program's loop: taken as above when it is one of those; else the game
    // goes back to what its save holds and says why (the file and the
    // save's reason), or stops with the folder's box when the folder takes
    // no writes. False when the map is not the running game's.
    bool takeSaveFailure(const std::exception& failure) override;
    // Those of the takers above that a failure met inside a callback asks
    // (a screen's, or the engine's guard around one): the profile's, a full
    // disk or folder, an undone step, a lost transaction.
    bool takeCaughtFailure(const std::exception& failure) override;
    static constexpr const char* kUndoneStepText = KVESaveRollbackWatch::kUndoneStepText;
    // A step on the save was undone: once the step's caller has let go, the
    // map in play makes the game again from the save as it stands.
    void saveUndidStep(const KVESaveRollbackWatch::Undone& step);
    // Checked every frame, wherever the map stands: after an undone step the
    // screens over the map go, and a map made from the save's connection as
    // it stands takes this one's place, through the entry a load of the save
    // takes, and tells the player why in a box.
    void remakeAfterUndoneStep();
    // Whether the game is on its way to being made again from its save.
    bool isRemaking() const { return m_remakePending; }
    // The tag of the box that tells of a step the save undid, on the map
    // made again.
    static constexpr int kUndoneStepNoticeTag = 7303;
    static constexpr const char* kUndoneStepTitle = "Not recorded";
    // The tag of the box that tells of a full disk as the game comes back.
    static constexpr int kFullDiskNoticeTag = 7301;
    // The tag of the box that tells of a writable folder that takes no more
    // writes (read-only, deleted or renamed): closing it ends the program.
    static constexpr int kFolderNoticeTag = 7302;
    // The folder's box ends the program as it closes: only its Continue
    // closes it, never a stray click on the map or a back press.
    bool boxClosesOnlyByItsButtons(int tag) const override { return tag == kFolderNoticeTag; }
    // The box that tells of something written beside the committed game
    // (the profile's copy of its turn) that was refused; the game goes on.
    static constexpr int kNotListedNoticeTag = refusalnotices::kBoxTag;
    static constexpr const char* kNotListedTitle = refusalnotices::kBoxTitle;
    // Told from the next frame on, on the screen then on top (the
    // checkpoint that met it may be about to lay a screen over the map),
    // each in a box of its own, one after another, by this game in play
    // (made again or loaded again from its save included) or by the main
    // menu it gives way to: a refusal told already and not yet shown is not
    // told twice.
    void tellNotListed(const std::string& text) { tellInBox(kNotListedTitle, text); }
    void tellInBox(const std::string& title, const std::string& text);
    void tellProfileRefused(const std::string& text) override { tellNotListed(text); }
    static constexpr const char* kFigureNotCountedTitle = "Not read";
    void tellFigureNotCounted(const std::string& text) override
    {
        m_figureNotCountedTold = true;
        tellInBox(kFigureNotCountedTitle, text);
    }
    // Checked every frame, wherever the map stands.
    void showNotListedNotice();
    // A commit of the save kept pending while another program reads the
    // file: the map stands still, and from the next frame a box on the
    // screen shown names the holder, with Retry and Main Menu, until the
    // commit goes (Retry, or the frame after the holder lets go) or the
    // player leaves without it.
    void commitHeld();
    bool playWaitsToBeSaved() const override;
    // Checked every frame, wherever the map stands: the pending commit is
    // tried again, without a wait, and its box shown while it waits.
    void followHeldCommit();
    // The box's Retry: the commit tried at once; the box stays while the
    // file is held.
    void retryHeldCommit();
    // The box's Main Menu: what was played since the last commit is dropped
    // and the game left for the main menu, which says so.
    void leaveWithoutHeldCommit();
    static constexpr int kHeldCommitTag = 7304;
    static constexpr const char* kHeldCommitTitle = "Not saved yet";
    // The box's words: the file, who holds it, what the game does and what
    // leaving loses.
    static std::string heldCommitText(const std::string& path, const std::string& holder, bool closeHeld = false);
    // The window closed while the play waits: the
    // checkpoint is tried, and if the commit is still held the close waits
    // for it, the box saying so; the program ends once the commit goes, or
    // at a second close, which leaves without the play.
    bool letsTheProgramEnd() override;
    // Shows the folder's notice once no transition runs; scheduled on the
    // map by a write that met such a folder.
    void showFolderNotice(float dt);
    // The same for a full disk a screen of the running game caught and
    // undid on its own: checked every frame, wherever the map stands. A
    // step undone by a failure its screen caught is forgotten here.
    void checkCaughtFullDisk();
    // The notice of a full disk that sent the game back to its checkpoint,
    // once, on the map that entered after it.
    void showNoticeOnEntry();
    // A notice stands on the map's HUD, at its place in the window whatever
    // the map's zoom and pan; on the map itself when it has no HUD.
    void showNotice(std::string text) override;
    // Leaves for the game as its last checkpoint left it (or, when the disk
    // stayed full through that, for the main menu with the notice), once no
    // transition runs; scheduled on the map by a full disk.
    void leaveForCheckpoint(float dt);
    // The ship stops where its figure is, its position written to the save.
    void stopTravel();

    // Map figures' skeletons, their data and atlases loaded once per file.
    spine::SkeletonAnimation* loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile);
    std::shared_ptr<spine::Atlas> loadAtlas(const std::string& atlasFile);

    // The rumour of the region as read on the last entry.
    KVERumorQuadrantModel* getQuadrantRumor() override { return m_quadrantRumor; }
    KVERegionModel* getRegion() override { return m_region; }
    int getTravelEventState() override { return interruptionState; }
    int getCurrentZoneId() override { return landedZoneId != 0 ? landedZoneId : -1; }
    void setCurrentZoneId(int zoneId) override { landedZoneId = zoneId > 0 ? zoneId : 0; }
    void setLandedZone(KVEMapZoneModel* zone) override;
    sg::SGDictionary* getPlanets() const { return m_planets; }
    bool worldVisited = false;
    int visitedWorldId = -1;
    bool quadrantRumorFlag = false;

    KVMapShipSprite* getShipFigure() const { return m_shipFigure; }
    // The turn processing the map's handlers run through; the screens the
    // map opens (the gate jump) call it too.
    KVTurnProcessing* turnProcessing() const { return m_turns; }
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
    void setOrbitWorld(int worldId, int factionId) override
    {
        orbitWorldId = worldId;
        localFactionCache = factionId;
    }
    // The faction of the zone the ship is landed at; -1 when not landed.
    int landedZoneFactionId = -1;
    int sfxMuted = 0;
    bool musicMuted = false;
    bool touchEnabled = false;
    // Seconds after the map is made before a touch is taken.
    static constexpr float kInputDelay = 1.0f;

    // A tap or click on a tile; returns what it did.
    KVMapTap tapTile(const KVTilePoint& tile, bool rightButton, int worldId, int gateDir);
    // A course to the tile: stored destination, charges of a short hop, the
    // counted steps (each queues a travel step). Returns the counted steps.
    int setCourse(const KVTilePoint& tile);
    // The ship's move has reached the tile (the figure's actions ran).
    void finishCourse(const KVTilePoint& tile, int facingDir, int worldId, int gateDir);
    void abortNavigation();
    // One counted step of a course: a travel step queued.
    void countTravelStep();
    // The jump hover told again for its world or gate from the ship as it
    // stands now (its tile, fuel and standing), as the HUD's bars are; closed
    // when the mark shows nothing any more.
    void refreshJumpHover();
    // The ship's move came to its end.
    void onCourseMoveDone();
    // After any end of a course: the game data stored, the whole HUD redrawn.
    void courseEnded(const std::function<void()>& writeRows);
    int travelStepCount = 0;
    static constexpr int kEngineSoundTag = 9562;
    static constexpr int kShipMoveTag = 5005;
    static constexpr int kShipFigureZ = 21;
    sg::SGSprite* getCourseBar() const { return m_courseBar; }
    static constexpr int kShipSkeletonTag = 5006;
    static constexpr int kMovementMarkerTag = 999;
    static constexpr int kWaypointMarkerTag = 8783;
    static constexpr int kMarkerZ = 13;
    spine::SkeletonAnimation* getWaypointMarker() const { return m_waypointMarker; }
    spine::SkeletonAnimation* getMovementMarker() const { return m_movementMarker; }
    spine::SkeletonAnimation* getShipSkeleton() const { return m_shipSkeleton; }
    // The waypoint marker on the stored destination, hidden without one.
    void placeWaypointMarker();
    // The marker at a map position and the course line from the ship to it;
    // no line when the waypoint lies within five tile widths.
    void placeWaypoint(sg::SGPoint position);
    // The line's centre and length between the ship and its destination
    // tile as the ship moves; its rotation and visibility stay.
    void updateCourseLine();
    // One travel step's hazard roll (map action type 15).
    void rollTravelHazards();

    // ---- HUD ----
    // The map with its HUD over it in a new scene; null when the save has no
    // game to show.
    static sg::SGScene* createScene(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap);
    KVRegionMapHud* getMapHud() const { return m_mapHud; }
    void setMapHud(KVRegionMapHud* hud) { m_mapHud = hud; }
    KVMapShipSprite* getShipFigure() override { return m_shipFigure; }
    KVEMapQuadrantModel* getCurrentQuadrant() override { return m_quadrant; }
    int getLandedZoneId() override { return landedZoneId; }
    bool canReturnToOrbit() override { return worldVisited; }
    void playMapSound(int id) override { playSoundEffect(id); }
    bool isValidMapTile(int tileX, int tileY) override { return m_geometry.isValidTile({tileX, tileY}); }
    bool isMapSpeedDouble() override { return m_runner->queueInterval == KVMapActionRunner::kFastInterval; }
    bool isCardSpeedDouble() override { return cardSpeedDouble; }
    void returnToLandingZone() override;
    void playBanner(int style, std::string bigText, std::string caption, std::string image) override;
    void addLogEntry(KVEShipsLogModel* entry, bool show) override { fileLogEntry(entry, show, show); }
    // Files the entry in the HUD's event list (immediate: among the recent
    // events at once) once the step it was told in stands; refresh redraws
    // the list after.
    void fileLogEntry(KVEShipsLogModel* entry, bool immediate, bool refresh);
    void redrawShipHud() override;
    // The banner has played: the queue goes on and the HUD comes back.
    void bannerFinished();

private:
    void modalBoxClosed(int tag, int answer) override;

    friend class KVRegionMapTurns;
    // The notice of a full disk, for the map loaded again to show.
    static std::string s_noticeOnEntry;
    // The notice of a disk that stayed full, for the main menu.
    static std::string s_leaveNotice;
    // Whether the map plays on: not on its way to being made again, back to
    // its checkpoint or stopped for its folder.
    bool playsOn() const { return !m_remakePending && m_reloadGameId <= 0 && m_folderNotice.empty(); }
    // The game this map leaves for, loaded again from its checkpoint after a
    // full disk; 0 while the map plays.
    int m_reloadGameId = 0;
    // The save connection's disk-full failures already answered.
    unsigned m_diskFullsSeen = 0;
    unsigned m_allDiskFullsSeen = 0;
    unsigned m_unwritableSeen = 0;
    // Whether the watch runs: from the map's first entry to its clean-up.
    bool m_watchingFullDisk = false;
    // A box told that the figure stands uncounted: its close counts again.
    bool m_figureNotCountedTold = false;
    void startFullDiskWatch();
    void stopFullDiskWatch();
    // Asks the map every frame, covered or not, after caught full disks.
    sg::SGObject* m_fullDiskWatch = nullptr;
    // Drops the play since the last checkpoint and leaves for the game as
    // that checkpoint left it, telling why: the full disk (or the limit of
    // file sizes) when no other reason is given.
    void returnToCheckpoint(int gameId, const std::string& reason = "");
    // The save lost what was played since its last checkpoint (lost names
    // how): the game stops or goes back to that checkpoint by what its save
    // met, a folder that takes no writes, a full disk or the limit of file
    // sizes, or else the loss itself, and tells the player in a box.
    void returnFromLostSave(const std::string& lost);
    // Drops the play since the last checkpoint, stops the map and tells the
    // player which folder takes no writes and what to do: loading the game
    // again from there would only meet the folder again.
    void stopForUnwritableFolder(const std::string& path, const dbfiles::FolderRefusal& why);
    // Stops everything of the map that could write: its course, actions,
    // updates and input.
    void stillTheMap();
    // The notice the map shows once it stands still after such a write;
    // empty while it plays.
    std::string m_folderNotice;
    // A step on the save was undone and the game waits to be made again,
    // for the reason the save gave.
    bool m_remakePending = false;
    std::string m_remakeReason;
    bool m_remakePartKept = false;
    // A step's rollback failed: what was played since the checkpoint is
    // lost with the transaction, not only the step.
    bool m_remakeLost = false;
    // The save whose steps are held meanwhile.
    const CppSQLite3DB* m_heldSave = nullptr;
    // The pending commit's box, on the scene shown (held until taken down),
    // and whether a commit was seen held (the map stands still meanwhile by
    // mapPlaysOn).
    sg::SGNode* m_heldCommitBox = nullptr;
    std::string m_heldCommitShown;
    bool m_heldCommitSeen = false;
    // A close of the window waits for the held commit; a second close gave
    // the play up, and nothing commits it as the program ends.
    bool m_closeHeld = false;
    bool m_playGivenUp = false;
    // The course's actions are held while the map may not play on.
    bool m_courseHeld = false;
    // True once the pending commit went or failed otherwise (the failure
    // handed on); false while it still waits.
    bool tryHeldCommit();
    // The commit went: the box goes, the map plays on, and what followed
    // the checkpoint's commit follows it.
    void heldCommitWent();
    void showHeldCommitBox();
    void dropHeldCommitBox();
    // The box a map made again after an undone step shows as it enters; the
    // queue holds until the player closes it.
    std::string m_undoneNotice;
    void showUndoneNotice();
    // The game the profile's refusals told here are kept for: the save's
    // slot.
    int refusalsGameId() const;
    // The scene of the map this one was made to replace, let go once this
    // one has entered.
    sg::SGScene* m_replacedScene = nullptr;
    // Whether the map was made with its tile map.
    bool m_withTileMap = false;
    // A map made from this one's save connection and static data, taking
    // over the handles this one opened; null (the handles kept) when the
    // save gives none.
    KVRegionMapScene* remakeFromSave();
    // The scene wrapped with its HUD.
    static sg::SGScene* sceneWithHud(KVRegionMapScene* map);
    // The turn processing the map owns, made on first use.
    KVTurnProcessing* ownTurnProcessing();
    bool initWithSave(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap);
    void buildMap();
    void buildGateFigure(float x, float y, float width, float height);
    void addBackdrop(sg::SGNode* map);
    // The deep space round the region: the backdrop mirrored across each of
    // its edges, drawn behind the map and moved with it.
    void addOpenSpace(sg::SGNode* map);
    sg::SGSprite* addMark(const char* frame, float x, float y, int zOrder, int tag = -1);
    // Pans the layer by an offset in its parent's points.
    void panBy(float dx, float dy);
    void endCentringPan();
    // The ship figure on the tile map, with its course bar.
    void placeShipFigure();
    // The figure, its skeleton and movement ring on the map at its tile.
    bool hangShipFigure();
    // The carrier skeleton of a newly set-up figure, its setup animation
    // started.
    void buildShipSkeleton();
    void startEngineSound();
    void stopCourseNodes();
    sg::SGSprite* m_courseBar = nullptr;
    spine::SkeletonAnimation* m_waypointMarker = nullptr;
    spine::SkeletonAnimation* m_movementMarker = nullptr;
    spine::SkeletonAnimation* m_shipSkeleton = nullptr;
    // The engine flames on the ship figure's engine bones.
    void attachEngineEffects();
    unsigned int m_engineSoundId = 0;
    void endInputDelay();
    bool m_pendingCentred = false;
    // What the last centring added to the map's place for a list open over
    // its side, and where it put the map: the list's close takes the shift
    // off, leaving that point in the middle of the window.
    float m_overlayShiftInPlace = 0.0f;
    sg::SGPoint m_lastCentringTarget;
    bool m_centringPanRunning = false;
    // Touch tracking: the touches down in arrival order, the pinch pair (ids;
    // -1 none) and the single touch's drag.
    std::vector<sg::SGTouch*> m_touches;  // retained while down
    int m_trackedTouchA = -1;
    int m_trackedTouchB = -1;
    KVDragTracker m_drag;
    KVHoverMap* m_jumpHover = nullptr;
    // The world or gate the jump hover was built for, and the save's note its
    // figures were read at: the box follows the ship while it stays up.
    KVTilePoint m_hoverTile{-1, -1};
    std::uint64_t m_jumpHoverDrawnAt = 0;
    // The hover built for the tile with the distance from shipTile; false
    // when the tile shows nothing.
    bool fillJumpHover(const KVTilePoint& tile, const KVTilePoint& shipTile);
    // Before a frame draws: a write to the rows the box reads since it was
    // built tells it again.
    void followSaveInJumpHover();
    bool inHudRect(const sg::SGPoint& screen, bool bannerToo) const;
    sg::SGRect bannerRect() const;
    void handleTap(sg::SGTouch* touch);
    // The jump hover belongs to the pointer resting over a mark: it goes, and
    // the event list comes back, when the pointer moves or a screen covers
    // the map.
    void closeJumpHover();
    void touchesGone(sg::SGSet* touches);
    void resetTouches();
    bool m_inputDelayOver = false;
    // The tile of the next target on a route planned on the galactic map:
    // the gate towards the route's next quadrant, else its world here.
    bool routeTarget(KVTilePoint& target);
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
    void hideHudBehindCurtain() override;
    void applyStepCosts(int turn, int fuel) override;
    void endCourse(bool arrive) override;

    CCGGameDb* m_db = nullptr;
    CCGDataDb* m_data = nullptr;
    KVTurnProcessing* m_turns = nullptr;
    std::unique_ptr<KVRegionMapTurns> m_turnLink;
    // Why initWithSave gave false, for the player; empty until it does.
    std::string m_loadFailure;
    std::unique_ptr<KVMapActionRunner> m_runner;
    std::unique_ptr<KVESaveRollbackWatch> m_rollbackWatch;
    KV2GameDataModel* m_gameData = nullptr;
    KVEMapQuadrantModel* m_quadrant = nullptr;
    KVERegionModel* m_region = nullptr;
    sg::SGNode* m_openSpace = nullptr;
    sg::SGDictionary* m_factionRanks = nullptr;
    sg::SGDictionary* m_planets = nullptr;
    KVMapShipSprite* m_shipFigure = nullptr;
    KVEWeightedRoller* m_hazardRoller = nullptr;
    KVERumorQuadrantModel* m_quadrantRumor = nullptr;
    KVRegionMapHudLink* m_hud = nullptr;
    KVSpineManager* m_spineManager = nullptr;
    sg::SGSpriteBatchNode* m_mapBatch = nullptr;
    sg::SGLayer* m_markLayer = nullptr;
    sg::SGNode* m_bannerLayer = nullptr;
    KVRegionMapGeometry m_geometry;
    KVRegionTileMapLayers m_layers;
    KVHazardWorld m_world;
    KVRegionMapHud* m_mapHud = nullptr;  // a sibling in the scene, not retained
};
