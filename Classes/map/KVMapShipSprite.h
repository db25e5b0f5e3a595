#pragma once

#include "base/SGArray.h"
#include "models/KVEModelColumns.h"
#include "base/SGDictionary.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "nodes/SGNode.h"

// A ship as the map and the ship panels know it: the rows loaded for it (its
// GameShip row, type, component summary, captain, compartments, small craft,
// engine and combined effects) and a few counts. Whoever loads the ship fills
// what its screens read; every row is retained while held.
class KVMapShipSprite : public sg::SGNode {
public:
    // Autoreleased, with an empty small-craft list and the counts at 0; null
    // when init fails.
    static KVMapShipSprite* create();

    ~KVMapShipSprite() override;
    bool init() override;

    KVE_MODEL_RETAINED(KVEGameShipModel, GameShip, m_gameShip)
    KVE_MODEL_RETAINED(KVEShipTypeModel, ShipType, m_shipType)
    KVE_MODEL_RETAINED(KVEShipComponentModel, ShipSummary, m_shipSummary)
    KVE_MODEL_RETAINED(KVEGameCharacterModel, Captain, m_captain)
    KVE_MODEL_RETAINED(sg::SGArray, Compartments, m_compartments)
    KVE_MODEL_RETAINED(sg::SGArray, SmallCrafts, m_smallCrafts)
    KVE_MODEL_RETAINED(KVEShipEngineModel, Engine, m_engine)
    KVE_MODEL_RETAINED(KVEShipEffectModel, ShipEffect, m_shipEffect)
    KVE_MODEL_INT(PassengerCount, m_passengerCount)
    KVE_MODEL_INT(PrisonerCount, m_prisonerCount)
    KVE_MODEL_INT(LaunchBayCount, m_launchBayCount)

    // The crew's summed job skills (with the officers' own pilot, navigation,
    // electronics and gunnery points added) and the officers' own points.
    KVE_MODEL_RETAINED(KVEJobModel, CrewJobSkills, m_crewJobSkills)
    KVE_MODEL_RETAINED(KVEJobModel, BonusJobSkills, m_bonusJobSkills)
    // gameCharacterId to crew member, in the save's crew order.
    KVE_MODEL_RETAINED(sg::SGDictionary, Crew, m_crew)
    // Effects of the working compartments and the captain's ship traits.
    KVE_MODEL_RETAINED(sg::SGArray, Effects, m_effects)
    KVE_MODEL_INT(CrewMemberCount, m_crewMemberCount)
    KVE_MODEL_INT(OfficerCount, m_officerCount)
    KVE_MODEL_INT(CargoTotal, m_cargoTotal)
    KVE_MODEL_INT(AverageSpirit, m_averageSpirit)
    KVE_MODEL_INT(LevelReadyCount, m_levelReadyCount)
    KVE_MODEL_INT(UnpaidCrewCount, m_unpaidCrewCount)
    KVE_MODEL_INT(LowHealthCount, m_lowHealthCount)
    KVE_MODEL_INT(LowMoraleCount, m_lowMoraleCount)
    KVE_MODEL_INT(FallingMoraleCount, m_fallingMoraleCount)
    KVE_MODEL_INT(BrokenComponentCount, m_brokenComponentCount)
    KVE_MODEL_INT(DamagedComponentCount, m_damagedComponentCount)
    KVE_MODEL_INT(ActionPointsLeft, m_actionPointsLeft)
    KVE_MODEL_INT(FigureId, m_figureId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)

public:
    KVEGameShipModel* getShip() const { return m_gameShip; }
    KVEShipEffectModel* getEffectTotals() const { return m_shipEffect; }

    bool isMoving() const { return m_moving; }
    void setMoving(bool moving) { m_moving = moving; }

    // Spends n action points when that many are left.
    bool spendActionPoints(int n);
    bool hasActionPoints(int n) const { return n <= m_actionPointsLeft; }
    // The turn's points: the reactor bonus of the effects plus the engine's.
    void resetActionPoints();
    // Cargo added (or taken, n below 0).
    void addToTally(int n);
    double getLastTallyTime() const { return m_lastTallyTime; }

    // Straight-line tile distance with the differences truncated first.
    static float estimateDistance(float ax, float ay, float bx, float by);
    // Cost of a step between neighbouring tiles onto a tile of the given
    // terrain GID: 1 straight, 3 diagonal, plus 3 on GID 258 and 2 on 259.
    static int stepCost(int ax, int ay, int bx, int by, int gid);
    std::string imageFileName() const;

    // Caps the ship's hull and fuel by its type's hull points and its fuel
    // capacity (type base fuel plus the components' fuel bonus), lowering
    // the current values that exceed them. Needs the row, type and summary.
    void updateShipLimits();

private:
    bool m_moving = false;
    double m_lastTallyTime = 0.0;
};
