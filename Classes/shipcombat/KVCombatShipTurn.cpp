// The turn of a ship fight: its start, the captain's orders on the footer
// grid and the movement buttons, and the queueing of both sides' orders as
// the turn's steps.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <cstdlib>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVShipCombatRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVKindIcons.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/KVHover.h"
#include "ui/KVEInterfaceBuilder.h"

namespace {

constexpr int kMovementMenuTag = 5005;
constexpr int kClosingTalentType = 44;
constexpr int kShipTalentAction = -2;
constexpr int kWeaponsMode = 1;
constexpr int kTalentsMode = 2;
// Component damage of 60 or more puts a part out of work: at 59 a weapon can still repeat its fire
// and a compartment still lends the ship its effect, at 60 neither does.
constexpr int kDisabledWeapon = 60;

// The remainder runs from 0 to 9 and is moved up by one, so a random value of 37 gives 8.
// queueWeaponOrders adds these draws to the ship's initiative bonus to make the keys of its shots.
int drawOneToTen() { return nextRandomValue() % 10 + 1; }

constexpr int kAutocannonType = 1;
constexpr int kGravityDriverType = 5;

// Talent results that change the craft's action points as the turn is queued.
constexpr int kCraftRecallResult = 34;
constexpr int kCraftRefuelResult = 38;
constexpr int kLaunchTalentResult = 36;
constexpr int kRecallCost = 10;

// A refuel gives two action points back to the side's craft that fly on a
// launch talent; a recall takes ten from every craft not launching this turn.
void refuelOrRecallCraft(sg::SGArray* craft, int result)
{
    // queueTurnOrders calls this for every queued FRIEND_CRAFT talent, so results other than
    // refuel and recall pass through without changing a craft. A null list ends the loop at once.
    for (unsigned i = 0; craft != nullptr && i < craft->count(); ++i) {
        auto* figure = dynamic_cast<KVCombatCraftSprite*>(craft->objectAtIndex(i));
        if (figure == nullptr) {
            continue;
        }
        if (result == kCraftRefuelResult && figure->getCombatTalent() != nullptr &&
            figure->getCombatTalent()->getResultType() == kLaunchTalentResult) {
            figure->recoverActionPoints();
        } else if (result == kCraftRecallResult && !figure->isLaunchOrdered()) {
            figure->spendActionPoints(kRecallCost);
        }
    }
}

// One craft of the side, drawn at random, loses ten action points.
void drainRandomCraft(sg::SGArray* craft)
{
    // The empty list has to be caught before the draw, since there is then no index to choose.
    if (craft == nullptr || craft->count() == 0) {
        return;
    }
    auto* figure = dynamic_cast<KVCombatCraftSprite*>(
        craft->objectAtIndex(static_cast<unsigned>(randomBelow(static_cast<int>(craft->count())))));
    if (figure != nullptr) {
        figure->spendActionPoints(kRecallCost);
    }
}

bool talentInRange(const KVETalentModel* talent, int range)
{
    // Both ends belong to the band: a talent for positions 2 to 4 is in range at 2 and at 4, but
    // not at 5.
    return talent->getUseMinPos() <= range && talent->getUseMaxPos() >= range;
}

}  // namespace

// Talents usable at this range come first, then those aimed at the enemy ship, then the lower type
// number. At range 3, a type 9 talent for 1 to 3 goes before a type 2 talent for 4 to 5. Equal
// talents compare false both ways, as std::sort requires.
bool talentOrderBefore(const KVETalentModel* a, const KVETalentModel* b, int range)
{
    const bool aIn = talentInRange(a, range);
    const bool bIn = talentInRange(b, range);
    if (aIn != bIn) {
        return aIn;
    }
    const bool aShip = a->getTargetType() == "ENEMY_SHIP";
    const bool bShip = b->getTargetType() == "ENEMY_SHIP";
    if (aShip != bShip) {
        return aShip;
    }
    return a->getTalentType() < b->getTalentType();
}


// Clears what the last turn left, brings the effects up to date, then builds the order screens and
// gives input back as the last act. Pointers to sprites, labels and layers are tested one by one,
// so the start goes on when some of them are absent.
void KVCombatShip::startTurn(CombatShipStep& step)
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    if (turnScratchArray != nullptr) {
        turnScratchArray->removeAllObjects();
    }
    if (ordersStatusLabel != nullptr) {
        ordersStatusLabel->setString("");
    }
    firingOrdersConfirmed = 0;
    if (ordersCheckmark != nullptr) {
        ordersCheckmark->setVisible(false);
    }
    // ordersSubmitted leaves the enemy ship active, so the player's ship has to be put back before
    // buildTalentOrders and buildMovementButtons below, which both read the active ship.
    activeShipSprite = playerShipSprite;
    for (KVMapShipSprite* ship : {enemyShipSprite, playerShipSprite}) {
        if (ship == nullptr || ship->getWeapons() == nullptr) {
            continue;
        }
        // The flags are cleared on both ships. repeatFiringOrders skips a weapon that is still
        // flagged, so one left set would keep that weapon from repeating its fire.
        for (sg::SGObject* object : *ship->getWeapons()) {
            if (auto* weapon = dynamic_cast<KVEShipWeaponModel*>(object)) {
                weapon->setOrdered(false);
            }
        }
    }
    gridSelectionA = -1;
    gridSelectionB = -1;
    if (activeShipSprite != nullptr) {
        activeShipSprite->combatTurn().setTurnTalent(nullptr);
    }
    // Only a step with a first value of 1, as queueTurnOrders sets it, counts a new turn; any
    // other start leaves the counter and the age of the effects alone. The counter and the purges
    // come before commitTurn so that they are part of what it commits, and before the reloads
    // below so that expired effects drop out of the totals.
    if (step.firstValue == 1 && pending != nullptr && db != nullptr) {
        pending->setCombatTurn(pending->getCombatTurn() + 1);
        gamedb::updateGameCombatPending(*db, pending);
        // Every timed ship and craft effect of the save ages, as at a
        // boarding: a prize taken in the fight sheds its effects in time.
        gamedb::purgeShipEffects(*db);
        gamedb::purgeSmallCraftEffects(*db, 1);
        commitTurn();
    }
    for (KVMapShipSprite* ship : {playerShipSprite, enemyShipSprite}) {
        if (ship != nullptr) {
            reloadShipEffects(ship);
        }
    }
    reloadCraftEffects(playerCraft);
    reloadCraftEffects(enemyCraft);
    // The references let the loop reach the two members themselves. With plain copies, the members
    // would go on pointing at nodes already removed.
    for (sg::SGNode*& anchor : {std::ref(rightTextAnchor), std::ref(leftTextAnchor)}) {
        if (anchor != nullptr) {
            anchor->removeFromParentAndCleanup(true);
            anchor = nullptr;
        }
    }
    showTurnBanner();
    for (KVMapShipSprite* ship : {enemyShipSprite, playerShipSprite}) {
        if (ship == nullptr) {
            continue;
        }
        ship->combatTurn().resetForTurn();
        ship->resetActionPoints();
        // A ship without a positive id has no crew looked up and keeps the average spirit it had.
        if (db != nullptr && ship->getShipId() > 0) {
            ship->setAverageSpirit(gamedb::averageShipCrewSpirit(*db, ship->getShipId()));
        }
    }
    selectedGridMode = kWeaponsMode;
    buildTalentOrders();
    refreshStatusPanels();
    updateReactorPointsLabel(activeShipSprite);
    const int turn = pending != nullptr ? pending->getCombatTurn() : 0;
    // The stored counter starts at 0 and the shown number is one higher: a counter of 1 is
    // announced as "TURN 2".
    if (turn == 0) {
        showToast("STARTING COMBAT", "First Round of Combat Starts Now!");
    } else {
        showToast("TURN " + std::to_string(turn + 1), "");
    }
    if (uiLayer != nullptr) {
        uiLayer->setVisible(true);
        if (sg::SGNode* tabs = uiLayer->getChildByTag(kTabMenuTag)) {
            tabs->setVisible(true);
        }
    }
    buildMovementButtons();
    showWeaponsTab(nullptr);
    updateShipReactorLabels();
    damageTextCountA = 0;
    damageTextCountB = 0;
    setInputEnabled(true);
}

void KVCombatShip::ordersSubmitted()
{
    // The turn's resolution, from here to the next commit, stands or falls
    // as a whole.
    openTurnSavepoint();
    checkCombatEnd();
    CombatShipStep next;
    next.key = 0;
    // Whose ship is active decides the next step. After the player's orders the enemy ship becomes
    // active and is asked for its own; when the enemy ship, or none, is active, the orders are
    // turned into the turn's steps.
    if (activeShipSprite != nullptr && activeShipSprite->getGameShip() != nullptr &&
        activeShipSprite->getGameShip()->getShipPlayerId() == kPlayerSide) {
        activeShipSprite = enemyShipSprite;
        next.type = ENEMY_ORDERS;
    } else {
        next.type = QUEUE_TURN_ORDERS;
    }
    stepQueue.push(std::move(next));
}

void KVCombatShip::buildTalentOrders()
{
    // The fresh list goes in before any early return, so that without a database, an active ship
    // or talents the grid is left empty and does not show an earlier turn's talents.
    setOrderItems(sg::SGArray::create());
    if (popupOpen == 1) {
        popupOpen = 0;
        if (logLayer != nullptr) {
            logLayer->removeAllChildrenWithCleanup(true);
        }
    }
    if (ordersCheckmark != nullptr) {
        ordersCheckmark->setVisible(false);
    }
    gridSelectionC = -1;
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (db == nullptr || activeShipSprite == nullptr || getGameData() == nullptr) {
        return;
    }
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*db, getGameData()->getTurn(), kShipTalentAction,
                                                           activeShipSprite->getShipId());
    if (talents == nullptr) {
        return;
    }
    std::vector<KVETalentModel*> list;
    for (sg::SGObject* object : *talents) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(object)) {
            list.push_back(talent);
        }
    }
    // Usable: no craft needed, or its holder flies a launched craft of ours.
    std::map<int, bool> usableByType;
    // Usability is gathered over all copies before duplicates go. If two crew hold the same talent
    // and only one flies a launched craft, the type stays usable even when the other's copy is the
    // one kept.
    std::map<int, int> copiesByType;
    for (KVETalentModel* talent : list) {
        bool usable = talent->getReqCraftType() == 0;
        if (!usable && playerShipSprite != nullptr) {
            usable = gamedb::countGameSmallCraftLaunchedByPilot(*db, playerShipSprite->getShipId(),
                                                                talent->getGameCharacterId()) > 0;
        }
        usableByType[talent->getTalentType()] = usableByType[talent->getTalentType()] || usable;
    }
    // One talent per type: walking from the end keeps the last copy (the
    // highest job level), the last element moving into a removed place.
    for (size_t i = list.size(); i-- > 0;) {
        // With types 4, 7, 4 the walk keeps the last 4 and the 7, then meets the first 4 again,
        // moves the last element into its place and drops the end, leaving 4, 7 and a count of two
        // for type 4. The moved element has already been visited, so none is skipped.
        const int type = list[i]->getTalentType();
        if (copiesByType[type]++ > 0) {
            list[i] = list.back();
            list.pop_back();
        }
    }
    const int range = pending != nullptr ? pending->getCombatRange() : 5;
    for (KVETalentModel* talent : list) {
        // The three values carry what the list knows about each talent: how many copies the ship
        // holds, the range now, and 1 or 0 for usable. They are set after the walk above, when the
        // copies are fully counted.
        talent->setCombatValue1(copiesByType[talent->getTalentType()]);
        talent->setCombatValue2(range);
        talent->setCombatValue3(usableByType[talent->getTalentType()] ? 1 : 0);
    }
    std::sort(list.begin(), list.end(),
              [range](const KVETalentModel* a, const KVETalentModel* b) { return talentOrderBefore(a, b, range); });
    for (KVETalentModel* talent : list) {
        orderItems->addObject(talent);
    }
}

// Builds the ship's effects anew from three sources: its stored timed effects, its working
// compartments and its captain's traits. The ship must not be null. Call this after any change to
// those sources, since the totals are not adjusted in place.
void KVCombatShip::reloadShipEffects(KVMapShipSprite* ship)
{
    // Totals and list are replaced, not added to; otherwise each reload would count every effect
    // once more. The two are filled together in the helper below, so they describe the same
    // effects.
    ship->setShipEffect(KVEShipEffectModel::create());
    ship->setEffects(sg::SGArray::create());
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    auto add = [ship](KVEShipEffectModel* effect) {
        if (effect != nullptr) {
            ship->getEffects()->addObject(effect);
            ship->getShipEffect()->addEffect(effect);
        }
    };
    if (db != nullptr && ship->getShipId() > 0) {
        if (sg::SGArray* rows = gamedb::readShipEffects(*db, ship->getShipId())) {
            for (sg::SGObject* object : *rows) {
                add(dynamic_cast<KVEShipEffectModel*>(object));
            }
        }
    }
    if (data != nullptr && ship->getCompartments() != nullptr) {
        for (sg::SGObject* object : *ship->getCompartments()) {
            auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(object);
            if (compartment != nullptr && compartment->getComponentDamage() < kDisabledWeapon &&
                compartment->getShipEffectId() > 0) {
                add(data->readShipEffect(compartment->getShipEffectId()));
            }
        }
    }
    if (data != nullptr && ship->getCaptain() != nullptr && ship->getCaptain()->getTraits() != nullptr) {
        for (sg::SGObject* object : *ship->getCaptain()->getTraits()) {
            auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(object);
            // A negative effect number on a trait points to a ship effect: -12 loads ship effect
            // 12. Traits with zero or a positive number add nothing to the ship.
            if (trait != nullptr && trait->getCharacterEffectId() < 0) {
                add(data->readShipEffect(-trait->getCharacterEffectId()));
            }
        }
    }
    // The icons are drawn from the list just filled, so this has to come last.
    layoutEffectIcons(ship);
}

void KVCombatShip::layoutEffectIcons(KVMapShipSprite* ship)
{
    KVShipCombatTurn& turn = ship->combatTurn();
    // Each ship has its own block of a hundred tags: ship 7 starts at 60700 and ship 8 at 60800.
    // The blocks stay apart as long as a ship shows no more than a hundred icons.
    const int base = (ship->getShipId() + 600) * 100;
    if (effectIconLayer != nullptr) {
        // The old icons are found again by their tags, which needs effectIconCount as the previous
        // layout left it. It may only be overwritten once this loop has run.
        for (int i = 0; i <= turn.effectIconCount; ++i) {
            effectIconLayer->removeChildByTag(base + i, true);
        }
    }
    int placed = 0;
    const bool player = ship == playerShipSprite;
    const float y = 326.0f * layoutScale + 180.0f - static_cast<float>(battleAreaHeight / 2) + 22.0f;
    for (sg::SGObject* object : *ship->getEffects()) {
        auto* effect = dynamic_cast<KVEShipEffectModel*>(object);
        // Effects of types 4 and 7 get no icon and take up no place in the row, but they stay in
        // the ship's list and totals.
        if (effect == nullptr || effect->getEffectType() == 4 || effect->getEffectType() == 7) {
            continue;
        }
        // Each effect shows its own icon; the row's picture is one of a few
        // shared by many effects.
        if (effectIconLayer != nullptr) {
            const std::string frame = shipEffectIcon(effect->getId());
            if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(frame.c_str())) {
                icon->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
                icon->setTag(base + placed);
                // The rows grow towards each other: the player's icons stand at 62, 107, 152 and
                // so on from the left, the enemy's at 64, 109, 154 from the right edge.
                const float x = player ? 62.0f + 45.0f * placed : layerWidth - 64.0f - 45.0f * placed;
                icon->setPosition(sg::SGPoint(x, y));
                effectIconLayer->addChild(icon);
            }
        }
        // The place is counted even when no sprite could be made, which leaves a gap in the row
        // but keeps the count level with the highest tag used.
        ++placed;
    }
    turn.effectIconCount = placed;
}

void KVCombatShip::reloadCraftEffects(sg::SGArray* craftList)
{
    if (craftList == nullptr) {
        return;
    }
    for (sg::SGObject* object : *craftList) {
        if (auto* craft = dynamic_cast<KVCombatCraftSprite*>(object)) {
            // loadCraftEffects only adds, so both the totals and the list must be emptied first,
            // or the craft's effects would double with each reload.
            craft->setCraftEffects(KVEShipEffectModel::create());
            craft->getCraftEffectList()->removeAllObjects();
            loadCraftEffects(craft);
        }
    }
}

// Fills the craft's list and totals from its stored rows. The caller must have set a totals object
// beforehand; a craft without a model, or a missing database, leaves both as they are.
void KVCombatShip::loadCraftEffects(KVCombatCraftSprite* craft)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || craft->getCraftModel() == nullptr) {
        return;
    }
    if (sg::SGArray* rows = gamedb::readSmallCraftEffects(*db, craft->getCraftModel()->getId())) {
        for (sg::SGObject* object : *rows) {
            if (auto* effect = dynamic_cast<KVEShipEffectModel*>(object)) {
                craft->getCraftEffectList()->addObject(effect);
                craft->getCraftEffects()->addEffect(effect);
            }
        }
    }
}

sg::SGArray* KVCombatShip::weaponOrderList() const
{
    // The result is null when no ship is active, so callers have to test it.
    return activeShipSprite != nullptr ? activeShipSprite->getWeapons() : nullptr;
}





sg::SGSize KVCombatShip::cellSizeForTable(sg::extension::SGTableView* table)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    if (grid == nullptr) {
        return sg::SGSize(0.0f, 0.0f);
    }
    // One table row holds a whole line of the grid, so its width is the cell width times the
    // columns: four columns of 90 make a row 360 wide. A table that is not a grid gets a size of
    // zero.
    return sg::SGSize(grid->getCellSize().width * static_cast<float>(grid->getColumns()), grid->getCellSize().height);
}





// Walks the player's weapons and orders again those whose ids queueWeaponOrders noted last turn.
// Each goes through the damage, range and points tests afresh, so part of the volley may fail; the
// message then gives both counts.
void KVCombatShip::repeatFiringOrders(sg::SGObject*)
{
    if (lastTurnWeaponOrders.empty()) {
        showToast("No Firing Orders!", "No firing orders given last turn to repeat.");
        return;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int range = pending != nullptr ? pending->getCombatRange() : 5;
    int attempted = 0;
    int fired = 0;
    sg::SGArray* weapons = playerShipSprite != nullptr ? playerShipSprite->getWeapons() : nullptr;
    for (unsigned i = 0; weapons != nullptr && i < weapons->count(); ++i) {
        auto* weapon = dynamic_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(i));
        if (weapon == nullptr) {
            continue;
        }
        for (int id : lastTurnWeaponOrders) {
            // A weapon already ordered this turn is passed over before the count, so it is neither
            // paid for twice nor reported as a failure.
            if (id != weapon->getId() || weapon->getOrdered()) {
                continue;
            }
            ++attempted;
            // The order of the tests matters: spendActionPoints takes the points when it succeeds,
            // so it must come last, after damage and range have passed. A weapon of range 3 passes
            // at combat ranges 2, 3 and 4.
            if (weapon->getComponentDamage() < kDisabledWeapon && std::abs(range - weapon->getRange()) <= 1 &&
                playerShipSprite->spendActionPoints(weapon->getAp())) {
                ++fired;
                // The grid selection is moved to this weapon's place in the list before the order
                // is recorded.
                gridSelectionA = static_cast<int>(i);
                recordFireOrder(weapon);
            }
        }
    }
    // Zero attempts means every noted weapon was already ordered or is no longer aboard. With
    // three attempts and two successes the last message reads "Fired 2 weapons but failed to fire
    // 1."
    if (attempted == 0) {
        showToast("No Orders!", "No additional weapons fired.");
    } else if (attempted == fired) {
        showToast("Firing Orders!", formatText("Successfully fired %d weapons again!", fired));
    } else {
        showToast("Firing Orders!", formatText("Fired %d weapons but failed to fire %d.", fired, attempted - fired));
    }
    if (fired > 0) {
        showTalentsTab(nullptr);
    } else {
        showWeaponsTab(nullptr);
    }
    // What the volley cost shows on the bar and on the ship's own line in
    // the header, with the count of orders given, as a touched order does.
    updateReactorPointsLabel(activeShipSprite);
    updateShipReactorLabels();
}

// ---- queueing the turn ----

void KVCombatShip::queueTurnOrders()
{
    if (uiLayer != nullptr) {
        uiLayer->setVisible(false);
    }
    // The anchors are removed by tag before new ones are made, so two sets never hang on the scene
    // at once. Their heights follow the ships' figures; a ship without a figure counts as standing
    // at the origin.
    removeChildByTag(kLeftTextAnchorTag, true);
    removeChildByTag(kRightTextAnchorTag, true);
    auto figureAt = [](KVMapShipSprite* ship) {
        return ship != nullptr && ship->getFigure() != nullptr ? ship->getFigure()->getPosition() : sg::SGPoint();
    };
    leftTextAnchor = sg::SGNode::create();
    leftTextAnchor->setPosition(sg::SGPoint(70.0f, 0.6f * battleAreaHeight + figureAt(playerShipSprite).y));
    leftTextAnchor->setTag(kLeftTextAnchorTag);
    addChild(leftTextAnchor);
    rightTextAnchor = sg::SGNode::create();
    rightTextAnchor->setPosition(sg::SGPoint(figureAt(enemyShipSprite).x - battleAreaWidth / 2.0f + 50.0f,
                                             0.6f * battleAreaHeight + figureAt(enemyShipSprite).y));
    rightTextAnchor->setTag(kRightTextAnchorTag);
    addChild(rightTextAnchor);
    leftTextCount = 0;
    rightTextCount = 0;
    setInputEnabled(false);

    // The count of times targeted is set to zero on both sides before queueWeaponOrders starts to
    // choose craft targets for this turn.
    for (sg::SGArray* list : {playerCraft, enemyCraft}) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            if (auto* craft = dynamic_cast<KVCombatCraftSprite*>(list->objectAtIndex(i))) {
                craft->setTimesTargeted(0);
            }
        }
    }

    // Support, buff and debuff talents of both sides open the turn; some of
    // them also change what the craft can still do this turn.
    auto craftOf = [this](KVMapShipSprite* ship) { return ship == playerShipSprite ? playerCraft : enemyCraft; };
    auto queueTalent = [this, &craftOf](KVMapShipSprite* own, KVMapShipSprite* other) {
        KVETalentModel* talent = own != nullptr ? own->combatTurn().getTurnTalent() : nullptr;
        if (talent == nullptr) {
            return;
        }
        CombatShipStep step;
        step.actingShip = own;
        step.talent = talent;
        step.key = 1000;
        const std::string& target = talent->getTargetType();
        // A SELF_SHIP talent with result 27 matches no branch and is not queued here. Neither is
        // one aimed at ENEMY_SHIP, which queueCripple below puts at the end of the turn.
        if (target == "SELF_SHIP" && talent->getResultType() != 27) {
            step.type = TALENT_SUPPORT;
            step.otherShip = own;
        } else if (target == "FRIEND_CRAFT") {
            step.type = TALENT_BUFF;
        } else if (target == "ENEMY_CRAFT") {
            step.type = TALENT_DEBUFF;
            step.otherShip = other;
        } else {
            return;
        }
        stepQueue.push(std::move(step));
        // The craft's points change now, while the turn is being queued, and not when the talent's
        // step is played. This has to stay ahead of queueCraftFlightPlans below, so that the plans
        // are made with the points the craft really have left. The target text belongs to the
        // talent, so it can still be read after the step was moved away.
        if (target == "FRIEND_CRAFT") {
            refuelOrRecallCraft(craftOf(own), talent->getResultType());
        } else if (target == "ENEMY_CRAFT" && talent->getResultType() == kCraftRecallResult) {
            drainRandomCraft(craftOf(other));
        }
    };
    queueTalent(enemyShipSprite, playerShipSprite);
    queueTalent(playerShipSprite, enemyShipSprite);

    // The list is cleared once, before the player's weapons are queued and noted anew. Clearing it
    // any later would lose what repeatFiringOrders needs next turn.
    lastTurnWeaponOrders.clear();
    queueWeaponOrders(playerWeaponOrders, playerShipSprite, enemyShipSprite);
    queueWeaponOrders(enemyWeaponOrders, enemyShipSprite, playerShipSprite);

    queueCraftLaunches(playerShipSprite);
    queueCraftLaunches(enemyShipSprite);
    queueCraftFlightPlans(playerShipSprite, enemyShipSprite, playerCraft);
    queueCraftFlightPlans(enemyShipSprite, playerShipSprite, enemyCraft);

    auto queueCripple = [this](KVMapShipSprite* own, KVMapShipSprite* other) {
        KVETalentModel* talent = own != nullptr ? own->combatTurn().getTurnTalent() : nullptr;
        if (talent == nullptr || talent->getTargetType() != "ENEMY_SHIP") {
            return;
        }
        CombatShipStep step;
        step.type = TALENT_CRIPPLE;
        step.actingShip = own;
        step.otherShip = other;
        step.talent = talent;
        // Below zero, the crippling talent ranks after the shots, whose keys start at 1 for a ship
        // without an initiative bonus. announceTalentCripple needs that order, because it drops
        // the talent unless a weapon has hit by then.
        step.key = -50;
        stepQueue.push(std::move(step));
    };
    queueCripple(enemyShipSprite, playerShipSprite);
    queueCripple(playerShipSprite, enemyShipSprite);

    // These three keys are the lowest set here and close the turn in this order: damage at -97,
    // movement at -98, the new turn at -99. The new turn has to be last, since startTurn clears
    // the state the other steps work on.
    for (auto [type, key] : {std::pair{TURN_END_DAMAGE, -97}, std::pair{RESOLVE_MOVEMENT, -98}, std::pair{TURN_START, -99}}) {
        CombatShipStep step;
        step.type = type;
        step.key = key;
        if (type == TURN_START) {
            step.firstValue = 1;
        }
        stepQueue.push(std::move(step));
    }
}

// Turns one side's fire orders into steps and empties the list. An order can yield a shot at a
// craft, a shot at the ship, or both. Every order must carry a weapon, as it is used without a
// test.
void KVCombatShip::queueWeaponOrders(std::vector<CombatShipStep>& orders, KVMapShipSprite* own,
                                     KVMapShipSprite* other)
{
    const bool player = own == playerShipSprite;
    const int ownSide = player ? kPlayerSide : kEnemySide;
    // The negation relies on the two side numbers being opposites of each other.
    const int otherSide = -ownSide;
    // The other side's craft: pickCraftTarget takes them by the other
    // side's number (1 the enemy's list), countCraftOnSide by the own side's
    // (1 the player's list).
    sg::SGArray* otherCraft = player ? enemyCraft : playerCraft;
    const int targetList = otherSide;
    const int countOwner = ownSide;
    const int initBonus =
        own != nullptr && own->getEffectTotals() != nullptr ? own->getEffectTotals()->getInitBonus() : 0;
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int range = pending != nullptr ? pending->getCombatRange() : 5;

    auto shootAtCraft = [&](KVCombatCraftSprite* target, KVEShipWeaponModel* weapon) {
        if (target == nullptr) {
            return;
        }
        CombatShipStep shot;
        shot.type = SHIP_FIRE_AT_CRAFT;
        shot.actingShip = own;
        shot.otherShip = other;
        shot.craft = target;
        shot.weapon = weapon;
        // The craft's id is stored next to the pointer to its marker, so the target must have a
        // craft model.
        shot.firstValue = target->getCraftModel()->getId();
        // The shot at a craft draws its own key, so the same weapon's shot at the ship may come
        // before or after it. With a bonus of 2 the keys run from 3 to 12.
        shot.key = initBonus + drawOneToTen();
        stepQueue.push(std::move(shot));
    };

    // Weapons with the higher craft to-hit pick their craft targets first.
    std::sort(orders.begin(), orders.end(), fireOrderBefore);
    for (CombatShipStep& order : orders) {
        KVEShipWeaponModel* weapon = order.weapon.get();
        order.key = initBonus + drawOneToTen();
        bool fires = true;
        if (otherCraft != nullptr && otherCraft->count() > 0) {
            if (weapon->getWeaponType() == kAutocannonType) {
                // Craft that reached the own half first, then those still
                // over the other ship. Out of its band, an autocannon holds
                // its fire at the ship while craft threaten its own half.
                KVCombatCraftSprite* target = pickCraftTarget(ownSide, targetList);
                shootAtCraft(target != nullptr ? target : pickCraftTarget(otherSide, targetList), weapon);
                // At combat range 5 an autocannon of range 2 is out of its band: with one enemy
                // craft over its own half it holds its fire at the ship, with none there it fires.
                // At range 3 it fires either way. The shot at a craft above does not depend on
                // this.
                fires = std::abs(range - weapon->getRange()) <= 1 || countCraftOnSide(countOwner, ownSide) == 0;
            } else if (weapon->getWeaponType() != kGravityDriverType && weapon->getBaseToHitCraft() > 0) {
                shootAtCraft(pickCraftTarget(otherSide, targetList), weapon);
            }
        }
        if (fires) {
            if (player) {
                // Only the player's shots at the ship are noted for repeating. An autocannon that
                // held its fire is left out, even if it shot at a craft.
                lastTurnWeaponOrders.push_back(weapon->getId());
            }
            stepQueue.push(order);
        }
    }
    // The list belongs to the caller and lives on between turns; left full, it would fire the same
    // orders again next turn.
    orders.clear();
}

void KVCombatShip::queueCraftLaunches(KVMapShipSprite* ship)
{
    if (ship == nullptr || ship->getSmallCrafts() == nullptr) {
        return;
    }
    for (sg::SGObject* object : *ship->getSmallCrafts()) {
        auto* row = dynamic_cast<KVEGameSmallCraftModel*>(object);
        if (row == nullptr || row->getLaunchOrdered() == 0) {
            continue;
        }
        // Each ordered launch gets a new marker tied to its craft row; this method only queues it,
        // and the CRAFT_LAUNCH step carries both the marker and the launching ship.
        KVCombatCraftSprite* craft = KVCombatCraftSprite::create();
        craft->setCraftModel(row);
        CombatShipStep step;
        step.type = CRAFT_LAUNCH;
        step.actingShip = ship;
        step.craft = craft;
        step.firstValue = 0;
        // The key is one above the 1000 of the opening talents, and launches go to the priority
        // queue while those talents wait in the ordinary one.
        step.key = 1001;
        priorityStepQueue.push(std::move(step));
    }
}

// ---- movement orders ----

void KVCombatShip::buildMovementButtons()
{
    if (uiLayer == nullptr) {
        return;
    }
    // The old menu goes first, so each call replaces the buttons. The movement orders call this
    // again after a change, because the labels and the choice of buttons depend on the orders
    // standing. Without a pending combat or an active ship no menu is left at all.
    uiLayer->removeChildByTag(kMovementMenuTag, true);
    KVEGameCombatPendingModel* pending = pendingCombat();
    KVMapShipSprite* ship = activeShipSprite;
    if (pending == nullptr || ship == nullptr) {
        return;
    }
    const int range = pending->getCombatRange();
    const KVMoveOrders& orders = ship->combatTurn().orders;
    const int cost = playerShipSprite != nullptr && playerShipSprite->getEngine() != nullptr
                         ? playerShipSprite->getEngine()->getMoveCost()
                         : 0;
    sg::SGArray* items = sg::SGArray::create();
    auto orderButton = [this, items](const char* base, sg::SEL_MenuHandler selector, const std::string& title,
                                     const std::string& text) {
        if (sg::SGMenuItemSprite* item = createButtonWithHover(base, this, selector, this, title, text, "")) {
            items->addObject(item);
        }
    };
    // A standing order is shown by swapping the pictures: the pressed one serves as the normal
    // state. Every cancel button, the boarding one included, leads to orderMaintainRange.
    auto cancelButton = [this, items](const char* base, const std::string& title, const std::string& text) {
        const std::string name = base;
        sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((name + "_pressed.png").c_str());
        sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName((name + "_normal.png").c_str());
        sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName((name + "_normal.png").c_str());
        if (normal == nullptr || selected == nullptr) {
            return;
        }
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
            normal, selected, disabled, this, menu_selector(KVCombatShip::orderMaintainRange));
        item->attachHover(createHover(title, text, ""), this);
        items->addObject(item);
    };
    // The move order is 1 for opening the range, -1 for closing it and 0 for neither. An order can
    // be replaced directly by its opposite, since only the button of the standing one turns into a
    // cancel button.
    const int m = orders.moveOrder;
    // Range 5 is the far end, where withdrawing means leaving the fight. At range 3 the same order
    // reads as a retreat to 4.
    if (range == 5 && (m == -1 || m == 0)) {
        orderButton("talent_movelarge_escape", menu_selector(KVCombatShip::orderWithdraw), "Escape",
                    formatText("Attempt to slip out of enemy scan range for %d Reactor Points.", cost));
    } else if (range == 5 && m == 1) {
        cancelButton("talent_movelarge_escape", "Cancel Move Order",
                     formatText("Cancel the current command to attempt to escape and recoup %d Reactor Points.", cost));
    } else if (range != 5 && (m == -1 || m == 0)) {
        orderButton("talent_movelarge_retreat", menu_selector(KVCombatShip::orderWithdraw), "Retreat",
                    formatText("Retreat to increase range to %d for %d Reactor Points.", range + 1, cost));
    } else if (range != 5 && m == 1) {
        cancelButton("talent_movelarge_retreat", "Cancel Move Order",
                     formatText("Cancel the current command to attempt to retreat and recoup %d Reactor Points.", cost));
    }
    // At range 1 there is no closer step, so boarding takes the place of the advance. From range 2
    // up the advance is offered to one less: at 3 the text says 2.
    if (range == 1) {
        if (orders.boardingAttempted == 0 || orders.boardingAttempted == -1) {
            orderButton("talent_movelarge_boarding", menu_selector(KVCombatShip::orderBoarding), "Board Enemy Ship",
                        formatText("Initiate boarding attack for %d Reactor Points. If successful, crew combat will follow "
                                   "before the next turn of ship combat.",
                                   cost));
        } else if (orders.boardingAttempted == 1) {
            cancelButton("talent_movelarge_boarding", "Cancel Boarding Order",
                         formatText("Recall the boarding assault team and cancel the command to board the enemy ship and "
                                    "recoup %d Reactor Points.",
                                    cost));
        }
    } else if (m == 1 || m == 0) {
        orderButton("talent_movelarge_advance", menu_selector(KVCombatShip::orderCloseRange), "Advance",
                    formatText("Close range to %d for %d Reactor Points.", range - 1, cost));
    } else if (m == -1) {
        cancelButton("talent_movelarge_advance", "Cancel Advance Order",
                     formatText("Cancel the current command to attempt to close range and recoup %d Reactor Points.", cost));
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
    if (menu == nullptr) {
        return;
    }
    menu->setTag(kMovementMenuTag);
    menu->alignItemsHorizontallyWithPadding(6.0f);
    menu->setRightButtonAccepted(true);
    menu->setPosition(sg::SGPoint(layerWidth / 2.0f - orderGridWidth / 2.0f - 166.0f, 68.0f));
    menu->setVisible(true);
    uiLayer->addChild(menu);
}

// Takes back a chosen talent of type 44 when the ship withdraws or is told to hold its range;
// orderCloseRange leaves it alone. Any other talent stays selected, and the banner is not touched.
void KVCombatShip::withdrawConflictingTalent()
{
    KVETalentModel* talent =
        playerShipSprite != nullptr ? playerShipSprite->combatTurn().getTurnTalent() : nullptr;
    if (talent == nullptr || talent->getTalentType() != kClosingTalentType) {
        return;
    }
    if (bannerLabel != nullptr) {
        bannerLabel->setString("");
    }
    if (activeShipSprite != nullptr) {
        activeShipSprite->combatTurn().setTurnTalent(nullptr);
    }
    clearTalentSelection(true);
}

namespace {

int moveCostOf(KVMapShipSprite* ship)
{
    // A missing ship or engine gives a cost of 0, so the order is then worked out as free.
    return ship != nullptr && ship->getEngine() != nullptr ? ship->getEngine()->getMoveCost() : 0;
}

// The movement orders work on the ship's points through its order book.
template <typename Operation>
KVMoveOrderResult applyMoveOrder(KVMapShipSprite* ship, Operation operation)
{
    // This must be a reference: the operation changes the ship's standing orders as well as the
    // points, and a copy would lose both.
    KVMoveOrders& orders = ship->combatTurn().orders;
    orders.reactorPoints = ship->getActionPointsLeft();
    const KVMoveOrderResult result = operation(orders);
    // The points are written back whatever the result, because an operation that is refused may
    // still have changed them. With 9 points and a cost of 3 taken by the operation, the ship is
    // left with 6.
    ship->setActionPointsLeft(orders.reactorPoints);
    return result;
}

}  // namespace

void KVCombatShip::orderBoarding(sg::SGObject*)
{
    KVMapShipSprite* ship = activeShipSprite;
    if (ship == nullptr) {
        return;
    }
    const int cost = moveCostOf(ship);
    // This is read before the operation runs, as the operation may reset the very orders it looks
    // at. A missing crew list counts as a crew of 0.
    const bool standing = ship->combatTurn().orders.moveOrder != 0 || ship->combatTurn().orders.boardingAttempted != 0;
    const int crew = ship->getCrew() != nullptr ? static_cast<int>(ship->getCrew()->count()) : 0;
    const KVMoveOrderResult result =
        applyMoveOrder(ship, [cost, crew](KVMoveOrders& orders) { return orders.orderBoarding(cost, crew); });
    if (result == KVMoveOrderResult::NotEnoughPoints) {
        showToast("NOT ENOUGH REACTOR POINTS", "Requires " + std::to_string(cost) + " RP");
        return;
    }
    if (result == KVMoveOrderResult::TooFewCrew) {
        showToast("Too Few Crew", "You must have at least 8 surviving crew to launch a boarding assault.");
        // A refusal for lack of crew can still have altered an order that stood before, so labels
        // and buttons are then drawn again. With nothing standing beforehand the screen is left as
        // it is.
        if (standing) {
            updateShipReactorLabels();
            buildMovementButtons();
        }
        return;
    }
    showToast("BOARDING!", formatText("Boarding party prepared! %d Reactor Pts Spent", cost));
    updateShipReactorLabels();
    buildMovementButtons();
}

// The range itself is not tested here: buildMovementButtons offers the advance only above range 1.
// A refused order leaves before labels and buttons are redrawn.
void KVCombatShip::orderCloseRange(sg::SGObject*)
{
    KVMapShipSprite* ship = activeShipSprite;
    if (ship == nullptr) {
        return;
    }
    const int cost = moveCostOf(ship);
    if (applyMoveOrder(ship, [cost](KVMoveOrders& orders) { return orders.orderCloseRange(cost); }) ==
        KVMoveOrderResult::NotEnoughPoints) {
        showToast("NOT ENOUGH REACTOR POINTS", "Requires " + std::to_string(cost) + " RP");
        return;
    }
    updateShipReactorLabels();
    buildMovementButtons();
    showToast("CLOSING RANGE", formatText("%d Reactor Pts Spent", cost));
}

void KVCombatShip::orderWithdraw(sg::SGObject*)
{
    KVMapShipSprite* ship = activeShipSprite;
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The pending combat is required before any points are spent, as its range decides below
    // whether the order is announced as an escape or a retreat.
    if (ship == nullptr || pending == nullptr) {
        return;
    }
    const int cost = moveCostOf(ship);
    if (applyMoveOrder(ship, [cost](KVMoveOrders& orders) { return orders.orderWithdraw(cost); }) ==
        KVMoveOrderResult::NotEnoughPoints) {
        showToast("NOT ENOUGH REACTOR POINTS", "Requires " + std::to_string(cost) + " RP");
        return;
    }
    updateShipReactorLabels();
    if (pending->getCombatRange() == 5) {
        showToast("ESCAPING", formatText("Attempting to flee combat; %d Reactor Pts Spent", cost));
    } else {
        showToast("RETREATING", formatText("%d Reactor Pts Spent", cost));
    }
    buildMovementButtons();
    // This is reached only when the order was accepted; a withdrawal refused for lack of points
    // leaves the chosen talent in place.
    withdrawConflictingTalent();
}

// Serves as the cancel for advance, withdrawal and boarding alike.
void KVCombatShip::orderMaintainRange(sg::SGObject*)
{
    KVMapShipSprite* ship = activeShipSprite;
    if (ship == nullptr) {
        return;
    }
    const int cost = moveCostOf(ship);
    // The cost is handed over so the order book can settle the points the cancel buttons promise
    // to return. The result is not examined, so the labels, the message and the buttons are
    // renewed in every case.
    applyMoveOrder(ship, [cost](KVMoveOrders& orders) { return orders.orderMaintainRange(cost); });
    updateShipReactorLabels();
    showToast("MAINTAINING RANGE", "Keeping enemy at this range, Captain!");
    withdrawConflictingTalent();
    buildMovementButtons();
}
