#pragma once

#include "spicehall/KVZoneSpiceHallBase.h"

// Spice leave: the crew whose Morale this hall can still raise, lowest
// first, ticked as far as the hall's spice goes, with each one's per diem
// and the whole crew's carousing in the price; the leave hands the ticked
// crew to the zone's spice leave action, charges the price and the days,
// spends the spice and commits.
class KVZoneSpiceHallSpiceCrew : public KVZoneSpiceHallBase {
public:
    static constexpr int kAllyKey = 35;
    static constexpr int kLeaveCause = 18;
    static constexpr int kSpiceAddictTrait = 87;

    // Null when the screen cannot be built.
    static KVZoneSpiceHallSpiceCrew* create(KVZoneDelegate* zone, KVRegionMap* host);

    virtual bool init(KVZoneDelegate* zone, KVRegionMap* host);

    int getDiscountPercent() const { return discountPercent; }
    sg::SGMenuItemSprite* getPayButton() const { return payButton; }
    bool getSpiceAvailable() const { return spiceAvailable; }
    int getTotalCost() const { return totalCost; }
    int getTickedCount() const { return tickedCount; }

    // The hall's rating now.
    int hallRating();
    // A row's label by its per diem: "Spice", "Entertain", "Spice + Entertain".
    static std::string leaveLabel(int perDiem);

    void rebuildCrewList();
    void buildInfoPanel();
    void updateCostLine() override;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int index) override;

private:
    void sendOnLeave(sg::SGObject* sender);

    KVZoneSpiceHallSpiceCrew();

    int discountPercent = 0;
    sg::SGMenuItemSprite* payButton = nullptr;
    bool spiceAvailable = true;
    int totalCost = 0;
    int tickedCount = 0;
};
