#pragma once

// The save object's cached statements: name, cache index, SQL. They are
// compiled at every open, after "data" and "map" are attached (so they may
// name tables of all three files), and finalized at close. Keep the list in
// cache-index order: the fields are declared in it.
#define CCG_GAME_DB_STATEMENTS(X)                                                                                   \
    X(stmtReadUnwornGearGrouped, 8,                                                                                 \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameGear i INNER JOIN data.Gear di on i.itemId = "      \
      "di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.gearType, di.level;")        \
    X(stmtReadUnwornWeaponsGrouped, 9,                                                                              \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameWeapon i INNER JOIN data.Weapon di on i.itemId = "  \
      "di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.weaponType;")                \
    X(stmtReadUnwornArmorGrouped, 10,                                                                               \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameArmor i INNER JOIN data.Armor di on i.itemId = "    \
      "di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.armorType;")
