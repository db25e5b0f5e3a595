/*
 * Fills a character model with the static data its ids point to, and answers questions that need
 * both. loadCrewEquipment attaches the rows; sumCrewEffects takes its effect ids from the attached
 * gear and armour, so it needs those to be set first. The combat loadout and the job text are
 * worked out by the model itself, which is handed lambdas that call back into CCGDataDb.
 */
#include "db/datadb/KVCrewEquipment.h"

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"

void loadCrewEquipment(KVEGameCharacterModel* character, CCGDataDb* data)
{
    character->setWeapon1(data->readWeapon(character->getWeapon1Id()));
    character->setWeapon2(data->readWeapon(character->getWeapon2Id()));
    character->setArmor(data->readArmor(character->getArmorId()));
    // The three gear slots are looked up by the character's move ids.
    character->setGear1(data->readGear(character->getMove1Id()));
    character->setGear2(data->readGear(character->getMove2Id()));
    character->setGear3(data->readGear(character->getMove3Id()));
    character->setLevelInfo(data->readCharacterLevel(character->getLevel(), character->getCrewTypeId()));
    // Only the level changes, not the crew type: a level 4 character gets the level 5 row of its
    // own type here.
    character->setNextLevelInfo(data->readCharacterLevel(character->getLevel() + 1, character->getCrewTypeId()));
    character->setEffects(sg::SGArray::create());
    character->setEffectTotal(KVEEffectModel::create());
}

void sumCrewEffects(KVEGameCharacterModel* character, CCGDataDb* data)
{
    // The total is replaced and the list emptied before rows are added, so a repeated call does
    // not build on the earlier result.
    character->setEffectTotal(KVEEffectModel::create());
    if (character->getEffects() == nullptr) {
        character->setEffects(sg::SGArray::create());
    } else {
        character->getEffects()->removeAllObjects();
    }
    // An empty slot asks for effect id 0.
    auto effectOf = [](const auto* item) { return item != nullptr ? item->getEffectId() : 0; };
    sg::SGArray* rows = data->readEffectsByIds(effectOf(character->getGear3()), effectOf(character->getGear2()),
                                               effectOf(character->getGear1()), effectOf(character->getArmor()));
    if (rows == nullptr) {
        return;
    }
    for (sg::SGObject* object : *rows) {
        character->addCharacterEffect(static_cast<KVEEffectModel*>(object));
    }
}

KVEWeaponModel* weaponForTalent(const KVEGameCharacterModel* character, const KVETalentModel* talent,
                                CCGDataDb* data)
{
    // A weapon id of 1 or more is binding: if its row is missing the result is null, with no
    // fallback to a carried weapon.
    if (talent->getWeapon() >= 1) {
        KVEWeaponModel* own = data->readWeapon(talent->getWeapon());
        return own->getId() != -1 ? own : nullptr;
    }
    return character->getCarriedWeaponForTalent(talent);
}

void equipCombatDefaults(KVEGameCharacterModel* character, CCGDataDb* data, sg::SGArray* talents, int groupId)
{
    KVECombatArmory armory;
    armory.weapon = [data](int weaponId) { return data->readWeapon(weaponId); };
    armory.armor = [data](int armorId) { return data->readArmor(armorId); };
    armory.weaponOfGroup = [data](int type, int group) { return data->readWeaponByGroupAndType(type, group); };
    armory.armorOfGroup = [data](int type, int group) { return data->readArmorByTypeAndGroup(type, group); };
    armory.talent = [data](int talentId) { return data->readTalent(talentId); };
    character->equipCombatDefaults(armory, talents, groupId);
}

std::string crewDescription(const KVEGameCharacterModel* character, CCGDataDb* data)
{
    return character->getCrewDescription(
        [data](int job) { return data != nullptr ? data->readJobConfigName(job, true) : std::string("ERROR"); });
}
