#pragma once

#include <cstdint>
#include <functional>

#include "extensions/SGTableView.h"
#include "host/KVMapOverlayDelegate.h"
#include "status/KVStatusMainDelegate.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerHalfTable.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLayer;
class SGMenuItem;
class SGMenuItemSprite;
}  // namespace sg
class KV2HoverLayer;
class KVHudBarkBox;
class KVRegionMapHudEverywhere;

// A row of the compartment list: filled by the kit's component row builder.
class KVStatusShipDeckComponentListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusShipDeckComponentListCell* create();
};

// The Ship Status scene: the captain's ship from above with its name, hull,
// bonus, reactor, range and captain panels, the crew's capacities and skills,
// its compartments as a deck grid or a list, and the hub from which the
// status lists (as overlays), the crew manifest and cargo (replacing it), the
// captain's log, craft, dry dock and galactic map (pushed over it) open. It is
// always the only layer of its scene and borrows the region map's databases.
class KVStatusMain : public KVLayer,
                     public KVMapGameActivity,
                     public KVStatusMainDelegate,
                     public KVMapOverlayDelegate,
                     public KVETextInputDelegate,
                     public sg::extension::SGTableViewDataSource,
                     public sg::extension::SGTableViewDelegate {
public:
    static constexpr int kShipImageTag = 899;
    static constexpr int kNameLabelTag = 501;
    static constexpr int kRenameMenuTag = 502;
    static constexpr int kCraftWarningTag = 88888;
    static constexpr int kOverlayTag = 9992;
    static constexpr int kOfficerBarTag = 20000;
    static constexpr int kCrewBarTag = 21000;
    static constexpr int kFirstSkillBarTag = 22000;
    static constexpr int kHullOfficerTag = 3159;
    static constexpr int kHullCrewTag = 3160;
    static constexpr int kGridHoverTag = 2;
    static constexpr int kPanelHoverTag = 0;
    static constexpr int kEnterKey = 13;
    static constexpr const char* kNoDockedShips = "We currently have no ships in dry dock storage, Captain.";
    static constexpr const char* kNoCraft = "We currently have no craft docked in hangars on our ship, Captain.";

    // Lets the map, the crew screens, the hangar and the combat results open
    // the scene.
    static void registerMaker();

    KVStatusMain() = default;
    ~KVStatusMain() override;
    // flag: 1 when a list rebuilds the scene on leaving; not used otherwise.
    // Null when the scene cannot be built.
    static KVStatusMain* create(int flag, KVRegionMap* regionMap);
    virtual bool init(int flag, KVRegionMap* regionMap);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // ---- the ship panel ----
    void buildShipPanel();
    // Once the save changed under the bar: the panel built again from it.
    void redrawPanelFromSave();

    // ---- KVStatusMainDelegate ----
    void refreshShipStatus() override;
    void hideStatusLayers() override;
    void showStatusLayers() override;
    int getSceneStackLevel() override { return sceneStackLevel; }
    void scrollPanelBy(int dy) override;

    // ---- KVMapOverlayDelegate ----
    void overlayDidClose() override;
    void overlayRefresh() override;
    void showPoint(sg::SGPoint, int) override {}

    // ---- keys ----
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;
    // The bound keys, on their release as every key of this screen.
    void keyDown(int keyCode);
    void keyBackClicked() override;

    void openCargo(sg::SGObject* sender);

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void commitTextEntry();
    void setInputText(std::string text) override;
    std::string getInputText() override;
    void inputFinished() override { renameActive = false; }
    void textEntryChanged() override;

    // ---- fields ----
    sg::SGLayer* getMainLayer() const { return mainLayer; }
    sg::SGLayer* getToggleLayer() const { return toggleLayer; }
    sg::SGLayer* getGridLayer() const { return gridLayer; }
    sg::SGLayer* getPanelLayer() const { return panelLayer; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    sg::SGMenuItemSprite* getToggleButton() const { return toggleButton; }
    sg::SGMenuItemSprite* getCraftTab() const { return craftTab; }
    sg::SGMenuItemSprite* getDryDockTab() const { return dryDockTab; }
    sg::SGMenuItemSprite* getLogTab() const { return logTab; }
    bool isOverlayOpen() const { return overlayOpen; }
    bool isPanelDirty() const { return panelDirty; }
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    KVHudBarkBox* getBarkBox() const { return barkBox; }
    int getShipImageExtent() const { return shipImageExtent; }
    bool isRenameActive() const { return renameActive; }
    sg::SGArray* getCompartments() const { return compartments; }
    int getCompartmentCount() const { return compartmentCount; }
    sg::extension::SGTableView* getListTable() const { return listTable; }
    int getPanelBuildCount() const { return panelBuildCount; }
    // Its Back pops it, back to the screen it was opened over.
    bool trioBackOnlyGoesBack() const override { return true; }

private:
    // ---- navigation ----
    void openContactList(sg::SGObject* sender);
    void openMissionList(sg::SGObject* sender);
    void openFactionList(sg::SGObject* sender);
    void openRumorList(sg::SGObject* sender);
    void openZuzaAtlas(sg::SGObject* sender);
    void consultOfficers(sg::SGObject* sender);
    void openCrewManifest(sg::SGObject* sender);
    void openCaptainsLog(sg::SGObject* sender);
    void openActiveCraft(sg::SGObject* sender);
    void openDryDock(sg::SGObject* sender);
    void openGalacticMap(sg::SGObject* sender);
    void onBack(sg::SGObject* sender);
    // ---- components ----
    void toggleComponentView(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*) override {}
    // ---- rename ----
    void startRename(sg::SGObject* sender);

    // The rename button, just right of the ship's name; the one rebuilt
    // after a rename is drawn stretchable and has no hover.
    void addRenameMenu(float x, bool afterRename = false);
    void buildTabs(int w);
    void buildCrewColumn(int x1, int x3, int y0);
    void buildDeckGrid();
    void openOverlay(int kind, int quadrantId, const char* name);
    void pushNode(sg::SGNode* node);
    void refuse(const char* name);
    void addHover(sg::SGNode* trigger, const std::string& title, const std::string& body,
                  const std::string& fourth = std::string());
    int currentTurn();
    int currentQuadrantId();
    bool combatPending();
    int activeShipId();

    int layerWidth = 0;
    int layerHeight = 0;
    sg::SGLayer* mainLayer = nullptr;
    sg::SGLayer* toggleLayer = nullptr;
    sg::SGLayer* gridLayer = nullptr;
    sg::SGLayer* panelLayer = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGMenuItemSprite* toggleButton = nullptr;
    bool overlayOpen = false;
    sg::SGMenuItemSprite* craftTab = nullptr;
    sg::SGMenuItemSprite* dryDockTab = nullptr;
    sg::SGMenuItemSprite* logTab = nullptr;
    bool panelDirty = true;
    int sceneStackLevel = -1;
    KVRegionMapHudEverywhere* hud = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    int shipImageExtent = 0;
    bool renameActive = false;
    int listCellWidth = 0;
    int listCellHeight = 0;
    sg::SGArray* compartments = nullptr;
    int compartmentCount = 0;
    sg::extension::SGTableView* listTable = nullptr;
    int listTopOffsetY = 0;
    sg::SGNode* timeLabel = nullptr;
    int panelBuildCount = 0;
    // The save's note the panel shows (db/gamedb/FigureRows).
    std::uint64_t panelDrawnAt = 0;
    // The region map lives at least as long as the scene.
    sg::SGObject* regionMapObject = nullptr;
};
