// The boarding talents a won crew fight offers: each strikes the beaten
// ship, its crew or its craft, or gathers what the fight left behind, and is
// counted among the boarding party's follow-up blows unless it is given back.
#include <algorithm>
#include <cstdio>
#include <set>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVKindIcons.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"

namespace {

// Component type that sabotageWeapons looks for among the enemy's compartments; the constant below
// it does the same for the engines in radiationBomb.
constexpr int kBoardWeapon = 4;
constexpr int kBoardEngine = 3;
// Damage percent from which a part counts as disabled. The nearby, weapon and drilling strikes
// pass over parts at or above it, so one at 59 can still be hit and one at 60 cannot.
constexpr int kBoardDisabled = 60;

// Formats are printf-style: a literal percent sign is written twice, and strings go in through
// c_str() because the arguments are handed on as they are.
template <typename... Args>
std::string boardText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// A detail list's trailing ", " goes.
void boardTrim(std::string& detail)
{
    // Cuts the last two characters whatever they are, so it fits only lists whose pieces end in a
    // comma and a space, such as those damageComponent returns. An empty list has nothing to cut
    // and stays empty.
    if (detail.size() > 1) {
        detail.resize(detail.size() - 2);
    }
}

}  // namespace

// Runs one talent from the tap to the rebuilt rows: finds its holder, counts the blow, lets
// applyTalent act, then lays on the talent's lasting effect and stamps the turn it was used. When
// applyTalent answers false, the count is taken back and both the effect and the stamp are
// skipped, so a refused talent is not marked as used.
void KVCombatResolutionVictoryCrew::useTalent(int rowIndex, KVETalentModel* talent)
{
    (void)rowIndex;
    if (talent == nullptr) {
        return;
    }
    // Input stays off while the database and the rows change. Both ways out below turn it on
    // again, and a new early return would have to do the same.
    setInputEnabled(false);
    // A holder who has left the crew since the rows were built cannot act.
    KVEGameCharacterModel* owner = playerShip()->getCrewMember(talent->getGameCharacterId());
    if (owner == nullptr) {
        buildOptionList();
        setInputEnabled(true);
        return;
    }
    // Added before applyTalent runs, since rampage subtracts from the same counter. With 1 blow
    // used this makes 2, and rampage's minus 2 leaves 0; a refused talent instead drops from 2
    // back to 1.
    ++ordersUsed;
    const int skill = owner->getSkillForTalent(talent);
    const bool tookEffect = applyTalent(talent, owner, skill);
    if (!tookEffect) {
        --ordersUsed;
    }
    // The lasting effect does not depend on the result type, so a talent that damages a part can
    // leave one on the beaten ship as well. An effect id of 0 or less means the talent carries
    // none.
    if (tookEffect && talent->getTargetEffect() > 0) {
        KVEGameShipEffectModel* effect = KVEGameShipEffectModel::create();
        effect->setGameShipId(pending()->getCombatShipId());
        effect->setEffectType(talent->getTargetEffect());
        effect->setActiveTurns(talent->getTargetDuration());
        gamedb::insertGameShipEffect(*getGameDb(), effect);
        // Type 0 has no case in applyTalent, so no row has been written for it yet. The row is
        // made here from the effect's description, which is left blank if the effect cannot be
        // read.
        if (talent->getResultType() == 0) {
            KVEShipEffectModel* described = getDataDb()->readShipEffect(talent->getTargetEffect());
            addResult(talent->getTalentName(),
                      boardText("The enemy is debuffed with %s.",
                                described != nullptr ? described->getDescription().c_str() : ""),
                      talent->getPngPath());
        }
    }
    if (tookEffect) {
        gamedb::updateGameTalentUsedTurn(*getGameDb(), getGameData()->getTurn(), talent->getGameTalentId());
    }
    // The blows struck (and the rampage's extra one) go with the talent's
    // step: the screen made again from the save offers no more than remain.
    recordOrders();
    buildOptionList();
    setInputEnabled(true);
}

// Chooses the strike by result type and tells useTalent whether the blow counts. The skill is the
// holder's own for this talent, and the strikes scale their rolls with it, except for rampage,
// which takes none.
bool KVCombatResolutionVictoryCrew::applyTalent(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill)
{
    switch (talent->getResultType()) {
    case 1: return damageNearbyComponent(talent, skill, false);
    case 7: return rampage(talent);
    // The same strike as type 1 with 40 added and its own wording: a skill of 25 deals 65 here,
    // against 25 for type 1.
    case 8: return damageNearbyComponent(talent, skill + 40, true);
    case 18: return crushMorale(talent, skill);
    case 19: return woundCrew(talent, skill);
    case 21: return sabotageWeapons(talent, skill);
    case 22: return stealIntel(talent, owner, skill);
    case 25: return ambush(talent, skill);
    case 27: return disableDamaged(talent, skill);
    case 31: return strikeDockedCraft(talent, owner, skill);
    case 39: return macabreHarvest(talent, skill);
    case 40: return scientificIntel(talent, owner, skill);
    case 41: return radiationBomb(talent, skill);
    // A type without a case counts as having worked, so its blow is spent and useTalent goes on to
    // lay any lasting effect the talent carries.
    default: return true;
    }
}

// Read from the database at each call, so damage that an earlier talent stored through
// damageComponent is seen by the next one.
sg::SGArray* KVCombatResolutionVictoryCrew::enemyCompartments()
{
    return gamedb::readShipDeckCompartments(*getGameDb(), pending()->getCombatShipId());
}

// Joins crew types 1, 2 and 3 into one list in that order, which ambush walks from the front. A
// type that reads as null adds nothing, so the list can come back empty.
sg::SGArray* KVCombatResolutionVictoryCrew::enemyCrew()
{
    sg::SGArray* crew = sg::SGArray::create();
    for (int type = 1; type <= 3; ++type) {
        sg::SGArray* group = gamedb::readGameCharactersByShip(*getGameDb(), pending()->getCombatShipId(), type);
        for (unsigned i = 0; group != nullptr && i < group->count(); ++i) {
            crew->addObject(group->objectAtIndex(i));
        }
    }
    return crew;
}

// Gives the crew in the form randomEnemy draws from. The morale and wounding talents read it once
// and do not shrink it as crew are lost, which is why they keep their own set of those gone.
sg::SGDictionary* KVCombatResolutionVictoryCrew::enemyCrewByMember()
{
    return gamedb::readGameCharactersByShipDict(*getGameDb(), pending()->getCombatShipId());
}

// Answers null for a missing dictionary or an object that is not a crew member; the callers then
// skip that draw and go on with the next.
KVEGameCharacterModel* KVCombatResolutionVictoryCrew::randomEnemy(sg::SGDictionary* crew)
{
    // The engine's pick, not the rules' generator.
    return crew != nullptr ? dynamic_cast<KVEGameCharacterModel*>(crew->randomObject()) : nullptr;
}

// Adds the damage, stores it on both the model and the database row, and returns a fragment for a
// detail list. The fragment gives the amount as rolled, not as capped: 45 on a part at 80 reads as
// 45% and left at 100%. It ends in a comma and a space, which boardTrim takes off the finished
// list.
std::string KVCombatResolutionVictoryCrew::damageComponent(KVEShipDeckCompartmentModel* compartment, int amount)
{
    const int after = std::min(100, compartment->getComponentDamage() + amount);
    compartment->setComponentDamage(after);
    gamedb::updateShipDeckCompartmentDamage(*getGameDb(), compartment->getId(), after);
    return boardText("%d%% to %s left at %d%% Damage, ", amount, compartment->getComponentName().c_str(), after);
}

// Strikes one part other than the compartment named in the pending fight. An undamaged part is
// preferred, and one damaged below 60 is taken only when there is none. The amount is used as
// given, without a roll. The answer is true even when no part qualifies, so the blow is spent then
// too, without a result row.
bool KVCombatResolutionVictoryCrew::damageNearbyComponent(KVETalentModel* talent, int amount, bool deft)
{
    sg::SGArray* parts = enemyCompartments();
    KVEShipDeckCompartmentModel* first = nullptr;
    KVEShipDeckCompartmentModel* second = nullptr;
    for (unsigned i = 0; parts != nullptr && i < parts->count(); ++i) {
        auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(i));
        if (part == nullptr || part->getId() == pending()->getCompartmentId()) {
            continue;
        }
        bool offerSecond = false;
        if (part->getComponentDamage() == 0) {
            // The first undamaged part is taken without a toss, and each later one replaces the
            // holder on a won toss. With an even coin and three such parts, the last is chosen
            // half the time and the other two a quarter each.
            if (first == nullptr || coinFlip()) {
                first = part;
            } else {
                offerSecond = true;
            }
        } else if (part->getComponentDamage() < kBoardDisabled) {
            offerSecond = true;
        }
        if (offerSecond && (second == nullptr || coinFlip())) {
            second = part;
        }
    }
    // Once set, first is never cleared, so second decides only when the ship has no undamaged part
    // outside the skipped compartment.
    KVEShipDeckCompartmentModel* target = first != nullptr ? first : second;
    if (target == nullptr) {
        return true;
    }
    // Kept now because damageComponent overwrites the model's value, and the deft wording gives
    // the damage both before and after.
    const int before = target->getComponentDamage();
    damageComponent(target, amount);
    if (deft) {
        addResult(talent->getTalentName(),
                  boardText("Deft sabotage triggers a disaster in a nearby component. The %s was at %d%% Damage and "
                            "is left at %d%% Damage.",
                            target->getComponentName().c_str(), before, target->getComponentDamage()),
                  talent->getPngPath());
    } else {
        addResult(talent->getTalentName(),
                  boardText("The destructive chain reaction debuffs enemy ship and causes %d%% damage to a %s which "
                            "is left at %d%% Damage.",
                            amount, target->getComponentName().c_str(), target->getComponentDamage()),
                  talent->getPngPath());
    }
    return true;
}

// Takes one rolled amount of morale from several random crew. Talent type 423 makes 5 draws with a
// bonus of 40, other types 4 draws with 30: at type 423 a roll of 12 costs each crew member drawn
// 52. Someone who stays aboard can be drawn again and loses that amount again.
bool KVCombatResolutionVictoryCrew::crushMorale(KVETalentModel* talent, int skill)
{
    const bool strong = talent->getTalentType() == 423;
    const int targets = strong ? 5 : 4;
    const int loss = rollDie(skill) + (strong ? 40 : 30);
    sg::SGDictionary* crew = enemyCrewByMember();
    int surrendered = 0;
    // The pick is drawn from the whole crew every time: one who has left the
    // fight can be drawn again, and that draw then does nothing.
    std::set<int> gone;
    for (int n = 0; n < targets; ++n) {
        KVEGameCharacterModel* pick = randomEnemy(crew);
        if (pick == nullptr || gone.count(pick->getGameCharacterId()) != 0) {
            continue;
        }
        pick->loseSpirit(loss);
        // The breaking point is 25: a member left at 26 stays aboard with the lower morale saved,
        // while one left at 25 surrenders and has their row deleted.
        if (pick->getSpirit() > 25) {
            gamedb::updateCharacterSpirit(*getGameDb(), pick->getGameCharacterId(), pick->getSpirit());
        } else {
            ++surrendered;
            gamedb::deleteGameCharacter(*getGameDb(), pick->getGameCharacterId());
            gone.insert(pick->getGameCharacterId());
        }
    }
    if (surrendered > 0) {
        addResult("Crew Morale Crushed",
                  boardText("Crushed the Morale of %d Crew for %d Morale lost. %d enemy Crew completely surrendered.",
                            targets, loss, surrendered),
                  talent->getPngPath());
    } else {
        addResult("Crew Morale Reduced", boardText("Crushed the Morale of %d Crew for %d Morale lost.", targets, loss),
                  talent->getPngPath());
    }
    return true;
}

// One damage figure is rolled and dealt on each of four random draws: skill 15 and a roll of 8
// give 53. A survivor keeps the reduced health on the model, so a second draw of the same member
// adds to the first wound.
bool KVCombatResolutionVictoryCrew::woundCrew(KVETalentModel* talent, int skill)
{
    const int damage = skill + 30 + rollDie(20);
    sg::SGDictionary* crew = enemyCrewByMember();
    int killed = 0;
    std::set<int> gone;
    for (int n = 0; n < 4; ++n) {
        KVEGameCharacterModel* pick = randomEnemy(crew);
        if (pick == nullptr || gone.count(pick->getGameCharacterId()) != 0) {
            continue;
        }
        pick->takeDamage(damage);
        // Health of 0 already counts as dead. The row is deleted and the id kept in gone, so a
        // later draw of the same member is neither deleted nor counted a second time.
        if (pick->getHealth() > 0) {
            gamedb::updateCharacterHealth(*getGameDb(), pick->getGameCharacterId(), pick->getHealth());
        } else {
            ++killed;
            gamedb::deleteGameCharacter(*getGameDb(), pick->getGameCharacterId());
            gone.insert(pick->getGameCharacterId());
        }
    }
    if (killed > 0) {
        addResult("Enemy Crew Killed",
                  boardText("Wounded %d enemy crew each for %d damage and killing %d.", 4, damage, killed),
                  talent->getPngPath());
    } else {
        addResult("Enemy Crew Injured",
                  boardText("Wounded %d enemy crew each for %d damage but without any fatalities.", 4, damage),
                  talent->getPngPath());
    }
    return true;
}

// Kills one crew member outright, taking the first fitting one in list order, not a random one.
// Talent type 363 hunts crew type 2 and falls back on type 1, the captain, who may survive; the
// other talent types look for crew type 3. With nobody fitting it answers false, and useTalent
// gives the blow back.
bool KVCombatResolutionVictoryCrew::ambush(KVETalentModel* talent, int skill)
{
    // This roll matters only against the captain. It is made before the search, so the die is
    // drawn even when the victim dies outright.
    const int damage = skill + 30 + rollDie(20);
    const bool officerHunt = talent->getTalentType() == 363;
    sg::SGArray* crew = enemyCrew();
    KVEGameCharacterModel* captain = nullptr;
    KVEGameCharacterModel* victim = nullptr;
    for (unsigned i = 0; i < crew->count() && victim == nullptr; ++i) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->objectAtIndex(i));
        if (member == nullptr) {
            continue;
        }
        if (officerHunt) {
            if (member->getCrewTypeId() == 1) {
                // The captain is only remembered here and does not end the search, so that an
                // officer found later in the list is struck first.
                captain = member;
            } else if (member->getCrewTypeId() == 2) {
                victim = member;
            }
        } else if (member->getCrewTypeId() == 3) {
            victim = member;
        }
    }
    if (victim != nullptr) {
        const std::string job = getDataDb()->readJobConfigName(victim->getJobType(), false);
        gamedb::deleteGameCharacter(*getGameDb(), victim->getGameCharacterId());
        if (officerHunt) {
            addResult("Officer Down!",
                      boardText("Ambushed from the shadows, a %s officer was killed outright.", job.c_str()),
                      talent->getPngPath());
        } else if (talent->getTalentType() == 355) {
            addResult("Cut Down!", boardText("In a single deadly slash, a %s was killed outright.", job.c_str()),
                      talent->getPngPath());
        } else {
            addResult("Sniped!", boardText("In a final parting shot, a %s was killed outright.", job.c_str()),
                      talent->getPngPath());
        }
        return true;
    }
    // Reached in an officer hunt only when no officer was found, as the texts say with their
    // missing protective core.
    if (officerHunt && captain != nullptr) {
        if (damage > captain->getHealth()) {
            gamedb::deleteGameCharacter(*getGameDb(), captain->getGameCharacterId());
            addResult("Assassinated the Captain!",
                      "Ambushed from the shadows and with no protective office core, the enemy captain has died!",
                      talent->getPngPath());
        } else {
            captain->takeDamage(damage);
            gamedb::updateCharacterHealth(*getGameDb(), captain->getGameCharacterId(), captain->getHealth());
            addResult("Blooded the Captain!",
                      boardText("Ambushed from the shadows and with no protective office core, the Captain suffered "
                                "%d damage!",
                                damage),
                      talent->getPngPath());
        }
        return true;
    }
    addResult("No Targets in Sight",
              "There are no crew left aboard the enemy ship to make the mistake of stepping into view.",
              talent->getPngPath());
    return false;
}

// Grants one extra blow instead of striking. The flag allows it once: a second try answers false,
// and useTalent then takes back the count it had just added.
bool KVCombatResolutionVictoryCrew::rampage(KVETalentModel* talent)
{
    if (rampageBonusUsed) {
        addResult(talent->getTalentName(), "Demolition Joy can only be used once per boarding victory.",
                  talent->getPngPath());
        return false;
    }
    addResult(talent->getTalentName(),
              "Rampaging Saboteur creates opportunities for more mayhem and destruction before the boarding crew "
              "departs. A third boarding Talent may now be activated!",
              talent->getPngPath());
    // One of the two cancels the count useTalent added for this talent, and the other is the extra
    // blow. The flag must be set along with it, or the talent could add blows without end.
    ordersUsed -= 2;
    rampageBonusUsed = true;
    return true;
}

// Damages a few weapons in compartment order, leaving out those already disabled. It answers true
// even with no weapon hit, so this talent does not give its blow back.
bool KVCombatResolutionVictoryCrew::sabotageWeapons(KVETalentModel* talent, int skill)
{
    // The die of three plus one sets how many weapons may be hit: a roll of 2 allows 3. The loop
    // stops there even if more weapons would qualify.
    const int limit = rollDie(3) + 1;
    sg::SGArray* parts = enemyCompartments();
    int hits = 0;
    std::string detail;
    for (unsigned i = 0; parts != nullptr && i < parts->count() && hits < limit; ++i) {
        auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(i));
        if (part == nullptr || part->getComponentType() != kBoardWeapon || part->getComponentDamage() >= kBoardDisabled) {
            continue;
        }
        // Each weapon gets a roll of its own, made on skill plus 40: a skill of 20 rolls on 60.
        detail += damageComponent(part, rollHalfToFull(skill + 40));
        ++hits;
    }
    boardTrim(detail);
    addResult("Sabotaged Ship Weapons",
              boardText("Decimated the enemy ship's offensive capabilities, sabotaging %d ship weapons (%s).", hits,
                        detail.c_str()),
              talent->getPngPath());
    return true;
}

// Finishes off up to three parts that stand between 40 and 59 damage. Each takes a die roll plus
// 20, so a part at 40 with a roll of 1 ends at 61 and is past the disabling mark of 60.
bool KVCombatResolutionVictoryCrew::disableDamaged(KVETalentModel* talent, int skill)
{
    sg::SGArray* parts = enemyCompartments();
    int hits = 0;
    std::string detail;
    for (unsigned i = 0; parts != nullptr && i < parts->count() && hits < 3; ++i) {
        auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(i));
        if (part == nullptr || part->getComponentDamage() < 40 || part->getComponentDamage() >= kBoardDisabled) {
            continue;
        }
        detail += damageComponent(part, rollDie(skill) + 20);
        ++hits;
    }
    // Without a part in that range nothing has been changed, so the blow is given back and the row
    // explains which parts qualify.
    if (hits == 0) {
        addResult("No 40% Damaged Components",
                  boardText("The %s are best deployed against already damaged components which have at least 40%% "
                            "damage but that aren't already disabled (60%%).",
                            talent->getTalentName().c_str()),
                  talent->getPngPath());
        return false;
    }
    boardTrim(detail);
    // Both formats take the same single number, so one argument serves the singular and the plural
    // title.
    addResult(boardText(hits == 1 ? "%d Component Disabled" : "%d Components Disabled", hits),
              boardText("Drilling devastating %s into an already damaged ship guarantees component shutdown (%s).",
                        talent->getTalentName().c_str(), detail.c_str()),
              talent->getPngPath());
    return true;
}

// Hits every engine whose damage is still below 25, with no limit on their number. If none is that
// intact it answers false and the blow is returned.
bool KVCombatResolutionVictoryCrew::radiationBomb(KVETalentModel* talent, int skill)
{
    sg::SGArray* parts = enemyCompartments();
    std::string detail;
    int hits = 0;
    for (unsigned i = 0; parts != nullptr && i < parts->count(); ++i) {
        auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(i));
        if (part == nullptr || part->getComponentType() != kBoardEngine || part->getComponentDamage() >= 25) {
            continue;
        }
        // At least 10 is dealt, however low the roll: a roll of 7 counts as 10 and takes an engine
        // from 24 to 34.
        const int damage = std::max(rollHalfToFull(skill), 10);
        // The returned fragment is left unused because this talent words its own. Its separators
        // are put between the pieces, so the list needs no boardTrim.
        damageComponent(part, damage);
        // Two engines' fragments are kept apart.
        if (!detail.empty()) {
            detail += ", ";
        }
        detail += boardText("Radiation bomb dealt %d%% to %s", damage, part->getComponentName().c_str());
        ++hits;
    }
    if (hits == 0) {
        addResult("Damaged Void Engine",
                  "An 25% or more damaged and stressed containment field is not vulnerable to directed radiation "
                  "attack. This Talent cannot be used.",
                  talent->getPngPath());
        return false;
    }
    addResult("Void Engine Containment Field Breach",
              boardText("A containment field breach shreds an Engine's ability to power a ship's systems "
                        "effectively. %s.",
                        detail.c_str()),
              talent->getPngPath());
    return true;
}

// Damages the craft still docked on the beaten ship, each by the same share of its own hull.
// Launched craft are out of reach, and if there is nothing docked it answers false so that the
// blow is returned.
bool KVCombatResolutionVictoryCrew::strikeDockedCraft(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill)
{
    // One share is rolled for the whole strike: a roll of 30 gives 0.50, which takes 22 from a
    // craft with a hull of 45, since the fraction is dropped.
    const float factor = static_cast<float>(rollDie(skill) + 20) / 100.0f;
    sg::SGArray* crafts = gamedb::readGameSmallCrafts(*getGameDb(), pending()->getCombatShipId());
    int total = 0;
    int attacked = 0;
    std::string damaged;
    std::string destroyed;
    for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
        auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
        if (craft == nullptr) {
            continue;
        }
        // Counted before the launch test, so that the refusal below can tell a ship whose craft
        // are all away from one that has none.
        ++total;
        if (craft->getCraftLaunched() != 0) {
            continue;
        }
        ++attacked;
        const int hit = static_cast<int>(static_cast<float>(craft->getMaxHull()) * factor);
        craft->setCraftDamage(craft->getCraftDamage() + hit);
        // Damage must exceed the hull to destroy a craft. One at exactly its hull value is kept,
        // and its new damage is saved.
        if (craft->getCraftDamage() > craft->getMaxHull()) {
            destroyed += boardText("Destroyed %s with %d Damage, ", craft->getCraftName().c_str(), hit);
            gamedb::deleteGameSmallCraft(*getGameDb(), craft->getId());
        } else {
            damaged += boardText("%d Damage to %s, ", hit, craft->getCraftName().c_str());
            gamedb::updateGameSmallCraftCombat(*getGameDb(), craft);
        }
    }
    if (attacked == 0) {
        addResult("No Craft to Target",
                  boardText(total > 0 ? "The capital ship has launched all of its craft into the void and they cannot "
                                        "be attacked from here. %s did not activate."
                                      : "The capital ship has no craft to target. %s did not activate.",
                            talent->getTalentName().c_str()),
                  talent->getPngPath());
        return false;
    }
    // Each list that has entries is closed as a sentence of its own, and an empty one stays empty,
    // so the two can be set side by side in the row.
    for (std::string* list : {&damaged, &destroyed}) {
        if (list->size() > 1) {
            boardTrim(*list);
            *list += ". ";
        }
    }
    addResult(talent->getTalentName(),
              boardText("%s' %s wreaks devastation on the enemy craft. %s%s", owner->getDisplayName().c_str(),
                        talent->getTalentName().c_str(), damaged.c_str(), destroyed.c_str()),
              talent->getPngPath());
    return true;
}

// Turns the fallen into cargo worth at least 4 units, whatever the roll. Landed in a zone of type
// 9 it goes into a stash there at full size; otherwise it goes into our hold, cut to the free
// room. The cargo's type and faction depend on whether the beaten ship's faction is 50.
bool KVCombatResolutionVictoryCrew::macabreHarvest(KVETalentModel* talent, int skill)
{
    int haul = std::max(rollHalfToFull(skill), 4);
    const bool rideze = pending()->getCombatFactionId() == 50;
    const int type = rideze ? 51 : 61;
    const int faction = rideze ? 50 : 51;
    KVRegionMap* map = getRegionMap();
    const int landed = map != nullptr ? map->getLandedZoneId() : 0;
    KVEMapZoneModel* zone = landed > 0 ? gamedb::readMapZone(*getGameDb(), landed) : nullptr;
    KVMapShipSprite* own = playerShip();
    // A zone without a positive id is treated as no zone, which leads to the cargo hold instead.
    if (zone != nullptr && zone->getId() > 0 && zone->getZoneType() == 9) {
        KVEStashCargoModel* stash = KVEStashCargoModel::create();
        stash->setMapZoneId(zone->getId());
        stash->setCargoTypeId(type);
        stash->setCargoFactionId(faction);
        stash->setCargoCount(haul);
        stash->setCargoCost(0);
        stash->setCreatedTurn(getGameData()->getTurn());
        gamedb::insertStashCargo(*getGameDb(), stash);
        addResult("Macabre Harvest",
                  boardText("The work is grisly and grueling, but we have extracted %d Xeno Artifacts from the corpses "
                            "of our enemies, which we have stashed here in this wilderness.",
                            haul),
                  talent->getPngPath());
    } else {
        KVEShipComponentModel* summary = own->getShipSummary();
        // A ship without a summary counts as having no hold. With no room the talent answers false
        // before anything is stored or scored.
        const int room = (summary != nullptr ? summary->getHoldsCargo() : 0) - own->getCargoTotal();
        if (room <= 0) {
            addResult("No Time or Space",
                      "Without a wilderness to stash the artifacts or empty space within our cargo hold, there is no "
                      "place to store our grisly harvest.",
                      talent->getPngPath());
            return false;
        }
        // With 50 holds and 45 units aboard, a haul of 9 is cut to 5, and the text then reports 5.
        haul = std::min(haul, room);
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setGameShipId(own->getShip()->getId());
        cargo->setCargoTypeId(type);
        cargo->setCargoFactionId(faction);
        cargo->setCargoCount(haul);
        cargo->setCargoCost(0);
        gamedb::addShipCargo(*getGameDb(), cargo);
        // The row alone would leave the ship's own running total behind, so the same number is
        // added there too.
        own->addToTally(haul);
        addResult("Macabre Harvest",
                  boardText("The work is grisly and grueling, but we have extracted %d Xeno Artifacts from the corpses "
                            "of our enemies, which we have dragged back to our cargo hold.",
                            haul),
                  talent->getPngPath());
    }
    raiseScore(32);
    return true;
}

// Adds one record holding 3 to 10 pieces of intel: a roll of 1 is raised to 3 and a roll of 27
// lowered to 10. The record is filed under faction 50 whatever the beaten ship's faction.
bool KVCombatResolutionVictoryCrew::scientificIntel(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill)
{
    const int count = std::clamp(rollDie(skill), 3, 10);
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    record->setTurnCreated(getGameData()->getTurn());
    record->setRecordCount(count);
    record->setFactionId(50);
    record->setPlanetId(currentPlanetId());
    record->setId(gamedb::insertGameRecord(*getGameDb(), record));
    addResult("Scientific Intel Gained",
              boardText("%s's %s Talent has captured %d Scientific Intel from the enemy xeno's dissected corpses.",
                        owner->getDisplayName().c_str(), talent->getTalentName().c_str(), count),
              talent->getPngPath());
    return true;
}

// Adds one record of at least 6 pieces of intel on the beaten ship's faction, tied to one of its
// wars if it has any. The die is half the skill in whole numbers, so 15 rolls on 7.
bool KVCombatResolutionVictoryCrew::stealIntel(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill)
{
    CCGGameDb* db = getGameDb();
    const int count = std::max(rollDie(skill / 2), 6);
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    record->setTurnCreated(getGameData()->getTurn());
    record->setRecordCount(count);
    int faction = pending()->getCombatFactionId();
    // A ship without a faction has its intel credited to a random one. If none can be read the
    // faction stays 0.
    if (faction == 0) {
        KVEMapFactionModel* any = gamedb::readMapFactionRandomAny(*db);
        faction = any != nullptr ? any->getId() : 0;
    }
    record->setFactionId(faction);
    record->setPlanetId(currentPlanetId());
    KVEGameConflictModel* war = gamedb::readGameConflictRandomByFaction(*db, faction);
    std::string text;
    // The reader's answer can be null or a model with id -1, and both count as no war. The record
    // then gets conflict 0 and the shorter text.
    if (war == nullptr || war->getId() == -1) {
        record->setConflictId(0);
        text = boardText("%s's %s Talent has stolen %d Intel Records from the enemy.", owner->getDisplayName().c_str(),
                         talent->getTalentName().c_str(), count);
    } else {
        record->setConflictId(war->getId());
        text = boardText("%s's %s Talent has stolen %d Intel Records from the enemy ship's systems that contain %s "
                         "secrets about the ongoing %s with %s.",
                         owner->getDisplayName().c_str(), talent->getTalentName().c_str(), count, factionName(faction),
                         conflictName(war->getConflictType()), factionName(war->getOtherFaction(faction)));
    }
    record->setId(gamedb::insertGameRecord(*db, record));
    addResult("Intel Records Stolen", text, talent->getPngPath());
    return true;
}
