/*
 * Applies the part of a block's outcomes that falls on the crew, the stores and the log, in a
 * fixed order. changeItems breaks a count down into single pieces, inserting a row for each or
 * calling removeOneItem for each. Where a crew member is affected, the model in memory and the
 * database row are changed together.
 */
#include "storyengine/KVBlockEffects.h"

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/story/KVEBlock2Model.h"
#include "storyengine/KVCrewLookup.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "storyengine/postcodes/KVStorySteps.h"

void KVBlockEffects::applyBlockEffects(KVEBlock2Model* block)
{
    if (block == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.getGameDb();
    // Only a member found aboard is removed. The id is read first, because the member is not
    // touched again once the row is deleted and the crew map has let go of it; the totals are
    // refreshed last, from the smaller crew.
    if (block->getPostDeleteChar() > 0) {
        KVMapShipSprite* ship = m_host.getShipSprite();
        if (KVEGameCharacterModel* member = turnCrewMemberByStoryId(ship, block->getPostDeleteChar())) {
            const int id = member->getGameCharacterId();
            gamedb::deleteGameCharacter(*db, id);
            ship->getCrew()->removeObjectForKey(id);
            m_host.refreshShipCrewTotals();
        }
    }
    // The codes run after the departure, so they meet a crew without that member, and before the
    // items change.
    m_postCodes.applyPostCode(block->getPostCode1(), block->getPostCodeArg1());
    m_postCodes.applyPostCode(block->getPostCode2(), block->getPostCodeArg2());
    if (block->getPostItem1() != 0 && block->getPostItem1Num() != 0) {
        changeItems(block->getPostItem1(), block->getPostItem1Type(), block->getPostItem1Num());
    }
    if (block->getPostItem2() != 0 && block->getPostItem2Num() != 0) {
        changeItems(block->getPostItem2(), block->getPostItem2Type(), block->getPostItem2Num());
    }
    if (block->getPostGrantExp() > 0) {
        m_host.gainCrewExperience(6, block->getPostGrantExp());
    }
    if (!block->getPostLogEntry().empty()) {
        KVStorySteps(m_host).writeCaptainsLog(block->getPostLogEntry(), 10, m_host.mapRegionId());
    }
    // Only redraws. applyBlockOutcomes in the block engine writes the contact's row before it
    // calls its delegate's applyBlockEffects.
    if (block->getPostKnowContact() != 0) {
        m_host.refreshMapMarks();
    }
}

// At most one of the two loops runs: a count of 3 inserts three rows of quantity 1, and -2 takes
// two pieces. Other kinds are turned away first, since the code below treats whatever is not 1 or
// 2 as gear.
void KVBlockEffects::changeItems(int itemId, int kind, int count)
{
    if (kind < 1 || kind > 3) {
        return;
    }
    CCGGameDb* db = m_host.getGameDb();
    for (int i = 0; i < count; ++i) {
        if (kind == 1) {
            KVEGameWeaponModel* piece = KVEGameWeaponModel::create();
            piece->setItemId(itemId);
            piece->setItemQty(1);
            db->insertGameWeapon(piece);
        } else if (kind == 2) {
            KVEGameArmorModel* piece = KVEGameArmorModel::create();
            piece->setItemId(itemId);
            piece->setItemQty(1);
            db->insertGameArmor(piece);
        } else {
            KVEGameGearModel* piece = KVEGameGearModel::create();
            piece->setItemId(itemId);
            piece->setItemQty(1);
            db->insertGameGear(piece);
        }
    }
    for (int i = 0; i < -count; ++i) {
        removeOneItem(itemId, kind);
    }
}

// Takes one piece at most. A row id of -1 means the stores have none, and then the crew is
// searched; if nobody holds the item, nothing changes.
void KVBlockEffects::removeOneItem(int itemId, int kind)
{
    CCGGameDb* db = m_host.getGameDb();
    int firstRow = -1;
    if (kind == 1) {
        firstRow = db->readGameWeapon(itemId)->getId();
    } else if (kind == 2) {
        firstRow = db->readGameArmor(itemId)->getId();
    } else {
        firstRow = db->readGameGear(itemId)->getId();
    }
    if (firstRow != -1) {
        // Only a piece in the stores is taken; one in a crew member's row stays.
        if (kind == 1) {
            db->deleteGameWeapons(itemId, 1);
        } else if (kind == 2) {
            db->deleteGameArmors(itemId, 1);
        } else {
            db->deleteGameGears(itemId, 1);
        }
        return;
    }
    // The first matching slot ends the search, so a member with the same weapon in both slots
    // loses only the first. Gear is looked for in the two move slots.
    for (KVEGameCharacterModel* member : turnCrewMembers(m_host.getShipSprite())) {
        bool taken = true;
        if (kind == 1 && member->getWeapon1Id() == itemId) {
            member->setWeapon1Id(0);
        } else if (kind == 1 && member->getWeapon2Id() == itemId) {
            member->setWeapon2Id(0);
        } else if (kind == 2 && member->getArmorId() == itemId) {
            member->setArmorId(0);
        } else if (kind == 3 && member->getMove1Id() == itemId) {
            member->setMove1Id(0);
        } else if (kind == 3 && member->getMove2Id() == itemId) {
            member->setMove2Id(0);
        } else {
            taken = false;
        }
        if (taken) {
            // Saves the emptied slot at once, then returns so that one call does not take a second
            // piece.
            gamedb::updateCharacterGear(*db, member);
            return;
        }
    }
}
