#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameSmallCraft columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_GAME_SMALL_CRAFT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(ShipCompartmentId, m_shipCompartmentId, "shipCompartmentId") \
    INT(SmallCraftTypeId, m_smallCraftTypeId, "smallCraftTypeId") \
    INT(CraftLaunched, m_craftLaunched, "craftLaunched") \
    INT(CraftDamage, m_craftDamage, "craftDamage") \
    INT(ActionPoints, m_actionPoints, "actionPoints") \
    INT(GameShipId, m_gameShipId, "gameShipId") \
    INT(GameCharacterId, m_gameCharacterId, "gameCharacterId") \
    INT(CombatRange, m_combatRange, "combatRange") \
    INT(CraftMaintenance, m_craftMaintenance, "craftMaintenance") \
    INT(CraftZoneId, m_craftZoneId, "craftZoneId") \
    INT(CraftSlot, m_craftSlot, "craftSlot") \
    INT(CraftSide, m_craftSide, "craftSide") \
    INT(CombatTalentId, m_combatTalentId, "combatTalentId")

// The columns of one GameSmallCraft row of the save: a small craft that a
// ship carries. The columns from gameShipId on came with the version-2 and
// version-4 upgrades, so rows of older saves hold NULL there.
class KVEGameSmallCraftModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameSmallCraftModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_GAME_SMALL_CRAFT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
