// Crew brought to 0 health by the fight: the death save, the Revenant's one
// reprieve and the difficulty's protection of captain and officers; the
// craft a fallen pilot flew, the captain's fall that ends the fight, the
// logs and scores of the dead, the recovery of survivors; and the healing of
// the most wounded.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCrewCombatRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/SmallCraft.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr int kRevenantTrait = 93;
// This and kEnemySlainScore are score types for countGameScore, not points: a death adds 1 to the
// score of that type.
constexpr int kCrewDeadScore = 5;
constexpr int kEnemySlainScore = 35;
// Crew types as getCrewTypeId gives them. The captain's type takes a path of its own in
// resolveFallenCrew, while the officer's changes just the log entry.
constexpr int kFallenCaptain = 1;
constexpr int kFallenOfficer = 2;
constexpr int kIncapacitated = 6;
constexpr int kFatalWoundTraitCause = 49;

}  // namespace

// Builds the shared opening of the log lines; rest must bring its own full stop. A level 4 Pilot
// called Mira gives "Mira, a level 4 Pilot, has died during a combat."
std::string KVCombatShip::crewLevelLine(KVEGameCharacterModel* member, const std::string& job, const std::string& rest)
{
    return member->getDisplayName() + ", a level " + std::to_string(member->getLevel()) + " " + job + ", " + rest;
}

// Saves the raised score before telling the block engine, so the engine hears of a change that is
// already stored. Without a database or a score of this type nothing is counted or told.
void KVCombatShip::countGameScore(int scoreType)
{
    CCGGameDb* db = getGameDb();
    KVEGameScoreModel* score = db != nullptr ? gamedb::readGameScore(*db, scoreType) : nullptr;
    if (score == nullptr) {
        return;
    }
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(*db, score);
    if (regionMap != nullptr && regionMap->getBlockEngineDelegate() != nullptr) {
        regionMap->getBlockEngineDelegate()->scoreDidChange(score);
    }
}

// Uses up the trait and returns true, or returns false and changes nothing. As a call has this
// lasting effect, it must come after the death save has failed, not before.
bool KVCombatShip::spareByRevenant(KVEGameCharacterModel* member, const std::string& job)
{
    KVEGameCharacterTraitModel* trait = member->getTrait(kRevenantTrait);
    if (!member->hasTrait(kRevenantTrait) || trait == nullptr || trait->getId() == -1) {
        return false;
    }
    // Keeps the trait alive while it is taken out of the member's list, which may hold the last
    // reference to it.
    KVRetained<KVEGameCharacterTraitModel> held(trait);
    if (CCGGameDb* db = getGameDb()) {
        gamedb::deleteGameCharacterTrait(*db, trait->getId());
    }
    if (member->getTraits() != nullptr) {
        member->getTraits()->removeObject(trait);
    }
    const std::string line = crewLevelLine(
        member, job, "survived a fatal wound because of their Revenant Trait, which has now faded away.");
    addCaptainsLog(15, line);
    appendCombatLog(line);
    return true;
}

// Gives a percentage to be compared with a roll of 1 to 100. Without a turn processor the game
// data's base value stands in, and without game data 0, which no roll can meet.
int KVCombatShip::deathSaveChance(KVEGameCharacterModel* member)
{
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    if (turns != nullptr) {
        return turns->survivalChance(member->getGameCharacterId());
    }
    return getGameData() != nullptr ? getGameData()->getBaseDeathChance() : 0;
}

void KVCombatShip::addCaptainsLog(int entryType, const std::string& text)
{
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    if (db == nullptr) {
        return;
    }
    int regionId = game != nullptr ? game->getRegionId() : 0;
    // The region on the open map goes before the one stored in the game data; with neither, the
    // entry gets region 0.
    if (regionMap != nullptr && regionMap->getRegion() != nullptr) {
        regionId = regionMap->getRegion()->getId();
    }
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(game != nullptr ? game->getTurn() : 0);
    entry->setLogEntry(text);
    entry->setEntryTypeId(entryType);
    entry->setRegionId(regionId);
    gamedb::insertCaptainsLog(*db, entry);
}

// Brings a survivor back above 0 health. Fortitude 5 with a roll of 4 gives 15, and a medical
// rating of 3 adds 9 to make 24, which a maximum of 20 cuts to 20. Spirit becomes resilience plus
// 26 to 40. The new values are stored at once if there is a database.
void KVCombatShip::recoverFallenCrew(KVMapShipSprite* ship, KVEGameCharacterModel* member)
{
    int health = member->getAttFortitude() + randomBelow(10) + 6;
    const int spirit = member->getAttResilience() + randomBelow(15) + 26;
    if (ship->getShipSummary() != nullptr) {
        health += 3 * ship->getShipSummary()->getMedicalRating();
    }
    member->setHealth(std::min(health, member->getMaxHealth()));
    member->setSpirit(spirit);
    if (CCGGameDb* db = getGameDb()) {
        gamedb::updateCharacterHealthSpirit(*db, member);
    }
}

// Settles one member's fate. True comes back for an enemy captain and for any other member who
// died and was taken off the crew; false for a survivor, for the player's captain whether alive or
// dead, and for missing input. The crew dictionary may shrink during the call, so a caller must
// not be walking through it.
bool KVCombatShip::resolveFallenCrew(KVMapShipSprite* ship, KVEGameCharacterModel* member)
{
    if (ship == nullptr || member == nullptr || ship->getGameShip() == nullptr) {
        return false;
    }
    // Held while the crew dictionary may let go of it.
    KVRetained<KVEGameCharacterModel> keep(member);
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    const int side = ship->getGameShip()->getShipPlayerId();
    const int id = member->getGameCharacterId();
    const int crewType = member->getCrewTypeId();
    const std::string job = getDataDb() != nullptr ? getDataDb()->readJobConfigName(member->getJobType(), false) : "";
    std::string wound = "mortally";
    bool survives = true;
    if (side == kEnemySide) {
        survives = false;
    } else if (side == kPlayerSide) {
        // A member spared by the difficulty makes no roll and so cannot lose the Revenant trait;
        // the wound is then called grievous instead of mortal.
        if (crewSparedDeathRoll(game != nullptr ? game->getDefeatMode() : 0, crewType)) {
            wound = "grievously";
        } else {
            const int chance = deathSaveChance(member);
            const int roll = randomBelow(100) + 1;
            // A chance of 70 survives a roll of 70 and fails at 71. The trait is tried only after
            // a failed roll, since || stops at the first success, so a lucky member keeps it.
            survives = chance >= roll || spareByRevenant(member, job);
        }
    }

    // The craft the member flew are lost, whatever became of the pilot.
    sg::SGArray* markers = side == kPlayerSide ? playerCraft : enemyCraft;
    // The markers are gathered first and removed afterwards; taking them out of the array during
    // the index loop would shift the rest and skip some.
    std::vector<KVCombatCraftSprite*> lost;
    for (unsigned i = 0; markers != nullptr && i < markers->count(); ++i) {
        auto* marker = dynamic_cast<KVCombatCraftSprite*>(markers->objectAtIndex(i));
        if (marker != nullptr && marker->getCraftModel() != nullptr &&
            marker->getCraftModel()->getGameCharacterId() == id) {
            lost.push_back(marker);
        }
    }
    for (KVCombatCraftSprite* marker : lost) {
        KVEGameSmallCraftModel* craft = marker->getCraftModel();
        marker->retain();
        destroyCraftMarker(marker);
        if (db != nullptr) {
            gamedb::deleteGameSmallCraft(*db, craft->getId());
        }
        if (ship->getSmallCrafts() != nullptr) {
            ship->getSmallCrafts()->removeObject(craft);
        }
        markers->removeObject(marker);
    }

    // The notice that ends the fight is queued even when the captain lives, because being out of
    // action is enough. Defeat goes to the player's side, victory to the other.
    if (crewType == kFallenCaptain) {
        CombatShipStep fallen;
        fallen.type = side == kPlayerSide ? DEFEAT_NOTICE : VICTORY_NOTICE;
        fallen.secondValue = kIncapacitated;
        fallen.key = 0;
        stepQueue.push(std::move(fallen));
        if (side != kPlayerSide) {
            return true;
        }
        const std::string line = member->getDisplayName() + " (" + job + ") has been " + wound +
                                 " wounded during combat at level " + std::to_string(member->getLevel()) + ".";
        addCaptainsLog(3, line);
        appendCombatLog(line);
        if (survives) {
            recoverFallenCrew(ship, member);
        }
        // A captain who died keeps the rows: the defeat tells the rest.
        return false;
    }

    // The deletions come last: gear and story need the member still in place, and the id is read
    // from the craft before the crew loses its entry.
    if (!survives) {
        if (db != nullptr) {
            gamedb::updateGameSmallCraftRemovePilot(*db, id);
        }
        // Every craft the member piloted loses its pilot, in memory too.
        for (unsigned i = 0; ship->getSmallCrafts() != nullptr && i < ship->getSmallCrafts()->count(); ++i) {
            auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(ship->getSmallCrafts()->objectAtIndex(i));
            if (craft != nullptr && craft->getGameCharacterId() == id) {
                craft->setGameCharacterId(0);
            }
        }
        if (side == kPlayerSide) {
            if (turns != nullptr) {
                turns->recoverCrewGear(id);
            }
            countGameScore(kCrewDeadScore);
            const std::string line = crewLevelLine(member, job, "has died during a combat.");
            if (crewType == kFallenOfficer) {
                addCaptainsLog(3, "Officer " + line);
            } else {
                addCaptainsLog(2, line);
            }
            appendCombatLog(line);
        } else {
            countGameScore(kEnemySlainScore);
        }
        // Story crew are reported for either side, before the row is deleted.
        if (member->getStoryCharacterId() > 0 && turns != nullptr) {
            turns->onStoryCrewDeath(member);
        }
        if (db != nullptr) {
            gamedb::deleteGameCharacter(*db, id);
        }
        if (ship->getCrew() != nullptr) {
            // May release the crew's reference to the member; keep holds the object until the
            // method returns.
            ship->getCrew()->removeObjectForKey(id);
        }
        return true;
    }

    if (side == kPlayerSide) {
        recoverFallenCrew(ship, member);
        // Worked out anew, as the chance above exists only inside its branch and is not there for
        // a member who was spared the roll.
        const int chance = deathSaveChance(member);
        appendCombatLog(crewLevelLine(member, job,
                                   "has survived a fatal wound with Death Save " + std::to_string(chance) + "%."));
        if (turns != nullptr) {
            turns->driftCrewTrait(member, kFatalWoundTraitCause, false);
        }
    }
    return false;
}

// Heals up to count members by amount each, worst off first, and stores each one. Members at full
// health are not candidates, so they use up none of the count.
void KVCombatShip::healMostWounded(KVMapShipSprite* ship, int count, int amount)
{
    if (ship == nullptr || ship->getCrew() == nullptr) {
        return;
    }
    std::vector<KVEGameCharacterModel*> wounded;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        if (member != nullptr && member->getHealth() < member->getMaxHealth()) {
            wounded.push_back(member);
        }
    }
    // Lowest share of health first; a member without health to speak of
    // counts as having none left, and equal shares go by id.
    auto share = [](KVEGameCharacterModel* member) {
        const int most = member->getMaxHealth();
        return most > 0 ? static_cast<float>(member->getHealth()) / static_cast<float>(most) : 0.0f;
    };
    // Compares shares, not points: 5 of 20 is 0.25 and goes before 4 of 10 at 0.4. The id settles
    // ties, so the choice does not hang on the order in which the dictionary yields its members.
    std::sort(wounded.begin(), wounded.end(), [&](KVEGameCharacterModel* a, KVEGameCharacterModel* b) {
        const float shareA = share(a);
        const float shareB = share(b);
        if (shareA != shareB) {
            return shareA < shareB;
        }
        return a->getGameCharacterId() < b->getGameCharacterId();
    });
    CCGGameDb* db = getGameDb();
    // A negative count has to become 0 before the cast; as size_t it would turn into a huge number
    // and heal everyone.
    const size_t healed = std::min(wounded.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < healed; ++i) {
        KVEGameCharacterModel* member = wounded[i];
        member->setHealth(std::min(member->getHealth() + amount, member->getMaxHealth()));
        if (db != nullptr) {
            gamedb::updateCharacterHealthSpirit(*db, member);
        }
    }
}
