#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "menus/SGMenuItem.h"
#include "ui/KVLayer.h"

namespace sg {
class SGLabelBMFont;
class SGSprite;
class SGSpriteBatchNode;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg
class KV2HoverLayer;
class KVHoverLateBindHUD;
class KVMapOverlayDelegate;
class KVMapShipSprite;
class KVRegionMap;

// The heads-up bar of every map and status screen: header with the place,
// date, reputation and danger; the captain's and ship's names and bars, the
// fuel bar with the jump marker and the status line; the warning row with
// its alert list; the credit and cargo trays; the hex menu. It reads all it
// shows through its delegate, the region map, and the ship figure the map
// holds. A host makes one, sets the delegate (and hudMode where its layout
// differs) and calls only the builds it wants; the refresh flags tell the
// status line what to redraw.
class KVRegionMapHudEverywhere : public KVLayer {
public:
    // Tags of the header and the footer, found again by the second build.
    static constexpr int kHeaderPlateTag = 2002;
    static constexpr int kHeaderTitleTag = 2003;
    static constexpr int kHeaderDateTag = 28001;
    static constexpr int kHeaderReputationTag = 28002;
    static constexpr int kCargoMenuTag = 27001;
    static constexpr int kCreditsTag = 27002;
    static constexpr int kCargoTag = 27003;
    static constexpr int kFooterPlateTag = 27004;
    static constexpr int kShipNameTag = 501;
    // The range line and its red alarm stand on the narrow strip at the
    // bottom's middle, in faces narrow enough for their longest texts.
    static constexpr const char* kRangeLineFont = "fonts/kv2_range_line_blue.fnt";
    static constexpr const char* kRangeAlarmFont = "fonts/kv2_range_alarm_red.fnt";

    // What the cargo tray does, by host.
    enum HostMode { kHostPushes = 0, kHostReplaces = 1, kHostPops = 2, kHostInert = 3, kHostGalacticMap = 4 };

    KVRegionMapHudEverywhere();
    ~KVRegionMapHudEverywhere() override;

    // Autoreleased; init never fails.
    static KVRegionMapHudEverywhere* create();
    bool init() override;
    // The HUD has no Back of its own, even once its tray switched its input
    // on: Back is the screen's it is drawn on, unless a box of its own is open.
    bool answersBack() override { return getModalTag() != 0; }

    // Header of a screen (location kind 3, 9, 10, 11, 14 a system, 4 and 12 a
    // holding, 8 wilderness, others none). Returns the plate's left edge on
    // the first call; a later call only refreshes the date and reputation.
    // The faction of the first call is the header's for good: its banner is
    // drawn once, and the figure beside it stays that faction's.
    int buildHeader(int locationKind, int turn, int reputation, int danger, int factionId, std::string title);
    // The captain's reputation with the faction, as every header shows it.
    int reputationWith(int factionId) const;
    // The date and the reputation with the header's own faction, read again
    // from the game; nothing before the header is built.
    void refreshHeader();
    // The warning row and the gauges, once per bar.
    void buildWarnings(int headerLeft);
    // The credit and cargo trays and the footer plate; credits -1 reads the
    // game's money. A later call only updates the figures and the host mode.
    void buildFooter(int hostMode, int credits);
    // The eight hex buttons; a null selector gives a button that does nothing.
    void buildMenuPanel(sg::SEL_MenuHandler contacts, sg::SEL_MenuHandler missions, sg::SEL_MenuHandler politics,
                        sg::SEL_MenuHandler rumors, sg::SEL_MenuHandler zuzaAtlas, sg::SEL_MenuHandler galacticMap,
                        sg::SEL_MenuHandler crew, sg::SEL_MenuHandler consult, bool highlightMissions,
                        sg::SGObject* target, std::map<int, std::string> keyNames);
    // Redraws what the refresh flags ask for, then the warning row.
    void buildStatusLine();
    void addWarningBackground(sg::SGPoint point);

    // The cargo list screen, made by the status screens once they exist: the
    // map, whether it opens from the galactic map, and that map's overlay
    // delegate. Without a maker the cargo tray only clicks.
    using CargoListMaker = std::function<sg::SGNode*(KVRegionMap*, bool, KVMapOverlayDelegate*)>;
    static void setCargoListMaker(CargoListMaker maker);
    // What the cargo tray does, for the key bound to it.
    void openCargoList();

    KVRegionMap* getDelegate() const { return delegate; }
    // The bar draws the map's save.
    void setDelegate(KVRegionMap* map);
    // The credits, the hold and the gauges drawn again from what the map
    // holds.
    void redrawFigures();
    // Before the bar draws: once the rows its figures are counted from were
    // written since it drew them, the map's ship figure counts again and the
    // bar redraws from it (date, standing, credits, hold, gauges, warnings),
    // then what its host set to draw again with it.
    void visit() override;
    // The same at the frame's step, before anything of the frame draws.
    void update(float dt) override;
    // What the host draws again with the bar once the save changed (its own
    // figures beside the bar's); empty by default.
    void setSaveRedraw(std::function<void()> redraw) { saveRedraw = std::move(redraw); }
    int getHudMode() const { return hudMode; }
    void setHudMode(int mode) { hudMode = mode; }
    int getHostMode() const { return hostMode; }
    KVMapOverlayDelegate* getOverlayDelegate() const { return overlayDelegate; }
    void setOverlayDelegate(KVMapOverlayDelegate* value) { overlayDelegate = value; }
    bool isShipNameDirty() const { return shipNameDirty; }
    void setShipNameDirty(bool value) { shipNameDirty = value; }
    bool isCaptainNameDirty() const { return captainNameDirty; }
    void setCaptainNameDirty(bool value) { captainNameDirty = value; }
    bool isCaptainHealthDirty() const { return captainHealthDirty; }
    void setCaptainHealthDirty(bool value) { captainHealthDirty = value; }
    bool isHullDirty() const { return hullDirty; }
    void setHullDirty(bool value) { hullDirty = value; }
    bool isFuelDirty() const { return fuelDirty; }
    void setFuelDirty(bool value) { fuelDirty = value; }
    int getCornerWidth() const { return cornerWidth; }
    int getWinWidth() const { return winWidth; }
    int getWinHeight() const { return winHeight; }

    sg::SGLayer* getContainer() const { return container; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    sg::SGSpriteBatchNode* getSpriteBatch() const { return spriteBatch; }
    sg::extension::SGScale9Sprite* getFuelBar() const { return fuelBar; }
    sg::SGSprite* getJumpMarker() const { return jumpMarker; }
    sg::SGSprite* getFuelBacker() const { return fuelBacker; }
    sg::extension::SGScale9Sprite* getCaptainHealthBar() const { return captainHealthBar; }
    sg::extension::SGScale9Sprite* getHullBar() const { return hullBar; }
    sg::SGLabelBMFont* getCaptainNameLabel() const { return captainNameLabel; }
    sg::SGLabelBMFont* getShipNameLabel() const { return shipNameLabel; }
    // The dark plates the two names stand on.
    sg::extension::SGScale9Sprite* getCaptainNamePlate() const { return captainNamePlate; }
    sg::extension::SGScale9Sprite* getShipNamePlate() const { return shipNamePlate; }
    sg::SGLabelBMFont* getCaptainHealthLabel() const { return captainHealthLabel; }
    sg::SGLabelBMFont* getHullLabel() const { return hullLabel; }
    sg::SGLabelBMFont* getRangeLabel() const { return rangeLabel; }
    sg::SGLabelBMFont* getAlarmLabel() const { return alarmLabel; }
    KVHoverLateBindHUD* getAlertHover() const { return alertHover; }
    sg::SGNode* getAlertBlocker() const { return alertBlocker; }
    sg::SGNode* getMissionsHighlight() const { return missionsHighlight; }
    sg::SGNode* getCrewHighlight() const { return crewHighlight; }
    sg::SGNode* getConsultMarker() const { return consultMarker; }
    // The Consult button's mark: set by whoever has word for the captain;
    // Consult flips it and the mark follows.
    bool hasConsultMarker() const { return consultMarkerShown; }
    void setConsultMarker(bool shown);
    void toggleConsultMarker() { setConsultMarker(!consultMarkerShown); }
    // The hex button of a place in the built order (0 Current Missions ..
    // 7 Zuza Atlas, the table's order); null before buildMenuPanel.
    sg::SGMenuItem* getHexButton(int index) const { return index >= 0 && index < 8 ? hexButtons[index] : nullptr; }

    // The twelve slots, left to right, and the six badges.
    enum Slot {
        kHyper, kComps, kHealth, kMorale, kShipOps, kGunnery, kPilot, kNavigation, kElectronics, kLevel, kRecruit,
        kCraft, kSlotCount
    };
    sg::SGSprite* getWarning(Slot slot) const { return warnings[slot]; }
    sg::SGSprite* getBadge(Slot slot) const { return badges[slot]; }
    // The frame a warning icon or badge shows now.
    std::string warningFrame(Slot slot) const { return warningFrames[slot]; }
    std::string badgeFrame(Slot slot) const { return badgeFrames[slot]; }

private:
    void toggleAlertList(sg::SGObject* sender);
    void onCargoButton(sg::SGObject* sender);

    static const CargoListMaker& cargoListMaker();
    KVMapShipSprite* figure() const;
    void buildGaugesBefore();
    void buildGaugesAfter();
    void evaluateWarnings();
    void setIconFrame(Slot slot, const std::string& frame);
    void showBadge(Slot slot, int count);
    void hideBadge(Slot slot);
    void registerHover(sg::SGNode* trigger, sg::SGNode* hover);
    sg::SGLabelBMFont* makeLabel(const std::string& text, const char* font);
    // Writes the captain's or the ship's name into its top corner as it is,
    // on its plate.
    void setCornerName(sg::SGLabelBMFont* label, const std::string& name);

    void followSave();
    void redrawFromSave();

    KVRegionMap* delegate = nullptr;
    // The save's note the figures were drawn at, and the faction whose
    // standing the header shows (-1: no header built).
    std::uint64_t drawnAt = 0;
    int headerFactionId = -1;
    std::function<void()> saveRedraw;
    sg::SGSpriteBatchNode* spriteBatch = nullptr;
    sg::extension::SGScale9Sprite* captainHealthBar = nullptr;
    sg::extension::SGScale9Sprite* hullBar = nullptr;
    sg::extension::SGScale9Sprite* fuelBar = nullptr;
    sg::SGSprite* jumpMarker = nullptr;
    sg::SGSprite* fuelBacker = nullptr;
    bool shipNameDirty = false;
    bool captainNameDirty = false;
    bool captainHealthDirty = false;
    bool hullDirty = false;
    bool fuelDirty = true;
    int cornerWidth = 0;
    int hudMode = 0;
    sg::SGSprite* warnings[kSlotCount] = {};
    sg::SGSprite* badges[kSlotCount] = {};
    std::string warningFrames[kSlotCount];
    std::string badgeFrames[kSlotCount];
    KVHoverLateBindHUD* alertHover = nullptr;
    KVMapOverlayDelegate* overlayDelegate = nullptr;
    sg::SGLabelBMFont* captainNameLabel = nullptr;
    sg::SGLabelBMFont* shipNameLabel = nullptr;
    sg::extension::SGScale9Sprite* captainNamePlate = nullptr;
    sg::extension::SGScale9Sprite* shipNamePlate = nullptr;
    sg::SGLabelBMFont* captainHealthLabel = nullptr;
    sg::SGLabelBMFont* hullLabel = nullptr;
    sg::SGLabelBMFont* rangeLabel = nullptr;
    sg::SGLabelBMFont* alarmLabel = nullptr;
    sg::SGLayer* container = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGNode* alertBlocker = nullptr;
    int winHeight = 0;
    int winWidth = 0;
    int hostMode = 0;
    sg::SGNode* missionsHighlight = nullptr;
    sg::SGNode* crewHighlight = nullptr;
    sg::SGNode* consultMarker = nullptr;
    bool consultMarkerShown = false;
    sg::SGMenuItem* hexButtons[8] = {};
};
