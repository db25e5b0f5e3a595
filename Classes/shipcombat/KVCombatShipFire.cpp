// Ship weapon fire and its damage: the shot's dice, the hit through armor,
// the turn's pooled component damage at its end, crew wounds and deaths, and
// the ship effects that crippling hits lay.
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShip.h"

#include <cmath>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVShipCombatRules.h"
#include "combat/KVShipFireRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "services/KVSoundEffects.h"
#include "turn/KVTurnProcessor.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "rules/KVEffectLines.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// The talent lookup in applyComponentDamage asks for this action, and the talent found rescues
// someone only if its result type is kSavesLife.
constexpr int kSavingTalentAction = 49;
constexpr int kSavesLife = 19;
// A compartment above this damage is passed over by further strikes; one at exactly 80 can still
// be hit.
constexpr int kSparedComponent = 80;
constexpr int kHeavyDamage = 60;

int percentDraw() { return nextRandomValue() % 100 + 1; }

// A ship's rating in one skill from its crew, officers and components.
template <typename Getter>
int rating(KVMapShipSprite* ship, Getter get)
{
    // The getter is a generic lambda, so one call reads the same skill from each of the three
    // sources whatever its type. A source that is not there counts as 0.
    const int j = ship->getCrewJobSkills() != nullptr ? get(ship->getCrewJobSkills()) : 0;
    const int s = ship->getBonusJobSkills() != nullptr ? get(ship->getBonusJobSkills()) : 0;
    const int v = ship->getShipSummary() != nullptr ? get(ship->getShipSummary()) : 0;
    return shipSkillRating(j, s, v);
}

int engineValue(KVMapShipSprite* ship, bool far)
{
    // Long range compares speed and short range agility. A ship without an engine has 0 for both.
    KVEShipEngineModel* engine = ship->getEngine();
    if (engine == nullptr) {
        return 0;
    }
    return far ? engine->getShipSpeed() : engine->getShipAgile();
}

KVEShipEffectModel* totalsOf(KVMapShipSprite* ship)
{
    // Creating the totals on first use lets the fire and damage code read them without a null
    // test, and keeps them on the ship for effects added later.
    if (ship->getEffectTotals() == nullptr) {
        ship->setShipEffect(KVEShipEffectModel::create());
    }
    return ship->getEffectTotals();
}

}  // namespace

// Decides the whole outcome of a shot but does no damage. The same step becomes a hit step
// carrying the result: firstValue is 1 for a hit, -1 for a miss and -2 for an interception,
// secondValue is 1 for a critical. It is then queued for resolveWeaponHit. If a ship, the weapon
// or the pending combat is missing, nothing is queued.
void KVCombatShip::resolveWeaponFire(CombatShipStep& step)
{
    step.type = SHIP_WEAPON_HIT;
    KVMapShipSprite* a = step.actingShip.get();
    KVMapShipSprite* t = step.otherShip.get();
    KVEShipWeaponModel* w = step.weapon.get();
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (a == nullptr || t == nullptr || w == nullptr || pending == nullptr) {
        return;
    }
    const int range = pending->getCombatRange();
    // Range 4 and beyond pits speed against speed, range 3 and below agility against agility; both
    // ships use the same measure.
    const bool far = range > 3;
    ShipShotAttacker attacker;
    attacker.pilot = rating(a, [](auto* m) { return m->getSkPilot(); });
    attacker.navigation = rating(a, [](auto* m) { return m->getSkNavigation(); });
    // Gunnery and tactics go in by source rather than as one rating like pilot and navigation, so
    // the pool rules can treat the parts separately.
    attacker.gunneryJob = a->getCrewJobSkills() != nullptr ? a->getCrewJobSkills()->getSkGunnery() : 0;
    attacker.gunneryBonus = a->getBonusJobSkills() != nullptr ? a->getBonusJobSkills()->getSkGunnery() : 0;
    attacker.gunneryComponents = a->getShipSummary() != nullptr ? a->getShipSummary()->getSkGunnery() : 0;
    attacker.tacticsJob = a->getCrewJobSkills() != nullptr ? a->getCrewJobSkills()->getSkTactics() : 0;
    attacker.tacticsBonus = a->getBonusJobSkills() != nullptr ? a->getBonusJobSkills()->getSkTactics() : 0;
    attacker.engine = engineValue(a, far);
    KVEShipEffectModel* effA = totalsOf(a);
    KVEShipEffectModel* effT = totalsOf(t);
    attacker.attackBonus = effA->getRangedAttackBonus();
    ShipShotDefender defender;
    defender.pilot = rating(t, [](auto* m) { return m->getSkPilot(); });
    defender.electronics = rating(t, [](auto* m) { return m->getSkElectronics(); });
    defender.commandJob = t->getCrewJobSkills() != nullptr ? t->getCrewJobSkills()->getSkCommand() : 0;
    defender.commandBonus = t->getBonusJobSkills() != nullptr ? t->getBonusJobSkills()->getSkCommand() : 0;
    defender.engine = engineValue(t, far);
    defender.defensiveBonus = effT->getDefensiveBonus();
    ShipShotWeapon weapon;
    weapon.range = w->getRange();
    weapon.accuracy = w->getAccuracy();
    weapon.winTies = w->getWinTies() == 1;

    ShipShotTally tally;
    // Each side's pool also depends on the other ship's engine, so both the attacker and the
    // defender must be filled in before either roll.
    tally.attack = rollShipPool(shipAttackPool(attacker, defender.engine, weapon, range));
    tally.defence = rollShipPool(shipDefencePool(defender, attacker.engine, weapon, range));
    const double scale = getGameData() != nullptr ? getGameData()->getCombatScale() : 1.0;
    const bool playerFires = a->getGameShip() != nullptr && a->getGameShip()->getShipPlayerId() == kPlayerSide;
    tally = scaleShipShot(tally, scale, playerFires);
    const int attack = tally.attack;
    const int defence = tally.defence;
    // fireAnimStep is kept from shot to shot, so the craft that stopped an earlier one has to be
    // cleared here.
    fireAnimStep.actingCraft = nullptr;
    const bool wouldHit = shipShotHits(tally, weapon.winTies);
    const std::string aName = a->getGameShip() != nullptr ? a->getGameShip()->getDisplayName() : "";
    const std::string tName = t->getGameShip() != nullptr ? t->getGameShip()->getDisplayName() : "";
    KVCombatCraftSprite* interceptor = nullptr;
    // Craft are asked only when the shot would strike and its weapon type can be stopped, so no
    // interception is spent on a miss.
    if (wouldHit && shipWeaponInterceptable(w->getWeaponType())) {
        sg::SGArray* guards = t == playerShipSprite ? playerCraft : enemyCraft;
        // Both lists grow together, so the index picked from the candidates also finds the sprite.
        // A negative index means that no craft intercepts.
        std::vector<KVCombatCraftSprite*> launched;
        std::vector<ShipInterceptorCandidate> candidates;
        for (unsigned i = 0; guards != nullptr && i < guards->count(); ++i) {
            if (auto* craft = dynamic_cast<KVCombatCraftSprite*>(guards->objectAtIndex(i))) {
                launched.push_back(craft);
                candidates.push_back({craft->getFlightOrder(), craft->getHasIntercepted()});
            }
        }
        const int picked = pickShipInterceptor(candidates);
        if (picked >= 0) {
            interceptor = launched[static_cast<size_t>(picked)];
        }
    }
    if (interceptor != nullptr) {
        // The mark is passed to pickShipInterceptor with the craft's flight order when later shots
        // choose their interceptor.
        interceptor->setHasIntercepted(true);
        if (getGameDb() != nullptr && interceptor->getCraftModel() != nullptr) {
            gamedb::updateGameSmallCraftCombat(*getGameDb(), interceptor->getCraftModel());
        }
        fireAnimStep.actingCraft = interceptor;
        const std::string craftName =
            interceptor->getCraftModel() != nullptr ? interceptor->getCraftModel()->getCraftName() : "";
        // Experience and the pilot's log line are for the player's craft; an enemy interception
        // gets just the general line below.
        if (t == playerShipSprite && interceptor->getCraftPilot() != nullptr) {
            const int experience = rollHalfToFull(6);
            if (regionMap != nullptr) {
                regionMap->awardCrewXp(interceptor->getCraftPilot()->getGameCharacterId(), experience);
            }
            appendCombatLog(formatText("Flying a %s, %s intercepts a capital ship weapon and gains %d Experience.",
                                       craftName.c_str(), interceptor->getCraftPilot()->getDisplayName().c_str(),
                                       experience));
        }
        step.firstValue = -2;
        appendCombatLog("* " + aName + " fired " + w->getWeaponName() + " at " + tName + " but was intercepted by " +
                        craftName);
    } else if (wouldHit) {
        step.firstValue = 1;
        appendCombatLog("* " + aName + " fired " + w->getWeaponName() + " and hit " + tName + " (" +
                        std::to_string(attack) + " vs " + std::to_string(defence) + ")");
    } else {
        step.firstValue = -1;
        appendCombatLog("* " + aName + " fired " + w->getWeaponName() + " but missed " + tName + " (" +
                        std::to_string(attack) + " vs " + std::to_string(defence) + ")");
    }
    // The critical is drawn for every shot, but resolveWeaponHit returns on a miss or an
    // interception before it reads the value.
    step.secondValue = shipShotCritical(percentDraw(), effA->getCritBonus(), w->getCritChance()) ? 1 : 0;
    // This must be in place before the animation starts: onShipFigureEvent compares the acting
    // ship's figure with the one that raised the event, and would otherwise drop the shot's
    // effects.
    fireAnimStep.actingShip = step.actingShip;
    fireAnimStep.otherShip = step.otherShip;
    fireAnimStep.weapon = step.weapon;
    fireAnimStep.firstValue = step.firstValue;
    fireAnimStep.secondValue = step.secondValue;
    if (auto* figure = dynamic_cast<spine::SkeletonAnimation*>(a->getFigure())) {
        // Every type but the torpedo uses the gun animation; fast combat has its own variant for
        // torpedoes alone.
        const char* animation = w->getWeaponType() != kShipWeaponTorpedo ? "Fire Guns"
                                : isFastCombat()                         ? "Fire Torp Fast"
                                                                         : "Fire Torp";
        // A figure without the animation only logs its name.
        figure->setAnimation(0, animation, false);
    }
    priorityStepQueue.push(step);
    showFloatingNotice(a, 0, w->getPngPath() + ".png", "Firing " + w->getWeaponName() + "!!");
    pauseSteps(0.75f, false);
}

// Turns a queued result into damage. Hull loss applies at once, while component damage is pooled
// for resolveTurnEndDamage. The pending combat may be missing, since it is needed just for the
// hostility change.
void KVCombatShip::resolveWeaponHit(CombatShipStep& step)
{
    KVMapShipSprite* a = step.actingShip.get();
    KVMapShipSprite* t = step.otherShip.get();
    KVEShipWeaponModel* w = step.weapon.get();
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (a == nullptr || t == nullptr || w == nullptr || t->getGameShip() == nullptr) {
        return;
    }
    // Missed and intercepted shots end here with a flash text, so they neither mark a weapon hit
    // for the turn nor reach the damage roll.
    if (step.firstValue == -2 || step.firstValue == -1) {
        if (t->getFigure() != nullptr) {
            showFlashText(step.firstValue == -2 ? "Intercepted!" : "Miss!", t->getFigure()->getPosition(),
                          "fonts/font_kv2_numbers_red.fnt");
        }
        return;
    }
    a->combatTurn().weaponHitThisTurn = true;
    KVEShipEffectModel* effA = totalsOf(a);
    KVEShipEffectModel* effT = totalsOf(t);
    // The bonus is a percentage: 25 gives a factor of 1.25 and -20 gives 0.8.
    const float f = static_cast<float>(effA->getDamageBonus()) / 100.0f + 1.0f;
    ShipHitInput hit;
    hit.raw = rollShipWeaponBase(w->getDamage(), w->getDamageDice(), f);
    hit.armor = (t->getShipType() != nullptr ? t->getShipType()->getBaseArmor() : 0) +
                (t->getShipSummary() != nullptr ? t->getShipSummary()->getArmorBonus() : 0);
    hit.armorEffectBonus = effT->getArmorBonus();
    // The deflection from effects is already summed in here, whereas the armor from effects is
    // handed over apart from the ship's own armor.
    hit.deflection = (t->getShipType() != nullptr ? t->getShipType()->getBaseDeflection() : 0) +
                     (t->getShipSummary() != nullptr ? t->getShipSummary()->getDeflectionBonus() : 0) +
                     effT->getDeflectionBonus();
    // Radiation and void damage add the weapon's value to the attacker's effects and are set
    // against the resistance from the target's effects.
    hit.radDamage = w->getRadDamage() + effA->getRadDamage();
    hit.radResistance = effT->getRadRes();
    hit.voidDamage = w->getVoidDamage() + effA->getVoidDamage();
    hit.voidResistance = effT->getVoidRes();
    hit.critical = step.secondValue == 1;
    hit.ap = w->getAp();
    const ShipHitDamage damage = rollShipHitDamage(hit);
    const int hull = damage.hull;
    const int component = damage.component;
    // The log shows the damage after armor, which is a separate value from the hull loss applied
    // below. The soak is a share, so 0.5 reads as 50%.
    appendCombatLog("* " + std::to_string(damage.afterArmor) + " Damage to Hull (" +
                    std::to_string(effA->getDamageBonus()) + "% bonus), soaked by " +
                    std::to_string(static_cast<int>(damage.soak * 100.0f)) + "% Armor!");
    const bool critical = hit.critical;
    if (critical) {
        // Counted for the end of the turn: applyComponentDamage spends one for each compartment it
        // draws, to steer the strike toward certain types.
        t->combatTurn().criticalHitsTaken += 1;
    }
    KVEGameShipModel* row = t->getGameShip();
    // The hull stops at 0: 40 hull hit for 55 is left with 0, which the check below takes as
    // destroyed.
    row->setHull(std::max(row->getHull() - hull, 0));
    showDamageNumber(t, hull, critical);
    t->combatTurn().componentDamagePool += component;
    // A destroyed ship ends the step here, so it costs no hostility and receives no crippling
    // effect.
    if (row->getHull() == 0) {
        checkCombatEnd();
        return;
    }
    if (hull > 0 && pending != nullptr) {
        pending->setHostilityIndex(clampHostility(pending->getHostilityIndex() - 2));
    }
    // A crippling effect needs real hull damage; a hit that the armor soaked up entirely cannot
    // lay one.
    if (w->getEffectChance() > 0 && hull > 0 && percentDraw() < w->getEffectChance()) {
        // The duration is a roll on the weapon's AP value plus 2 turns. It is rolled before the
        // choice, so the draw is used up even if no effect is chosen.
        const int turns = rollDie(w->getAp()) + 2;
        const int chosen = chooseCripplingEffect(t, w);
        if (chosen > 0) {
            addShipEffect(chosen, turns, t);
            appendCombatLog(std::string("> ") + weaponEffectText(chosen));
            showFloatingNotice(a, 0, weaponEffectIcon(chosen),
                               std::string("Crippling Hit debuffs enemy with ") + weaponEffectName(chosen) + "!");
        }
    }
}

int KVCombatShip::chooseCripplingEffect(KVMapShipSprite* t, KVEShipWeaponModel* w)
{
    const std::array<int, 3> candidates = w->getCripplingEffects();
    // Looks for the id among the effects on the target; a ship without an effect list has none
    // active.
    auto active = [t](int id) {
        for (unsigned i = 0; t->getEffects() != nullptr && i < t->getEffects()->count(); ++i) {
            auto* effect = dynamic_cast<KVEShipEffectModel*>(t->getEffects()->objectAtIndex(i));
            if (effect != nullptr && effect->getId() == id) {
                return true;
            }
        }
        return false;
    };
    // The flags must stand in the same order as the candidates, since each one tells whether the
    // id at its position is already on the target.
    return pickCripplingEffect(candidates, {active(candidates[0]), active(candidates[1]), active(candidates[2])});
}

// Puts an effect in three places that must agree: a stored row, the ship's list and its totals. If
// a database, the ship or the effect's data is missing, nothing is changed at all.
void KVCombatShip::addShipEffect(int effectId, int turns, KVMapShipSprite* ship)
{
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    if (data == nullptr || db == nullptr || ship == nullptr || ship->getGameShip() == nullptr) {
        return;
    }
    KVEShipEffectModel* effect = data->readShipEffect(effectId);
    if (effect == nullptr) {
        return;
    }
    // The duration given by the caller replaces the one read with the effect, both on the live
    // effect and in the stored row.
    effect->setActiveTurns(turns);
    KVEGameShipEffectModel* row = KVEGameShipEffectModel::create();
    row->setEffectType(effect->getId());
    row->setActiveTurns(turns);
    row->setGameShipId(ship->getGameShip()->getId());
    // The stored row's id lets a purge take this one effect off again.
    effect->setGameShipEffectId(gamedb::insertGameShipEffect(*db, row));
    if (ship->getEffects() == nullptr) {
        ship->setEffects(sg::SGArray::create());
    }
    ship->getEffects()->addObject(effect);
    totalsOf(ship)->addEffect(effect);
    // Comes last, so the limits are worked out with the effect already in both the list and the
    // totals.
    ship->updateShipLimits();
}

// The craft's counterpart of addShipEffect. It keeps no row id on the effect and has no limits to
// refresh, and the craft must already have its effect list and totals, as neither is created here.
void KVCombatShip::addCraftEffect(int effectId, int turns, KVCombatCraftSprite* craft)
{
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    if (data == nullptr || db == nullptr || craft == nullptr || craft->getCraftModel() == nullptr) {
        return;
    }
    KVEShipEffectModel* effect = data->readShipEffect(effectId);
    if (effect == nullptr) {
        return;
    }
    effect->setActiveTurns(turns);
    KVEGameSmallCraftEffectModel* row = KVEGameSmallCraftEffectModel::create();
    row->setEffectType(effect->getId());
    row->setActiveTurns(turns);
    row->setGameSmallCraftId(craft->getCraftModel()->getId());
    gamedb::insertGameSmallCraftEffect(*db, row);
    craft->getCraftEffectList()->addObject(effect);
    craft->getCraftEffects()->addEffect(effect);
}

// Settles the turn's pooled component damage, first on the enemy and then on the player, with a
// chance of crew experience between them. The end of combat is checked once, after both ships have
// been struck.
void KVCombatShip::resolveTurnEndDamage(CombatShipStep&)
{
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    for (KVMapShipSprite* ship : {enemyShipSprite, playerShipSprite}) {
        if (ship != nullptr) {
            // Lasting component damage joins the pool of the turn's hits, so a ship that was not
            // shot at can still lose components.
            ship->combatTurn().componentDamagePool += totalsOf(ship)->getDotComponent();
        }
    }
    auto strike = [this, db](KVMapShipSprite* ship) {
        if (ship == nullptr || ship->getGameShip() == nullptr) {
            return;
        }
        KVEShipEffectModel* totals = totalsOf(ship);
        const int pool = ship->combatTurn().componentDamagePool;
        // Crew or morale damage over time is reason enough with an empty pool:
        // applyComponentDamage then skips the compartments and goes straight to the wounds.
        if (pool > 0 || totals->getDotComponent() > 0 || totals->getDotCrew() > 0 || totals->getDotMorale() > 0) {
            if (db != nullptr) {
                // resolveWeaponHit changes the hull on the model; the row is written here, before
                // the component damage is worked out.
                gamedb::updateGameShipCombat(*db, ship->getGameShip());
            }
            applyComponentDamage(ship, pool);
        }
    };
    strike(enemyShipSprite);
    // Experience can come in combat turns 3 to 9, on an even chance.
    if (pending != nullptr && pending->getCombatTurn() > 2 && pending->getCombatTurn() < 10 &&
        nextRandomValue() % 2 == 0) {
        const int count = rollDie(3);
        const int amount = rollDie(3);
        if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
            regionMap->getTurnProcessor()->gainCrewExperience(amount, count);
        }
    }
    strike(playerShipSprite);
    checkCombatEnd();
}

// Works in stages: the damage breaks compartments, the broken compartments and the ship's effects
// set the number and size of the wounds, the wounds fall on the crew, and the captain's strip is
// redrawn. The ship must have its game ship, which the caller checks.
void KVCombatShip::applyComponentDamage(KVMapShipSprite* ship, int damage)
{
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    KVEGameShipModel* row = ship->getGameShip();
    KVEShipEffectModel* totals = totalsOf(ship);
    KVShipCombatTurn& turn = ship->combatTurn();
    const int combatTurn = pending != nullptr ? pending->getCombatTurn() : 0;
    const bool enemy = row->getShipPlayerId() == kEnemySide;
    const std::string shipName = row->getDisplayName();

    // Starting at 1 means that somebody is wounded even when no compartment is struck, unless an
    // effect lowers the count.
    int woundCount = 1;
    int crewDamage = 0;
    int spiritDamage = 0;
    int deaths = 0;
    bool heavy = false;
    // The hull test also protects the division by the hull below.
    if (damage > 0 && row->getHull() > 0) {
        const int deflection = ship->getShipType() != nullptr ? ship->getShipType()->getBaseDeflection() : 0;
        const float soak = shipSoakShare(deflection, kShipDeflectionFactor, totals->getDeflectionBonus());
        const int afterSoak = shipDamageAfterSoak(damage, soak);
        const float mass = ship->getShipType() != nullptr ? static_cast<float>(ship->getShipType()->getBaseMass()) : 0.0f;
        // The budget is a mass of compartments to break: the ship's mass times the share of its
        // remaining hull that the damage makes up. Mass 4000, 50 damage and hull 200 give 1000; at
        // hull 100 the same damage gives 2000, so a battered ship loses more.
        int budget = static_cast<int>(mass * (static_cast<float>(afterSoak) / static_cast<float>(row->getHull())));
        bool engineHit = false;
        int tries = 0;
        sg::SGArray* compartments = ship->getCompartments();
        const int count = compartments != nullptr ? static_cast<int>(compartments->count()) : 0;
        // Stops when the budget is spent or after five tries. Compartments are drawn at random
        // with repeats, so one may be struck twice.
        while (budget > 0 && tries < 5 && count > 0) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(randomBelow(count)));
            if (c == nullptr) {
                ++tries;
                continue;
            }
            if (c->getComponentDamage() > kSparedComponent) {
                // A coin flip decides whether passing over a wrecked compartment costs a try, so a
                // ship with nothing but wrecks still runs out of tries.
                if (nextRandomValue() % 2 == 0) {
                    ++tries;
                }
                continue;
            }
            // A critical adds a wound and holds out for types 1, 3, 7 and 9, or type 4 of size 3.
            // Another type is drawn again without costing a try or budget. Each draw spends one
            // critical, so the insistence ends when they run out.
            if (turn.criticalHitsTaken > 0) {
                --turn.criticalHitsTaken;
                ++woundCount;
                const int type = c->getComponentType();
                if (!(type == 1 || type == 3 || type == 7 || type == 9 || (type == 4 && c->getComponentSize() == 3))) {
                    continue;
                }
            }
            int percent = 0;
            // Small compartments lose more of themselves and large ones wound more people: size 1
            // takes 31 to 40 percent, size 2 takes 21 to 30 with one extra wound, size 3 takes 16
            // to 25 with two.
            switch (c->getComponentSize()) {
            case 1:
                percent = 31 + randomBelow(10);
                break;
            case 2:
                percent = 21 + randomBelow(10);
                ++woundCount;
                break;
            case 3:
                percent = 16 + randomBelow(10);
                woundCount += 2;
                break;
            default:
                break;
            }
            percent += totals->getDotComponent();
            switch (c->getComponentType()) {
            // Type 1 hurts the captain directly, apart from the wound draw further down.
            case 1:
                woundCount += 2;
                if (ship->getCaptain() != nullptr) {
                    ship->getCaptain()->takeDamage(rollDie(5));
                }
                spiritDamage += 2;
                break;
            case 3:
                // Type 3 can be damaged once per call. A second draw does no damage, yet still
                // uses a try and its mass of the budget.
                if (engineHit) {
                    // Protection absorbs the first strike and also sets engineHit, so later draws
                    // in this call do nothing to the engine either.
                    percent = 0;
                } else if (totals->getTargetRule() > 0) {
                    engineHit = true;
                    appendCombatLog("* " + shipName + "'s " + c->getComponentName() + " component was PROTECTED from " +
                                    std::to_string(percent) + "% damage!");
                    percent = 0;
                } else {
                    if (enemy) {
                        crewDamage += 5;
                        percent += 2;
                    } else {
                        playSoundEffect(38, false);
                        crewDamage += 4;
                    }
                    // In the first three turns the share is capped at 28, so an intact engine
                    // struck for 38 loses 28 and stays under the 30 at which it starts to burn.
                    if (combatTurn <= 3) {
                        percent = std::min(percent, 28);
                    }
                    engineHit = true;
                    scheduleEngineEffects(row->getShipPlayerId(), false);
                }
                break;
            case 4:
                crewDamage += 5;
                break;
            case 5:
                ++woundCount;
                spiritDamage += 3;
                break;
            default:
                break;
            }
            // Kept to tell further down whether this strike carried an engine across the burning
            // mark.
            const int before = c->getComponentDamage();
            if (percent != 0) {
                const int compartmentMass = std::abs(c->getMass());
                // A budget covering the whole compartment deals the full share, otherwise just a
                // part of it. With budget 300, mass 1200 and 24 percent, a quarter remains, which
                // is 6 percent. A mass of 0 falls in the full branch, as the budget is above 0
                // here, so the division below does not meet it.
                if (budget >= compartmentMass) {
                    c->setComponentDamage(std::min(c->getComponentDamage() + percent, 100));
                    crewDamage += 17;
                    appendCombatLog("* " + shipName + "'s " + c->getComponentName() + " component suffered " +
                                    std::to_string(percent) + "% damage!");
                } else {
                    const int part = static_cast<int>(
                        static_cast<float>(percent) *
                        std::fabs(static_cast<float>(budget) / static_cast<float>(c->getMass())));
                    c->setComponentDamage(std::min(c->getComponentDamage() + part, 100));
                    crewDamage += 7;
                    appendCombatLog("* " + shipName + "'s " + c->getComponentName() + " component took " +
                                    std::to_string(part) + "% damage!");
                }
            }
            // Only the strike that takes the engine from under 30 to over 30 lights the flames: 12
            // to 40 does, 40 to 55 does not. This comes on top of the sputter scheduled above.
            if (c->getComponentType() == 3 && before < 30 && c->getComponentDamage() > 30) {
                scheduleEngineEffects(row->getShipPlayerId(), true);
            }
            // The full mass is charged even for a partial strike, so a compartment heavier than
            // the budget ends the loop: 300 less 1200 is below 0.
            budget -= c->getMass();
            if (db != nullptr && db->getDb() != nullptr) {
                const std::string update = "UPDATE ShipDeckCompartment SET componentDamage=" +
                                           std::to_string(c->getComponentDamage()) +
                                           " WHERE _id=" + std::to_string(c->getId()) + ";";
                db->getDb()->execDML(update.c_str());
            }
            // Once set it stays set, so one badly damaged compartment is enough to refresh the
            // components at the end.
            heavy = heavy || c->getComponentDamage() > kHeavyDamage;
            ++tries;
        }
    }
    const double hostileIndex = getGameData() != nullptr ? getGameData()->getHostileIndex() : 1.0;
    // The difficulty factor scales the size of the wounds but not their number, and fractions are
    // cut off: 23 at 1.5 becomes 34.
    crewDamage = static_cast<int>(crewDamage * hostileIndex);
    spiritDamage = static_cast<int>(spiritDamage * hostileIndex);
    bool woundsReduced = false;
    const int dotCrew = totals->getDotCrew();
    // A positive value adds to the damage, and one of 5 or less also brings five more wounds. A
    // negative one is a percentage off: -25 turns 4 wounds into 3 and 40 crew damage into 30.
    if (dotCrew > 0) {
        if (dotCrew <= 5) {
            woundCount += 5;
        }
        crewDamage += dotCrew;
    } else if (dotCrew < 0) {
        const float g = 1.0f - static_cast<float>(std::abs(dotCrew)) / 100.0f;
        woundCount = static_cast<int>(static_cast<float>(woundCount) * g);
        crewDamage = static_cast<int>(static_cast<float>(crewDamage) * g);
        woundsReduced = true;
    }
    const int dotMorale = totals->getDotMorale();
    if (dotMorale > 0) {
        if (dotMorale <= 5) {
            woundCount += 5;
        }
        spiritDamage += dotMorale;
    } else if (dotMorale < 0) {
        const float g = 1.0f - static_cast<float>(std::abs(dotMorale)) / 100.0f;
        // The number of wounds is cut once at most: if the crew effect has already lowered it, the
        // morale effect reduces just the spirit damage.
        if (!woundsReduced) {
            woundCount = static_cast<int>(static_cast<float>(woundCount) * g);
        }
        spiritDamage = static_cast<int>(static_cast<float>(spiritDamage) * g);
    }
    // Any crew damage at all is raised by 5, so the wound die has at least 6 sides; a value of 0
    // stays 0.
    if (crewDamage > 0) {
        crewDamage += 5;
    }
    const int gameTurn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    KVETalentModel* saving =
        db != nullptr ? gamedb::readShipTalentRandomByAction(*db, gameTurn, kSavingTalentAction, ship->getShipId())
                      : nullptr;
    // An id of -1 stands for no talent found. The one held can rescue a single member in this
    // call.
    bool savingHeld = saving != nullptr && saving->getId() != -1;
    sg::SGDictionary* crew = ship->getCrew();
    sg::SGArray* launched = enemy ? enemyCraft : playerCraft;
    // A wound picks a member by position among those still aboard.
    while (woundCount > 0 && crew != nullptr && crew->count() > 0) {
        // Gathered afresh for every wound, so changes that resolveFallenCrew makes to the crew are
        // seen. The same member may be drawn more than once.
        std::vector<KVEGameCharacterModel*> aboard;
        SGDICT_FOREACH(crew, element)
        {
            if (auto* one = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                aboard.push_back(one);
            }
        }
        if (aboard.empty()) {
            break;
        }
        KVEGameCharacterModel* member = aboard[static_cast<size_t>(randomBelow(static_cast<int>(aboard.size())))];
        const bool captain = member->getCrewTypeId() == 1;
        // In the first turn the captain takes no wound, but what the turn's
        // hits already cost him is saved, or meets the fatal wound, below.
        if (!(captain && combatTurn <= 1)) {
            // Someone out flying a launched craft cannot be hurt aboard. The wound still counts as
            // spent, otherwise a crew made up of pilots would keep the loop going. The query is
            // skipped while the side has no craft out.
            if (launched != nullptr && launched->count() > 0 && db != nullptr && db->getDb() != nullptr) {
                const std::string flying = "SELECT COUNT(_id) FROM GameSmallCraft WHERE gameCharacterId = " +
                                           std::to_string(member->getId()) + " AND gameShipId = " +
                                           std::to_string(ship->getShipId()) + " AND craftLaunched=1;";
                if (db->getDb()->execScalar(flying.c_str(), 0) > 0) {
                    --woundCount;
                    continue;
                }
            }
            int hp = rollDie(crewDamage);
            int sp = rollDie(spiritDamage);
            // The captain and crew type 2 have their losses capped: a roll of 48 health costs the
            // captain 25, a type 2 member 35 and anyone else the full 48.
            if (captain) {
                hp = std::min(hp, 25);
                sp = std::min(sp, 10);
            } else if (member->getCrewTypeId() == 2) {
                hp = std::min(hp, 35);
                sp = std::min(sp, 17);
            }
            member->takeDamage(hp);
            member->loseSpirit(sp);
        }
        if (member->getHealth() > 0) {
            if (db != nullptr) {
                gamedb::updateCharacterHealthSpirit(*db, member);
            }
        } else if (savingHeld && saving->getResultType() == kSavesLife) {
            // Cleared first, so the next fatal wound finds no talent left.
            savingHeld = false;
            KVEGameCharacterModel* owner = ship->getCrewMember(saving->getGameCharacterId());
            // Health after the rescue is the owner's skill, three times the medical rating, and
            // 20. Skill 8 and rating 5 give 8 + 15 + 20 = 43; an owner who is not found among the
            // crew adds 0.
            const int restored = (owner != nullptr ? owner->getSkillByKey(saving->getSkillType()) : 0) +
                                 3 * (ship->getShipSummary() != nullptr ? ship->getShipSummary()->getMedicalRating()
                                                                        : 0) +
                                 20;
            const std::string ownerName = owner != nullptr ? owner->getDisplayName() : "";
            member->setHealth(restored);
            if (db != nullptr) {
                gamedb::updateCharacterHealthSpirit(*db, member);
                gamedb::updateGameTalentUsedTurn(*db, gameTurn, saving->getGameTalentId());
            }
            if (!enemy) {
                appendCombatLog(ownerName + "'s " + saving->getTalentName() + " Talent saved " +
                                member->getDisplayName() + " from imminent death, restoring HP to " +
                                std::to_string(restored) + ".");
                addCaptainsLog(15, ownerName + "'s " + saving->getTalentName() + " Talent saved " +
                                       member->getDisplayName() + " from imminent death during a ship combat.");
            }
        } else {
            // A saving talent of another kind saves no one: the member
            // meets the fatal wound as though none were held.
            if (resolveFallenCrew(ship, member)) {
                ++deaths;
            }
        }
        // Drawing the captain ends the round, and the wounds still left lapse.
        if (captain) {
            break;
        }
        --woundCount;
    }
    // The dead no longer work their jobs; without new sums the ratings of the next shots would
    // still include their skills.
    if (deaths > 0 && db != nullptr) {
        ship->setCrewJobSkills(gamedb::sumShipCrewJobSkills(*db, ship->getShipId()));
    }
    // Fetched after the wounds, so the strip shows what they left him with.
    KVEGameCharacterModel* captain = ship->getCaptain();
    updateHullBar(ship, 0);
    // The captain's strip in the header follows the wounds: 0 of 100
    // without a captain. Each side's strip keeps the colour it was made in.
    const int captainHealth = captain != nullptr ? captain->getHealth() : 0;
    const int captainMaximum = captain != nullptr ? captain->getMaxHealth() : 100;
    if (auto* bar = dynamic_cast<sg::extension::SGScale9Sprite*>(enemy ? enemyCaptainHpBar : playerCaptainHpBar)) {
        updateProgressBar(bar, static_cast<float>(captainHealth), static_cast<float>(captainMaximum), enemy ? 5 : 4,
                          headerBarWidth - 125, false, false, false, 0);
    }
    if (sg::SGLabelBMFont* label = enemy ? enemyCaptainHpLabel : playerCaptainHpLabel) {
        label->setString((std::to_string(captainHealth) + " HP").c_str());
    }
    if (heavy) {
        refreshShipComponents(ship);
    }
}
