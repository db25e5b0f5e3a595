// Talents in a ship fight: each reaches the queue as an announcement, which
// holds the queue, plays the talent's sound and names it over the ship, and
// an application, which lays the talent's timed effects on ships or craft,
// writes the combat log and marks the talent used. A buff reaches the acting
// ship and its launched craft, a debuff the enemy's launched craft, a
// crippling talent the enemy ship once the acting ship's weapons have hit;
// support talents are applied in their own file.
#include "shipcombat/KVCombatShip.h"

#include <string>

#include "base/SGArray.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/Talents.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVKindIcons.h"

namespace {

// Only a talent given as the ship's order names itself over the ship.
constexpr int kShipOrderTalentAction = -2;
constexpr float kTalentHold = 0.66f;
constexpr float kTalentSoundDelay = 0.3f;

// Both the effect number and its duration must be above zero: a talent with effect 12 and duration
// 0 counts as having no own effect, so the apply methods neither add nor log one. This half and
// the target half are tested apart, so a talent may carry either, both or neither.
bool hasOwnEffect(const KVETalentModel* talent) { return talent->getEffect() > 0 && talent->getDuration() > 0; }

bool hasTargetEffect(const KVETalentModel* talent)
{
    return talent->getTargetEffect() > 0 && talent->getTargetDuration() > 0;
}

}  // namespace

// The four announce methods share this and differ only in the notice and the applyType they pass.
// An empty notice shows nothing over the ship, and a step without a talent ends here, with no
// application queued after it.
void KVCombatShip::announceTalent(CombatShipStep& step, const std::string& notice, int applyType)
{
    KVETalentModel* talent = step.talent.get();
    if (talent == nullptr) {
        return;
    }
    // Fast combat does not hold the queue; the sound plays either way.
    pauseSteps(kTalentHold, false);
    playSoundLater(kTalentSoundDelay, talent->getSfx());
    if (!notice.empty()) {
        showFloatingNotice(step.actingShip.get(), 0, talent->getPngPath() + "_normal.png", notice);
    }
    // The announcement becomes its own follow-up: only the type changes, so the ships and the
    // talent travel on as they were. The type has to be set before the push, or the announcement
    // itself would be queued again.
    step.type = applyType;
    priorityStepQueue.push(step);
}

void KVCombatShip::announceTalentBuff(CombatShipStep& step)
{
    KVETalentModel* talent = step.talent.get();
    // The null test is needed here because the notice is built before announceTalent makes its own
    // check. A talent of any other action type gets an empty notice and is heard but not named.
    const bool shipTalent = talent != nullptr && talent->getActionType() == kShipOrderTalentAction;
    announceTalent(step, shipTalent ? talent->getTalentName() + " Talent" : "", TALENT_BUFF_APPLY);
}

void KVCombatShip::announceTalentSupport(CombatShipStep& step)
{
    KVETalentModel* talent = step.talent.get();
    const bool shipTalent = talent != nullptr && talent->getActionType() == kShipOrderTalentAction;
    announceTalent(step, shipTalent ? talent->getTalentName() + " Talent" : "", TALENT_SUPPORT_APPLY);
}

void KVCombatShip::announceTalentDebuff(CombatShipStep& step)
{
    KVETalentModel* talent = step.talent.get();
    announceTalent(step, talent != nullptr ? talent->getTalentName() + " applied!" : "", TALENT_DEBUFF_APPLY);
}

void KVCombatShip::announceTalentCripple(CombatShipStep& step)
{
    // Without a hit of its own weapons this turn the ship's crippling talent
    // is dropped whole and stays ready.
    KVMapShipSprite* ship = step.actingShip.get();
    if (ship == nullptr || !ship->combatTurn().weaponHitThisTurn) {
        return;
    }
    KVETalentModel* talent = step.talent.get();
    announceTalent(step, talent != nullptr ? talent->getTalentName() + " applied!" : "", TALENT_CRIPPLE_APPLY);
}

// The turn of use goes both to the stored row and to the loaded model, so code that still holds
// the model sees it without reading again. Without game data the turn counts as 0; without a
// database neither place changes.
void KVCombatShip::markTalentUsed(KVETalentModel* talent)
{
    CCGGameDb* db = getGameDb();
    if (talent == nullptr || db == nullptr) {
        return;
    }
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
    talent->setTalentUsedTurn(turn);
}

// Callers test hasTargetEffect first, since the effect and duration are passed on here unchecked.
// The walk goes over the ship's craft rows, and a launched row for which findCraftMarker returns
// nothing is passed over.
void KVCombatShip::giveLaunchedCraftEffect(KVMapShipSprite* ship, KVETalentModel* talent)
{
    if (ship == nullptr || ship->getSmallCrafts() == nullptr) {
        return;
    }
    for (sg::SGObject* object : *ship->getSmallCrafts()) {
        auto* row = dynamic_cast<KVEGameSmallCraftModel*>(object);
        if (row == nullptr || row->getCraftLaunched() != 1) {
            continue;
        }
        if (KVCombatCraftSprite* craft = findCraftMarker(row->getId())) {
            addCraftEffect(talent->getTargetEffect(), talent->getTargetDuration(), craft);
        }
    }
}

void KVCombatShip::applyTalentBuff(CombatShipStep& step)
{
    KVMapShipSprite* ship = step.actingShip.get();
    KVETalentModel* talent = step.talent.get();
    if (ship == nullptr || talent == nullptr) {
        return;
    }
    if (hasOwnEffect(talent)) {
        addShipEffect(talent->getEffect(), talent->getDuration(), ship);
        appendCombatLog(panelText("> Talent %s applied Buff to Ship for %d Turns", talent->getTalentName().c_str(),
                                   talent->getDuration()));
    }
    if (hasTargetEffect(talent)) {
        appendCombatLog(panelText("> Talent %s applied Buff to all launched craft for %d Turns",
                                  talent->getTalentName().c_str(), talent->getTargetDuration()));
        giveLaunchedCraftEffect(ship, talent);
    }
    // Talents with the craft action type are left unmarked here and in applyTalentDebuff, while
    // applyTalentCripple marks its talent whatever the action type.
    if (talent->getActionType() != kCraftTalentAction) {
        markTalentUsed(talent);
    }
    // The reload has to come after addShipEffect, so that the rebuilt totals and icons can take in
    // the effect just added.
    refreshShipComponents(ship);
    reloadShipEffects(ship);
}

void KVCombatShip::applyTalentDebuff(CombatShipStep& step)
{
    KVMapShipSprite* ship = step.actingShip.get();
    KVMapShipSprite* other = step.otherShip.get();
    KVETalentModel* talent = step.talent.get();
    if (ship == nullptr || talent == nullptr) {
        return;
    }
    if (hasOwnEffect(talent)) {
        addShipEffect(talent->getEffect(), talent->getDuration(), ship);
        appendCombatLog(panelText("> Talent %s applied Debuff to Ship for %d Turns", talent->getTalentName().c_str(),
                                   talent->getDuration()));
    }
    if (hasTargetEffect(talent)) {
        // If the step names no other ship, nothing happens here, because giveLaunchedCraftEffect
        // returns on a null ship; the talent is still marked used below.
        giveLaunchedCraftEffect(other, talent);
    }
    if (talent->getActionType() != kCraftTalentAction) {
        markTalentUsed(talent);
    }
    reloadShipEffects(ship);
}

void KVCombatShip::applyTalentCripple(CombatShipStep& step)
{
    KVMapShipSprite* ship = step.actingShip.get();
    KVMapShipSprite* other = step.otherShip.get();
    KVETalentModel* talent = step.talent.get();
    CCGGameDb* db = getGameDb();
    // The database is required up front because the purges below use it directly. Without it
    // nothing is added, logged or marked.
    if (ship == nullptr || talent == nullptr || db == nullptr) {
        return;
    }
    const std::string& name = talent->getTalentName();
    if (hasOwnEffect(talent)) {
        addShipEffect(talent->getEffect(), talent->getDuration(), ship);
        appendCombatLog(panelText("> Talent %s applied Buff to Ship for %d Turns", name.c_str(), talent->getDuration()));
    }
    // The enemy ship is tested here and not in the early return, so a talent that only helps or
    // purges its own ship still works when the step has no other ship.
    if (hasTargetEffect(talent) && other != nullptr) {
        addShipEffect(talent->getTargetEffect(), talent->getTargetDuration(), other);
        appendCombatLog(panelText("> Talent %s applied Crippling Effect to Enemy Ship for %d Turns", name.c_str(),
                                   talent->getTargetDuration()));
    }
    markTalentUsed(talent);
    // A purge works on the acting ship's own stored effects and logs its count even when that is
    // 0. It must run before the reloads below, or the ship's totals would still include the
    // deleted effects.
    if (talent->getResultType() == kPurgeCrewEffects) {
        const int purged = gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingCrewEffect);
        appendCombatLog(panelText("> Talent %s purged %d Crippling Crew Effects", name.c_str(), purged));
    } else if (talent->getResultType() == kPurgeShipEffects) {
        const int purged = gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingShipEffect);
        appendCombatLog(panelText("> Talent %s purged %d Crippling Ship Effects", name.c_str(), purged));
    }
    reloadShipEffects(ship);
    if (other != nullptr) {
        reloadShipEffects(other);
    }
}
