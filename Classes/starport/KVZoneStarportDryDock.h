#pragma once

#include <map>
#include <memory>
#include <string>

#include "starport/KVStarportListScreen.h"

namespace sg {
class SGArray;
}  // namespace sg

// The player's ships besides the active one. Opened from a starport it lists
// the ships stored at that zone, with their statistics, hull baseline and
// readiness, and the captain takes command of one, upgrades it or sells it;
// opened from Ship Status (no zone) it lists every stored ship and plots a
// waypoint to one or examines it.
class KVZoneStarportDryDock : public KVStarportListScreen {
public:
    static constexpr int kRowHeight = 200;
    static constexpr int kImageTag = 124;
    static constexpr int kNameTag = 200;
    static constexpr int kMassFuelTag = 202;
    static constexpr int kValueTag = 203;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kLayoutTag = 22151;
    static constexpr int kEmptyLabelTag = 500;
    static constexpr int kSellBox = 9;
    static constexpr int kRowSound = 20;

    static KVZoneStarportDryDock* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);
    ~KVZoneStarportDryDock() override;
    virtual bool init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

    // ---- Fields ----
    sg::extension::SGTableView* getShipTable() { return shipTable; }
    sg::SGArray* getShips() { return ships; }
    void setShips(sg::SGArray* list);
    int getShipCount() const { return shipCount; }
    int getSelectedIndex() const { return selectedIndex; }
    KVMapShipSprite* selectedShip();
    sg::SGNode* getDetailLayout() { return detailLayout; }
    // The detail panel's action button of a frame base name; null when the
    // panel offers none.
    sg::SGMenuItemSprite* actionButton(const std::string& base);
    // The last flash message or notice shown.
    const std::string& lastNotice() const { return noticeText; }

    // ---- Building ----
    void loadShips();
    void showShipDetail();

    // ---- Table ----
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;

    void onEnterTransitionDidFinish() override;

private:
    void selectRow(int index);
    // ---- Actions ----
    void switchActiveShip(sg::SGObject* sender);
    void openUpgrade(sg::SGObject* sender);
    void sellShip(sg::SGObject* sender);
    void setWaypointToShip(sg::SGObject* sender);
    void openShipDetail(sg::SGObject* sender);
    void openShipStatus(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVZoneStarportDryDock() = default;
    void buildFrame();
    // Whether the selected ship lies at this screen's zone.
    bool liesHere(KVMapShipSprite* ship);
    void addActionBox(KVELinearLayer* stack, const std::string& title, const std::string& text,
                      const char* button, sg::SEL_MenuHandler action, const char* font);
    void placeDetail(KVELinearLayer* stack);
    // Moves the crew's locker gear from the old ship's weapon group to the
    // new one's.
    void exchangeLockerGear(KVMapShipSprite* oldFigure, int oldGroup, int newShipId);
    // A short report in the body font at the middle of the window, 100
    // points up, that fades away by itself.
    void flashReport(const std::string& text);

    sg::extension::SGTableView* shipTable = nullptr;
    int listContainerY = 0;
    sg::SGPoint savedListOffset;
    sg::SGNode* detailLayout = nullptr;
    sg::SGArray* ships = nullptr;  // retained
    int shipCount = 0;
    int selectedIndex = -1;
    sg::SGPoint listOrigin;
    sg::SGSize listSize;
    sg::SGPoint detailOrigin;
    sg::SGSize detailSize;
    // The detail panel's buttons by frame base name, rebuilt with it.
    std::map<std::string, sg::SGMenuItemSprite*> actionButtons;
};
