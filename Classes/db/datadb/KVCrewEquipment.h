#pragma once

#include <string>

namespace sg {
class SGArray;
}
class CCGDataDb;
class KVEGameCharacterModel;
class KVEWeaponModel;
class KVETalentModel;

// A crew member's rows of the static data: its equipment, level and effect
// rows, the weapons of its talents and its default combat loadout, and the
// display names of its jobs.

// Reads the weapon, armour and gear rows of the character's equipment ids
// and the level rows of its level and level + 1, and starts an empty effect
// sum. A missing row is stored as a model whose _id is -1.
void loadCrewEquipment(KVEGameCharacterModel* character, CCGDataDb* data);

// Sums the effects of the character's gear and armour (each effect once)
// into a new effect total; weapons add nothing.
void sumCrewEffects(KVEGameCharacterModel* character, CCGDataDb* data);

// The weapon the talent is used with: the talent's own weapon row, else the
// character's weapon that fits the talent's skill; null when none fits.
KVEWeaponModel* weaponForTalent(const KVEGameCharacterModel* character, const KVETalentModel* talent,
                                CCGDataDb* data);

// Arms a combatant from an equipment group (KVEGameCharacterModel::
// equipCombatDefaults) with the rows of the static data.
void equipCombatDefaults(KVEGameCharacterModel* character, CCGDataDb* data, sg::SGArray* talents, int groupId);

// The same loadout for a combatant of crew combat, the gear level standing
// for the equipment group.
inline void completeCombatLoadout(KVEGameCharacterModel* character, CCGDataDb* data, sg::SGArray* talents,
                                  int gearLevel)
{
    equipCombatDefaults(character, data, talents, gearLevel);
}

// "Officer: <job>, <job>" and the like, with the jobs' display names; a job
// reads "ERROR" without the data.
std::string crewDescription(const KVEGameCharacterModel* character, CCGDataDb* data);
