#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "host/KVERegionMap.h"
#include "state/KVMapAction.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVHudEventStore.h"

namespace sg {
class SGNode;
class SGParticleSystemQuad;
class SGScene;
}  // namespace sg
class CCGDataDb;
class CCGGameDb;
class KV2GameDataModel;
class KVECharacterRankModel;
class KVEGameScoreModel;
class KVERegionModel;
class KVERumorQuadrantModel;
class KV2BlockEngineDelegate;
class KVEGameCharacterModel;
class KVEGameCharacterTraitModel;
class KVEMapQuadrantModel;
class KVEMapZoneModel;
class KVEShipsLogModel;
class KVMapShipSprite;
class KVTurnProcessor;

// The region map as the screen kit and the shell's in-game screens reach it:
// the running game's databases and record (through its activity base), the
// player's standing with a faction, the start of travel along the course
// plotted last, and the few operations the overlays ask of the map. The map
// scene implements it; the galactic map keeps the same interface. Its tile
// tests are the bounds test: on a region map every tile inside the map can be
// flown to, blocks included.
class KVRegionMap : public KVBaseGameActivity, public KVERegionMap {
public:
    KVRegionMap();
    ~KVRegionMap() override;
    // Whether the map still stands: a screen's bar may outlive the map it
    // was drawn for, and asks before it reads it.
    static bool isLive(const KVRegionMap* map);

    bool isTileWalkable(sg::SGPoint tile, bool allowSoftBlocks) override { return isTileInBounds(tile); }
    bool isTilePassable(sg::SGPoint tile, bool allowSoftBlocks) override { return isTileInBounds(tile); }
    bool isTileOpen(sg::SGPoint tile) override { return isTileInBounds(tile); }

    // The game's rank row of the faction; a fresh row of zeros for faction 0,
    // a faction without a row and the xeno factions (their id set). Never null.
    virtual KVECharacterRankModel* getCharacterRank(int factionId) = 0;
    // With go set the ship heads for the place plotted last; travel already
    // under way is stopped instead.
    virtual void travelToWaypoint(bool go) = 0;
    // Writes the course to a world of a quadrant (world 0: the quadrant
    // alone) from the start quadrant (0: the ship's) and clears the stored
    // destination, so the next travelToWaypoint takes the new course; the
    // quadrants on it counting the first, -1 when there is no way (or no
    // turn processing).
    virtual int buildQuadrantPath(int quadrantId, int worldId, int startQuadrantId);
    // Set while a Ship Status scene over this map exists.
    bool statusScreenOpen = false;
    // A new figure of the active ship, read from the save, replaces the one
    // the map holds; with addToMap it stands on the map at its tile. False
    // (the old figure kept) when the save has no active ship.
    virtual bool setUpShipFigure(bool addToMap) { return false; }
    // The rank of a faction that is hostile to the captain (rep below -30),
    // one of them at random; without such a faction the rank of a random
    // faction 1 to 9, null when the game has none for it.
    virtual KVECharacterRankModel* pickHostileFactionRank() { return nullptr; }

    // A particle system from the file at the scale, which removes itself
    // from its parent when it has finished; null when the file cannot be read.
    sg::SGParticleSystemQuad* createParticle(const std::string& file, float scale);

    // The player's ship as the map has loaded it; null before it is loaded.
    virtual KVMapShipSprite* getShipFigure() { return nullptr; }
    // The turn processing of the running game; null where the map runs
    // without one (the screens then change only what they show).
    virtual KVTurnProcessor* getTurnProcessor() { return nullptr; }
    // The map's side of the story engine (ship, crew and scores); null where
    // the map runs without its story, and then no story block runs.
    virtual KV2BlockEngineDelegate* getBlockEngineDelegate() { return nullptr; }
    // The landed zone's faction, else the orbited world's, else the quadrant's.
    virtual int getCurrentFactionId() const { return 0; }
    // The rumour of the current region; null when it has none.
    virtual KVERumorQuadrantModel* getQuadrantRumor() { return nullptr; }
    // Display labels of the keys bound to the key actions 6001..6049.
    virtual const std::map<int, std::string>& keyLabels()
    {
        static const std::map<int, std::string> none;
        return none;
    }
    // Set while a galactic map is on the scene stack: screens that would open
    // another return to it instead.
    bool quadrantMapOpen = false;

    // The key-binding action (6001 and up) bound to a key code; 0 for a key
    // without one.
    virtual int keyActionOf(int keyCode) { return 0; }
    // The label bound to one key action; empty for an action without a key.
    std::string keyLabel(int actionId)
    {
        const std::map<int, std::string>& labels = keyLabels();
        auto found = labels.find(actionId);
        return found != labels.end() ? found->second : std::string();
    }

    // What the in-game menus ask of the map. A map without its HUD does
    // nothing.
    // The in-game menu over the map: the game saved first, the map's queue
    // held while it is open.
    virtual void openEscapeMenu() {}
    // Opens the options screen over the map's HUD.
    virtual void openOptions() {}
    // Opens the save-slot screen over the map's HUD.
    virtual void openSaveSlots() {}
    // Opens the lore book over the map's HUD.
    virtual void openLoreLibrary() {}
    // The running game's save made permanent before the program ends: a ship
    // under way stops where it is, then the turn checkpoint. Never raises.
    virtual void commitBeforeQuit() {}
    // A failure of the save or the profile that no screen took, handed over
    // by the program's loop; whether the running game took it (told it and
    // went back to what its save holds).
    virtual bool takeSaveFailure(const std::exception& failure) { return false; }
    // A failure of the save or the profile that a screen caught, handed over
    // as the engine hands it one a callback raised: whether the running game
    // took it and tells it itself (a step of its save undone, which it makes
    // again from the save; a full disk or a folder that takes no writes; a
    // refusal of the profile, told by the game it is about).
    virtual bool takeCaughtFailure(const std::exception& failure) { return false; }
    // The map of the game being played, if one is open; the program's end
    // commits it.
    static KVRegionMap* runningGame() { return s_runningGame; }
    static void commitRunningGame()
    {
        if (s_runningGame != nullptr) {
            s_runningGame->commitBeforeQuit();
        }
    }
    // Asked as the window closes, before the commit above (an end signal
    // is not asked): false while the play could not be saved (another program holds
    // the save) and the game holds the close, saying in its box what a
    // second close gives up.
    virtual bool letsTheProgramEnd() { return true; }
    static bool runningGameLetsTheProgramEnd()
    {
        return s_runningGame == nullptr || s_runningGame->letsTheProgramEnd();
    }
    // Makes everything played since the last checkpoint permanent; false
    // when it found the save lost, and whoever asked goes no further (the
    // game is on its way back to its checkpoint, or stopped with a box).
    // A commit another program keeps out (it reads the save) is no loss:
    // true, the play waits in the save's transaction, the game standing
    // still under the box that names the holder until the commit goes.
    [[nodiscard]] virtual bool runTurnCheckpoint() { return true; }
    // Whether what was played waits for such a commit: a way out of the
    // game asks first and goes no further, or the play would be lost.
    virtual bool playWaitsToBeSaved() const { return false; }
    // Whether the folder of the running game's save still lets the next
    // checkpoint make and remove its journal there, asked of the system
    // without a write; false when it does not, and the game is then stopped
    // with the folder's box (whoever asked goes no further).
    [[nodiscard]] virtual bool saveFolderTakesWrites() { return true; }
    // Not 0 while a travel hazard or a ship contact is being resolved.
    virtual int getTravelEventState() { return 0; }
    // The region the ship is in; null when none is loaded.
    virtual KVERegionModel* getRegion() { return nullptr; }
    // Redraws the marks of known contacts and places.
    virtual void refreshMapMarks() {}
    // Grants what a score earns at its thresholds.
    virtual void applyBlockCode(KVEGameScoreModel* score) {}
    // Something written beside the committed game in the profile was
    // refused: told in a box on the screen on top in the next frame; the
    // game goes on.
    virtual void tellProfileRefused(const std::string& text) {}

    // What the crew's actions on the map ask of it. A map without its HUD
    // or crew operations yet does nothing.
    // Adds an entry to the map's event list; with show set it is shown now.
    virtual void addLogEntry(KVEShipsLogModel* entry, bool show) {}
    // The ship figure's caches recounted from the save; a map without its
    // turn processing recounts nothing. After the crew changed: the skill
    // pools, officer and crew counts, condition counts and unpaid crew.
    virtual void refreshShipCrewTotals();
    // After crew health, spirit or wages changed: the condition counts and
    // unpaid crew only.
    virtual void refreshCrewCondition();
    // After the ship changed: components, effects, engine, limits, cargo,
    // average spirit and unpaid crew.
    virtual void refreshShipState();
    // Redraws the HUD's captain, hull and status-line figures from the ship
    // figure as it stands; it recounts nothing.
    virtual void redrawShipHud() {}
    // Asked before a frame draws (by every HUD bar): once the rows the ship
    // figure is counted from were written, or a transaction on the save was
    // rolled back, since it last counted, or the game's date moved, the
    // figure counts again from the save: its compartments and their effects,
    // its crew's pools and counts. Gives the save's note the figure and the
    // bars now stand at (0 without a save), which a write to the bars' other
    // rows (money, standings, missions) moves without a count.
    std::uint64_t followSave();
    // A read of the count kept out by another program's lock (on the data,
    // the map, the save): the figure stands as last counted and the map
    // tells it in a box that stays, naming the file and who holds it; the
    // box's close calls countFigureAgain, and the next frame counts again.
    virtual void tellFigureNotCounted(const std::string& text) {}
    void countFigureAgain() { m_figureAskedAgain = true; }
    // Told once the ship figure was read from the save: the next ask counts
    // from the save's note at that reading.
    void noteShipFigureRead();
    // The landing zone the ship is in; -1 when none.
    virtual int getCurrentZoneId() { return -1; }
    // The orbit screen tells the map the world it shows and its faction.
    virtual void setOrbitWorld(int worldId, int factionId) {}
    // The zone the ship is now landed in, as the landing hub records it.
    virtual void setCurrentZoneId(int zoneId) { (void)zoneId; }
    // The landed zone's row, handed over by the landing hub: its faction is
    // the ship's location until the map is entered again.
    virtual void setLandedZone(KVEMapZoneModel* zone) { (void)zone; }
    // Spirit and health of one crew member (by gameCharacterId).
    virtual void gainCrewSpirit(int gameCharacterId, int amount, bool showFloat) {}
    virtual void loseCrewSpirit(int gameCharacterId, int amount) {}
    virtual void damageCrewHealth(int gameCharacterId, int amount, bool showFloat) {}
    virtual void awardCrewXp(int gameCharacterId, int amount) {}
    // Gives a crew member a new trait for a cause, drawn from the good
    // experiences when positive and the bad ones otherwise; a null member is
    // one the map picks over the whole crew. Null when none was gained.
    virtual KVEGameCharacterTraitModel* gainNewTrait(KVEGameCharacterModel* member, int cause, bool positive)
    {
        return nullptr;
    }

    // ---- HUD ----
    // What the map's HUDs ask of it. A map without these parts does nothing
    // and counts as idle.
    // No interruption running and no map action waiting: the map's input,
    // the HUD's buttons and the keyboard commands act only then.
    virtual bool isIdle() const { return true; }
    virtual void pushMapAction(const MapAction& action) {}
    // A sound effect by number, unless the map's effects are muted.
    virtual void playMapSound(int id) {}
    // The quadrant the ship is in; null when none is loaded.
    virtual KVEMapQuadrantModel* getCurrentQuadrant() { return nullptr; }
    // The faction whose standing a header over the open space shows as the
    // local reputation: the current quadrant's owner (0 with no quadrant).
    int localFactionId();
    // The zone the ship is landed at (0 when not landed).
    virtual int getLandedZoneId() { return 0; }
    // Whether a world's orbit screen lies on the scene stack above the map,
    // at the level Return to Orbit pops back to; the landed zone outlives it.
    virtual bool canReturnToOrbit() { return false; }
    // Back to the landed zone at no cost, when the map is idle and the ship
    // stands still on its world.
    virtual void returnToLandingZone() {}
    // Opens a list or the in-game menu over the map.
    static constexpr int kGameMenu = 1;
    static constexpr int kRumorList = 3;
    static constexpr int kContactList = 4;
    static constexpr int kMissionList = 6;
    virtual void openMapOverlay(int kind) {}
    // Whether the tile lies inside the map's tiles.
    virtual bool isValidMapTile(int tileX, int tileY) { return false; }
    // The fast map speed halves the HUD's slide-ins too.
    virtual bool isMapSpeedDouble() { return false; }
    // The card-speed option: the card-draw screens' short result timings.
    virtual bool isCardSpeedDouble() { return false; }
    // A banner over the map that holds the queue while it plays.
    virtual void playBanner(int style, std::string bigText, std::string caption, std::string image) {}
    // The rich-hold flag every enemy ship the map's events raise is
    // generated with; nothing in the running game sets it yet.
    bool shipCombatFlag = false;
    // Fast ship combat (the profile's option 20): the step queue skips its
    // holds, except the ends of a fight.
    bool fastShipCombat = false;
    // Fast crew combat (the profile's option 19): shorter holds, no talent
    // animations and no delayed sounds; the step cadence stays.
    bool fastCrewCombat = false;
    // The lines of the combats fought since the last return to the map: the
    // ship-combat log, the crew-combat log and two lists of further records;
    // the combat router empties them once no combat is pending.
    std::vector<std::string> combatLog;
    std::vector<std::string> combatRecords1;
    std::vector<std::string> combatRecords2;
    std::vector<std::string> combatRecords3;
    void clearCombatLists()
    {
        combatLog.clear();
        combatRecords1.clear();
        combatRecords2.clear();
        combatRecords3.clear();
    }
    // Makes the save's open transaction permanent (the combat screens call it
    // at the points a fight must survive); a map without its turn processing
    // does nothing.
    virtual void commitSaveTransaction() {}
    // The identifier of the map object the ship is at now (the combat's
    // backdrop is picked by it); 0 when none.
    virtual int getCurrentMapObjectId() { return 0; }
    // Opens the ship's status screen over the running screen.
    virtual void openShipStatus() {}
    // Hands the map over to the combat router: the HUD's header and status
    // line are marked to be drawn afresh for the map's return, then the
    // router is pushed without a transition.
    virtual void openCombatRouter() {}
    // The static data the running game reads; null where the map has none.
    virtual CCGDataDb* getStaticData() { return nullptr; }

    // The turn's events shared by every screen's event list.
    KVHudEventStore& hudEvents() { return m_hudEvents; }

protected:
    // A map registers itself once its game is loaded and leaves on
    // destruction; the map made last is the one being played.
    void registerRunningGame();
    void unregisterRunningGame()
    {
        if (s_runningGame == this) {
            s_runningGame = nullptr;
        }
    }

private:
    KVHudEventStore m_hudEvents;
    std::uint64_t m_figureCountedAt = 0;
    bool m_figureCounted = false;
    bool m_figureAskedAgain = false;
    int m_figureCountedTurn = 0;
    std::uint64_t m_figureReadAt = 0;
    int m_figureReadTurn = 0;
    bool m_figureRead = false;
    static inline KVRegionMap* s_runningGame = nullptr;
};

// Makes the scene of the active game's region map for the loading scene. The
// map registers its maker; until it does, or when the map cannot be built,
// create gives null.
class KVRegionMapSceneFactory {
public:
    using Factory = std::function<sg::SGScene*()>;
    static sg::SGScene* create();
    static void setFactory(Factory factory);
    // Why the last create gave null, in the words of the step that failed
    // (the file and the reason where it gave them); empty when it made a
    // scene or gave no reason. The maker records it, with the file it came
    // from when that is not the captain's save (the profile); empty for the
    // save's.
    static const std::string& lastFailure();
    static const std::string& lastFailureFile();
    static void recordFailure(std::string reason, std::string file = {});
};

// The memorial of a dead captain, made by the status screens once they
// register their maker; until then create gives null.
class KVMemorialMaker {
public:
    using Factory = std::function<sg::SGNode*(int gameId)>;
    static sg::SGNode* create(int gameId);
    static void setFactory(Factory factory);
};

// Ship Status (ship, components, craft, dry dock, officers) and Small Craft
// Status (pilots assigned to craft), each made by the status screens once
// they register its maker; and the dry dock of every stored ship, made by the
// starport for the status screens, which open it away from a zone. Until a
// maker is registered create gives null and the caller says the screen is
// not available.
class KVStatusScreens {
public:
    enum class Screen { ShipStatus, SmallCraftStatus, DryDock };
    using Maker = std::function<sg::SGNode*(KVRegionMap* map)>;
    static sg::SGNode* create(Screen screen, KVRegionMap* map);
    static void setMaker(Screen screen, Maker maker);
    // Makes the screen and shows it in a scene of its own through a fade,
    // pushed over the running scene or replacing it. False, with nothing
    // shown, when no maker is registered or it gives nothing.
    static bool open(Screen screen, KVRegionMap* map, float fade, bool replace);
    static constexpr const char* kShipStatusMissing = "The Ship Status screen is not available.";
    static constexpr const char* kCraftStatusMissing = "The Small Craft Status screen is not available.";
    static constexpr const char* kDryDockMissing = "The dry dock is not available.";
};

// Screens of other subsystems that the Ship Status scene pushes over itself:
// each opener, registered at start-up, makes its screen and shows it; false,
// with nothing shown, when none is registered or it could not.
class KVStatusOpeners {
public:
    enum class Target { GalacticMap };
    using Opener = std::function<bool(KVRegionMap* map)>;
    static void setOpener(Target target, Opener opener);
    static bool open(Target target, KVRegionMap* map);
};

// The crew manifest over the running game, made by the crew screens for the
// map's hex button and key, the landed zone's Crew button and any other
// screen that opens it. Null until the crew screens register their maker.
class KVCrewListMaker {
public:
    using Factory = std::function<sg::SGNode*(KVRegionMap* regionMap)>;
    static sg::SGNode* create(KVRegionMap* regionMap);
    static void setFactory(Factory factory);
};
