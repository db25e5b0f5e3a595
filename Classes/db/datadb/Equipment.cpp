// Personal equipment of the crew: weapons, armour and gear, by id, by kind
// and group, or a whole equipment group.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEWeaponModel.h"

namespace {

using gamedb::readInt;
using gamedb::readText;

// The table's twenty columns; extra is no column and keeps its start value.
void fillWeapon(const CppSQLite3Query& row, KVEWeaponModel* weapon)
{
    weapon->setId(readInt(row, "_id"));
    weapon->setWeaponType(readInt(row, "weaponType"));
    weapon->setDamage(readInt(row, "damage"));
    weapon->setDamageDice(readInt(row, "damageDice"));
    weapon->setParry(readInt(row, "parry"));
    weapon->setPenetration(readInt(row, "penetration"));
    weapon->setInitScore(readInt(row, "initScore"));
    weapon->setRange(readInt(row, "range"));
    weapon->setCost(readInt(row, "cost"));
    weapon->setAutoBlock(readInt(row, "autoBlock"));
    weapon->setMass(readInt(row, "mass"));
    weapon->setPngPath(readText(row, "pngPath"));
    weapon->setProjectilePngPath(readText(row, "projectilePngPath"));
    weapon->setSound2(readInt(row, "sound2"));
    weapon->setGroupId(readInt(row, "groupId"));
    weapon->setSound(readInt(row, "sound"));
    weapon->setAccuracy(readInt(row, "accuracy"));
    weapon->setEffectId(readInt(row, "effectId"));
    weapon->setWeaponName(readText(row, "weaponName"));
    weapon->setLevel(readInt(row, "level"));
}

void fillArmor(const CppSQLite3Query& row, KVEArmorModel* armor)
{
    armor->setId(readInt(row, "_id"));
    armor->setArmorType(readInt(row, "armorType"));
    armor->setProtection(readInt(row, "protection"));
    armor->setAbsorption(readInt(row, "absorption"));
    armor->setHardness(readInt(row, "hardness"));
    armor->setDodge(readInt(row, "dodge"));
    armor->setInitScore(readInt(row, "initScore"));
    armor->setEffectId(readInt(row, "effectId"));
    armor->setCost(readInt(row, "cost"));
    armor->setGroupId(readInt(row, "groupId"));
    // Armour keeps its level in gearLevel, whereas the weapon and gear tables name the column
    // level.
    armor->setGearLevel(readInt(row, "gearLevel"));
    armor->setPngPath(readText(row, "pngPath"));
    armor->setArmorName(readText(row, "armorName"));
}

void fillGear(const CppSQLite3Query& row, KVEGearModel* m)
{
    KVE_GEAR_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// An empty equipment slot holds 0: it loads as "no row" without a query.
template <class Model>
Model* emptySlot()
{
    // Gives the same _id -1 as a query without a row, so callers need one test for both cases.
    // Each call creates a new model, so changing one does not show in another empty slot.
    Model* model = Model::create();
    model->setId(-1);
    return model;
}

}  // namespace

KVEWeaponModel* CCGDataDb::readWeapon(int weaponId)
{
    // Only 0 takes the short way. An id of -1 still goes to the database and ends as the no-row
    // model when no such row exists.
    if (weaponId == 0) {
        return emptySlot<KVEWeaponModel>();
    }
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEWeaponModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Weapon WHERE _id = %d LIMIT 1;", weaponId)); },
        fillWeapon);
}

// In SQL a NULL weaponType is neither equal nor unequal to 6, so such a weapon appears neither
// here nor in the list of kind 6. No order is set for the rows.
sg::SGArray* CCGDataDb::readWeaponsByGroup(int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readList<KVEWeaponModel>(
        m_db->execQuery(sql.format("SELECT * FROM Weapon WHERE groupId = %d and weaponType != 6;", groupId)),
        fillWeapon);
}

// The counterpart of readWeaponsByGroup: in a group with weapons of kinds 1, 6 and 2, that method
// lists 1 and 2 and this one lists 6. The two conditions have to change together, or a weapon
// would show up in both lists or in neither.
sg::SGArray* CCGDataDb::readWeaponsByGroupOfTypeSix(int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readList<KVEWeaponModel>(
        m_db->execQuery(sql.format("SELECT * FROM Weapon WHERE groupId = %d and weaponType = 6;", groupId)),
        fillWeapon);
}

// The parameters come kind first and group second, while the SQL names the group first, so the
// format arguments are passed in the SQL's order. Both are integers, and the compiler would not
// notice a swap. Kind 6 is not excluded here.
KVEWeaponModel* CCGDataDb::readWeaponByGroupAndType(int weaponType, int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEWeaponModel>(
        [&] {
            return m_db->execQuery(sql.format("SELECT * FROM Weapon WHERE groupId = %d and weaponType = %d LIMIT 1;",
                                              groupId, weaponType));
        },
        fillWeapon);
}

KVEArmorModel* CCGDataDb::readArmor(int armorId)
{
    // As for weapons, the empty slot is answered before m_db is touched.
    if (armorId == 0) {
        return emptySlot<KVEArmorModel>();
    }
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEArmorModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Armor WHERE _id = %d LIMIT 1;", armorId)); },
        fillArmor);
}

// Takes the whole group without a filter on the kind, and in no set order.
sg::SGArray* CCGDataDb::readArmorsByGroup(int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readList<KVEArmorModel>(
        m_db->execQuery(sql.format("SELECT * FROM Armor WHERE groupId = %d;", groupId)), fillArmor);
}

// The parameter order is that of the weapon reader, kind before group, and here the SQL follows it
// too. With several matches, LIMIT 1 without an order leaves open which one is read.
KVEArmorModel* CCGDataDb::readArmorByTypeAndGroup(int armorType, int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEArmorModel>(
        [&] {
            return m_db->execQuery(sql.format("SELECT * FROM Armor WHERE armorType = %d AND groupId = %d LIMIT 1;",
                                              armorType, groupId));
        },
        fillArmor);
}

KVEGearModel* CCGDataDb::readGear(int gearId)
{
    if (gearId == 0) {
        return emptySlot<KVEGearModel>();
    }
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEGearModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Gear WHERE _id = %d LIMIT 1;", gearId)); },
        fillGear);
}

// SQLite puts NULL first in an ascending sort, so levels 3, NULL and 1 come out as NULL, 1, 3.
// Rows of equal level have no set order among themselves.
sg::SGArray* CCGDataDb::readGearsByGroup(int groupId)
{
    CppSQLite3Buffer sql;
    return gamedb::readList<KVEGearModel>(
        m_db->execQuery(sql.format("SELECT * FROM Gear WHERE groupId = %d ORDER BY level;", groupId)), fillGear);
}
