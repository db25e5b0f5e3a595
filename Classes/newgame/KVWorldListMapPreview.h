#pragma once

#include <string>
#include <vector>

#include "newgame/KVLayerHalfTableNewGame.h"

namespace sg {
class SGArray;
class SGMenu;
}
class CCGDataDb;
class CCGMapDb;
class KVEMapPlanetModelAlt;
class KVEMapQuadrantModel;

// The star atlas of a stored galaxy map, before any game exists: every
// system of a quadrant and of the quadrants up to five jumps around it, with
// filters, sorting, search, a row per system and a detail panel. It reads the
// map database and the static data of its opener and nothing else; what only
// a running game knows takes fixed values (nothing visited is unknown, no
// contacts, missions, bookmarks or rumours, reputation 0).
class KVWorldListMapPreview : public KVLayerHalfTableNewGame {
public:
    static constexpr int kTag = 9992;
    static constexpr int kListWidth = 560;
    static constexpr int kRowHeight = 160;

    // The databases must outlive the atlas; it never closes them.
    static KVWorldListMapPreview* create(int quadrantId, CCGMapDb* mapDb, CCGDataDb* dataDb);
    KVWorldListMapPreview();
    ~KVWorldListMapPreview() override;
    virtual bool init(int quadrantId, CCGMapDb* mapDb, CCGDataDb* dataDb);

    void refreshTable(bool keepOffset, bool autoSelect) override;
    sg::SGNode* buildDetailPanel(int index) override;
    void pinnedRowChosen(int) override {}
    // The preview pans and takes touches beneath it, as the galactic map
    // does beneath its lists.
    bool standsOverHost() override { return false; }
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    sg::SGArray* getSystems() { return m_systems; }
    sg::SGArray* getZones() { return m_zones; }
    bool getMultiQuadrant() const { return m_multiQuadrant; }
    sg::SGMenu* getRareGoodMenu() { return m_rareGoodMenu; }
    // The chosen filter ids in the order they were chosen.
    const std::vector<int>& chosenFilterOrder() const { return m_chosenOrder; }

private:
    void buildRecords(int quadrantId);
    sg::SGNode* buildFilterPanel();
    sg::SGNode* buildSortPanel();
    void syncChosenOrder();

    CCGMapDb* m_mapDb = nullptr;
    CCGDataDb* m_dataDb = nullptr;
    sg::SGArray* m_systems = nullptr;
    sg::SGArray* m_zones = nullptr;
    bool m_multiQuadrant = false;
    sg::SGMenu* m_rareGoodMenu = nullptr;
    KVEMapQuadrantModel* m_quadrant = nullptr;
    int m_rareGoodId = -1;
    std::vector<int> m_chosenOrder;
};
