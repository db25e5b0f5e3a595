// The enemy captain's orders for a turn: flight, boarding, weapon fire,
// movement, craft launches and one talent, decided by tallies over the
// fight's state and a weighted draw of the talent.
#include "shipcombat/KVCombatShip.h"

#include <cstdlib>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"

namespace {

// Passed as the action when the ship's talents are read for the weighted draw, while 113 selects
// the talents that let a crew member launch a craft.
constexpr int kEnemyShipTalentAction = -2;
constexpr int kCraftLaunchAction = 113;
// Both weapon passes skip a weapon at this much component damage or more: at 59 it can still be
// ordered, at 60 it cannot.
constexpr int kEnemyDisabledWeapon = 60;

bool isAnyOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// Counts the craft sprites whose model stands on the given side. A null list counts as 0, and
// entries without a craft model are passed over.
int craftOnSide(sg::SGArray* craftList, int side)
{
    int count = 0;
    for (unsigned i = 0; craftList != nullptr && i < craftList->count(); ++i) {
        auto* craft = dynamic_cast<KVCombatCraftSprite*>(craftList->objectAtIndex(i));
        if (craft != nullptr && craft->getCraftModel() != nullptr && craft->getCraftModel()->getCraftSide() == side) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// The order of the steps decides who gets the action points, since all of them draw on the same
// pool: flight first, then weapons at their exact range, movement, craft launches, and last the
// weapons one step off their range. The tallies taken at the start feed the intents and the talent
// weights, so they must be complete before step 4. Every way out calls submit exactly once, so the
// turn gets its ORDERS_SUBMITTED step even when nothing could be decided.
void KVCombatShip::chooseEnemyOrders(CombatShipStep&)
{
    KVMapShipSprite* enemy = enemyShipSprite;
    KVMapShipSprite* player = playerShipSprite;
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    auto submit = [this] {
        CombatShipStep next;
        next.type = ORDERS_SUBMITTED;
        next.key = 0;
        stepQueue.push(std::move(next));
    };
    // Everything below dereferences these four without another test. The data db is left out
    // because only the boarder tally uses it, and that tests it itself.
    if (enemy == nullptr || player == nullptr || pending == nullptr || db == nullptr) {
        submit();
        return;
    }
    KVShipCombatTurn& turn = enemy->combatTurn();
    const int range = pending->getCombatRange();
    const int aiType = pending->getAiType();
    const int gameTurn = getGameData() != nullptr ? getGameData()->getTurn() : 0;

    // 1. An enemy that is not hostile only withdraws.
    if (pending->getHostilityIndex() >= -1) {
        // A moveOrder of 1 opens the range and -1 closes it. Only a hostility index of -2 or lower
        // gets past this point.
        turn.orders.moveOrder = 1;
        submit();
        return;
    }
    // 2. A clean slate.
    turn.orders.moveOrder = 0;
    turn.orders.boardingAttempted = 0;
    turn.setTurnTalent(nullptr);

    // 3. Tallies.
    int crewCrippled = 0;
    // Together with crewCrippled and debuffs, this only steers the talent weights in step 10; none
    // of the three affects movement or weapons.
    int shipCrippled = 0;
    int debuffs = 0;
    for (unsigned i = 0; enemy->getEffects() != nullptr && i < enemy->getEffects()->count(); ++i) {
        auto* effect = dynamic_cast<KVEShipEffectModel*>(enemy->getEffects()->objectAtIndex(i));
        if (effect == nullptr) {
            continue;
        }
        crewCrippled += effect->getEffectType() == 1 ? 1 : 0;
        shipCrippled += effect->getEffectType() == 2 ? 1 : 0;
        debuffs += effect->getEffectType() == 6 ? 1 : 0;
    }
    int wounded = 0;
    int demoralized = 0;
    int boarders = 0;
    const int enemyCrew = enemy->getCrew() != nullptr ? static_cast<int>(enemy->getCrew()->count()) : 0;
    const int playerCrew = player->getCrew() != nullptr ? static_cast<int>(player->getCrew()->count()) : 0;
    if (enemy->getCrew() != nullptr) {
        SGDICT_FOREACH(enemy->getCrew(), element)
        {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member == nullptr) {
                continue;
            }
            // Below 80 percent of the maximum counts as wounded: with a maximum of 50, a health of
            // 39 counts and 40 does not. Spirit is judged the same way for demoralized.
            wounded += static_cast<float>(member->getHealth()) < 0.8f * static_cast<float>(member->getMaxHealth()) ? 1 : 0;
            demoralized +=
                static_cast<float>(member->getSpirit()) < 0.8f * static_cast<float>(member->getMaxSpirit()) ? 1 : 0;
            // Without the data db no one counts as a boarder, so wantBoard stays false.
            if (data != nullptr &&
                data->hasJobConfigOption1In134(member->getJobType(), member->getJobType2(), member->getJobType3())) {
                ++boarders;
            }
        }
    }
    int damaged = 0;
    int damagedWeapons = 0;
    for (unsigned i = 0; enemy->getCompartments() != nullptr && i < enemy->getCompartments()->count(); ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(enemy->getCompartments()->objectAtIndex(i));
        // Damage of 10 or less is ignored here. Compartments of type 4 enter both tallies, so
        // damagedWeapons is never larger than damaged.
        if (compartment != nullptr && compartment->getComponentDamage() > 10) {
            ++damaged;
            damagedWeapons += compartment->getComponentType() == 4 ? 1 : 0;
        }
    }
    const bool engineDamaged = enemyEngineCompartment != nullptr && enemyEngineCompartment->getComponentDamage() > 40;

    // 4. and 5. Boarding and flight intents.
    const bool wantBoard = boarders > 3 && enemyCrew > playerCrew / 2 && isAnyOf(aiType, {1, 2, 3, 4, 7, 8, 50, 51});
    // AI types 1, 3, 4, 7 and 8 flee once the hull falls below a quarter of its maximum, in whole
    // numbers: with a maximum of 50 the quarter is 12, so 11 flees and 12 does not. Types 2, 5 and
    // 6 flee at any hull. Types 50 and 51 may board but are in neither list, so they never flee.
    bool fleeing = false;
    const int moveCost = enemy->getEngine() != nullptr ? enemy->getEngine()->getMoveCost() : 0;
    KVEGameShipModel* row = enemy->getGameShip();
    if (isAnyOf(aiType, {1, 3, 4, 7, 8})) {
        fleeing = row != nullptr && row->getHull() < row->getHullMax() / 4;
    } else if (isAnyOf(aiType, {2, 5, 6})) {
        fleeing = true;
    }
    if (fleeing) {
        // Setting this before the movement step also keeps that step from ordering, and charging
        // for, a second move.
        turn.orders.moveOrder = 1;
        // The order stands even when the points do not suffice.
        enemy->spendActionPoints(moveCost);
    }

    // 6. Weapons, first pass.
    int closeVotes = 0;
    int openVotes = wantBoard ? 1 : 0;
    int adjacent = 0;
    int weaponsOrdered = 0;
    const int playerCraftInOurHalf = craftOnSide(playerCraft, kEnemySide);
    // Pays first and orders only if the points were there, so a weapon that cannot be paid for
    // stays unordered and uncounted. The shots collect in enemyWeaponOrders, not in the step
    // queue, and weaponsOrdered later raises the weight of talents with a target effect.
    auto order = [&](KVEShipWeaponModel* weapon) {
        if (!enemy->spendActionPoints(weapon->getAp())) {
            return;
        }
        ++weaponsOrdered;
        weapon->setOrdered(true);
        CombatShipStep fire;
        fire.type = SHIP_WEAPON_FIRE;
        fire.actingShip = enemy;
        fire.otherShip = player;
        fire.weapon = weapon;
        fire.orderFlag = 1;
        enemyWeaponOrders.push_back(std::move(fire));
    };
    sg::SGArray* weapons = enemy->getWeapons();
    for (unsigned i = 0; weapons != nullptr && i < weapons->count(); ++i) {
        auto* weapon = dynamic_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(i));
        if (weapon == nullptr || weapon->getComponentDamage() >= kEnemyDisabledWeapon) {
            continue;
        }
        // At a fight range of 4, a weapon of range 4 is ordered now, one of range 3 votes to close
        // and waits for the second pass, and one of range 2 only votes to close.
        const int distance = std::abs(range - weapon->getRange());
        bool special = false;
        if (distance > 1) {
            // A type 1 weapon out of reach of the ship may still be ordered while player craft are
            // on the enemy's side. It is then treated like a weapon at its exact range, votes
            // included.
            if (weapon->getWeaponType() == 1 && playerCraftInOurHalf > 0) {
                special = true;
            } else {
                (weapon->getRange() < range ? closeVotes : openVotes) += 1;
                continue;
            }
        }
        if (weapon->getRange() == range || special) {
            // The votes drop whether or not the order below can be paid for.
            --closeVotes;
            --openVotes;
            order(weapon);
        } else {
            // Not ordered yet: weapons at their exact range and the movement have first claim on
            // the points. The adjacent count lets step 7 consider holding position.
            ++adjacent;
            (weapon->getRange() < range ? closeVotes : openVotes) += 1;
        }
    }

    // 7. Movement.
    closeVotes += wantBoard ? 2 : 0;
    openVotes += fleeing ? 3 : 0;
    // At least 4 votes are needed in sum. Three weapons voting to close and one at its range give
    // 2 and -1, a sum of 1, so the ship stays.
    const bool moveWanted = closeVotes + openVotes > 3;
    if (moveWanted) {
        bool hold = false;
        // With a weapon one step off, which can still be ordered in the second pass, the ship may
        // stay after all: on an odd draw, or when neither side has more than 2 votes. As the sum
        // is already above 3, the latter means exactly 2 against 2. A fleeing or boarding enemy
        // never holds, and no random value is drawn for it.
        if (!fleeing && !wantBoard && adjacent > 0) {
            const int draw = nextRandomValue();
            hold = (draw % 2 == 1) || (closeVotes <= 2 && openVotes <= 2);
        }
        if (!hold && turn.orders.moveOrder == 0 && enemy->hasActionPoints(moveCost)) {
            // At range 1 there is no closing in further, so enough boarders turn the move into a
            // boarding attempt. Otherwise the limits keep an ordered move between ranges 1 and 5,
            // and a tie in votes closes in.
            if (range == 1 && boarders >= 4) {
                turn.orders.boardingAttempted = 1;
            } else if ((openVotes > closeVotes || fleeing) && range < 5) {
                turn.orders.moveOrder = 1;
            } else if ((closeVotes >= openVotes || wantBoard) && range > 1) {
                turn.orders.moveOrder = -1;
            }
            enemy->spendActionPoints(moveCost);
        }
    }

    // 8. Craft launches.
    const int targetRule = enemy->getEffectTotals() != nullptr ? enemy->getEffectTotals()->getTargetRule() : 0;
    // Launches depend on the last two digits of the rule being below 10: 105 allows them, 112 does
    // not. Without effect totals the rule is 0, which allows them.
    if (targetRule % 100 < 10 && enemy->getSmallCrafts() != nullptr) {
        // Craft already out and craft merely ordered out share the limit of 4, and each launch
        // ordered below adds to it.
        int out = 0;
        for (unsigned i = 0; enemyCraft != nullptr && i < enemyCraft->count(); ++i) {
            auto* craft = dynamic_cast<KVCombatCraftSprite*>(enemyCraft->objectAtIndex(i));
            if (craft != nullptr && craft->getCraftModel() != nullptr &&
                (craft->getCraftModel()->getLaunchOrdered() != 0 || craft->getCraftModel()->getCraftLaunched() != 0)) {
                ++out;
            }
        }
        for (sg::SGObject* object : *enemy->getSmallCrafts()) {
            auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(object);
            if (craft == nullptr || !enemy->hasActionPoints(2) || craft->getLaunchOrdered() != 0 ||
                craft->getCraftLaunched() == 1 || out >= 4 || craft->getGameCharacterId() == 0) {
                continue;
            }
            sg::SGArray* talents = gamedb::readSingleGameCharacterTalentsByAction(
                *db, gameTurn, craft->getGameCharacterId(), kCraftLaunchAction);
            // The first talent that passes orders the launch, and the launch flag then turns away
            // the remaining ones. A craft therefore launches with one talent and pays once, which
            // the test for 2 points above has covered.
            for (unsigned t = 0; talents != nullptr && t < talents->count(); ++t) {
                auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(t));
                if (talent == nullptr || craft->getLaunchOrdered() != 0) {
                    continue;
                }
                // For craft type 1, a talent of result type 36 is used only from range 4 upward.
                if (talent->getResultType() == 36 && craft->getCraftTypeId() == 1 && range < 4) {
                    continue;
                }
                // Craft of type 3 stay aboard unless the enemy means to board.
                if (craft->getCraftTypeId() == 3 && !wantBoard) {
                    continue;
                }
                craft->setLaunchOrdered(1);
                craft->setCombatTalentId(talent->getGameTalentId());
                enemy->spendActionPoints(2);
                ++out;
            }
        }
    }

    // 9. Weapons, second pass.
    for (unsigned i = 0; weapons != nullptr && i < weapons->count(); ++i) {
        auto* weapon = dynamic_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(i));
        if (weapon == nullptr || weapon->getComponentDamage() >= kEnemyDisabledWeapon || weapon->getOrdered()) {
            continue;
        }
        if (std::abs(range - weapon->getRange()) <= 1 || (weapon->getWeaponType() == 1 && playerCraftInOurHalf > 0)) {
            order(weapon);
        }
    }

    // 10. One talent, by weight.
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*db, gameTurn, kEnemyShipTalentAction, enemy->getShipId());
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    const int combatTurn = pending->getCombatTurn();
    const bool hasPlayerCraft = playerCraft != nullptr && playerCraft->count() > 0;
    const bool hasEnemyCraft = enemyCraft != nullptr && enemyCraft->count() > 0;
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        // The roller's keys start at 1, so a roll of 0 can stand for no talent; the index is taken
        // back by one after the roll.
        const int k = static_cast<int>(i) + 1;
        if (talent == nullptr || range < talent->getUseMinPos() || range > talent->getUseMaxPos()) {
            continue;
        }
        // Such a talent needs its holder in the enemy's crew and a craft of the holder's already
        // launched in the game db. A launch ordered in step 8 sets only the order flag, so it does
        // not count by itself.
        if (talent->getReqCraftType() > 0) {
            KVEGameCharacterModel* holder = enemy->getCrewMember(talent->getGameCharacterId());
            const std::string count = "SELECT COUNT(_id) FROM GameSmallCraft WHERE gameCharacterId = " +
                                      std::to_string(talent->getGameCharacterId()) + " AND gameShipId = " +
                                      std::to_string(holder != nullptr ? holder->getGameShipId() : 0) +
                                      " AND craftLaunched=1;";
            if (holder == nullptr || db->getDb()->execScalar(count.c_str(), 0) == 0) {
                continue;
            }
        }
        const int type = talent->getTalentType();
        const int result = talent->getResultType();
        const std::string& target = talent->getTargetType();
        // The first matching branch sets the weight, so order matters: the target type goes before
        // the talent type, and that before the result type. A talent aimed at craft never reaches
        // the later rules.
        int weight = 0;
        if (target == "ENEMY_CRAFT") {
            weight = hasPlayerCraft ? 20 : 0;
        } else if (target == "FRIEND_CRAFT") {
            weight = hasEnemyCraft ? 20 : 0;
        } else if (type == 41) {
            if (moveWanted || std::abs(openVotes - closeVotes) >= 2 || fleeing) {
                // Flight makes this talent more pressing early on: 30 through combat turn 3, then
                // 20, against 10 when the ship is not fleeing.
                weight = fleeing ? (combatTurn <= 3 ? 30 : 20) : 10;
            }
        } else if (isAnyOf(type, {44, 47, 78, 213, 297})) {
            if (moveWanted && (closeVotes > openVotes || wantBoard) && !fleeing && type == 44 &&
                turn.orders.moveOrder == -1) {
                weight = wantBoard ? 120 : 110;
            }
        } else if (type == 92 || type == 318) {
            weight = wantBoard ? 10 : 0;
        } else if (isAnyOf(type, {125, 208, 442})) {
            weight = fleeing ? (combatTurn <= 3 ? 55 : 25) : 0;
        } else if (type == 177 || type == 327) {
            weight = engineDamaged ? 20 : 0;
        } else if (type == 328) {
            // A single damaged weapon is not enough; two give 14, three give 21.
            weight = damagedWeapons > 1 ? 7 * damagedWeapons : 0;
        } else if (result == 7 && crewCrippled > 0 && shipCrippled > 0) {
            // Has to stand before the next branch, which also takes result 7 but weighs only the
            // crew effects.
            weight = 100;
        } else if (result == 5 || result == 7) {
            weight = crewCrippled > 0 ? 28 * crewCrippled : 0;
        } else if (result == 6) {
            weight = shipCrippled > 0 ? 35 * shipCrippled : 0;
        } else if (result == 30) {
            // One debuff gives 60, two give 90.
            weight = debuffs > 0 ? 30 * (debuffs + 1) : 0;
        } else if (talent->getTargetEffect() > 0) {
            weight = weaponsOrdered > 0 ? 10 * weaponsOrdered + 10 : 0;
        } else if (talent->getHealsType() == "HEALS_HP" && talent->getSkillType() == "SKILLS_DOCTOR") {
            // The healing talents wait for a minimum need: five wounded give 20, four give 0.
            // Repair starts at four damaged compartments with 26, and spirit at five demoralized
            // with 20.
            weight = wounded > 4 ? 2 * wounded + 10 : 0;
        } else if (talent->getHealsType() == "HEALS_HP" && talent->getSkillType() == "SKILLS_REPAIR") {
            weight = damaged > 3 ? 4 * damaged + 10 : 0;
        } else if (talent->getHealsType() == "HEALS_MP") {
            weight = demoralized > 4 ? 2 * demoralized + 10 : 0;
        } else {
            weight = 8;
        }
        roller->setWeight(k, weight);
    }
    const int chosen = roller->roll();
    // An empty or unread talent list, or a roll of 0, leaves the turn's talent at the null set in
    // step 2.
    if (chosen > 0 && talents != nullptr && chosen <= static_cast<int>(talents->count())) {
        turn.setTurnTalent(dynamic_cast<KVETalentModel*>(talents->objectAtIndex(chosen - 1)));
    }

    // 11. The enemy has chosen.
    submit();
}
