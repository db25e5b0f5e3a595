#pragma once

#include "spicehall/KVZoneSpiceHallBase.h"

class KVETalentModel;

// The medical clinic: the wounded crew by health, the most wounded marked as
// far as the zone's medical supplies go, the bill and the days it takes; the
// heal hands the marked crew to the zone's doctor action, charges the bill
// and the days, lowers the supplies and commits the game.
class KVZoneSpiceHallDoctorCrew : public KVZoneSpiceHallBase {
public:
    static constexpr int kTimeTag = 10000;
    static constexpr int kDoctorTalentAction = 81;
    static constexpr int kFullTreatmentTrait = 195;
    static constexpr int kFirstInfections = 15;
    static constexpr int kAllyKey = 36;

    // Null when the screen cannot be built.
    static KVZoneSpiceHallDoctorCrew* create(KVZoneDelegate* zone, KVRegionMap* host);

    ~KVZoneSpiceHallDoctorCrew() override;
    virtual bool init(KVZoneDelegate* zone, KVRegionMap* host);

    sg::SGLabelBMFont* getTimeLabel() const { return timeLabel; }
    sg::SGMenuItemSprite* getActionButton() const { return actionButton; }
    int getDiscountPercent() const { return discountPercent; }
    KVETalentModel* getDiscountTalent() const { return discountTalent; }
    void setDiscountTalent(KVETalentModel* talent);
    bool getCanHeal() const { return canHeal; }
    int getTotalCost() const { return totalCost; }
    int getRateMultiplier() const { return rateMultiplier; }
    // The estimate of the marked crew's treatment, in turns.
    int getEstimatedDays() const { return estimatedDays; }

    // Credits per missing health point in this zone now.
    int pointRate();
    void rebuildCrewList();
    void buildInfoPanel();
    void updateCostLine() override;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int index) override;

private:
    void healSelected(sg::SGObject* sender);

    KVZoneSpiceHallDoctorCrew();

    sg::SGLabelBMFont* timeLabel = nullptr;
    sg::SGMenuItemSprite* actionButton = nullptr;
    int discountPercent = 0;
    int allyPercent = 0;
    int talentPercent = 0;
    KVETalentModel* discountTalent = nullptr;
    bool canHeal = true;
    int totalCost = 0;
    int rateMultiplier = 1;
    int estimatedDays = 0;
};
