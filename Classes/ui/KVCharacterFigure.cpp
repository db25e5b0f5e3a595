/*
 * Collects a character's looks and weapons into plain arguments and passes them to the skeleton
 * manager, which supplies the figure. The arguments can also be had alone, without a manager.
 */
#include "ui/KVCharacterFigure.h"

#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "skeleton/SkeletonAnimation.h"
#include "ui/KVSpineManager.h"

KVCharacterFigureArgs characterFigureArgs(const KVEGameCharacterModel* character)
{
    KVCharacterFigureArgs args;
    if (character == nullptr) {
        // Without a character the defaults stand, with both weapon ids at -1.
        return args;
    }
    args.characterType = character->getCharacterId();
    args.head = character->getFaceId();
    args.accessory = character->getSkinAccessoryId();
    args.weapon1Id = character->getWeapon1Id();
    args.weapon2Id = character->getWeapon2Id();
    const KVEWeaponModel* weapon1 = character->getWeapon1();
    // The character's own weapon id, read above, stands unless a weapon row with a real id
    // replaces it; without such a row the image stays empty.
    if (weapon1 != nullptr && weapon1->getId() != -1) {
        args.weapon1Id = weapon1->getId();
        args.weapon1Type = weapon1->getWeaponType();
        args.weapon1Image = weapon1->getPngPath();
    }
    const KVEWeaponModel* weapon2 = character->getWeapon2();
    if (weapon2 != nullptr && weapon2->getId() != -1) {
        args.weapon2Id = weapon2->getId();
        args.weapon2Image = weapon2->getPngPath();
    }
    const int job = character->getJobType();
    // Job 1012 gives skin 1012, while 1014 falls outside both ranges and uses the crew skin.
    args.skin = (job >= 1011 && job <= 1013) || (job >= 2005 && job <= 2014) ? job : character->getCrewSkinId();
    return args;
}

spine::SkeletonAnimation* spineForCharacter(const KVEGameCharacterModel* character, KVSpineManager* manager)
{
    if (character == nullptr || manager == nullptr) {
        return nullptr;
    }
    const KVCharacterFigureArgs a = characterFigureArgs(character);
    return manager->characterSkeletonFor(a.characterType, a.skin, a.head, a.accessory, a.weapon1Id, a.weapon2Id,
                                         a.weapon1Type, a.weapon1Image, a.weapon2Image);
}
