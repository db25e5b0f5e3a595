/*
 * Checks how small craft, the effects on them and the weighted rows for enemy ship types are read,
 * changed and removed. Each test starts on an open save with a few craft types and ship effects
 * added to the attached static data; helpers write craft and effect rows through the game's own
 * inserts and turn the lists read back into plain ids or maps. Craft and effect rows live in the
 * save and point at types in the static data, so the reads join the two. Two tests make a delete
 * fail through a trigger, to show that changes made in several steps are undone as a whole.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/EnemyShipTypes.h"
#include "db/gamedb/SmallCraft.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipTypeAiRollerModel.h"
#include "models/ship/KVESmallCraftModel.h"

using namespace gamedbtest;

namespace {

// Craft types: 1 an interdictor on sale from the start, 2 a bomber offered
// once story state 40 is reached, 3 a shuttle whose type columns are NULL.
// Ship effects 7 and 8 are of kind 1 (crew), 9 of kind 2 (ship).
class SmallCraftTest : public OpenSaveTest {
protected:
    // The base set-up has to run first: these inserts need the open save with the static data
    // attached under the name data.
    void SetUp() override
    {
        OpenSaveTest::SetUp();
        exec("INSERT INTO data.SmallCraft (_id, maxHull, cost, craftTypeId, baseActionPoints, maintCost, gameState, "
             "level, craftName, pngPath) VALUES (1, 20, 900, 1, 3, 5, 0, 1, 'Wasp', 'wasp'), "
             "(2, 30, 1500, 2, 2, 8, 40, 2, 'Hornet', 'hornet'), (3, NULL, NULL, 3, NULL, NULL, 0, NULL, NULL, NULL);");
        exec("INSERT INTO data.ShipEffect (_id, effectType, damageBonus, effectName) VALUES (7, 1, 10, 'Rattled'), "
             "(8, 1, 5, 'Dazed'), (9, 2, -20, 'Crippled');");
    }

    // The insert returns the row id and the helper stores it in the object, so that tests can pass
    // the object or its id on. Slot, side and combat talent are not set, and they read back as -1
    // until a combat update or reset writes them.
    KVEGameSmallCraftModel* craft(int shipId, int compartmentId, int typeId, int pilot)
    {
        KVEGameSmallCraftModel* c = KVEGameSmallCraftModel::create();
        c->setGameShipId(shipId);
        c->setShipCompartmentId(compartmentId);
        c->setSmallCraftTypeId(typeId);
        c->setGameCharacterId(pilot);
        c->setCraftZoneId(0);
        c->setId(gamedb::insertGameSmallCraft(db, c));
        return c;
    }

    // Returns the id of the new effect row, which is not the ship effect's id.
    int effect(int craftId, int shipEffectId, int turns)
    {
        KVEGameSmallCraftEffectModel* e = KVEGameSmallCraftEffectModel::create();
        e->setGameSmallCraftId(craftId);
        // In spite of its name this field takes the id of a data.ShipEffect row (7, 8 or 9), not
        // that effect's kind. The kind is looked up in the static data, as when effects are
        // deleted by kind.
        e->setEffectType(shipEffectId);
        e->setActiveTurns(turns);
        return gamedb::insertGameSmallCraftEffect(db, e);
    }

    // Ship effect id to turns left, of the craft's effects.
    std::multimap<int, int> effectsOf(int craftId)
    {
        // A multimap because one craft can carry the same ship effect more than once. Entries are
        // sorted by effect id, and those with equal ids keep the order in which they were read.
        std::multimap<int, int> out;
        sg::SGArray* list = gamedb::readSmallCraftEffects(db, craftId);
        for (unsigned i = 0; i < list->count(); ++i) {
            auto* e = static_cast<KVEShipEffectModel*>(list->objectAtIndex(i));
            out.emplace(e->getId(), e->getActiveTurns());
        }
        return out;
    }

    // For lists of craft types only: the cast is not checked, so the array has to hold
    // KVESmallCraftModel objects.
    static std::vector<int> ids(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<KVESmallCraftModel*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }
};

TEST_F(SmallCraftTest, JoinedRecordKeepsTheCraftIdAndItsType)
{
    // The row with id 50 pushes the next craft's id past 50, so it cannot match type id 1 by
    // chance. A join that let the type's _id replace the craft's would then read 1.
    exec("INSERT INTO GameSmallCraft (_id, smallCraftTypeId, gameShipId, shipCompartmentId) VALUES (50, 1, 9, 1);");
    KVEGameSmallCraftModel* bought = craft(1, 12, 1, 0);
    EXPECT_NE(bought->getId(), 1) << "the craft's own id, not its type's";

    KVEGameSmallCraftModel* read = gamedb::readGameSmallCraft(db, 1, 12);
    EXPECT_EQ(read->getId(), bought->getId());
    EXPECT_EQ(read->getSmallCraftTypeId(), 1);
    EXPECT_EQ(read->getMaxHull(), 20);
    EXPECT_EQ(read->getBaseActionPoints(), 3);
    EXPECT_EQ(read->getCraftName(), "Wasp");
    EXPECT_EQ(read->getCraftSlot(), -1) << "not written by the insert";
    EXPECT_EQ(read->getCraftSide(), -1);
    EXPECT_EQ(read->getCombatTalentId(), -1);

    // Nothing is in compartment 13, so the object returned has id -1 and a hull of 0.
    KVEGameSmallCraftModel* empty = gamedb::readGameSmallCraft(db, 1, 13);
    EXPECT_EQ(empty->getId(), -1);
    EXPECT_EQ(empty->getMaxHull(), 0);

    craft(1, 14, 3, 0);
    // Type 3 exists but its columns are NULL, so the hull is -1 here, unlike the 0 of a craft that
    // was not found.
    KVEGameSmallCraftModel* bare = gamedb::readGameSmallCraft(db, 1, 14);
    EXPECT_EQ(bare->getMaxHull(), -1);
    EXPECT_EQ(bare->getCraftName(), "");
    // Compartments 12 and 14 make two; craft 50 belongs to ship 9 and is not counted.
    EXPECT_EQ(gamedb::readGameSmallCrafts(db, 1)->count(), 2u);
    EXPECT_EQ(gamedb::readGameSmallCrafts(db, 2)->count(), 0u);
}

TEST_F(SmallCraftTest, TypesOnOfferFollowTheStoryStatesReached)
{
    // Type 2 asks for state 40, which the save has not recorded yet. Types 1 and 3 ask for state 0
    // and are offered without any GameState row.
    EXPECT_EQ(ids(gamedb::readSmallCrafts(db)), (std::vector<int>{1, 3}));
    // The row alone is enough: its status is 0 and type 2 is offered all the same.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (40, 0);");
    EXPECT_EQ(ids(gamedb::readSmallCrafts(db)), (std::vector<int>{1, 2, 3}));
    auto* shuttle = static_cast<KVESmallCraftModel*>(gamedb::readSmallCrafts(db)->objectAtIndex(2));
    EXPECT_EQ(shuttle->getCost(), -1);
    EXPECT_EQ(shuttle->getPngPath(), "");
}

TEST_F(SmallCraftTest, LaunchedFlownAndDockedByTheEndOfCombatReset)
{
    // Ship 1 carries two craft with pilots 77 and 78, and ship 2 one with pilot 90, so that each
    // query by ship or by pilot has something it must leave out.
    KVEGameSmallCraftModel* wasp = craft(1, 12, 1, 77);
    KVEGameSmallCraftModel* hornet = craft(1, 13, 2, 78);
    KVEGameSmallCraftModel* enemy = craft(2, 5, 1, 90);

    // Launch: the combat write sets the launched values only.
    wasp->setCraftLaunched(1);
    wasp->setCraftSide(-1);
    wasp->setCraftSlot(1);
    wasp->setActionPoints(3);
    wasp->setCombatTalentId(301);
    wasp->setCombatRange(4);
    wasp->setCraftDamage(6);
    wasp->setCraftMaintenance(12);
    wasp->setGameCharacterId(555);  // not written by the combat update
    EXPECT_EQ(gamedb::updateGameSmallCraftCombat(db, wasp), 1);

    // Still found under pilot 77, so the 555 set in the object did not reach the row.
    EXPECT_EQ(gamedb::countGameSmallCraftOfCharacter(db, 1, 77), 1);
    EXPECT_EQ(gamedb::countGameSmallCraftLaunchedByPilot(db, 1, 77), 1);
    EXPECT_EQ(gamedb::countGameSmallCraftLaunchedByPilot(db, 1, 78), 0);
    EXPECT_EQ(gamedb::countGameSmallCraftOfCharacter(db, 2, 77), 0) << "the ship comes first";
    EXPECT_EQ(gamedb::readGameSmallCraftTypeByPilot(db, 1, 78), 2);
    // With no craft for the pilot, the type lookup gives 0, whereas the record lookup further down
    // gives an object with id -1.
    EXPECT_EQ(gamedb::readGameSmallCraftTypeByPilot(db, 1, 79), 0);
    EXPECT_EQ(gamedb::readGameSmallCraftByPilot(db, 1, 77)->getCraftSlot(), 1);
    EXPECT_EQ(gamedb::readGameSmallCraftByPilot(db, 2, 77)->getId(), -1);
    exec("UPDATE GameSmallCraft SET craftLaunched = 2 WHERE _id = " + std::to_string(hornet->getId()) + ";");
    EXPECT_EQ(gamedb::countGameSmallCraftLaunchedByPilot(db, 1, 78), 0) << "only exactly 1 is launched";

    // Returns the number of rows reset: both craft of ship 1, whatever their launched value was.
    EXPECT_EQ(gamedb::resetGameSmallCraftCombat(db, 1), 2);
    KVEGameSmallCraftModel* docked = gamedb::readGameSmallCraft(db, 1, 12);
    EXPECT_EQ(docked->getCraftLaunched(), 0);
    // The reset writes 0 rather than NULL, so slot and side now read 0 and not the -1 of a craft
    // that has never been in combat. That difference shows below that ship 2's craft was not
    // touched.
    EXPECT_EQ(docked->getCraftSlot(), 0);
    EXPECT_EQ(docked->getCraftSide(), 0);
    EXPECT_EQ(docked->getActionPoints(), 0);
    EXPECT_EQ(docked->getCombatTalentId(), 0);
    EXPECT_EQ(docked->getCombatRange(), 0);
    EXPECT_EQ(docked->getCraftDamage(), 6) << "damage, wear and pilot stay";
    EXPECT_EQ(docked->getCraftMaintenance(), 12);
    EXPECT_EQ(docked->getGameCharacterId(), 77);
    EXPECT_EQ(gamedb::readGameSmallCraft(db, 2, 5)->getCraftSlot(), -1) << "another ship's craft are left alone";

    // The full update moves the craft and changes its pilot.
    docked->setShipCompartmentId(15);
    // This object was read after the reset, so it carries the stored pilot 77 and not the 555 left
    // in the older wasp object. The full update does write the pilot.
    docked->setGameCharacterId(79);
    EXPECT_EQ(gamedb::updateGameSmallCraft(db, docked), 1);
    EXPECT_EQ(gamedb::readGameSmallCraft(db, 1, 15)->getGameCharacterId(), 79);

    // A dead pilot leaves his craft on every ship.
    craft(3, 1, 1, 90);
    // Pilot 90 flies one craft on ship 2 and one on ship 3, which makes two rows. The craft stay
    // and their pilot becomes 0.
    EXPECT_EQ(gamedb::updateGameSmallCraftRemovePilot(db, 90), 2);
    EXPECT_EQ(gamedb::readGameSmallCraft(db, 2, 5)->getGameCharacterId(), 0);
    EXPECT_EQ(gamedb::deleteGameSmallCraftByShip(db, 2), 1);
    EXPECT_EQ(gamedb::readGameSmallCraft(db, 2, enemy->getShipCompartmentId())->getId(), -1);
    // All three functions ran in this test, but only the reset is counted under its name.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::countGameSmallCraftOfCharacter"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameSmallCraftByShip"), 0);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::resetGameSmallCraftCombat"), 1);
}

TEST_F(SmallCraftTest, DeletingACraftTakesItsEffectsWithIt)
{
    KVEGameSmallCraftModel* wasp = craft(1, 12, 1, 77);
    KVEGameSmallCraftModel* hornet = craft(1, 13, 2, 78);
    effect(wasp->getId(), 7, 3);
    effect(wasp->getId(), 9, 2);
    effect(hornet->getId(), 7, 1);

    // The result counts the craft row alone; the two effects removed with it are not added.
    EXPECT_EQ(gamedb::deleteGameSmallCraft(db, wasp->getId()), 1);
    EXPECT_TRUE(effectsOf(wasp->getId()).empty());
    EXPECT_EQ(effectsOf(hornet->getId()).size(), 1u);
    EXPECT_EQ(gamedb::readGameSmallCraft(db, 1, 12)->getId(), -1);

    // Effects left under an id without a craft still go.
    effect(4242, 8, 2);
    // No craft has this id, hence 0, but the effect stored under it is removed all the same.
    EXPECT_EQ(gamedb::deleteGameSmallCraft(db, 4242), 0);
    EXPECT_TRUE(effectsOf(4242).empty());
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameSmallCraft"), 0);
    // Each of the two craft deletes is counted once under the effect delete's name, also the one
    // that found no craft.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameSmallCraftEffect"), 2);
}

// A failure half-way undoes the effects' removal too.
TEST_F(SmallCraftTest, FailedCraftDeleteLeavesItsEffects)
{
    KVEGameSmallCraftModel* wasp = craft(1, 12, 1, 77);
    effect(wasp->getId(), 7, 3);
    // RAISE(ABORT) undoes only the statement that fired the trigger and keeps the transaction
    // open. The effects were removed by an earlier statement, so the function has to bring them
    // back itself.
    exec("CREATE TRIGGER no_craft_delete BEFORE DELETE ON GameSmallCraft BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(gamedb::deleteGameSmallCraft(db, wasp->getId()), CppSQLite3Exception);
    EXPECT_EQ(effectsOf(wasp->getId()).size(), 1u);
    // Rolling back the whole transaction would restore the effects too, but it would turn
    // autocommit on again and lose the game's other unsaved changes.
    EXPECT_FALSE(db.getDb()->isAutoCommit()) << "the game's transaction stays open";
}

TEST_F(SmallCraftTest, EffectsReadCountedDownAndPurged)
{
    const int wasp = craft(1, 12, 1, 77)->getId();
    const int hornet = craft(1, 13, 2, 78)->getId();
    EXPECT_EQ(gamedb::purgeSmallCraftEffects(db, 1), 0) << "nothing to purge";

    // Row ids from 101 on, apart from every ship effect id.
    exec("INSERT INTO GameSmallCraftEffect (_id) VALUES (100); DELETE FROM GameSmallCraftEffect;");
    // Removing row 100 empties the table, but its id counter stays at 100, so the first effect
    // becomes row 101. A read that returned the row's id instead of the ship effect's would then
    // stand out.
    EXPECT_EQ(effect(wasp, 7, 1), 101);
    effect(wasp, 7, 3);  // the same ship effect twice
    effect(wasp, 9, 0);
    effect(hornet, 8, 2);

    EXPECT_EQ(effectsOf(wasp), (std::multimap<int, int>{{7, 1}, {7, 3}, {9, 0}})) << "by the ship effect's id";
    auto* first = static_cast<KVEShipEffectModel*>(gamedb::readSmallCraftEffects(db, hornet)->objectAtIndex(0));
    EXPECT_EQ(first->getEffectName(), "Dazed");
    EXPECT_EQ(first->getDamageBonus(), 5);
    EXPECT_EQ(first->getActiveTurns(), 2);

    // Four counted down, two run out (the 1 and the 0).
    EXPECT_EQ(gamedb::purgeSmallCraftEffects(db, 1), 6);
    // The turns 1, 3, 0 and 2 became 0, 2, -1 and 1, and the rows at zero or below were removed.
    // The result adds the rows counted down to the rows removed: 4 + 2 = 6.
    EXPECT_EQ(effectsOf(wasp), (std::multimap<int, int>{{7, 2}}));
    EXPECT_EQ(gamedb::purgeSmallCraftEffects(db, 1), 2 + 1);  // hornet's effect runs out
    // Only the second Rattled effect is left, with one turn: it is counted down and then removed.
    EXPECT_EQ(gamedb::purgeSmallCraftEffects(db, 1), 1 + 1);
    EXPECT_TRUE(effectsOf(wasp).empty()) << "three turns, three purges";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readSmallCraftEffects"), 0);
}

// The count-down and the removal of what ran out stand or fall together.
TEST_F(SmallCraftTest, FailedPurgeLeavesTheTurnsAsTheyWere)
{
    const int wasp = craft(1, 12, 1, 77)->getId();
    // This effect would run out in the purge and fire the trigger. The other has four turns and
    // would only be counted down, so reading 4 again shows that the count-down was undone as well.
    effect(wasp, 7, 1);
    effect(wasp, 9, 4);
    exec("CREATE TRIGGER no_effect_delete BEFORE DELETE ON GameSmallCraftEffect BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;");
    EXPECT_THROW(gamedb::purgeSmallCraftEffects(db, 1), CppSQLite3Exception);
    EXPECT_EQ(effectsOf(wasp), (std::multimap<int, int>{{7, 1}, {9, 4}}));
}

TEST_F(SmallCraftTest, PurgeByKindTouchesOneCraftAndOneKind)
{
    const int wasp = craft(1, 12, 1, 77)->getId();
    const int hornet = craft(1, 13, 2, 78)->getId();
    effect(wasp, 7, 3);
    effect(wasp, 8, 3);
    effect(wasp, 9, 3);
    effect(hornet, 7, 3);

    // Effects 7 and 8 are of kind 1 and go; 9 is of kind 2 and stays. The other craft keeps its
    // own effect 7.
    EXPECT_EQ(gamedb::deleteGameSmallCraftEffectByEffectType(db, wasp, 1), 2);
    EXPECT_EQ(effectsOf(wasp), (std::multimap<int, int>{{9, 3}}));
    EXPECT_EQ(effectsOf(hornet).size(), 1u);
    EXPECT_EQ(gamedb::deleteGameSmallCraftEffectByEffectType(db, wasp, 6), 0);

    // Two rows are left at this point: effect 9 on the first craft and effect 7 on the second.
    EXPECT_EQ(gamedb::deleteGameSmallCraftEffect(db), 2) << "a combat has ended: every craft effect goes";
    EXPECT_EQ(gamedb::deleteGameSmallCraftEffect(db), 0);
}

// Rollers: AI type 4 has a generic row for ship type 10, a row for type 11
// from challenge level 5, a faction-3 row for type 12 and a faction-3 row
// that reweighs type 10; AI type 5 has one row.
TEST_F(SmallCraftTest, RollerRowsByAiTypeLevelAndFaction)
{
    exec("INSERT INTO data.ShipTypeAiRoller (_id, aiTypeId, shipTypeId, minChallengeLevel, rollerWeight, factionId, "
         "patternTypeId) VALUES (1, 4, 10, 0, 50, 0, 2), (2, 4, 11, 5, 20, 0, 3), (3, 4, 12, 0, 30, 3, 4), "
         "(4, 4, 10, 0, 5, 3, 5), (5, 5, 13, 0, 10, 0, 6), (6, 4, 14, 0, NULL, 0, 7);");
    auto shipTypes = [&](int ai, int level, int faction) {
        std::vector<int> out;
        sg::SGArray* rows = gamedb::readShipTypeAiRollers(db, ai, level, faction);
        for (unsigned i = 0; i < rows->count(); ++i) {
            out.push_back(static_cast<KVEShipTypeAiRollerModel*>(rows->objectAtIndex(i))->getShipTypeId());
        }
        return out;
    };
    struct Case {
        int ai;
        int level;
        int faction;
        std::vector<int> types;
    };
    // Rows with minimum 0 come back even at level -3, but the row with minimum 5 is missing at
    // level 5 and present at 6, so the level has to be above it. Faction 0 rows are returned for
    // factions 1 and 3 alike, the faction 3 rows for faction 3 alone. A faction row does not
    // replace the generic one: with AI type 4 and faction 3, type 10 is listed twice, from rows 1
    // and 4.
    const Case cases[] = {
        {4, 0, 1, {10, 14}},         {4, -3, 1, {10, 14}},        {4, 5, 1, {10, 14}},
        {4, 6, 1, {10, 11, 14}},     {4, 1, 3, {10, 12, 10, 14}}, {5, 9, 3, {13}},
        {6, 9, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ai " + std::to_string(c.ai) + " level " + std::to_string(c.level) + " faction " +
                     std::to_string(c.faction));
        EXPECT_EQ(shipTypes(c.ai, c.level, c.faction), c.types);
    }

    sg::SGArray* rows = gamedb::readShipTypeAiRollers(db, 4, 6, 1);
    auto* generic = static_cast<KVEShipTypeAiRollerModel*>(rows->objectAtIndex(0));
    EXPECT_EQ(generic->getId(), 0) << "only three fields are read";
    EXPECT_EQ(generic->getAiTypeId(), 0);
    EXPECT_EQ(generic->getMinChallengeLevel(), 0);
    EXPECT_EQ(generic->getFactionId(), 0);
    EXPECT_EQ(generic->getRollerWeight(), 50);
    EXPECT_EQ(generic->getPatternTypeId(), 2);
    // At level 6 and faction 1 the rows are 1, 2 and 6, so index 2 is the row for type 14, which
    // has no weight.
    EXPECT_EQ(static_cast<KVEShipTypeAiRollerModel*>(rows->objectAtIndex(2))->getRollerWeight(), -1) << "NULL";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readShipTypeAiRollers"), 0);
}

}  // namespace
