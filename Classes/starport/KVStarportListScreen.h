#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "host/KVMapGameActivity.h"
#include "starport/KVStarportFilterMenus.h"
#include "ui/KVLayer.h"

namespace sg {
class SGLabelBMFont;
class SGMenuItemSprite;
}  // namespace sg
class CCGDropdownWidget;
class KV2HoverLayer;
class KVELinearLayer;
class KVELinearLayerColumns;
class KVMapShipSprite;
class KVRegionMap;
class KVETalentModel;
class KVEMapZoneModel;
class CCGInterfaceBuilder;
class KVScrollController;
class KVZoneDelegate;

// The zone's economy, starport and military ratings as three white icon
// lines in a 500 by 40 bar standing 18 points above the window's foot,
// centred on centreX; null without a zone.
sg::SGNode* zoneRatingsBar(CCGInterfaceBuilder& kit, KVEMapZoneModel* zone, float centreX);

// A row of a starport list; a reused row finds its parts by tag.
class KVStarportListCell : public sg::extension::SGTableViewCell {
public:
    static KVStarportListCell* create();
};

// What the starport's list screens (new ship, component replacement, dry
// dock, craft hangar) share: a table of rows beside a scrolled detail panel,
// the filter and sort drop-downs of those that filter, the credit tray of
// the active ship, the page keys that scroll the list or the detail, and the
// way back to the screen that opened them.
class KVStarportListScreen : public KVLayer,
                             public sg::extension::SGTableViewDataSource,
                             public sg::extension::SGTableViewDelegate,
                             public KVMapGameActivity {
public:
    ~KVStarportListScreen() override;

    KVZoneDelegate* getZoneDelegate() { return zoneDelegate; }
    // The talent whose discount the screen grants; null when none does.
    KVETalentModel* getDiscountTalent() { return discountTalent; }
    void setZoneDelegate(KVZoneDelegate* value) { zoneDelegate = value; }
    KVScrollController* getScrollController() { return scrollController; }
    KV2HoverLayer* getHoverLayer() { return hoverLayer; }
    CCGDropdownWidget* getFilterDropdown() { return menus.filterDropdown; }
    CCGDropdownWidget* getSortDropdown() { return menus.sortDropdown; }
    sg::SGMenuItemSprite* getFilterButton() { return menus.filterToggle; }
    // The filter button of an id, or the sort button of a mode; null when none.
    sg::SGMenuItemSprite* filterOption(int id) { return starportfilters::filterButton(menus, id); }
    sg::SGMenuItemSprite* sortOption(int mode) { return starportfilters::sortButton(menus, mode); }
    static constexpr int kRowBackTag = 9986;
    static constexpr int kRowHighlightTag = 9987;
    static constexpr int kRowImageTag = 124;

    void showNotice(std::string text) override;
    using KVLayer::showFlashText;
    void showFlashText(std::string text, sg::SGPoint position, const char* fontFile) override;
    const std::string& lastNotice() const { return noticeText; }

    // ---- Table ----
    // Every row is cellWidth by cellHeight.
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    // The wheel and the page keys scroll the list or the detail, on the
    // screens that have a scroll controller.
    void keyReleased(int keyCode) override;
    // The pointer on a row hands the keys back to the list.
    void tableCellHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                             const sg::SGPoint& location) override;
    void tableCellHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    // The list and the detail scroll by themselves.
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

protected:
    // What Back does, with its click: the list popped.
    void leaveList();
    KVStarportListScreen() = default;
    // The screen takes the region map's databases (the turn's static data
    // where a turn runs) and the trade sheet, and serves the zone.
    void openOn(KVZoneDelegate* zone, KVRegionMap* regionMap);
    // The screen's size as the layer was made.
    void readScreenSize();
    // Ship Status, Back and, while the ship is landed, Return to Orbit.
    void addStarportMenu(sg::SEL_MenuHandler openShipStatus);
    // The filter and sort drop-downs with their toggles, the filter buttons
    // marked as isActive says.
    void buildFilterMenus(std::span<const starportfilters::FilterOption> filters,
                          std::span<const starportfilters::SortOption> sorts, const starportfilters::Layout& layout,
                          sg::SEL_MenuHandler onFilter, sg::SEL_MenuHandler onSort,
                          const std::function<bool(int)>& isActive);
    // A framed piece of the screen's backdrop (insets of no width: the
    // frame's own), anchored at its lower left.
    sg::extension::SGScale9Sprite* addFramePiece(const char* frame, sg::SGRect insets, sg::SGPoint at,
                                                 sg::SGSize size);
    // Reads the talent of the active ship's crew that discounts the action
    // this turn (result type 1); it is kept as the discount talent, and its
    // holder's skill in it returned, only while the holder is aboard. 0 and
    // no talent when none grants one.
    int readDiscountTalent(int talentAction);
    // The discount talent rests from the turn, inside the caller's step; the
    // hub's next quote draws again.
    void spendDiscountTalent(CCGGameDb& db, int turn);
    // "<holder>'s <talent> Talent is granting a N% discount on <what>."
    std::string talentDiscountLine(int percent, const char* onWhat);
    // What a hull's figure on a detail panel explains when the pointer rests
    // on it.
    enum class HullHover { None, Slots, Hull, Fuel, Cargo, Armor, Shield, CraftMax, CraftEvasion, Officers, LifeSupport };
    // One of a hull's figures as an icon line (white or blue), its hover kept
    // on the screen's hover layer under tag 0 with the rest of the panel's.
    sg::SGNode* hullFigure(const std::string& text, const char* icon, HullHover hover, bool white);
    // A hull's figure for a column (from 1) of three.
    struct HullLine {
        std::string text;
        const char* icon;
        int column;
        HullHover hover;
    };
    // The figures as blue icon lines in three columns sharing `width`.
    void addHullFigures(KVELinearLayerColumns* layout, int width, std::span<const HullLine> lines);
    // Adds each node to the layout in its column (from 1) of `count` columns
    // sharing `width`, then goes back to the single column. A panel too
    // narrow for a node in its column stacks them all in the single column
    // instead, rather than draw one over the next.
    void addInColumns(KVELinearLayerColumns* layout, int width, int count,
                      const std::vector<std::pair<sg::SGNode*, int>>& nodes);
    KVMapShipSprite* activeFigure();
    // A row of the table to fill: a reused one, or a new one; fresh tells
    // which. A new split row holds its background, its highlight (shown on
    // the selected row) and its picture, by their tags.
    sg::extension::SGTableViewCell* listCell(sg::extension::SGTableView* table, bool* fresh = nullptr);
    sg::extension::SGTableViewCell* splitRowCell(sg::extension::SGTableView* table, bool* fresh);
    // The kit's table window around the list: the grid backdrop behind the
    // screen, the title in its box between two header boxes across the top
    // and a box at the foot's centre. Its table shows tableSize at `at`.
    sg::extension::SGTableView* addListWindow(const char* title, sg::SGSize tableSize, sg::SGPoint at, int z,
                                              int touchPriority);
    // Half the width of the list window's title text (0 before the window
    // is built): what stands beside the title keeps clear of it.
    float windowTitleHalfWidth();
    // How far right of the window's centre the filter and sort toggles stand:
    // 180 points, or further out where the title would reach under them.
    float toggleBarOffset();
    // The credit tray with the money and the active ship's hold.
    void refreshCreditTray();
    // The landing zone's economy, starport and military ratings in a bar at
    // the window's foot.
    void addZoneRatings();
    // Shows a built stack in the detail panel's scroll view at origin, its
    // content contentWidth wide and seen through view; the scroll view is
    // made the first time and reset after. With dropOldScroll the layer
    // forgets its scroll view first.
    void placeDetailStack(KVELinearLayer* stack, sg::SGPoint origin, float contentWidth, sg::SGSize view,
                          bool dropOldScroll);
    // Resting the pointer on the detail's frame hands the keys to the
    // detail panel. The frame's box is registered again after every detail
    // placed: the first trigger under the pointer wins, and the lines of the
    // detail, registered as it is built, must come before their frame.
    void scrollDetailUnder(sg::SGNode* detailFrame);

    KVZoneDelegate* zoneDelegate = nullptr;
    KVETalentModel* discountTalent = nullptr;  // retained
    int discountTalentAction = 0;
    KV2HoverLayer* hoverLayer = nullptr;
    KVScrollController* scrollController = nullptr;  // retained
    sg::SGNode* scrollFrame = nullptr;  // a frame piece of this screen
    starportfilters::Menus menus;
    int cellWidth = 0;
    int cellHeight = 0;
    sg::SGNode* detailContent = nullptr;
    bool detailBuilt = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string noticeText;

private:
    // ---- Handlers ----
    void toggleFilterDropdown(sg::SGObject* sender);
    void toggleSortDropdown(sg::SGObject* sender);
    void onBackButton(sg::SGObject* sender);
    using sg::extension::SGTableViewDelegate::tableCellTouched;
};
