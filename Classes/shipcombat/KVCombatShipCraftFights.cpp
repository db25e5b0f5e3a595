// Craft in the fire: a ship's weapon shot at a craft, a craft's shot at
// another craft (a dogfight) and a craft's bombing or strafing run on a ship.
// Each is a pair of steps: the first rolls to hit and plays the shot, the
// second rolls and lays the damage.
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShip.h"

#include <algorithm>

#include "combat/KVShipCombatRules.h"
#include "combat/KVShipFireRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/SmallCraft.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "rules/KVEffectLines.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// Resolves attacks that involve small craft in two queued halves. fireAtCraft, dogfight, attackRun
// and boardingRun drop the step when a needed participant is missing, roll the outcome, overwrite
// firstValue with 1 or -1, change the step's type and push it on priorityStepQueue. The follow-up
// methods take that queued step: three turn a hit into damage and one applies talent effects.
// Damage to craft goes through damageCraft, while attack runs lower the ship's hull directly. Both
// halves read bonuses from effect totals that are created on first use.
constexpr int kAutocannon = 1;
constexpr int kLance = 2;
constexpr int kRailgun = 4;
constexpr int kGravityDriver = 5;
constexpr int kTorpedoKind = 7;
constexpr int kKadosBomb = 9;
constexpr int kShrikeRocket = 10;
// Skill numbers are a separate set from the weapon types above, so 7 is a torpedo in one and the
// pilot skill in the other. cappedSkill passes them to getSkill, so they must match the numbering
// the character model uses.
constexpr int kPilotSkill = 7;
constexpr int kGunnerySkill = 9;
constexpr int kElectronicsSkill = 11;
constexpr const char* kMissFont = "fonts/font_kv2_numbers_red.fnt";

// For a non-negative random value this gives 1 to 100, so a test of roll <= chance fails at 0 and
// succeeds at 100.
int percentRoll() { return nextRandomValue() % 100 + 1; }

// Tolerates a null ship or one without a game row by returning 0, so it can be called ahead of the
// callers' null checks.
int sideOf(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getShipPlayerId() : 0;
}

// Attaches an empty totals model to a ship that has none, so callers can add up bonuses without a
// null check. The ship itself must not be null.
KVEShipEffectModel* shipTotals(KVMapShipSprite* ship)
{
    if (ship->getEffectTotals() == nullptr) {
        ship->setShipEffect(KVEShipEffectModel::create());
    }
    return ship->getEffectTotals();
}

KVEShipEffectModel* craftTotals(KVCombatCraftSprite* craft)
{
    if (craft->getCraftEffects() == nullptr) {
        craft->setCraftEffects(KVEShipEffectModel::create());
    }
    return craft->getCraftEffects();
}

// The smaller of the craft's own skill and its pilot's.
int cappedSkill(KVCombatCraftSprite* craft, int skill)
{
    KVEGameSmallCraftModel* row = craft->getCraftModel();
    // A skill number other than pilot or gunnery falls through to electronics.
    const int own = skill == kPilotSkill     ? row->getSkPilot()
                    : skill == kGunnerySkill ? row->getSkGunnery()
                                             : row->getSkElectronics();
    KVEGameCharacterModel* pilot = craft->getCraftPilot();
    // Without a pilot the craft's own skill counts for nothing. With own skill 5 and pilot skill 3
    // the result is 3, which the to-hit and evasion sums double to 6 points.
    return pilot != nullptr ? std::min(own, pilot->getSkill(skill)) : 0;
}

// Picks the pilot's attack or defense bonus by the flag. A craft with no pilot, or a pilot with no
// effect totals, contributes 0.
int pilotBonus(KVCombatCraftSprite* craft, bool attack)
{
    KVEGameCharacterModel* pilot = craft->getCraftPilot();
    KVEEffectModel* totals = pilot != nullptr ? pilot->getEffectTotal() : nullptr;
    if (totals == nullptr) {
        return 0;
    }
    return attack ? totals->getCraftAttackBonus() : totals->getCraftDefenseBonus();
}

// The bonus of one agility over another.
int agilityBonus(int own, int other)
{
    // Avoids dividing by zero: any positive agility against 0 earns the top bonus of 16, and 0
    // against 0 earns nothing.
    if (other == 0) {
        return own > 0 ? 16 : 0;
    }
    const float ratio = static_cast<float>(own) / static_cast<float>(other);
    // A ratio of 3 or more, such as 30 against 10, takes the flat 16 and skips
    // craftDodgeRatioModifier.
    return ratio >= 3.0f ? 16 : craftDodgeRatioModifier(ratio);
}

}  // namespace

// Multiplies a percentage by the game's combat scale, or by 1 when no game data is loaded. The
// cast drops the fraction, so 55 at a scale of 0.5 becomes 27.
int KVCombatShip::scaledChance(int chance)
{
    const double scale = getGameData() != nullptr ? getGameData()->getCombatScale() : 1.0;
    return static_cast<int>(static_cast<double>(chance) * scale);
}

void KVCombatShip::damageCraft(KVCombatCraftSprite* craft, int damage, bool critical)
{
    KVEGameSmallCraftModel* row = craft->getCraftModel();
    // Craft damage counts up towards the maximum hull and is capped there. With 18 of 20 already
    // taken, a hit for 5 stores 20, while the number shown is still 5.
    row->setCraftDamage(std::min(row->getCraftDamage() + damage, row->getMaxHull()));
    if (getGameDb() != nullptr) {
        gamedb::updateGameSmallCraftCombat(*getGameDb(), row);
    }
    // The critical flag affects just this display; it does not change the damage stored on the
    // craft.
    showCraftDamageNumber(craft, damage, critical);
    // Destruction is queued as a step of its own instead of being carried out here, so the caller
    // can finish with the craft first.
    if (row->getCraftDamage() >= row->getMaxHull()) {
        CombatShipStep destroyed;
        destroyed.type = CRAFT_DESTROYED;
        destroyed.craft = craft;
        destroyed.firstValue = 0;
        destroyed.key = -1;
        priorityStepQueue.push(std::move(destroyed));
    }
}

void KVCombatShip::awardPilotRun(KVCombatCraftSprite* craft, const std::string& what)
{
    KVEGameCharacterModel* pilot = craft->getCraftPilot();
    if (pilot == nullptr) {
        return;
    }
    // The fixed part is 13, so a random part of 0 gives 13 experience and one of 11 gives 24.
    const int experience = 12 + randomBelow(12) + 1;
    if (regionMap != nullptr) {
        regionMap->awardCrewXp(pilot->getGameCharacterId(), experience);
    }
    appendCombatLog(formatText("Flying a %s, %s attempts %s and gains %d Experience.",
                               craft->getCraftModel()->getCraftName().c_str(), pilot->getDisplayName().c_str(),
                               what.c_str(), experience));
}

void KVCombatShip::fireAtCraft(CombatShipStep& step)
{
    step.type = CRAFT_HIT_BY_SHIP;
    KVMapShipSprite* a = step.actingShip.get();
    KVMapShipSprite* owner = step.otherShip.get();
    KVEShipWeaponModel* w = step.weapon.get();
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (a == nullptr || owner == nullptr || w == nullptr || a->getGameShip() == nullptr) {
        return;
    }
    const bool ownerIsPlayer = sideOf(owner) == kPlayerSide;
    // On entry firstValue holds the row id of the target craft. The craft may have left play since
    // the step was queued, so another one is picked, and the shot is dropped if there is none.
    if (!step.craft || !isCraftInPlay(step.firstValue, ownerIsPlayer)) {
        const int list = ownerIsPlayer ? kPlayerSide : 1;
        KVCombatCraftSprite* next =
            pickCraftTarget(w->getWeaponType() == kAutocannon ? sideOf(a) : sideOf(owner), list);
        if (next == nullptr) {
            return;
        }
        step.craft = next;
        step.firstValue = next->getCraftModel()->getId();
    }
    KVCombatCraftSprite* f = step.craft.get();
    KVEGameSmallCraftModel* craft = f->getCraftModel();
    KVEShipEffectModel* effA = shipTotals(a);

    int toHit = w->getBaseToHitCraft() + effA->getCraftAttackBonus();
    // The scale touches the hit chance when the target's ship is the player's, and the evasion
    // further down when the shooter is the player's.
    if (ownerIsPlayer) {
        toHit = scaledChance(toHit);
    }
    const bool hit = percentRoll() <= toHit;
    // Decides which pair of values is compared: speed against speed when the craft's side differs
    // from the shooter's, agility against agility otherwise. A ship without an engine counts as 0.
    const bool abroad = craft->getCraftSide() != sideOf(a);
    KVEShipEngineModel* engine = a->getEngine();
    const int shipValue = engine == nullptr ? 0 : abroad ? engine->getShipSpeed() : engine->getShipAgile();
    const int craftValue = abroad ? craft->getCraftSpeed() : craft->getCraftAgile();
    // Evasion sums effect, craft and pilot bonuses, twice the capped pilot skill, and a modifier
    // for the two values at the current range. Range 5 stands in when there is no pending combat.
    int evasion = craftTotals(f)->getCraftDefenseBonus() + craft->getBaseToDodgeHit() + pilotBonus(f, false) +
                  2 * cappedSkill(f, kPilotSkill) +
                  craftAttackRatioModifier(shipValue, craftValue, pending != nullptr ? pending->getCombatRange() : 5);
    if (sideOf(a) == kPlayerSide) {
        evasion = scaledChance(evasion);
    }
    const std::string& shipName = a->getGameShip()->getDisplayName();
    // Evasion has its own roll and overrides the hit rolled above. With 60% to hit and 30%
    // evasion, about 42% of shots land (0.6 times 0.7).
    if (percentRoll() <= evasion) {
        appendCombatLog("> " + craft->getCraftName() + " evades (" + std::to_string(evasion) + "%) attack from " +
                        shipName + "!");
        // From here on firstValue is the outcome and no longer a craft id, so the id must not be
        // needed after this point.
        step.firstValue = -1;
    } else {
        appendCombatLog("> " + shipName + " attacks " + craft->getCraftName() + " Craft (" + std::to_string(toHit) +
                        "%) " + (hit ? "and hits!" : "but misses!"));
        step.firstValue = hit ? 1 : -1;
    }
    // The comparison is strict, so a total of 10 succeeds on rolls of 1 to 9. The roll is made on
    // a miss as well, but damageCraftFromShip returns before reading it.
    step.secondValue = percentRoll() < w->getCritChance() + effA->getCritBonus() ? 1 : 0;

    const int type = w->getWeaponType();
    // Types 2 to 4 and torpedoes start the ship's own firing animation and leave the shot's
    // details in fireAnimStep. Type 5 fills neither record and plays no shot here, yet its damage
    // step is still queued below.
    if ((type >= kLance && type <= kRailgun) || type == kTorpedoKind) {
        // Starting from a blank step keeps values of an earlier shot from lingering in fields that
        // are not set here.
        fireAnimStep = CombatShipStep();
        fireAnimStep.actingShip = a;
        fireAnimStep.craft = f;
        fireAnimStep.weapon = w;
        fireAnimStep.firstValue = step.firstValue;
        fireAnimStep.secondValue = step.secondValue;
        // A figure that is missing or is not a Spine skeleton makes the cast yield null, so the
        // animation is skipped while the attack goes on.
        if (auto* figure = dynamic_cast<spine::SkeletonAnimation*>(a->getFigure())) {
            figure->setAnimation(0, type != kTorpedoKind ? "Fire Guns" : isFastCombat() ? "Fire Torp Fast" : "Fire Torp",
                                 false);
        }
    } else if (type != kGravityDriver) {
        // The remaining types need no ship animation, so the shot is played at once by
        // animateWeaponFire. The record is filled first, so it is ready when that call begins.
        directFireStep = CombatShipStep();
        directFireStep.actingShip = a;
        directFireStep.craft = f;
        directFireStep.weapon = w;
        directFireStep.firstValue = step.firstValue;
        directFireStep.secondValue = step.secondValue;
        animateWeaponFire(a, f, w);
    }
    // Queued after both values are set, because the copy in the queue is what damageCraftFromShip
    // receives. The early returns above skip this, so a dropped shot has no damage step.
    priorityStepQueue.push(step);
    showFloatingNotice(a, 0, w->getPngPath() + ".png", "Firing " + w->getWeaponName() + " at " + craft->getCraftName() +
                                                         "!!");
    pauseSteps(0.75f, false);
}

void KVCombatShip::damageCraftFromShip(CombatShipStep& step)
{
    KVMapShipSprite* s = step.actingShip.get();
    KVCombatCraftSprite* f = step.craft.get();
    KVEShipWeaponModel* w = step.weapon.get();
    if (s == nullptr || f == nullptr || w == nullptr || f->getCraftModel() == nullptr) {
        return;
    }
    KVEGameSmallCraftModel* craft = f->getCraftModel();
    if (step.firstValue == -1) {
        showFlashText("Miss!", craftSlotPosition(craft->getCraftSlot(), craft->getCraftSide()), kMissFont);
        return;
    }
    KVEShipEffectModel* effS = shipTotals(s);
    KVEShipEffectModel* effF = craftTotals(f);
    // The two bonuses are percentages that add together: 20 and 10 give 30, which becomes a
    // multiplier of 1.3 on the weapon's base roll.
    const int bonus = effS->getCraftDamageBonus() + effS->getDamageBonus();
    const int base =
        rollShipWeaponBase(w->getDamage(), w->getDamageDice(), static_cast<float>(bonus) / 100.0f + 1.0f);
    // The soak is a fraction, turned into a percentage for the log. The logged damage is the
    // figure after armor and before radiation and void are added.
    const float soak = shipSoakShare(craft->getCraftArmor(), kShipArmorFactor, effF->getArmorBonus());
    int damage = shipDamageAfterSoak(base, soak);
    appendCombatLog("* " + std::to_string(damage) + " Damage to Craft (" + std::to_string(bonus) + "% bonus), soaked by " +
                    std::to_string(static_cast<int>(soak * 100.0f)) + "% Armor!");
    const int deflection = effF->getDeflectionBonus() + craft->getCraftDeflection();
    // Radiation and void are rolled against resistance and deflection and added after the armor
    // soak, so armor does not reduce them. Integer division applies: radiation of 10 adds 3, and
    // void of 10 adds 5.
    const int rad = rollShipWeaponDamage(w->getRadDamage() + effS->getRadDamage(), effF->getRadRes(), deflection);
    if (rad > 0) {
        damage += rad / 3;
    }
    const int voidDamage = rollShipWeaponDamage(w->getVoidDamage() + effS->getVoidDamage(), effF->getVoidRes(), deflection);
    if (voidDamage > 0) {
        damage += voidDamage / 2;
    }
    damageCraft(f, damage, step.secondValue == 1);
}

void KVCombatShip::dogfight(CombatShipStep& step)
{
    KVMapShipSprite* own = step.actingShip.get();
    KVMapShipSprite* other = step.otherShip.get();
    KVCombatCraftSprite* a = step.actingCraft.get();
    // On entry firstValue is the attacker's row id and secondValue the target's. An attacker no
    // longer in play ends the step, whereas a lost target is replaced below.
    if (own == nullptr || other == nullptr || a == nullptr || a->getCraftModel() == nullptr ||
        !isCraftInPlay(step.firstValue, sideOf(own) == kPlayerSide)) {
        return;
    }
    const bool otherIsPlayer = sideOf(other) == kPlayerSide;
    if (!step.craft || !isCraftInPlay(step.secondValue, otherIsPlayer)) {
        KVCombatCraftSprite* next = pickCraftTarget(sideOf(own), otherIsPlayer ? kPlayerSide : 1);
        if (next == nullptr) {
            return;
        }
        step.craft = next;
        step.secondValue = next->getCraftModel()->getId();
    }
    KVCombatCraftSprite* f = step.craft.get();
    KVEGameSmallCraftModel* attacker = a->getCraftModel();
    KVEGameSmallCraftModel* target = f->getCraftModel();
    KVEShipWeaponModel* w = a->getWeapon();
    KVEShipEffectModel* x = craftTalentEffect(a);
    KVEShipEffectModel* effA = craftTotals(a);
    // The own ship's craft move status counts here as points on the chance;
    // damageCraftFromDogfight uses the same value as a percentage on damage.
    int toHit = effA->getCraftAttackBonus() + shipTotals(own)->getCraftMoveStatus() + attacker->getBaseToHitCraft() +
                2 * cappedSkill(a, kGunnerySkill) + pilotBonus(a, true) + x->getCraftAttackBonus() +
                agilityBonus(attacker->getCraftAgile(), target->getCraftAgile());
    if (sideOf(own) == kPlayerSide) {
        toHit = scaledChance(toHit);
    }
    const std::string weaponName = w != nullptr ? w->getWeaponName() : "";
    const std::string shot = "* " + attacker->getCraftName() + " fired " + weaponName;
    const int dodge = craftTotals(f)->getCraftDefenseBonus();
    // One roll serves both tests, and dodge is checked first. With a dodge of 20 and 60 to hit,
    // rolls 1 to 20 are dodged, 21 to 60 hit and the rest miss, so a dodge at or above the hit
    // chance leaves no room for a hit.
    const int roll = percentRoll();
    if (dodge > 0 && roll <= dodge) {
        step.firstValue = -1;
        appendCombatLog(shot + " but missed " + target->getCraftName() + " (" + std::to_string(dodge) + "% craft dodge)");
    } else if (roll <= toHit) {
        step.firstValue = 1;
        appendCombatLog(shot + " and hit " + target->getCraftName() + " (" + std::to_string(toHit) + "% to hit chance)");
    } else {
        step.firstValue = -1;
        appendCombatLog(shot + " but missed " + target->getCraftName() + " (" + std::to_string(toHit) +
                        "% to hit chance)");
    }
    // Replaces the target id with the critical flag. The target stays reachable through
    // step.craft.
    step.secondValue =
        percentRoll() < effA->getCritBonus() + x->getCritBonus() + (w != nullptr ? w->getCritChance() : 0) ? 1 : 0;
    animateDogfightRun(a, f, step.firstValue == 1);
    // The pilot of a player craft earns experience for the run whether it hits or misses.
    if (sideOf(own) == kPlayerSide) {
        awardPilotRun(a, "a dogfighting run");
    }
    pauseSteps(0.75f, false);
    step.type = DOGFIGHT_HIT;
    priorityStepQueue.push(step);
    if (getGameDb() != nullptr) {
        gamedb::updateGameSmallCraftCombat(*getGameDb(), attacker);
    }
}

void KVCombatShip::damageCraftFromDogfight(CombatShipStep& step)
{
    KVMapShipSprite* s = step.actingShip.get();
    KVCombatCraftSprite* a = step.actingCraft.get();
    KVCombatCraftSprite* f = step.craft.get();
    // A weapon is required here, although dogfight can roll without one. Such a run is logged and
    // queued but deals no damage.
    if (s == nullptr || a == nullptr || f == nullptr || f->getCraftModel() == nullptr || a->getWeapon() == nullptr) {
        return;
    }
    KVEGameSmallCraftModel* target = f->getCraftModel();
    if (step.firstValue == -1) {
        showFlashText("Miss!", craftSlotPosition(target->getCraftSlot(), target->getCraftSide()), kMissFont);
        return;
    }
    KVEShipWeaponModel* w = a->getWeapon();
    KVEShipEffectModel* x = craftTalentEffect(a);
    KVEShipEffectModel* effA = craftTotals(a);
    KVEShipEffectModel* effF = craftTotals(f);
    // Dogfight damage starts from a built-in 50% bonus, so no other bonuses give a multiplier of
    // 1.5, and 25 more give 1.75.
    const float m = static_cast<float>(effA->getDamageBonus() + x->getDamageBonus() + 50) / 100.0f + 1.0f;
    const int base = rollShipWeaponBase(w->getDamage(), w->getDamageDice(), m);
    // Applies the own ship's craft move status as a percentage before armor: at 25, a base of 20
    // becomes 25. The fraction is dropped.
    const int moved =
        static_cast<int>((static_cast<float>(shipTotals(s)->getCraftMoveStatus()) / 100.0f + 1.0f) * static_cast<float>(base));
    const float soak = shipSoakShare(target->getCraftArmor(), kShipArmorFactor, effF->getArmorBonus());
    int damage = shipDamageAfterSoak(moved, soak);
    appendCombatLog("* " + std::to_string(damage) + " Damage to Craft (" +
                    std::to_string(effA->getDamageBonus() + effA->getCraftDamageBonus()) + "% bonus), soaked by " +
                    std::to_string(static_cast<int>(soak * 100.0f)) + "% Armor!");
    const int rad = rollShipWeaponDamage(w->getRadDamage() + effA->getRadDamage(), effF->getRadRes(),
                                         effF->getDeflectionBonus() + target->getCraftDeflection());
    if (rad > 0) {
        damage += rad / 3;
    }
    const int voidDamage = rollShipWeaponDamage(w->getVoidDamage() + effA->getVoidDamage() + x->getVoidDamage(),
                                                effF->getVoidRes(), effF->getDeflectionBonus());
    if (voidDamage > 0) {
        damage += voidDamage / 2;
    }
    damageCraft(f, damage, step.secondValue == 1);
}

// Gives a blank effect when the craft has no talent, the talent has no effect id, or the data
// database or its entry is absent, so callers can add its bonuses without checks. The entry is
// read again on each call, not cached.
KVEShipEffectModel* KVCombatShip::craftTalentEffect(KVCombatCraftSprite* craft)
{
    KVETalentModel* talent = craft->getCombatTalent();
    KVEShipEffectModel* effect = talent != nullptr && talent->getEffect() > 0 && getDataDb() != nullptr
                                     ? getDataDb()->readShipEffect(talent->getEffect())
                                     : nullptr;
    return effect != nullptr ? effect : KVEShipEffectModel::create();
}

void KVCombatShip::attackRun(CombatShipStep& step)
{
    KVMapShipSprite* own = step.actingShip.get();
    KVMapShipSprite* target = step.otherShip.get();
    KVCombatCraftSprite* k = step.actingCraft.get();
    if (own == nullptr || target == nullptr || k == nullptr || k->getCraftModel() == nullptr ||
        target->getGameShip() == nullptr || !isCraftInPlay(step.firstValue, sideOf(own) == kPlayerSide)) {
        return;
    }
    KVEGameSmallCraftModel* craft = k->getCraftModel();
    KVEShipWeaponModel* w = k->getWeapon();
    KVEShipEffectModel* x = craftTalentEffect(k);
    KVEShipEffectModel* effK = craftTotals(k);
    // A target without an engine has agility 0, which gives a craft with any agility the full 16
    // points from agilityBonus.
    int toHit = shipTotals(own)->getCraftMoveStatus() + craft->getBaseToHitShip() + effK->getCraftAttackBonus() +
                2 * cappedSkill(k, kElectronicsSkill) + pilotBonus(k, true) + x->getCraftAttackBonus() +
                agilityBonus(craft->getCraftAgile(), target->getEngine() != nullptr ? target->getEngine()->getShipAgile() : 0);
    if (sideOf(target) == kPlayerSide) {
        toHit = scaledChance(toHit);
    }
    const std::string shot = "* " + craft->getCraftName() + " fired " + (w != nullptr ? w->getWeaponName() : "");
    const std::string& shipName = target->getGameShip()->getDisplayName();
    const int roll = percentRoll();
    // A capital ship's own dodge of craft is capped by its hull type.
    const int shipDodge = shipTotals(target)->getCraftDefenseBonus();
    // A ship dodge of 30 on a hull type that allows 15 counts as 15. Without a ship type there is
    // no cap to read, and the dodge is 0.
    const int dodge = shipDodge > 0 && target->getShipType() != nullptr
                          ? std::min(target->getShipType()->getMaxCraftDefense(), shipDodge)
                          : 0;
    if (dodge > 0 && roll <= dodge) {
        step.firstValue = -1;
        appendCombatLog(shot + " but missed " + shipName + " (" + std::to_string(dodge) + "% capital ship dodge)");
    } else if (roll <= toHit) {
        step.firstValue = 1;
        appendCombatLog(shot + " and hit " + shipName + " (" + std::to_string(toHit) + "% to hit chance)");
    } else {
        step.firstValue = -1;
        appendCombatLog(shot + " but missed " + shipName + " (" + std::to_string(toHit) + "% to hit chance)");
    }
    step.secondValue =
        percentRoll() < (w != nullptr ? w->getCritChance() : 0) + effK->getCritBonus() + x->getCritBonus() ? 1 : 0;
    const int type = w != nullptr ? w->getWeaponType() : 0;
    // Two weapon types have a run animation. A craft with another weapon, or none, shows no run,
    // but its result is still queued.
    if (type == kKadosBomb) {
        animateBombRun(k, target, step.firstValue == 1);
    } else if (type == kShrikeRocket) {
        animateRocketRun(k, target, step.firstValue == 1);
    }
    if (sideOf(own) == kPlayerSide) {
        awardPilotRun(k, "an attack run");
    }
    pauseSteps(0.75f, false);
    if (getGameDb() != nullptr) {
        gamedb::updateGameSmallCraftCombat(*getGameDb(), craft);
    }
    step.type = ATTACK_RUN_HIT;
    priorityStepQueue.push(step);
}

void KVCombatShip::damageHullFromAttackRun(CombatShipStep& step)
{
    KVMapShipSprite* s = step.actingShip.get();
    KVMapShipSprite* p = step.otherShip.get();
    KVCombatCraftSprite* k = step.actingCraft.get();
    if (s == nullptr || p == nullptr || k == nullptr || k->getWeapon() == nullptr || p->getGameShip() == nullptr) {
        return;
    }
    // A miss ends here, before hull, component pool and effects are touched. The text needs the
    // ship's figure for its position and is left out without one.
    if (step.firstValue < 0) {
        if (p->getFigure() != nullptr) {
            showFlashText("Miss!", p->getFigure()->getPosition(), kMissFont);
        }
        return;
    }
    KVEShipWeaponModel* w = k->getWeapon();
    KVEShipEffectModel* x = craftTalentEffect(k);
    KVEShipEffectModel* effK = craftTotals(k);
    KVEShipEffectModel* effP = shipTotals(p);
    const int bonus = effK->getDamageBonus() + x->getDamageBonus();
    const int base =
        rollShipWeaponBase(w->getDamage(), w->getDamageDice(), static_cast<float>(bonus) / 100.0f + 1.0f);
    const int damage =
        static_cast<int>((static_cast<float>(shipTotals(s)->getCraftMoveStatus()) / 100.0f + 1.0f) * static_cast<float>(base));
    // From here two totals diverge: hull damage is reduced by armor, while component damage keeps
    // the unsoaked amount.
    int component = damage;
    const int armor = (p->getShipSummary() != nullptr ? p->getShipSummary()->getArmorBonus() : 0) +
                      (p->getShipType() != nullptr ? p->getShipType()->getBaseArmor() : 0);
    const float soak = shipSoakShare(armor, kShipArmorFactor, effP->getArmorBonus());
    int hull = shipDamageAfterSoak(damage, soak);
    appendCombatLog("* " + std::to_string(hull) + " Damage to Hull (" + std::to_string(bonus) + "% bonus), soaked by " +
                    std::to_string(static_cast<int>(soak * 100.0f)) + "% Armor!");
    const int deflection = effP->getDeflectionBonus() +
                           (p->getShipSummary() != nullptr ? p->getShipSummary()->getDeflectionBonus() : 0) +
                           (p->getShipType() != nullptr ? p->getShipType()->getBaseDeflection() : 0);
    const int rad =
        rollShipWeaponDamage(w->getRadDamage() + effK->getRadDamage() + x->getRadDamage(), effP->getRadRes(), deflection);
    // Radiation weighs more on components than on the hull: 9 points add 3 to the hull damage and
    // 18 to the component damage.
    if (rad > 0) {
        hull += rad / 3;
        component += 2 * rad;
    }
    const bool critical = step.secondValue == 1;
    // A critical hit multiplies component damage and leaves hull damage alone. Its place matters:
    // radiation is already in the total and is multiplied, while void is added afterwards and is
    // not.
    if (critical) {
        component = static_cast<int>(static_cast<float>(component) * shipCriticalMultiplier(w->getAp()));
        p->combatTurn().criticalHitsTaken += 1;
    }
    const int voidDamage = rollShipWeaponDamage(w->getVoidDamage() + x->getVoidDamage() + effK->getVoidDamage(),
                                                effP->getVoidRes(), deflection);
    // Void of 10 adds 5 to the hull damage and 15 to the component damage.
    if (voidDamage > 0) {
        hull += voidDamage / 2;
        component = static_cast<int>(1.5f * static_cast<float>(voidDamage) + static_cast<float>(component));
    }
    KVEGameShipModel* row = p->getGameShip();
    // Hull counts down and stops at 0, the value tested below to end the fight.
    row->setHull(std::max(row->getHull() - hull, 0));
    showDamageNumber(p, hull, critical);
    // Component damage is gathered in the ship's turn record, not laid on components here. It is
    // added before the return for a destroyed ship, so the last hit counts too.
    p->combatTurn().componentDamagePool += component;
    // A ship with no hull left goes straight to the end-of-combat check, since talent and
    // crippling effects would have no use on it.
    if (row->getHull() == 0) {
        checkCombatEnd();
        return;
    }
    KVETalentModel* talent = k->getCombatTalent();
    if (talent != nullptr && talent->getTargetEffect() > 0 && talent->getTargetDuration() > 0) {
        addShipEffect(talent->getTargetEffect(), talent->getTargetDuration(), p);
        appendCombatLog(formatText("> Talent %s applied Debuff to enemy Ship for %d Turns",
                                   talent->getTalentName().c_str(), talent->getTargetDuration()));
    }
    // A crippling effect needs a weapon that can cause one, some hull damage after soak, and a
    // successful roll.
    if (w->getEffectChance() > 0 && hull > 0 && percentRoll() < w->getEffectChance()) {
        // The die depends on the weapon's AP, and the added 2 lengthens the result: a roll of 3
        // lasts 5 turns.
        const int turns = rollDie(w->getAp()) + 2;
        const int chosen = chooseCripplingEffect(p, w);
        // A result of 0 or less from chooseCripplingEffect means no effect, so nothing is added or
        // announced.
        if (chosen > 0) {
            addShipEffect(chosen, turns, p);
            appendCombatLog(std::string("> ") + weaponEffectText(chosen));
            showFloatingNotice(p, 0, weaponEffectIcon(chosen),
                               "Crippling Hit debuffs " + row->getDisplayName() + " with " + weaponEffectName(chosen) + "!");
        }
    }
}

void KVCombatShip::boardingRun(CombatShipStep& step)
{
    step.type = BOARDING_RUN_EFFECT;
    KVMapShipSprite* own = step.actingShip.get();
    KVMapShipSprite* other = step.otherShip.get();
    KVCombatCraftSprite* k = step.actingCraft.get();
    // Computed before the null check on own, which works because sideOf accepts null.
    const bool player = sideOf(own) == kPlayerSide;
    if (own == nullptr || other == nullptr || other->getGameShip() == nullptr || k == nullptr ||
        k->getCraftModel() == nullptr || !isCraftInPlay(step.firstValue, player)) {
        return;
    }
    KVEGameSmallCraftModel* craft = k->getCraftModel();
    // Built like the attack run's chance but without the pilot and talent attack bonuses. There is
    // no dodge test either, so this sum alone decides the roll.
    int chance = shipTotals(own)->getCraftMoveStatus() + craft->getBaseToHitShip() + craftTotals(k)->getCraftAttackBonus() +
                 2 * cappedSkill(k, kElectronicsSkill) +
                 agilityBonus(craft->getCraftAgile(), other->getEngine() != nullptr ? other->getEngine()->getShipAgile() : 0);
    if (player) {
        chance = scaledChance(chance);
    }
    const std::string& shipName = other->getGameShip()->getDisplayName();
    const std::string odds = " (" + std::to_string(chance) + "% to board chance)";
    // Set once the guards have passed and before the roll, so a failed boarding counts as an
    // attempt too; boardingSucceeded is set on success alone.
    own->combatTurn().orders.boardingAttempted = 1;
    if (percentRoll() <= chance) {
        step.firstValue = 1;
        appendCombatLog("* " + craft->getCraftName() + " successfully boarded " + shipName + odds);
        own->combatTurn().boardingSucceeded = true;
    } else {
        step.firstValue = -1;
        appendCombatLog("* " + craft->getCraftName() + " attempt to board " + shipName + " and failed" + odds);
    }
    if (player) {
        awardPilotRun(k, "a boarding run");
    }
    pauseSteps(0.75f, false);
    priorityStepQueue.push(step);
}

void KVCombatShip::applyBoardingRunTalent(CombatShipStep& step)
{
    KVCombatCraftSprite* k = step.actingCraft.get();
    if (k == nullptr || k->getCraftModel() == nullptr) {
        return;
    }
    // A talent can carry two independent effects, one for the other ship and one for the craft's
    // own ship. Each needs a positive effect id and a positive duration to be applied.
    if (KVETalentModel* talent = k->getCombatTalent()) {
        if (talent->getTargetEffect() > 0 && talent->getTargetDuration() > 0) {
            addShipEffect(talent->getTargetEffect(), talent->getTargetDuration(), step.otherShip.get());
            appendCombatLog(formatText("> Talent %s applied Debuff to enemy Ship for %d Turns",
                                       talent->getTalentName().c_str(), talent->getTargetDuration()));
        }
        // Here the talent's own effect is laid on the ship for a number of turns, while dogfights
        // and attack runs read the same effect through craftTalentEffect as a bonus to the single
        // attack.
        if (talent->getEffect() > 0 && talent->getDuration() > 0) {
            addShipEffect(talent->getEffect(), talent->getDuration(), step.actingShip.get());
            appendCombatLog(formatText("> Talent %s applied Buff to Ship for %d Turns", talent->getTalentName().c_str(),
                                       talent->getDuration()));
        }
    }
    // Saving the craft and showing the arrow do not depend on a talent, so both sit outside the
    // talent block.
    if (getGameDb() != nullptr) {
        gamedb::updateGameSmallCraftCombat(*getGameDb(), k->getCraftModel());
    }
    showBoardingCraftArrow(k);
}
