// Fatal wounds: rebuilt, spared by the game's defeat mode, saved by a trait,
// survived against the odds, or death with its logs, scores and returned
// gear; the captain's death ends the career.
#include <algorithm>
#include <utility>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Works out what a fatal wound does to one crew member, trying the outcomes in a fixed order in
// which the first match wins. Rebuilding, sparing and a spent trait come first, then the end of
// the captain's career, and for the rest a draw against survivalChance. A lost member's gear and
// logs are dealt with before the save row and the figure's entry are removed. The captain's end is
// written to the save at once, while the profile waits for the save's commit.
constexpr int kDeathCaptainCrewType = 1;
constexpr int kDeathOfficerCrewType = 2;
constexpr int kRebuiltCrewType = 7;
constexpr int kRevenantTrait = 93;
constexpr int kLuckyTrait = 140;
constexpr int kCaptainDeadStatus = 5;

// Drops every trait of the id from the member's array.
void dropMemberTrait(KVEGameCharacterModel* member, int traitId)
{
    sg::SGArray* traits = member->getTraits();
    // A null array starts the index at -1, so the loop is skipped. Walking from the end keeps the
    // index right after a removal, because the entries that shift down have already been checked,
    // and duplicates of the trait all go.
    for (int i = traits != nullptr ? static_cast<int>(traits->count()) - 1 : -1; i >= 0; --i) {
        auto* t = static_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(static_cast<unsigned int>(i)));
        if (t->getTraitId() == traitId) {
            traits->removeObjectAtIndex(static_cast<unsigned int>(i));
        }
    }
}

// Points added to a survival chance that is compared with a draw from 1 to 100. Some traits count
// against the member, and ids not listed change nothing.
int survivalTraitBonus(int traitId)
{
    switch (traitId) {
    case 2: return 25;
    case 15: return 5;
    case 94: return -25;
    case 137: return 25;
    case 138: return 50;
    case 140: return 25;
    case 145: return -10;
    default: return 0;
    }
}

}  // namespace

// Returns true when the member is lost, and false when they stay in the crew or when null is
// passed. The order of the branches matters: a captain in defeat mode 1 is spared before trait 93
// is looked at, so the trait is kept for another time.
bool KVTurnProcessor::resolveFatalWound(KVEGameCharacterModel* member)
{
    if (member == nullptr) {
        return false;
    }
    CCGGameDb* db = m_host.turnGameDb();
    KV2GameDataModel* data = m_host.turnGameData();
    const int defeatMode = data->getDefeatMode();
    const int crewType = member->getCrewTypeId();
    // The captain is known here by character id 1, not by crew type. The later career branch
    // accepts either sign, but the sparing test uses this one alone.
    const bool captain = member->getGameCharacterId() == 1;
    if (crewType == kRebuiltCrewType) {
        member->setHealth(2 * member->getAttFortitude() + 5 + rollDie(30));
        member->setSpirit(2 * member->getAttResilience() + 25 + rollDie(25));
        // The medical bonus goes on before the cap. With fortitude 10 and a roll of 12, health is
        // 20 + 5 + 12 = 37; a medical rating of 4 makes it 49, and a maximum of 45 brings it back
        // to 45.
        member->setHealth(std::min(member->getHealth() + 3 * shipMedicalRating(), member->getMaxHealth()));
        gamedb::updateCharacterHealthSpirit(*db, member);
        return false;
    }
    // Mode 0 spares the captain but not crew type 2, mode 1 spares both, and mode 2 spares crew
    // type 2 but not the captain.
    const bool spared = (captain && defeatMode != 2) || (crewType == kDeathOfficerCrewType && defeatMode >= 1);
    if (spared) {
        // Fortitude 10 gives a health of 16 to 25. Spirit is left as it is, so the health alone is
        // written.
        member->setHealth(member->getAttFortitude() + 6 + randomBelow(10));
        gamedb::updateCharacterHealth(*db, member->getGameCharacterId(), member->getHealth());
        return false;
    }
    KVEGameCharacterTraitModel* revenant = member->getTrait(kRevenantTrait);
    // The trait must carry a positive id, since that id is what the delete below uses to find its
    // row.
    if (revenant != nullptr && revenant->getId() > 0) {
        // The trait is removed from both the save and the member's array. Left in either one, it
        // could rescue the member again.
        gamedb::deleteGameCharacterTrait(*db, revenant->getId());
        dropMemberTrait(member, kRevenantTrait);
        writeCaptainsLog(15, m_host.turnCurrentRegionId(),
                         panelText("%s, a level %d %s, survived a fatal wound because of their Revenant Trait, which "
                                   "has now faded away.",
                                   member->getDisplayName().c_str(), member->getLevel(),
                                   m_host.turnDataDb()->readJobConfigName(member->getJobType(), false).c_str()));
        return false;
    }
    // This branch returns in either case, so a captain who was not spared never reaches the
    // survival draw.
    if (captain || crewType == kDeathCaptainCrewType) {
        // Whoever resolves the captain's wound again (a second hit in the same
        // fight, the defeat screen) finds the career already over.
        // The career's end records his death; the crew's death count and the
        // ship's log of the fallen are kept for those who serve under him.
        if (endCaptainCareer("Killed in terrible accident during ship operations.")) {
            // The commit is asked for before the game over map is pushed, and the profile record
            // queued by endCaptainCareer waits for it. A repeated call skips both steps.
            commitSaveTransaction();
            m_host.turnPushMapAction(MapAction::ofType(maptype::kGameOver));
        }
        return true;
    }
    // The draw runs from 1 to 100 and a chance equal to it survives, so a chance of 30 saves 30
    // times in 100, and one of 0 or less never does. It is taken before survivalChance, which may
    // draw a number itself; swapping the two would change the sequence of random results.
    const int draw = randomBelow(100) + 1;
    if (survivalChance(member->getGameCharacterId()) >= draw) {
        reviveMember(member);
        driftCrewTrait(member, 49, false);
        return false;
    }

    const int id = member->getGameCharacterId();
    // Keeps the member alive to the end of the method, although the figure's crew lets go of it
    // further down.
    const sg::SGHeld heldMember(member);
    countScore(5);
    // recoverCrewGear looks the member up by id and quietly does nothing if that fails, so it has
    // to run before the member is deleted.
    recoverCrewGear(id);
    const std::string job = m_host.turnDataDb()->readJobConfigName(member->getJobType(), false);
    // The captain's log and the ship's log entry share this one text.
    const std::string text =
        panelText("%s, a level %d %s, has died aboard our ship.", member->getDisplayName().c_str(), member->getLevel(),
                  job.c_str());
    writeCaptainsLog(2, m_host.turnCurrentRegionId(), text);
    KVEShipsLogModel* entry =
        KVEShipsLogModel::createEntry(currentTurn(), 6, text, panelText("Level %d %s", member->getLevel(), job.c_str()));
    entry->setCharacterId(id);
    postShipsLogEntry(entry, true);
    // Only a positive story id marks a member whose death the story has to hear about.
    if (member->getStoryCharacterId() > 0) {
        onStoryCrewDeath(member);
    }
    // The row goes after the gear, logs and story marks have been handled, as those steps still
    // work from the member.
    gamedb::deleteGameCharacter(*db, id);
    KVMapShipSprite* figure = m_host.turnShipFigure();
    // The crew dictionary is keyed by character id. Without a figure or its crew, the save alone
    // is changed.
    if (figure != nullptr && figure->getCrew() != nullptr) {
        figure->getCrew()->removeObjectForKey(id);
    }
    return true;
}

// Adds base chance, resilience and trait points without clamping, so the result may fall below 0
// or pass 100. A base of 20, resilience 8 and traits 2 and 145 give 20 + 8 + 25 - 10 = 43. This is
// more than a query: it can use up trait 140, so call it once for each wound. An unknown member
// gets the base chance alone.
int KVTurnProcessor::survivalChance(int gameCharacterId)
{
    KV2GameDataModel* data = m_host.turnGameData();
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return data->getBaseDeathChance();
    }
    CCGGameDb* db = m_host.turnGameDb();
    int chance = data->getBaseDeathChance() + member->getAttResilience();
    // The traits come from the save, not from the member's own array, so dropping one from the
    // member below does not upset this loop's index.
    sg::SGArray* traits = gamedb::readSingleGameCharacterTraitsByAction(*db, 49, gameCharacterId);
    for (unsigned int i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = static_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        chance += survivalTraitBonus(trait->getTraitId());
        // The bonus has already been added, so the trait still helps with the wound that uses it
        // up. The random number is drawn only for this trait and only after turn 1000, when it is
        // lost one time in four.
        if (trait->getTraitId() == kLuckyTrait && currentTurn() > 1000 && randomBelow(100) < 25) {
            gamedb::deleteGameCharacterTrait(*db, trait->getId());
            dropMemberTrait(member, kLuckyTrait);
        }
    }
    return chance;
}

// Puts the member's equipment back as new rows of quantity 1 with character id 0. The member's own
// slots are not cleared, so a second call for the same member would add the items again.
void KVTurnProcessor::recoverCrewGear(int gameCharacterId)
{
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.turnGameDb();
    CCGDataDb* data = m_host.turnDataDb();
    auto returnWeapon = [&](int weaponId, KVEWeaponModel* loaded) {
        if (weaponId == 0) {
            return;
        }
        // The model already on the member is used only if its id matches the slot; otherwise the
        // data is read afresh.
        KVEWeaponModel* weapon = loaded != nullptr && loaded->getId() == weaponId ? loaded : data->readWeapon(weaponId);
        // Weapons of a group below 100 are not given back, and an id of -1 counts as no record.
        if (weapon != nullptr && weapon->getId() != -1 && weapon->getGroupId() >= 100) {
            KVEGameWeaponModel* row = KVEGameWeaponModel::create();
            row->setItemId(weaponId);
            row->setItemQty(1);
            row->setGameCharacterId(0);
            row->setOptionId(0);
            db->insertGameWeapon(row);
        }
    };
    returnWeapon(member->getWeapon1Id(), member->getWeapon1());
    returnWeapon(member->getWeapon2Id(), member->getWeapon2());
    if (member->getArmorId() != 0) {
        KVEArmorModel* loaded = member->getArmor();
        KVEArmorModel* armor =
            loaded != nullptr && loaded->getId() == member->getArmorId() ? loaded : data->readArmor(member->getArmorId());
        // Armor follows the same group rule as weapons.
        if (armor != nullptr && armor->getId() != -1 && armor->getGroupId() >= 100) {
            KVEGameArmorModel* row = KVEGameArmorModel::create();
            row->setItemId(member->getArmorId());
            row->setItemQty(1);
            row->setGameCharacterId(0);
            row->setOptionId(0);
            db->insertGameArmor(row);
        }
    }
    auto returnGear = [&](int gearId, KVEGearModel* loaded) {
        if (gearId == 0) {
            return;
        }
        KVEGearModel* gear = loaded != nullptr && loaded->getId() == gearId ? loaded : data->readGear(gearId);
        // Gear has no group limit: whatever has a valid record comes back.
        if (gear != nullptr && gear->getId() != -1) {
            KVEGameGearModel* row = KVEGameGearModel::create();
            row->setItemId(gearId);
            row->setItemQty(1);
            row->setGameCharacterId(0);
            row->setOptionId(0);
            db->insertGameGear(row);
        }
    };
    returnGear(member->getMove1Id(), member->getGear1());
    // Gear move 3 is worn into the grave: it does not come back.
    returnGear(member->getMove2Id(), member->getGear2());
}

// Leaves lasting marks in the save for the few story characters listed; other ids change nothing.
void KVTurnProcessor::onStoryCrewDeath(KVEGameCharacterModel* member)
{
    if (member == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.turnGameDb();
    // Records the block in two places, as a game block and as a zone block with zone id -1, so a
    // change to one needs the other kept in step.
    auto blockEverywhere = [db](int blockId) {
        db->insertGameBlock(blockId, -1, 0);
        KVEGameBlockZoneModel* zoneBlock = KVEGameBlockZoneModel::create();
        zoneBlock->setMapZoneId(-1);
        zoneBlock->setBlockId(blockId);
        zoneBlock->setTurn(0);
        gamedb::insertGameBlockZone(*db, zoneBlock);
    };
    switch (member->getStoryCharacterId()) {
    case 2024:
        // The old state is cleared first so that the new value does not meet an earlier one.
        db->deleteGameState(10013);
        db->insertGameState(10013, 1);
        break;
    case 5000:
        db->insertGameState(5200, 1);
        blockEverywhere(5207);
        break;
    case 6201: blockEverywhere(6230); break;
    default: break;
    }
}

// Returns true only for the call that actually ends the career, so the log line and the profile
// record are made once. It does not commit; that is left to the caller.
bool KVTurnProcessor::endCaptainCareer(const std::string& reason)
{
    CCGGameDb* db = m_host.turnGameDb();
    KVEGameCharacterModel* stored = gamedb::readGameCharacter(*db, 1);
    // The flag catches a repeat within this processor, and the stored status catches a death that
    // the save already holds.
    if (m_careerEnded || (stored != nullptr && stored->getId() != -1 && stored->getStatus() == kCaptainDeadStatus)) {
        m_careerEnded = true;
        return false;
    }
    m_careerEnded = true;
    gamedb::updateCharacterStatus(*db, 1, kCaptainDeadStatus);
    // The model in the crew is brought in line with the save if the captain is found there.
    if (KVEGameCharacterModel* captain = crewMember(1)) {
        captain->setStatus(kCaptainDeadStatus);
    }
    writeCaptainsLog(3, -1, reason);
    // The profile marks the career ended once the save has committed the
    // death: a program ended before then (on the defeat's screen, before
    // Depart) or a commit the save refuses leaves the captain alive in both.
    const int gameId = db->getSlotNumber();
    profilemirror::Record death{"profile_career_end",
                                [gameId](KV2CoreDb& profile) {
                                    // The profile's game is read when the callback runs, using the
                                    // slot number captured by value, so nothing here depends on
                                    // this method's locals. A missing game is passed over.
                                    KVECoreDataModel* game = profile.readGamesWithCoreDataById(gameId);
                                    if (game != nullptr && game->getId() != -1) {
                                        game->setStatus(1);
                                        profile.updateCoreData(game);
                                    }
                                },
                                [](const std::string& reason) {
                                    return "The captain's death could not be recorded in the profile: " + reason +
                                           ". The list of saved captains reads it from the game's save.";
                                },
                                {}};
    profilemirror::recordOnceCommitted(db->getDb(), m_host.turnCoreDb(), std::move(death));
    return true;
}
