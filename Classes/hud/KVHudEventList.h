#pragma once

#include <string>

#include "host/KVMapGameActivity.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "hud/KVHudEventListHost.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
namespace extension {
class SGScale9Sprite;
class SGScrollView;
class SGTableView;
class SGTableViewCell;
}  // namespace extension
}  // namespace sg
class KV2HoverLayer;
class KVEShipsLogModel;
class KVHudEventStore;

// A cell of the full-log table; it only carries the row (tag 1).
class KVHudEventListCell : public sg::extension::SGTableViewCell {
public:
    static KVHudEventListCell* create();
};

// The column of event rows at the right edge of the map, orbit and zone
// screens: newest lowest, a pinned rumour below them, a hover per row. The
// events themselves live in the region map's store, which outlives the
// screens, so every screen's list shows the same events.
class KVHudEventList : public KVLayer,
                       public KVMapGameActivity,
                       public sg::extension::SGTableViewDataSource,
                       public sg::extension::SGTableViewDelegate,
                       public KVHudEventListHost {
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kSlotStep = 52;
    static constexpr int kFirstSlotY = 106;
    static constexpr int kRowWidth = 525;
    static constexpr int kCompactRowWidth = 73;
    static constexpr int kIconTag = 6;
    static constexpr int kTitleTag = 3;
    static constexpr int kTextTag = 4;
    static constexpr int kBadgeTag = 5;
    static constexpr int kTableRowTag = 1;
    // The panel behind the rows: its size, and how far its right edge stands
    // past the screen's right edge (full rows) or past it when compact.
    static constexpr float kPanelWidth = 525.0f;
    static constexpr float kPanelHeight = 404.0f;
    static constexpr float kPanelBottom = 89.0f;
    static constexpr float kPanelPastEdge = 10.0f;
    // How far in from the screen's right edge the narrow column's rows
    // begin, and its panel with them: the panel shows no more than the
    // column, so a service screen's frame open beside it (ending 61 points
    // in from the edge) keeps its edge clear of it.
    static constexpr float kCompactRowsFromEdge = 60.0f;
    static constexpr float kCompactPanelPastEdge = kPanelWidth - kCompactRowsFromEdge;

    // Where the column of full rows begins on a screen of that width: what
    // stands beside the list stays left of it.
    static float columnLeft(float screenWidth) { return screenWidth + kPanelPastEdge - kPanelWidth; }
    // Where the narrow column's panel begins.
    static float compactColumnLeft(float screenWidth) { return screenWidth + kCompactPanelPastEdge - kPanelWidth; }

    // Autoreleased; null when init fails or without a region map.
    static KVHudEventList* create(KVRegionMap* regionMap);
    ~KVHudEventList() override;

    virtual bool initWithRegionMap(KVRegionMap* regionMap);

    // Numbers the entry and files it: into the log, and into the recent
    // events now (immediate, or off the region map) or by the next
    // refresh's slide-in.
    virtual void addEvent(KVEShipsLogModel* entry, bool immediate);
    virtual void setPinnedEntry(KVEShipsLogModel* entry);
    virtual void clearPinnedEntry();
    virtual void clearEvents();
    virtual void resetEvents();
    // Brings the rows up to date with the store.
    virtual void refresh();
    virtual void showLogTable();

    // KVHudEventListHost
    void resetEntries() override { resetEvents(); }
    void reloadEvents() override { refresh(); }

    KVEShipsLogModel* getPinnedEntry() const { return pinnedEntry; }
    KVEShipsLogModel* getSecondPinnedEntry() const { return secondPinnedEntry; }
    void setSecondPinnedEntry(KVEShipsLogModel* entry);
    sg::SGArray* getEventRows() const { return eventRows; }
    sg::SGArray* getIncomingEvents() const { return incomingEvents; }
    int getLastShownEventId() const { return lastShownEventId; }
    sg::SGNode* getPinnedRow() const { return pinnedRow; }
    sg::SGNode* getSecondPinnedRow() const { return secondPinnedRow; }
    sg::extension::SGScale9Sprite* getPanelBackground() const { return panelBackground; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    bool isHostRegionMap() const { return hostIsRegionMap; }
    void setHostIsRegionMap(bool value) { hostIsRegionMap = value; }
    int getShownRowCount() const { return shownRowCount; }
    int getMaxRows() const { return maxRows; }
    void setMaxRows(int rows) { maxRows = rows; }
    bool isDirty() const { return dirty; }
    void setDirty(bool value) { dirty = value; }
    bool isCompact() const { return compact; }
    void setCompact(bool value) { compact = value; }
    int getCellWidth() const { return cellWidth; }
    int getCellHeight() const { return cellHeight; }

    // The row of an entry: icon, title, text and effect badge; icon only
    // for a compact row off the table.
    sg::SGNode* buildEventRow(KVEShipsLogModel* entry, bool forTable);

    // How an entry looks, by its type and skill.
    struct RowLook {
        std::string icon;
        std::string titleFont;
        std::string textFont;
    };
    static RowLook rowLook(const KVEShipsLogModel* entry);
    // "icon_event_" + the letters of its effects + ".png".
    static std::string badgeFrameName(const KVEShipsLogModel* entry);
    static bool hasEffects(const KVEShipsLogModel* entry);

    // SGTableViewDataSource
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

private:
    // SGTableViewDelegate: the log rows do nothing when touched.
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override {}

    KVHudEventStore& store();
    void removeRow(sg::SGNode* row);
    void dropOldestRow();
    void showBackgroundWithRows();
    sg::SGPoint slotPosition(int slot) const;
    void addHoveredRow(sg::SGNode* row, KVEShipsLogModel* entry);
    void fillRow(sg::SGNode* row, KVEShipsLogModel* entry, int width);

    KVEShipsLogModel* pinnedEntry = nullptr;
    KVEShipsLogModel* secondPinnedEntry = nullptr;
    sg::SGArray* eventRows = nullptr;
    int lastShownEventId = -1;
    sg::SGArray* incomingEvents = nullptr;
    sg::SGNode* pinnedRow = nullptr;
    sg::SGNode* secondPinnedRow = nullptr;
    sg::extension::SGScale9Sprite* panelBackground = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    bool hostIsRegionMap = false;
    int shownRowCount = 0;
    int maxRows = 7;
    bool dirty = true;
    bool compact = false;
    int cellWidth = kRowWidth;
    int cellHeight = kRowHeight;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
};
