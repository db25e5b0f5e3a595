// Support talents a ship uses on itself in a fight: a buff, then healing of
// the wounded, repairs of the engine, the weapons or any component, the
// crew's morale, and purges of crippling effects and enemy debuffs. A talent
// that finds nothing to repair, or whose purge finds its effects or craft
// gone, did not activate and stays ready.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/SmallCraft.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The Result constants are compared with a talent's result type: the two repair values choose what
// is mended, the purge values choose a case in applyTalentSupport. The component and effect
// constants belong to other number ranges, so equal values between the groups would mean nothing.
constexpr int kWeaponComponent = 4;
constexpr int kRepairEngineResult = 20;
constexpr int kRepairWeaponsResult = 21;
constexpr int kPurgeBothResult = 7;
constexpr int kPurgeDebuffsResult = 30;
constexpr int kPurgeCraftResult = 33;
constexpr int kDebuffEffect = 6;
constexpr const char* kResultFont = "fonts/font_body_gold.fnt";
constexpr int kResultLabelZ = 22;

// Returns the compartments in the order of the ship's array, and that order decides who is
// repaired first when a limit cuts the work short. The pointers are borrowed from the ship's array
// and are meant for use within one call. A ship without an array gives an empty list.
std::vector<KVEShipDeckCompartmentModel*> compartmentsOf(KVMapShipSprite* ship)
{
    std::vector<KVEShipDeckCompartmentModel*> all;
    for (unsigned i = 0; ship->getCompartments() != nullptr && i < ship->getCompartments()->count(); ++i) {
        if (auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(ship->getCompartments()->objectAtIndex(i))) {
            all.push_back(c);
        }
    }
    return all;
}

// Lowers the compartment's damage by the amount, not below 0, and saves it.
void repairCompartment(CCGGameDb* db, KVEShipDeckCompartmentModel* compartment, int amount)
{
    // With an amount of 25, damage of 80 falls to 55 and damage of 10 falls to 0. The model is set
    // first because the next line saves the value read back from it, which keeps the row and the
    // model equal.
    compartment->setComponentDamage(std::max(compartment->getComponentDamage() - amount, 0));
    gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), compartment->getComponentDamage());
}

}  // namespace

// Shows a short floating text over the ship and returns at once; the fight does not wait for it.
// The scene keeps no pointer to the label.
void KVCombatShip::showSupportResult(KVMapShipSprite* ship, const std::string& text)
{
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), kResultFont);
    if (label == nullptr) {
        return;
    }
    // The label starts invisible so that it does not flash at full strength before the fade-in
    // takes hold.
    label->setOpacity(0);
    if (ship != nullptr && ship->getFigure() != nullptr) {
        label->setPosition(ship->getFigure()->getPosition());
    }
    addChild(label, kResultLabelZ);
    // The label lives two seconds, 0.25 in, 1.5 held and 0.25 out, and then takes itself out of
    // the scene. Without the last action an invisible label would remain for each talent used.
    label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.5f),
                                            sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
}

// The result tells applyTalentSupport whether the talent counts as used: true only if some engine
// damage was taken off.
bool KVCombatShip::repairSupportEngine(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder,
                                       int amount)
{
    int repaired = 0;
    for (KVEShipDeckCompartmentModel* compartment : compartmentsOf(ship)) {
        if (compartment->getComponentType() != kEngineComponent || compartment->getComponentDamage() <= 0) {
            continue;
        }
        // With several engines the last one's repair is told.
        repaired = std::min(amount, compartment->getComponentDamage());
        repairCompartment(getGameDb(), compartment, amount);
    }
    // The label appears in either outcome and reads 0% when no engine was damaged; only the log
    // lines differ.
    showSupportResult(ship, panelText("Repaired Engine %d%%", repaired));
    if (repaired > 0) {
        appendCombatLog(panelText("%s's %s repaired the ship's Void Engine by %d%%.", holder.c_str(),
                                  talent->getTalentName().c_str(), repaired));
        return true;
    }
    appendCombatLog(panelText("The ship's engine is in perfect condition and does not required repair. %s's %s "
                              "Talent did not activate.",
                              holder.c_str(), talent->getTalentName().c_str()));
    return false;
}

bool KVCombatShip::repairSupportWeapons(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder,
                                        int amount)
{
    // For a draw of 0 or more the limit lies between 2 and 5. Both passes stop only once count
    // exceeds it, which makes 3 to 6 repairs. The draw is made before looking for damage, so the
    // rules' random sequence moves on by one even if the talent does not activate.
    const int limit = 2 + nextRandomValue() % 4;
    int count = 0;
    int revived = 0;
    std::string repairedList;
    std::string revivedList;
    const std::vector<KVEShipDeckCompartmentModel*> all = compartmentsOf(ship);
    // Offline weapons first, then every damaged one, the first pass's
    // included: together at most limit + 1 repairs.
    for (KVEShipDeckCompartmentModel* weapon : all) {
        if (count > limit) {
            break;
        }
        if (weapon->getComponentType() != kWeaponComponent ||
            weapon->getComponentDamage() < KVMapShipSprite::kDisabledDamage) {
            continue;
        }
        repairCompartment(getGameDb(), weapon, amount);
        // Tested again after the repair: the weapon was at or above the disabling damage a moment
        // ago, so being below it now means that this repair brought it back. Weapons that are
        // still offline go into the ordinary list.
        if (weapon->getComponentDamage() < KVMapShipSprite::kDisabledDamage) {
            ++revived;
            revivedList += weapon->getComponentName() + ", ";
        } else {
            repairedList += weapon->getComponentName() + ", ";
        }
        ++count;
    }
    // The count carries over, so this pass gets only what the first one left of the limit. A
    // weapon that still has damage after the first pass is mended again: with an amount of 20 it
    // loses up to 40 in all, counts as two repairs and is named once for each.
    for (KVEShipDeckCompartmentModel* weapon : all) {
        if (count > limit) {
            break;
        }
        if (weapon->getComponentType() != kWeaponComponent || weapon->getComponentDamage() <= 0) {
            continue;
        }
        repairCompartment(getGameDb(), weapon, amount);
        repairedList += weapon->getComponentName() + ", ";
        ++count;
    }
    // No weapon had damage, so nothing was saved and no label is shown; false keeps the talent
    // ready.
    if (count == 0) {
        appendCombatLog(panelText("No ship weapons were damaged and required repairs. %s's %s Talent did not "
                                  "activate.",
                                  holder.c_str(), talent->getTalentName().c_str()));
        return false;
    }
    // Each name was added with a comma and a space behind it, and the last pair has to go before
    // the lists are put in brackets.
    dropLastTwo(repairedList);
    dropLastTwo(revivedList);
    showSupportResult(ship, panelText("Repaired %d Weapons for %d%%", count, amount));
    // The noun follows its count in the formatter; the verbs follow it here.
    const std::string tail =
        revived > 1    ? panelText("%d weapons (%s) that were offline are now ready to fire again.", revived,
                                   revivedList.c_str())
        : revived == 1 ? panelText("%d weapon (%s) that was offline is now ready to fire again.", revived,
                                   revivedList.c_str())
                       : std::string();
    appendCombatLog(panelText("%s's %s repaired up to %d%% damage to %d components (%s). %s", holder.c_str(),
                              talent->getTalentName().c_str(), amount, count, repairedList.c_str(), tail.c_str()));
    return true;
}

bool KVCombatShip::repairSupportComponents(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder,
                                           int amount)
{
    // A limit of 2 to 4 for a draw of 0 or more. Here the loop stops as soon as count reaches it,
    // so unlike the weapons' repair the limit is the exact maximum.
    const int limit = 2 + nextRandomValue() % 3;
    int count = 0;
    std::string list;
    // One pass over components of every type, engines and weapons included, so each is mended at
    // most once. Undamaged ones are skipped without using up the limit.
    for (KVEShipDeckCompartmentModel* compartment : compartmentsOf(ship)) {
        if (count >= limit) {
            break;
        }
        if (compartment->getComponentDamage() <= 0) {
            continue;
        }
        repairCompartment(getGameDb(), compartment, amount);
        list += compartment->getComponentName() + ", ";
        ++count;
    }
    if (count == 0) {
        appendCombatLog(panelText("No components were damaged and required repairs. %s's %s Talent did not activate.",
                                  holder.c_str(), talent->getTalentName().c_str()));
        return false;
    }
    dropLastTwo(list);
    showSupportResult(ship, panelText("Repaired %d components for %d%%", count, amount));
    appendCombatLog(panelText("%s's %s repaired up to %d%% of damage to %d components (%s).", holder.c_str(),
                              talent->getTalentName().c_str(), amount, count, list.c_str()));
    return true;
}

// Note the order of the arguments: amount is the morale given per pick, count the number of picks.
// The caller passes the holder's skill as the first and the talent's heals as the second.
void KVCombatShip::restoreSupportMorale(KVMapShipSprite* ship, int amount, int count)
{
    if (ship == playerShipSprite) {
        // The player's crew is raised by the turn processor, which is reached through the region
        // map; without either of them nothing is raised.
        KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
        if (turns != nullptr) {
            turns->raiseSpiritOfCrewMembers(amount, count, false);
        }
        return;
    }
    // The enemy's talent lifts the enemy's own crew: as many picks of a
    // random member, each below its maximum gaining the amount.
    std::vector<KVEGameCharacterModel*> crew;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
            crew.push_back(member);
        }
    }
    // Members are drawn with replacement: one may be picked several times, and a pick that falls
    // on a member at full spirit is spent without effect. The test for an empty crew keeps
    // randomBelow from being asked for a number below 0.
    for (int i = 0; i < count && !crew.empty(); ++i) {
        KVEGameCharacterModel* member = crew[static_cast<size_t>(randomBelow(static_cast<int>(crew.size())))];
        if (member->getSpirit() < member->getMaxSpirit()) {
            // The gain stops at the maximum: spirit of 45 with a maximum of 50 and an amount of 10
            // becomes 50. Only members that changed are saved.
            member->setSpirit(std::min(member->getSpirit() + amount, member->getMaxSpirit()));
            gamedb::updateCharacterHealthSpirit(*getGameDb(), member);
        }
    }
}

// Returns how many debuffs were really removed, at most three. It deletes the saved rows and
// leaves the ship's loaded list as it is; applyTalentSupport reloads the effects at its end.
int KVCombatShip::purgeSupportDebuffs(KVMapShipSprite* ship, KVEGameCharacterModel* holder)
{
    const int resilience = holder != nullptr ? holder->getAttResilience() : 0;
    // Both rolls run from 1 to 100 and must fall below their mark. Resilience of 20 gives a second
    // purge on 1 to 59 and one more on 1 to 19. From 34 upward the first roll always succeeds; at
    // 0, or without a holder, neither can, and the limit is 1.
    int most = (nextRandomValue() % 100 + 1) < 3 * resilience ? 2 : 1;
    if (nextRandomValue() % 100 + 1 < resilience) {
        ++most;
    }
    int purged = 0;
    sg::SGArray* effects = ship->getEffects();
    // Runs from the end of the list to its start. The count is turned into an int before 1 is
    // taken off, since an unsigned 0 would wrap around; an empty or missing list starts at -1 and
    // skips the loop.
    for (int i = effects != nullptr ? static_cast<int>(effects->count()) - 1 : -1; i >= 0 && purged < most; --i) {
        auto* effect = dynamic_cast<KVEShipEffectModel*>(effects->objectAtIndex(static_cast<unsigned>(i)));
        if (effect == nullptr) {
            break;
        }
        if (effect->getEffectType() != kDebuffEffect) {
            continue;
        }
        // A debuff whose row another purge has already taken is no longer
        // there to purge.
        if (effect->getGameShipEffectId() > 0 &&
            gamedb::deleteGameShipEffectById(*getGameDb(), effect->getGameShipEffectId()) > 0) {
            ++purged;
        }
    }
    return purged;
}

// Adds up the rows deleted for each craft, so the result counts effects, not craft: two craft with
// two such effects each give 4. A side without a craft list gives 0.
int KVCombatShip::purgeSupportCraft(KVMapShipSprite* ship)
{
    // Every craft figure of the side, in the air or not.
    sg::SGArray* craftList = ship == playerShipSprite ? playerCraft : enemyCraft;
    int purged = 0;
    for (unsigned i = 0; craftList != nullptr && i < craftList->count(); ++i) {
        auto* craft = dynamic_cast<KVCombatCraftSprite*>(craftList->objectAtIndex(i));
        if (craft == nullptr || craft->getCraftModel() == nullptr) {
            continue;
        }
        purged += gamedb::deleteGameSmallCraftEffectByEffectType(*getGameDb(), craft->getCraftModel()->getId(),
                                                                 kCripplingCrewEffect);
    }
    return purged;
}

// Carries out one support step in a fixed order: buff, then healing, repair or morale, then a
// purge by result type, and last the bookkeeping. The parts are not exclusive, so one talent can
// do several. Without a ship, a talent or a database nothing happens, and the talent is not marked
// as used.
void KVCombatShip::applyTalentSupport(CombatShipStep& step)
{
    KVMapShipSprite* ship = step.actingShip.get();
    KVETalentModel* talent = step.talent.get();
    CCGGameDb* db = getGameDb();
    if (ship == nullptr || talent == nullptr || db == nullptr) {
        return;
    }
    // Two separate outcomes: changed asks for the ship's components to be refreshed, activated
    // lets the talent be marked as used. Only the three repairs can clear activated, so a talent
    // that merely buffs, heals or purges counts as used even if its purge removed nothing.
    bool changed = false;
    bool activated = true;
    const std::string& name = talent->getTalentName();
    // The holder is looked up among the acting ship's crew. If the member is not there, the log
    // gets an empty name and the skill counts as 0, but the talent still works with its own heals
    // value.
    KVEGameCharacterModel* holder = ship->getCrewMember(talent->getGameCharacterId());
    const std::string holderName = holder != nullptr ? holder->getDisplayName() : std::string();
    const int skill = holder != nullptr ? holder->getSkillForTalent(talent) : 0;

    if (talent->getEffect() > 0 && talent->getDuration() > 0) {
        addShipEffect(talent->getEffect(), talent->getDuration(), ship);
        appendCombatLog(panelText("> Talent %s applied Buff to Ship for %d Turns", name.c_str(), talent->getDuration()));
    }

    const bool healsHealth = talent->getHealsType() == "HEALS_HP";
    const std::string& skillType = talent->getSkillType();
    // Used by the healing and repair branches: skill 12 and heals 10 give 22. The morale branch
    // below does not use this sum, because there the two numbers have different meanings.
    const int amount = skill + talent->getHeals();
    if (healsHealth && skillType == "SKILLS_DOCTOR") {
        const int rating = ship->getShipSummary() != nullptr ? ship->getShipSummary()->getMedicalRating() : 0;
        // Three crew members per point of medical rating and never fewer than three: a rating of 0
        // or 1 gives 3, a rating of 4 gives 12. The texts below report this number as asked for,
        // not a count of members healed.
        const int count = std::max(3 * rating, 3);
        healMostWounded(ship, count, amount);
        appendCombatLog(panelText("%s Talent healed %d HP for %d crew members.", name.c_str(), amount, count));
        showSupportResult(ship, panelText("Healed %d Crew for +%d HP", count, amount));
    } else if (healsHealth && skillType == "SKILLS_REPAIR") {
        if (talent->getResultType() == kRepairEngineResult) {
            activated = repairSupportEngine(ship, talent, holderName, amount);
        } else if (talent->getResultType() == kRepairWeaponsResult) {
            activated = repairSupportWeapons(ship, talent, holderName, amount);
        } else {
            // Any other result type lands here, the purge values included, so a repair talent can
            // mend components and then purge in the switch below.
            activated = repairSupportComponents(ship, talent, holderName, amount);
        }
        changed = activated;
    } else if (talent->getHealsType() == "HEALS_MP") {
        // Skill is the morale per pick and heals the number of picks: skill 12 and heals 5 mean
        // five picks of +12.
        restoreSupportMorale(ship, skill, talent->getHeals());
        appendCombatLog(panelText("%s Talent restored %d Morale for %d crew members.", name.c_str(), skill,
                                  talent->getHeals()));
        showSupportResult(ship, panelText("Restored +%d Morale to %d Crew", skill, talent->getHeals()));
    }

    // A purge that finds nothing still spends the talent and says so.
    switch (talent->getResultType()) {
    case kPurgeCrewEffects:
        appendCombatLog(
            panelText("> Talent %s purged %d Crippling Crew Effects", name.c_str(),
                      gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingCrewEffect)));
        break;
    case kPurgeShipEffects:
        appendCombatLog(
            panelText("> Talent %s purged %d Crippling Ship Effects", name.c_str(),
                      gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingShipEffect)));
        break;
    case kPurgeBothResult: {
        // The two kinds are deleted by separate calls, and the log line gives their sum.
        const int crew = gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingCrewEffect);
        const int hull = gamedb::deleteGameShipEffectByEffectType(*db, ship->getShipId(), kCripplingShipEffect);
        appendCombatLog(
            panelText("> Talent %s purged %d Crippling Crew and Ship Effects", name.c_str(), crew + hull));
        break;
    }
    case kPurgeDebuffsResult: {
        const int purged = purgeSupportDebuffs(ship, holder);
        // Keeps a true left by a repair in the same step; a purge of 0 must not cancel the refresh
        // that the repair needs.
        changed = changed || purged > 0;
        appendCombatLog(panelText("> Talent %s purged %d Debuffs", name.c_str(), purged));
        break;
    }
    case kPurgeCraftResult: {
        appendCombatLog(panelText("> Talent %s purged %d Crippling Crew Effects from Craft", name.c_str(),
                                  purgeSupportCraft(ship)));
        break;
    }
    default:
        break;
    }
    // A talent whose repair found nothing stays ready. Craft talents are not marked here even when
    // they worked.
    if (activated && talent->getActionType() != kCraftTalentAction) {
        markTalentUsed(talent);
    }
    if (changed) {
        refreshShipComponents(ship);
    }
    // Done on each path that gets this far, whatever changed says: the purges delete effect rows
    // directly in the database, and without the reload the ship would fight on with effects that
    // are already gone.
    reloadShipEffects(ship);
}
