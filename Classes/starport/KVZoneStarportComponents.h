#pragma once

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "host/KVMapOverlayDelegate.h"
#include "starport/KVDeckCompsDelegate.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerHalfTable.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
}  // namespace sg
class KV2HoverLayer;
class KVEShipDeckCompartmentModel;
class KVHudBarkBox;
class KVMapShipSprite;
class KVRegionMap;
class KVRegionMapHudEverywhere;
class KVZoneDelegate;

// One ship in a scene of its own: its picture, name and statistics on the
// left (compared with the present crew), its compartments as a grid on the
// right. Opened at a starport for the active ship (with the zone's ratings
// and the prompt to pick a component), for a dry-docked ship (rebuilt from
// the save into a figure of its own) or for a ship offered for sale (a
// preview figure without save rows).
// A row of the component list.
class KVZoneStarportComponentsCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneStarportComponentsCell* create();
};

class KVZoneStarportComponents : public KVLayer,
                                 public sg::extension::SGTableViewDataSource,
                                 public sg::extension::SGTableViewDelegate,
                                 public KVMapGameActivity,
                                 public KVMapOverlayDelegate,
                                 public KVDeckCompsDelegate,
                                 public KVETextInputDelegate {
public:
    static constexpr int kMassLabelTag = 8991;
    static constexpr int kPictureTag = 899;
    static constexpr int kNameTag = 501;
    static constexpr int kPromptTag = 8992;
    static constexpr int kZoneHeaderTag = 8993;
    static constexpr int kPromptArrowTag = 8994;
    static constexpr int kPromptRowTag = 8995;
    static constexpr int kGridHoverTag = 2;
    static constexpr int kBarkBoxContext = 6;
    static constexpr int kLockTag = 1240;
    static constexpr int kPipTagBase = 901;
    static constexpr float kPushFade = 0.18f;

    // Null when the screen cannot be built.
    static KVZoneStarportComponents* create(KVZoneDelegate* zone, KVRegionMap* host, KVMapShipSprite* ship);

    ~KVZoneStarportComponents() override;
    virtual bool init(KVZoneDelegate* zone, KVRegionMap* host, KVMapShipSprite* ship);

    // ---- Fields ----
    sg::SGLayer* getLowerLayer() const { return lowerLayer; }
    sg::SGLayer* getUpperLayer() const { return upperLayer; }
    sg::SGNode* getFrameNode() const { return frameNode; }
    sg::SGLayer* getGridLayer() const { return gridLayer; }
    sg::SGLayer* getStatsLayer() const { return statsLayer; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    KVMapShipSprite* getShipSprite() const { return shipSprite; }
    void setShipSprite(KVMapShipSprite* sprite);
    KVZoneDelegate* getZoneDelegate() const { return zoneDelegate; }
    bool isStatsDirty() const { return statsDirty; }
    void setStatsDirty(bool dirty) { statsDirty = dirty; }
    int getShipImageHeight() const { return shipImageHeight; }
    sg::SGArray* getComponents() const { return components; }
    void setComponents(sg::SGArray* list);
    int getListRowCount() const { return listRowCount; }
    sg::SGPoint getStatsOrigin() const { return statsOrigin; }
    sg::SGSize getStatsSize() const { return statsSize; }
    sg::SGPoint getGridOrigin() const { return gridOrigin; }
    sg::SGSize getPanelSize() const { return panelSize; }
    int getGridSplit() const { return gridSplit; }
    // The compartment picked last from the grid; -1 before any.
    int getPickedCompartmentId() const { return pickedCompartmentId; }
    // The title, prompt or notice shown.
    const std::string& getTitle() const { return title; }
    const std::string& getPromptText() const { return promptText; }

    virtual void hideLayers();
    virtual void showLayers();
    // The statistics and the HUD's status line are redrawn at the next chance;
    // the HUD's Current Missions entry shows while missions or quests stand.
    virtual void refreshStatus();
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    // Rebuilds the statistics when they are marked dirty.
    virtual void buildShipStatistics();
    // Reads the ship's compartments and rebuilds the grid.
    void reloadComponents();
    virtual void buildComponentGrid(sg::SGPoint& area, CCGDataDb* dataDb, sg::SGNode* container,
                                    KVMapShipSprite* ship, KV2HoverLayer* hovers, int hoverTag);
    void openComponentReplacement(int compartmentId);
    // The craft hangar of a craft bay, over this screen.
    virtual void openCraftHangar(int compartmentId);
    // The compartment whose craft-bay question is open; null otherwise.
    KVEShipDeckCompartmentModel* getPendingCompartment() const { return pendingCompartment; }
    // The refusal said last away from a starport.
    const std::string& getRefusalLine() const { return refusalLine; }
    static constexpr int kCraftBayBox = 9;
    static constexpr const char* kAwayFromStarport = "We can only upgrade our ship at a starport.";
    void deckComponentsChanged() override;

    // ---- KVMapOverlayDelegate ----
    // An overlay over the screen closed: the screen's own layers come back.
    void overlayDidClose() override;
    // The overlay changed the ship: the HUD's health, hull and fuel redrawn.
    void overlayRefresh() override;
    void showPoint(sg::SGPoint point, int id) override {}
    bool isOverlayOpen() const { return overlayOpen; }
    void setOverlayOpen(bool open) { overlayOpen = open; }

    void onEnter() override;
    // Escape closes an open overlay first, else leaves the screen.
    void keyBackClicked() override;
    // While a name entry is open the keys type into it; Enter confirms.
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;

    sg::extension::SGTableView* getListWindow() const { return listWindow; }
    sg::SGMenuItemSprite* getViewToggleItem() const { return viewToggleItem; }
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    // ---- The ship's name ----
    // The name a name entry starts from.
    std::string currentShipName();
    // A new name for the shown ship: written to the save, and to the profile
    // when it is the active ship. The name is plain text, never a format.
    void textEntered(const std::string& name);
    // Enter in a name entry: the typed text becomes the name and the entry
    // ends.
    void confirmShipName();
    bool isNameEntryOpen() const { return nameEntryOpen; }
    void setNameEntryOpen(bool open) { nameEntryOpen = open; }
    static constexpr int kNamePromptTag = 55721;
    static constexpr int kNamePromptTag2 = 55722;

    // ---- KVETextInputDelegate: a ship-name entry with this screen as its delegate ----
    void setInputText(std::string text) override { textEntered(text); }
    std::string getInputText() override { return currentShipName(); }
    void inputFinished() override { nameEntryOpen = false; }

    // The sale value of a ship: the larger of 60 % of its type's cost and
    // 60 % of its installed components' value.
    static int saleValue(int shipCost, int installValue);

private:
    // ---- Operations ----
    virtual void openShipStatus(sg::SGObject* sender);
    // At a starport a picked compartment opens its replacements over this
    // screen, which is told when one was installed.
    virtual void componentTapped(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    // ---- The component list ----
    // Switches between the grid and the list of the components.
    void toggleListGrid(sg::SGObject* sender);
    // A row leads to the replacement screen at once, a craft bay included.
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;

    KVZoneStarportComponents();

    // The figure shown: the active ship's own, a preview, or a dry-docked
    // ship rebuilt from the save.
    KVMapShipSprite* chooseShipSprite(KVMapShipSprite* given);
    bool showsActiveShip();
    void buildFrame();
    void buildZoneHeader();
    void buildPrompt();
    void buildComponentList();
    void onBackButton(sg::SGObject* sender);
    // An officer of the active ship says the refusal; nobody when none.
    void refuseAwayFromStarport(const std::string& line);

    bool overlayOpen = false;
    bool nameEntryOpen = false;
    sg::SGLayer* lowerLayer = nullptr;
    sg::SGLayer* upperLayer = nullptr;
    sg::SGNode* frameNode = nullptr;
    sg::SGLayer* gridLayer = nullptr;
    sg::SGLayer* statsLayer = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    KVMapShipSprite* shipSprite = nullptr;
    KVZoneDelegate* zoneDelegate = nullptr;
    bool statsDirty = true;
    KVRegionMapHudEverywhere* hud = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    int shipImageHeight = 0;
    sg::SGArray* components = nullptr;
    int listRowCount = 0;
    sg::SGPoint statsOrigin;
    sg::SGSize statsSize;
    sg::SGPoint listAnchor;
    sg::SGPoint gridOrigin;
    sg::SGSize panelSize;
    int gridSplit = 800;
    int pickedCompartmentId = -1;
    bool shownIsActive = true;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string title;
    std::string promptText;
    KVEShipDeckCompartmentModel* pendingCompartment = nullptr;
    sg::extension::SGTableView* listWindow = nullptr;
    sg::SGMenuItemSprite* viewToggleItem = nullptr;
    int listOffsetY = 0;
    int listCellWidth = 800;
    int listCellHeight = 224;
    std::string refusalLine;
};
