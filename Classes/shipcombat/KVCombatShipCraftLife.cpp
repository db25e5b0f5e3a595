// The life of a small craft in a ship fight: its launch into a free
// position of its ship's zone, the daredevil's lift on launch, the launch
// talents, closing in on the enemy and falling back, landing in its hangar,
// and its destruction with the fate of its pilot.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVShipCombatRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "turn/KVTurnProcessor.h"

namespace {

// These numbers are compared with, or passed on as, ids held in the game's data, so changing one
// here alone breaks the match.
constexpr int kDaredevilTrait = 211;
constexpr int kThrillSeekerTrait = 212;
constexpr int kRescueTalentAction = 109;
constexpr int kLaunchTalentResult = 36;
constexpr int kEnemyPilotsScore = 35;
constexpr int kCrewDeadScore = 5;
constexpr int kOfficerCrewType = 2;
constexpr int kCraftLossTraitCause = 49;

// Gives 0 when there is no ship or no game ship behind it, so callers can compare the side without
// null checks of their own.
int shipSideOf(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getShipPlayerId() : 0;
}

}  // namespace

// Marks the craft as launched, fits it out and places it, then passes the same step on as
// CRAFT_LAUNCHED. Nothing is written for the craft itself here; finishCraftLaunch saves the row.
void KVCombatShip::launchCraft(CombatShipStep& step)
{
    KVMapShipSprite* ship = step.actingShip.get();
    KVCombatCraftSprite* sprite = step.craft.get();
    KVEGameSmallCraftModel* craft = sprite != nullptr ? sprite->getCraftModel() : nullptr;
    if (ship == nullptr || craft == nullptr || getGameDb() == nullptr) {
        return;
    }
    const int side = shipSideOf(ship);
    // Slot search, list choice and the later save all build on this side, so it is set before any
    // of them.
    craft->setStateValue(side);
    craft->setCraftSide(side);
    sprite->setLaunchOrdered(false);
    craft->setCraftLaunched(1);

    KVEGameCharacterModel* pilot = ship->getCrewMember(craft->getGameCharacterId());
    if (pilot != nullptr) {
        // A gain of 0 means no launch trait applied, which skips the morale change, the log line
        // and the database write.
        int gain = 0;
        if (pilot->hasTrait(kDaredevilTrait)) {
            // This gives 6 to 10, as randomBelow(5) yields 0 to 4. A pilot with both traits gets
            // only this roll.
            gain = 5 + randomBelow(5) + 1;
        } else if (pilot->hasTrait(kThrillSeekerTrait)) {
            gain = rollHalfToFull(10);
        }
        if (gain > 0) {
            // Spirit stops at the pilot's maximum while the log names the rolled gain: 95 of 100
            // with a roll of 8 ends at 100, and the log says +8.
            pilot->setSpirit(std::min(pilot->getSpirit() + gain, pilot->getMaxSpirit()));
            appendCombatLog(pilot->getDisplayName() + " gains +" + std::to_string(gain) +
                            " Morale from Daredevil Trait");
            gamedb::updateCharacterHealthSpirit(*getGameDb(), pilot);
        }
    }
    // The pilot may be null here, when the craft's character id matches nobody in the ship's crew.
    fitOutCraft(sprite, pilot);

    // The result is -1 when the side has no free position. That value is stored in the craft as
    // well, and the figure is then neither built nor listed.
    const int slot = findFreeCraftSlot(sprite, side);
    craft->setCraftSlot(slot);
    if (slot != -1) {
        sprite->setSkeleton(setupCraft(sprite));
        (side == kEnemySide ? enemyCraft : playerCraft)->addObject(sprite);
        playCraftLaunch(sprite);
        // No flight order until the next turn's orders are queued: a craft
        // launched this turn intercepts nothing in it.
        craft->setActionPoints(craft->getBaseActionPoints());
    }
    // Without a free position the craft stays launched in its row, outside
    // both lists, where no later step finds it.
    showFloatingNotice(ship, 0, craft->getTopImagePath(), craft->getCraftName() + " launches from its launch bay!");

    // Each launch, from either ship, lowers the hostility index by one, and clampHostility keeps
    // it within its bounds.
    if (KVEGameCombatPendingModel* pending = pendingCombat()) {
        pending->setHostilityIndex(clampHostility(pending->getHostilityIndex() - 1));
    }
    pauseSteps(1.05f, false);
    // The step is reused with its ship and craft intact, and it is queued even when no slot was
    // free, so the launched state still goes on to be saved.
    step.type = CRAFT_LAUNCHED;
    priorityStepQueue.push(step);
}

// Saves the craft first, so that one without a launch talent is stored too, and then turns a
// launch talent into a follow-up step.
void KVCombatShip::finishCraftLaunch(CombatShipStep& step)
{
    KVCombatCraftSprite* sprite = step.craft.get();
    if (sprite == nullptr || sprite->getCraftModel() == nullptr || getGameDb() == nullptr) {
        return;
    }
    gamedb::updateGameSmallCraftCombat(*getGameDb(), sprite->getCraftModel());
    KVETalentModel* talent = sprite->getCombatTalent();
    if (talent == nullptr || talent->getResultType() != kLaunchTalentResult) {
        return;
    }
    // A fresh step is built instead of reusing the old one, because the talent travels on a
    // different type and, for some talents, in a different queue.
    CombatShipStep follow;
    follow.actingShip = step.actingShip;
    follow.craft = sprite;
    follow.talent = talent;
    follow.firstValue = 0;
    follow.key = -1;
    // Own-ship talents are judged by effect and duration, craft talents by target effect and
    // target duration. Both numbers must be positive: an effect of 3 with a duration of 0 queues
    // nothing.
    if (talent->getTargetType() == "SELF_SHIP" && talent->getEffect() > 0 && talent->getDuration() > 0) {
        follow.type = TALENT_SUPPORT;
        follow.otherShip = step.actingShip;
        priorityStepQueue.push(std::move(follow));
    } else if (talent->getTargetType() == "FRIEND_CRAFT" && talent->getTargetEffect() > 0 &&
               talent->getTargetDuration() > 0) {
        // This one goes to the ordinary queue, unlike the ship talent above, which uses the
        // priority queue.
        follow.type = TALENT_BUFF;
        stepQueue.push(std::move(follow));
    }
}

void KVCombatShip::beginCraftLanding(CombatShipStep& step)
{
    step.type = CRAFT_LANDED;
    priorityStepQueue.push(step);
}

// Brings a craft home: experience and messages for the player only, then a full reset of its
// combat state, saved before the craft leaves its list.
void KVCombatShip::landCraft(CombatShipStep& step)
{
    KVCombatCraftSprite* sprite = step.craft.get();
    // The side is taken from the acting ship, not the craft, since the craft's own side is reset
    // to 0 before the list is chosen at the end.
    const bool player = shipSideOf(step.actingShip.get()) == kPlayerSide;
    // The craft may have left play since the step was queued; firstValue is what isCraftInPlay
    // looks it up by in that side's list.
    if (sprite == nullptr || sprite->getCraftModel() == nullptr || !isCraftInPlay(step.firstValue, player)) {
        return;
    }
    // Held while it leaves its list.
    KVRetained<KVCombatCraftSprite> keep(sprite);
    KVEGameSmallCraftModel* craft = sprite->getCraftModel();
    if (player) {
        KVEGameCharacterModel* pilot = sprite->getCraftPilot();
        // Ranges from 13 to 24. The roll is made even without a pilot to receive it.
        const int experience = 12 + randomBelow(12) + 1;
        if (pilot != nullptr && regionMap != nullptr) {
            regionMap->awardCrewXp(pilot->getGameCharacterId(), experience);
        }
        const std::string line = craft->getCraftName() + " lands successfully back in its hangar.";
        showFloatingNotice(step.actingShip.get(), 0, craft->getTopImagePath(), line);
        appendCombatLog(line);
    }
    // The landing starts while the craft still has its slot and side, which are cleared just
    // below.
    playCraftLanding(sprite);
    craft->setCraftLaunched(0);
    craft->setActionPoints(0);
    craft->setCombatTalentId(0);
    craft->setCraftSlot(0);
    craft->setCraftSide(0);
    // Without a database the reset still happens in memory and the craft still leaves its list.
    if (getGameDb() != nullptr) {
        gamedb::updateGameSmallCraftCombat(*getGameDb(), craft);
    }
    sprite->setLaunchOrdered(false);
    (player ? playerCraft : enemyCraft)->removeObject(sprite);
}

// Shared by closing in and falling back, which differ only in the notice and in the type of the
// save step that follows.
void KVCombatShip::switchCraftZone(CombatShipStep& step, bool closingIn)
{
    KVCombatCraftSprite* sprite = step.craft.get();
    const bool player = shipSideOf(step.actingShip.get()) == kPlayerSide;
    if (sprite == nullptr || sprite->getCraftModel() == nullptr || !isCraftInPlay(step.firstValue, player)) {
        return;
    }
    KVEGameSmallCraftModel* craft = sprite->getCraftModel();
    if (closingIn) {
        showFloatingNotice(step.actingShip.get(), 0, craft->getTopImagePath(),
                           craft->getCraftName() + " closes on the enemy ship!");
    }
    // Negating the side selects the opposite zone, which relies on the two sides being stored as
    // opposite numbers.
    const int side = -craft->getCraftSide();
    moveCraftToSlot(sprite, findFreeCraftSlot(sprite, side), side);
    step.type = closingIn ? CRAFT_CLOSE_IN_SAVE : CRAFT_FALL_BACK_SAVE;
    priorityStepQueue.push(step);
}

void KVCombatShip::closeInCraft(CombatShipStep& step) { switchCraftZone(step, true); }

void KVCombatShip::fallBackCraft(CombatShipStep& step) { switchCraftZone(step, false); }

// Starts the visible destruction and leaves all bookkeeping to the CRAFT_LOSS step, so rows and
// lists are untouched here.
void KVCombatShip::explodeCraft(CombatShipStep& step)
{
    KVCombatCraftSprite* sprite = step.craft.get();
    if (sprite == nullptr) {
        return;
    }
    // The explosion takes over this reference until the figure has gone.
    sprite->retain();
    destroyCraftMarker(sprite);
    step.type = CRAFT_LOSS;
    priorityStepQueue.push(step);
}

// Settles the pilot's fate first, then deletes the craft's row and removes it from the carrier and
// from the list of its side.
void KVCombatShip::resolveCraftLoss(CombatShipStep& step)
{
    KVCombatCraftSprite* sprite = step.craft.get();
    KVEGameSmallCraftModel* craft = sprite != nullptr ? sprite->getCraftModel() : nullptr;
    CCGGameDb* db = getGameDb();
    if (craft == nullptr || db == nullptr) {
        return;
    }
    // The sprite, its model and the pilot are held because the removals below may drop the last
    // other reference while they are still in use.
    KVRetained<KVCombatCraftSprite> keep(sprite);
    KVRetained<KVEGameSmallCraftModel> keepRow(craft);
    const int pilotId = craft->getGameCharacterId();
    // Ownership comes from the ship id in the craft's row, not from its craft side, which
    // switchCraftZone negates to pick a new zone.
    const bool player = playerShipSprite != nullptr && playerShipSprite->getGameShip() != nullptr &&
                        craft->getGameShipId() == playerShipSprite->getGameShip()->getId();
    KVMapShipSprite* carrier = player ? playerShipSprite : enemyShipSprite;
    KVEGameCharacterModel* pilot = carrier != nullptr ? carrier->getCrewMember(pilotId) : nullptr;
    KVRetained<KVEGameCharacterModel> keepPilot(pilot);
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;

    // A deleted pilot also leaves the crew in memory, so that no later step
    // writes to rows that are gone.
    auto pilotDies = [&]() {
        // An id of 0 or less means the craft has no pilot, so there is nothing to delete.
        if (pilotId <= 0) {
            return;
        }
        gamedb::deleteGameCharacter(*db, pilotId);
        if (carrier != nullptr && carrier->getCrew() != nullptr) {
            carrier->getCrew()->removeObjectForKey(pilotId);
        }
    };

    // An enemy pilot gets no saving roll. The score is counted even when the craft had no pilot.
    if (!player) {
        countGameScore(kEnemyPilotsScore);
        pilotDies();
    } else if (pilot != nullptr) {
        const std::string job = getDataDb() != nullptr ? getDataDb()->readJobConfigName(pilot->getJobType(), false) : "";
        const int chance = deathSaveChance(pilot);
        const int roll = randomBelow(100) + 1;
        // A chance of 40 survives rolls 1 to 40 and fails 41 to 100, so 0 always fails and 100
        // never does.
        bool doomed = chance < roll;
        // The Revenant check runs only after a failed roll, because && stops early otherwise.
        if (doomed && spareByRevenant(pilot, job)) {
            doomed = false;
        }
        KV2GameDataModel* game = getGameData();
        const int turn = game != nullptr ? game->getTurn() : 0;
        KVETalentModel* saving = playerShipSprite->getGameShip() != nullptr
                                     ? gamedb::readShipTalentRandomByAction(*db, turn, kRescueTalentAction,
                                                                            playerShipSprite->getGameShip()->getId())
                                     : nullptr;
        // An id of -1 counts as no talent, just like null.
        if (saving != nullptr && saving->getId() != -1) {
            gamedb::updateGameTalentUsedTurn(*db, turn, saving->getGameTalentId());
            KVEGameCharacterModel* owner = playerShipSprite->getCrewMember(saving->getGameCharacterId());
            const std::string line = (owner != nullptr ? owner->getDisplayName() : std::string()) + "'s " +
                                     saving->getTalentName() + " Talent saved " + pilot->getDisplayName() +
                                     " from imminent death in the destruction of the " + craft->getCraftName() + ".";
            appendCombatLog(line);
            addCaptainsLog(15, line);
            doomed = false;
        }
        const bool officer = pilot->getCrewTypeId() == kOfficerCrewType;
        // The wording depends on the final value of doomed, so this must come after every check
        // that can change it, and before the pilot's row may be deleted.
        const std::string line =
            crewLevelLine(pilot, job, doomed ? "has died during craft destruction." : "survived a craft destruction.");
        addCaptainsLog(officer ? 3 : 2, officer ? "Officer " + line : line);
        appendCombatLog(line);
        if (doomed) {
            countGameScore(kCrewDeadScore);
            pilotDies();
        } else {
            // A survivor is recovered into the player's ship before the loss affects their traits.
            recoverFallenCrew(playerShipSprite, pilot);
            if (turns != nullptr) {
                turns->driftCrewTrait(pilot, kCraftLossTraitCause, false);
            }
        }
    }

    gamedb::deleteGameSmallCraft(*db, craft->getId());
    if (carrier != nullptr && carrier->getSmallCrafts() != nullptr) {
        carrier->getSmallCrafts()->removeObject(craft);
    }
    (player ? playerCraft : enemyCraft)->removeObject(sprite);
}
