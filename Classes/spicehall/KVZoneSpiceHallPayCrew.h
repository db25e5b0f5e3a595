#pragma once

#include "spicehall/KVZoneSpiceHallBase.h"

class KVECharacterLevelModel;

// Pay wages: the crew owed pay (more than 40 turns since their last pay day)
// with their level, wage and the level-up waiting for pay day, all ticked;
// paying hands the ticked crew to the zone's wages action, which pays them
// and raises their levels, then charges the total and a turn and commits.
class KVZoneSpiceHallPayCrew : public KVZoneSpiceHallBase {
public:
    // Null when the screen cannot be built.
    static KVZoneSpiceHallPayCrew* create(KVZoneDelegate* zone, KVRegionMap* host);

    ~KVZoneSpiceHallPayCrew() override;
    virtual bool init(KVZoneDelegate* zone, KVRegionMap* host);

    // The level rows the listed crew's experience reaches, by row.
    sg::SGArray* getLevelTargets() const { return levelTargets; }
    void setLevelTargets(sg::SGArray* targets);
    int getTotalCost() const { return totalCost; }
    int getTickedCount() const { return tickedCount; }
    sg::SGMenuItemSprite* getPayButton() const { return payButton; }

    // The wage a listed member is owed now (the same figure the wages
    // action pays).
    int wageOf(KVEGameCharacterModel* member);
    // The note of a row whose level-up waits for pay day; empty otherwise.
    std::string levelNote(int index);

    void rebuildCrewList();
    void buildInfoPanel();
    void updateCostLine() override;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int index) override;

protected:
    // The captain's own row keeps its mark.
    bool canToggle(KVEGameCharacterModel* member) override;

private:
    void payWages(sg::SGObject* sender);

    KVZoneSpiceHallPayCrew();

    sg::SGArray* levelTargets = nullptr;
    sg::SGMenuItemSprite* payButton = nullptr;
    int totalCost = 0;
    int tickedCount = 0;
};
