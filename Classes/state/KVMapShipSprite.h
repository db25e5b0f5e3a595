#pragma once

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVShipCombatTurn.h"
#include "models/crew/KVEJobModel.h"
#include "models/KVEModelColumns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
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
    // The GameShip _id the figure shows; -1 until set.
    KVE_MODEL_INT(ShipId, m_shipId)
    // What the ship would fetch at a sale (a dry-docked ship's figure).
    KVE_MODEL_INT(SalePrice, m_salePrice)
    // A ship offered for sale and shown before it is bought: no save rows
    // stand behind the figure.
public:
    bool isNewShipPreview() const { return m_newShipPreview; }
    void setNewShipPreview(bool preview) { m_newShipPreview = preview; }
    // The crew's job-skill sums and the officers' own points under the names
    // the hovers read them by: one store with crewJobSkills and
    // bonusJobSkills below, which the set-up fills and the dice pools read.
public:
    KVEJobModel* getCrewTally() const { return m_crewJobSkills; }
    void setCrewTally(KVEJobModel* skills) { setCrewJobSkills(skills); }
    KVEJobModel* getOfficerTally() const { return m_bonusJobSkills; }
    void setOfficerTally(KVEJobModel* skills) { setBonusJobSkills(skills); }
    KVE_MODEL_INT(OfficerCount, m_officerCount)
    // Counted when the ship is loaded: crew with health or spirit of 50 or
    // less.
    KVE_MODEL_INT(LowHealthCount, m_lowHealthCount)
    KVE_MODEL_INT(LowMoraleCount, m_lowMoraleCount)

    // The crew's summed job skills (with the officers' own pilot, navigation,
    // electronics and gunnery points added) and the officers' own points.
    KVE_MODEL_RETAINED(KVEJobModel, CrewJobSkills, m_crewJobSkills)
    KVE_MODEL_RETAINED(KVEJobModel, BonusJobSkills, m_bonusJobSkills)
    // gameCharacterId to crew member, in the save's crew order.
    KVE_MODEL_RETAINED(sg::SGDictionary, Crew, m_crew)
    // Effects of the working compartments and the captain's ship traits.
    KVE_MODEL_RETAINED(sg::SGArray, Effects, m_effects)
    KVE_MODEL_INT(CrewMemberCount, m_crewMemberCount)
    KVE_MODEL_INT(CargoTotal, m_cargoTotal)
    KVE_MODEL_INT(AverageSpirit, m_averageSpirit)
    KVE_MODEL_INT(LevelReadyCount, m_levelReadyCount)
    KVE_MODEL_INT(UnpaidCrewCount, m_unpaidCrewCount)
    KVE_MODEL_INT(FallingMoraleCount, m_fallingMoraleCount)
    KVE_MODEL_INT(BrokenComponentCount, m_brokenComponentCount)
    KVE_MODEL_INT(DamagedComponentCount, m_damagedComponentCount)
    KVE_MODEL_INT(ActionPointsLeft, m_actionPointsLeft)
    KVE_MODEL_INT(FigureId, m_figureId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    // The ship's weapons in combat and the one the captain has picked.
    KVE_MODEL_RETAINED(sg::SGArray, Weapons, m_weapons)
    KVE_MODEL_RETAINED(KVEShipWeaponModel, SelectedWeapon, m_selectedWeapon)

public:
    // The ship's figure in a combat scene and the node of the bars under it:
    // nodes of that scene's tree, not retained; the scene clears them when
    // it goes.
    sg::SGNode* getFigure() const { return m_figure; }
    void setFigure(sg::SGNode* figure) { m_figure = figure; }
    sg::SGNode* getBarNode() const { return m_barNode; }
    void setBarNode(sg::SGNode* node) { m_barNode = node; }

public:
    static constexpr int kDisabledDamage = 60;
    static constexpr int kLowCrewValue = 50;

    KVEGameShipModel* getShip() const { return m_gameShip; }
    // The names the hovers read the loaded figures by: one store each with
    // the fields above (crew by gameCharacterId, the effects acting now,
    // compartments damaged above 60, crew ready to level, the hold).
    sg::SGDictionary* getCrewMembers() const { return getCrew(); }
    void setCrewMembers(sg::SGDictionary* crew) { setCrew(crew); }
    int getCrewCount() const { return getCrewMemberCount(); }
    void setCrewCount(int count) { setCrewMemberCount(count); }
    int getDisabledComponentCount() const { return getBrokenComponentCount(); }
    void setDisabledComponentCount(int count) { setBrokenComponentCount(count); }
    int getReadyToLevelCount() const { return getLevelReadyCount(); }
    void setReadyToLevelCount(int count) { setLevelReadyCount(count); }
    sg::SGArray* getActiveEffects() const { return getEffects(); }
    void setActiveEffects(sg::SGArray* effects) { setEffects(effects); }
    int getHoldTally() const { return getCargoTotal(); }
    // The sums of the active effects.
    KVEShipEffectModel* getEffectTotals() const { return m_shipEffect; }
    // The crew member with that id; null when the ship has none.
    KVEGameCharacterModel* getCrewMember(int gameCharacterId) const;
    // Usable berths: min(summary holdsCrew, type maxLifeSupport).
    int getCappedValueA() const;
    // Usable officer berths: min(summary holdsOfficer, type maxOfficer).
    int getCappedValueB() const;
    // Type base fuel plus the components' fuel bonus.
    int getMaxFuel() const;
    // The effects' craft defense, at most the type's maxCraftDefense.
    int getCraftDefense() const;
    // The first compartment holding a hyperwarp drive (component type 9);
    // null when the ship has none.
    KVEShipDeckCompartmentModel* getHyperwarpDrive() const;
    // The first member, in the crew's order, of that story character; null
    // when none.
    KVEGameCharacterModel* getCrewMemberByStoryId(int storyCharacterId) const;
    // Ordinary crew preferred: from start, up to one random draw per member
    // while the pick is an officer; failing that the first officer in order.
    // The start itself with no crew.
    KVEGameCharacterModel* getRandomCrewMember(KVEGameCharacterModel* start) const;
    // Officers of crew type 2 (beings of character type 7 aside) drawn with
    // equal weights; any member when there is none. Null with no crew.
    KVEGameCharacterModel* rollRandomCrewMember() const;
    // The same officers drawn the same way; null when none qualifies.
    KVEGameCharacterModel* rollRandomOfficer() const;

    // The hold changed: a counter every change of the cargo moves on, so
    // that whoever shows the hold rebuilds exactly when it changed (and not
    // by the clock). 0 until the first change.
    int getCargoChangeStamp() const { return m_cargoChangeStamp; }
    void markCargoChanged() { ++m_cargoChangeStamp; }
    // Adds to the hold tally and marks the change.
    void addToTally(int amount);

    // The ten dice counts of ship combat, recomputed for a range class from
    // the summary's requirements, the crew and officer tallies, the engine
    // and the effect totals.
    void applyStatCaps(bool longRange);
    int getAccuracyStrongDice() const { return m_dice[0]; }
    int getAccuracyStandardDice() const { return m_dice[1]; }
    int getDefenseStrongDice() const { return m_dice[2]; }
    int getDefenseStandardDice() const { return m_dice[3]; }
    int getRangeChangeStrongDice() const { return m_dice[4]; }
    int getRangeChangeStandardDice() const { return m_dice[5]; }
    int getEscapeStrongDice() const { return m_dice[6]; }
    int getEscapeStandardDice() const { return m_dice[7]; }
    int getBoardingStrongDice() const { return m_dice[8]; }
    int getBoardingStandardDice() const { return m_dice[9]; }

    // The engine's shipSpeed at long range, shipAgile at short; 0 without one.
    int moveValue(bool longRange) const;
    // Engine bonuses of a speed ratio for accuracy and for defense.
    static int accuracyRatioBonus(float ratio);
    static int defenseRatioBonus(float ratio);
    // move / opponent's move; a move against none counts as the top step.
    static float engineRatio(int move, int opponentMove);

    // Combat estimates against an opponent's move value: 1 accuracy,
    // 2 defense, 3 boarding, 4 range change, 5 escape.
    int estimateCombatValue1(bool longRange, int opponentMove) const;
    int estimateCombatValue2(bool longRange, int opponentMove) const;
    int estimateCombatValue3(bool longRange, int opponentMove) const;
    int estimateCombatValue4(bool longRange, int opponentMove) const;
    int estimateCombatValue5(bool longRange, int opponentMove) const;


    bool isMoving() const { return m_moving; }
    void setMoving(bool moving) { m_moving = moving; }

    // Spends n action points when that many are left.
    bool spendActionPoints(int n);
    bool hasActionPoints(int n) const { return n <= m_actionPointsLeft; }
    // The turn's points: the reactor bonus of the effects plus the engine's.
    void resetActionPoints();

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

    // The ship's orders and pooled damage in the running combat turn.
    KVShipCombatTurn& combatTurn() { return m_combatTurn; }
    const KVShipCombatTurn& combatTurn() const { return m_combatTurn; }

private:
    KVShipCombatTurn m_combatTurn;
    int m_cargoChangeStamp = 0;
    sg::SGNode* m_figure = nullptr;
    bool m_newShipPreview = false;
    sg::SGNode* m_barNode = nullptr;
    int m_dice[10] = {};
    bool m_moving = false;
};
