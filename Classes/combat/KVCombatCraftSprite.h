#pragma once

#include "base/SGArray.h"
#include "models/KVEModelColumns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "nodes/SGNode.h"

// A launched small craft in ship combat: its row, pilot, weapon and talent,
// the ship effects acting on it now and their totals, and its figure in the
// scene. Rows are retained while held; the pilot belongs to its ship's crew
// and the figure to the scene's tree.
class KVCombatCraftSprite : public sg::SGNode {
public:
    // Autoreleased, without a craft and with no effects; null when init fails.
    static KVCombatCraftSprite* create();

    ~KVCombatCraftSprite() override;
    bool init() override;

    KVE_MODEL_RETAINED(KVEGameSmallCraftModel, CraftModel, m_craftModel)
    // KVEShipEffectModel rows acting on the craft, and their sums.
    KVE_MODEL_RETAINED(sg::SGArray, CraftEffectList, m_craftEffectList)
    KVE_MODEL_RETAINED(KVEShipEffectModel, CraftEffects, m_craftEffects)
    KVE_MODEL_RETAINED(KVEShipWeaponModel, CraftWeapon, m_craftWeapon)
    KVE_MODEL_RETAINED(KVETalentModel, CombatTalent, m_combatTalent)
    // The flight-plan action of the turn.
    KVE_MODEL_INT(FlightOrder, m_flightOrder)
    // How often the enemy has picked the craft as a target this turn.
    KVE_MODEL_INT(TimesTargeted, m_timesTargeted)
    // Whether the craft has stopped a missile or torpedo this turn.
    KVE_MODEL_BOOL(HasIntercepted, m_hasIntercepted)
    KVE_MODEL_BOOL(ModelFlag, m_modelFlag)

public:
    // The pilot, a member of the owning ship's crew: not retained.
    KVEGameCharacterModel* getCraftPilot() const { return m_craftPilot; }
    void setCraftPilot(KVEGameCharacterModel* pilot) { m_craftPilot = pilot; }
    // The craft's figure in the combat scene: not retained.
    sg::SGNode* getFigure() const { return m_figure; }
    void setFigure(sg::SGNode* figure) { m_figure = figure; }

private:
    KVEGameCharacterModel* m_craftPilot = nullptr;
    sg::SGNode* m_figure = nullptr;
};
