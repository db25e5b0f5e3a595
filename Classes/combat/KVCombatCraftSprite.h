#pragma once

#include "base/SGArray.h"
#include "models/KVEModelColumns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "nodes/SGNode.h"

// A small craft in ship combat: its row, pilot, weapon and talent, the ship
// effects acting on it now and their totals, its skeletal figure in the
// scene (whose parent is the craft's holder node) and the craft's action
// point bookkeeping. Rows and the figure are retained while held; the pilot
// belongs to its ship's crew.
class KVCombatCraftSprite : public sg::SGObject {
public:
    // Autoreleased, without a craft and with an empty effect list and
    // totals; null when init fails.
    static KVCombatCraftSprite* create();

    ~KVCombatCraftSprite() override;
    virtual bool init();

    KVE_MODEL_RETAINED(KVEGameSmallCraftModel, CraftModel, m_craftModel)
    // The craft's skeletal figure; its parent is the holder node that also
    // carries the grid icon.
    KVE_MODEL_RETAINED(sg::SGNode, Skeleton, m_craftNode)
    // KVEShipEffectModel rows acting on the craft, and their sums.
    KVE_MODEL_RETAINED(sg::SGArray, CraftEffectList, m_craftEffectList)
    KVE_MODEL_RETAINED(KVEShipEffectModel, CraftEffects, m_craftEffects)
    KVE_MODEL_RETAINED(KVEShipWeaponModel, CraftWeapon, m_craftWeapon)
    KVE_MODEL_RETAINED(KVETalentModel, CombatTalent, m_combatTalent)
    KVE_MODEL_BOOL(CraftFlag, m_craftFlag)
    // The flight-plan action of the turn.
    KVE_MODEL_INT(FlightOrder, m_flightOrder)
    // How often the enemy has picked the craft as a target this turn.
    KVE_MODEL_INT(TimesTargeted, m_timesTargeted)
    // Whether the craft has stopped a missile or torpedo this turn.
    KVE_MODEL_BOOL(HasIntercepted, m_hasIntercepted)

public:
    // The pilot, a member of the owning ship's crew: not retained.
    KVEGameCharacterModel* getCraftPilot() const { return m_craftPilot; }
    void setCraftPilot(KVEGameCharacterModel* pilot) { m_craftPilot = pilot; }
    // Mirrored into the craft row's own flag.
    bool isModelFlag() const { return m_modelFlag; }
    void setModelFlag(bool flag);
    // Ordered to launch this turn; mirrored into the craft row.
    bool isLaunchOrdered() const;
    void setLaunchOrdered(bool ordered);
    // The craft's weapon (the one its row names).
    KVEShipWeaponModel* getWeapon() const { return m_craftWeapon; }
    // The row's action points less the amount, without a floor.
    bool spendActionPoints(int amount);
    // Two action points back, to at most 5.
    void recoverActionPoints();

private:
    KVEGameCharacterModel* m_craftPilot = nullptr;
    bool m_modelFlag = false;
    bool m_launchOrdered = false;
};
