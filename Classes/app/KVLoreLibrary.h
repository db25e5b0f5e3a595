#pragma once

#include "ui/KVLayerHalfTable.h"

class CCGDataDb;
class KVRegionMap;

// The in-game lore book: every page of the static data's library, section
// headings and entries in one column, with the chosen page's title and two
// texts in the detail area. It reads only the static data and writes nothing.
class KVLoreLibrary : public KVLayerHalfTable {
public:
    static constexpr int kIconTag = 124;
    static constexpr int kHeadingLabelTag = 200;
    static constexpr int kEntryLabelTag = 201;
    static constexpr int kHeadingBandTag = 300;
    static constexpr int kHighlightTag = 9987;
    static constexpr const char* kTitle = "Lore Library";
    static constexpr const char* kEmptyText = "No known Lore entries. Can anything truly be known?";

    // The host lends its databases; the static data comes from the host's
    // data part, or from data when given. Null when the layer cannot start.
    static KVLoreLibrary* create(KVRegionMap* host, CCGDataDb* data = nullptr);
    ~KVLoreLibrary() override = default;

    void refreshTable(bool keepOffset, bool autoSelect) override;
    sg::SGNode* buildDetailPanel(int index) override;
    // A lore page has no place on the map.
    void plotCourse(int) override {}
    void showOnMap(int) override {}
    virtual bool init(int mode, KVRegionMap* host, CCGDataDb* data);
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

private:
    void placeIcon(sg::SGSprite* icon, bool heading);
};
