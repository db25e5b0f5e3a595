#pragma once

#include <string>
#include <vector>

#include "spicehall/KVZoneSpiceHallBase.h"

// The spice hall's hub: the latest news of the region the ship is in and of
// the galaxy, read from the system log. No crew table, no action.
class KVZoneSpiceHall : public KVZoneSpiceHallBase {
public:
    static constexpr int kFrameWidth = 1200;

    // Null when the screen cannot be built.
    static KVZoneSpiceHall* create(KVZoneDelegate* zone, KVRegionMap* host);

    virtual bool init(KVZoneDelegate* zone, KVRegionMap* host);

    void buildNewsFrame();
    void showQuadrantNews();
    // The lines shown, in order: the opening sentence, then the news or the
    // sentence for none.
    const std::vector<std::string>& getNewsLines() const { return newsLines; }

    // The wheel scrolls the news; no other key does anything here.
    void keyReleased(int keyCode) override;

    void updateCostLine() override {}
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView*, unsigned int) override
    {
        return nullptr;
    }
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView*) override { return 0; }

private:
    KVZoneSpiceHall() = default;

    std::vector<std::string> newsLines;
};
