/*
 * Drives the ship encounter screen against a real save and checks which orders it offers and what
 * a choice writes. Typically a test opens a region map, inserts a pending combat row, announces it
 * to the map's queue and ticks until the screen stands in the running scene, then presses rows,
 * icons, tabs or keys. Choices are mostly read back through a second connection, so a write that
 * was never committed fails the check. Tests share captainId, set by SetUp, and pendingId, set by
 * queueEncounter. Save edits that the map must load come before it is opened, and seeds are set
 * before the draws they govern. Three tests leave the screen out and examine generated enemy ships
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVEnemyGeneration.h"
#include "combat/KVEnemyShipGenerator.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/EnemyShipTypes.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "extensions/SGTableViewCell.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeAiRollerModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "state/KVMapAction.h"
#include "state/KVMapShipSprite.h"
#include "support/SGEnginePick.h"
#include "support/SGPressDrawn.h"
#include "ui/KVELinearLayerColumns.h"
#include "support/SGPressRow.h"
#include "ui/KVLayer.h"

namespace {

// The encounter as a player meets it: the region map of a real save, a
// contact or a pending ship combat served by the map's queue, the combat
// router pushed and ticked through, then touches on the rows and the tabs.
// The screens that follow a choice are not registered, so the router keeps
// the row and gives the map back.
class EncounterTest : public maptest::RegionMapSaveTest {
protected:
    // Builds the common starting point on top of the base fixture's save. The base may skip the
    // test, and GTEST skipping only leaves the base's own function, so the flag has to be asked
    // here before the save is touched.
    void SetUp() override
    {
        maptest::RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Both registrations are process-wide, not tied to this fixture, which is why TearDown
        // clears them again. They must stand before a map serves its first encounter, because the
        // queue reaches the screen through them.
        KVCombatRouter::registerOpener();
        KVCombatShipPreamble::registerCombatScreen();
        // The checks on money count from this amount: one tribute of 375 has to leave 5375.
        exec("UPDATE GameData SET money = 5000;");
        // The quadrant belongs to the same faction the tests give to most enemy ships. The
        // politics tab's line about ship and quadrant sharing a faction depends on it.
        exec("UPDATE map.MapQuadrant SET factionId = 3 WHERE _id = " + std::to_string(quadrantId) + ";");
        setRep(3, 0);
        captainId = addMember(ship, 1, "Captain Vale");
        // One captain and four hands make a crew of five. XenoContactTest adds or removes hands
        // counting from exactly this number, so a change here has to be carried over there.
        for (int i = 0; i < 4; ++i) {
            addMember(ship, 3, "Hand " + std::to_string(i));
        }
    }

    // Leaves the encounter before the base fixture takes its scene and databases down. A test may
    // end with the router or a block's scene still pushed above the fixture's scene, so the stack
    // is unwound first and two frames are run after it.
    void TearDown() override
    {
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        // The makers are global and some tests install lambdas that capture locals by reference.
        // Left in place, they would be called by a later test with references to variables that
        // are gone.
        KVCombatRouterOpener::setMaker({});
        KVBlockPlayerOpener::setMaker(nullptr);
        KVCombatScreens::clear();
        maptest::RegionMapSaveTest::TearDown();
    }

    // The id returned is the one in Character._id and GameCharacter.gameCharacterId, not the row
    // id GameCharacter._id. Tests that insert a talent need the row id and have to look it up from
    // this one.
    int addMember(int shipId, int crewType, const std::string& name)
    {
        return addShipCrewMember(shipId, crewType, name);
    }

    // Opens a map on the test's own save and lets it settle for four seconds of ticks before
    // returning it. The result is null when creation fails, so callers assert on it first. Rows
    // that the map loads while it opens must already be in the save by this point.
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            // The player's key bindings, the defaults of a new profile.
            map->applyStoredOptions(databases().profile.get());
            tick(4.0f);
        }
        return map;
    }

    // A pending encounter with a ship of the given faction, served by the
    // map's queue as a contact's would be.
    int queueEncounter(KVRegionMapScene* map, int aiType, int faction, int hostility, int preBlock = 0)
    {
        CCGGameDb& db = *databases().save;
        // The ship rows are created first with a fixed name and then rewritten below, since
        // faction and captain have to match what the case asks for.
        const int enemy = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 2, 3, 3, "Raider"); });
        exec("UPDATE GameShip SET shipPlayerId = 1, factionId = " + std::to_string(faction) +
             " WHERE _id = " + std::to_string(enemy) + ";");
        // The ship gets its own captain, whose faction is set apart from the ship's because the
        // two are stored in different tables.
        const int enemyCaptain = addMember(enemy, 1, "Captain Rask");
        exec("UPDATE GameCharacter SET factionId = " + std::to_string(faction) +
             " WHERE gameCharacterId = " + std::to_string(enemyCaptain) + ";");
        // The row starts undecided: combatState is -1 and both result codes are 0. Tests rely on
        // these start values to tell an untouched row from a decided one, for instance state 0 for
        // a fight, 3 for a retreat and 4 for a surrender.
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, combatRange, combatTurn, "
             "hostilityIndex, aiType, resTypeId, resAltTypeId, preBlockId) VALUES (1, -1, " +
             std::to_string(enemy) + ", 5, 0, " + std::to_string(hostility) + ", " + std::to_string(aiType) + ", 0, 0, " +
             std::to_string(preBlock) + ");");
        // Must follow the insert directly, as the highest id is taken to be the row just written.
        // The later reads in the test go to this id.
        pendingId = sql("SELECT MAX(_id) FROM GameCombatPending;");
        // No row id is put on the action. Tests that queue several encounters therefore delete the
        // earlier row first, so that just one is pending.
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        tick(1.0f);
        return pendingId;
    }

    // Finds the encounter by walking the node tree of the running scene with an explicit stack.
    // Scenes lower on the director's stack are not searched, so an encounter covered by another
    // scene counts as not shown; the story block test makes use of that. Without a running scene
    // the single null entry matches nothing, has no children and the result is null.
    KVCombatShipPreamble* shownEncounter()
    {
        sg::SGScene* running = director->getRunningScene();
        std::vector<sg::SGNode*> open{running};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            if (auto* screen = dynamic_cast<KVCombatShipPreamble*>(node)) {
                return screen;
            }
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return nullptr;
    }

    // Lists the row titles in the order the screen holds them, which lets a test compare the whole
    // offer at once. A screen without a row array gives an empty list.
    std::vector<std::string> titles(KVCombatShipPreamble* screen)
    {
        std::vector<std::string> out;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            out.push_back(static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle());
        }
        return out;
    }

    // Returns the first row with exactly this title, or -1. Tests write "at least 0" for a row
    // that is offered and "below 0" for one that is not. An order and its result line may share a
    // title, so a hit does not by itself prove that the order can still be used.
    int rowIndex(KVCombatShipPreamble* screen, const std::string& title)
    {
        const std::vector<std::string> all = titles(screen);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == title) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // A press on the row where the table draws it (scrolled in first when
    // it stands out of view).
    void touchRow(KVCombatShipPreamble* screen, const std::string& title)
    {
        const int index = rowIndex(screen, title);
        // A failed assertion leaves this helper but not the test that called it, so the test's
        // next checks still run and report their own failures.
        ASSERT_GE(index, 0) << title << " is not offered";
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay())) << title;
        // Half a second of ticks lets the choice take effect. Choices that close the encounter
        // need more, and their tests tick again afterwards.
        tick(0.5f);
    }

    // Reads the current encounter's row by pendingId as the save file holds it, not as the game's
    // own connection sees it. A choice that changed the row without committing still shows the old
    // value here.
    int pendingColumn(const std::string& column)
    {
        return committedInt("SELECT " + column + " FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) +
                            ";");
    }

    // What a second connection to the save sees: only what was committed.
    int committedInt(const std::string& sqlText)
    {
        CCGGameDb other;
        other.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        // The fallback -99 is a value no test expects from a column, so an absent value shows as a
        // failed comparison instead of passing as 0.
        const int value = other.getDb()->execScalar(sqlText.c_str(), -99);
        other.closeDatabase();
        return value;
    }

    // Holds the character id as GameCharacter.gameCharacterId stores it; talents are keyed by
    // GameCharacter._id instead.
    int captainId = 0;
    // Id of the encounter's row in GameCombatPending. It stays 0 until queueEncounter, or a test
    // that meets a contact, sets it.
    int pendingId = 0;
};

// Takes the longer way in: the test inserts no combat row but pushes a ship contact, so the enemy
// ship and the row are produced by the game itself.
TEST_F(EncounterTest, AContactMetOnTheMapOpensTheEncounterAndFightingHandsTheRowBack)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Seeded right before the contact, so that the enemy generated from it is the same on each
    // run.
    setRandomState(7);
    MapAction contact = MapAction::ofType(maptype::kShipContact);
    contact.firstId = 5;   // a merchant
    contact.secondId = 3;  // of the quadrant's faction
    contact.thirdId = 1;
    map->pushMapAction(contact);
    tick(6.0f);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr) << "the router opened the encounter";
    // The row was written by the game here and not by queueEncounter, so its id has to be fetched
    // before pendingColumn can be used.
    pendingId = sql("SELECT MAX(_id) FROM GameCombatPending;");
    // Read through the second connection: the undecided row is already committed while the
    // encounter is still open, so it would survive a reload.
    EXPECT_EQ(committedInt("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"),
              -1);
    // The three tabs are the ones the report test later reaches by the tags 1, 2 and 3.
    EXPECT_EQ(screen->getTabItems()->count(), 3u);
    EXPECT_NE(screen->getHud(), nullptr);
    EXPECT_NE(screen->getScannerText().find("Arc scanner contact; mass"), std::string::npos);
    EXPECT_NE(screen->getScannerText().find("identifying as Merchant"), std::string::npos);
    ASSERT_GE(rowIndex(screen, "Fight"), 0);

    touchRow(screen, "Fight");
    tick(1.5f);
    EXPECT_EQ(pendingColumn("combatState"), 0) << "the fight is committed";
    EXPECT_EQ(shownEncounter(), nullptr) << "the encounter is over";
    // Choosing to fight ends the encounter but neither deletes the row nor adds another.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the row waits for its screen";
}

// Runs one table of captains past the screen and compares the full list of orders. Faction, money
// and reputation are the same throughout, so differences in the rows come from the kind of captain
// and the hostility index alone.
TEST_F(EncounterTest, OffersFollowTheDispositionAndTheCaptainsKind)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int aiType;
        int hostility;
        std::vector<std::string> rows;
    };
    // A higher hostility index means a friendlier captain. Kind 5 shows both ends: at 3 it offers
    // an acknowledgement and a tribute, at -3 these are gone and a bribe takes their place. Kind 1
    // at -5 leaves nothing but the fight, which the space bar test uses as its case without a
    // retreat.
    const Case cases[] = {
        {"a cautious officer", 4, 0, {"Fight", "Retreat", "Bribe", "Submit to Inspection"}},
        {"a friendly merchant", 5, 3, {"Fight", "Acknowledge", "Retreat", "Demand Tribute"}},
        {"a neutral pirate", 3, 1, {"Fight", "Retreat", "Pirate Pride"}},
        {"a hostile smuggler", 2, -5, {"Fight", "Retreat", "Bribe"}},
        {"a hostile hunter", 1, -5, {"Fight"}},
        {"a wary merchant", 5, -3, {"Fight", "Retreat", "Bribe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queueEncounter(map, c.aiType, 3, c.hostility);
        KVCombatShipPreamble* screen = shownEncounter();
        ASSERT_NE(screen, nullptr);
        // Comparing whole vectors also fixes the order of the rows and catches an order that
        // should not be there.
        EXPECT_EQ(titles(screen), c.rows);
        // Backing out does not settle the row, and the router serves an unsettled row again. The
        // row is therefore deleted and the stack popped to the root, which also drops an encounter
        // that was reopened in the meantime, before the next case queues its own.
        pressBack();
        tick(1.0f);
        exec("DELETE FROM GameCombatPending;");
        director->popToRootScene();
        tick(0.5f);
    }
}

// Plays three encounters in a row on one map, each closed by deleting its row. The money carries
// over from one to the next, so the order of the parts matters.
TEST_F(EncounterTest, TributesBribesSurrenderAndRetreatWriteTheRowAndTheMoney)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    // Two tributes from a friendly merchant, then the fight.
    queueEncounter(map, 5, 3, 3);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // The price is kept from before the first tribute, so the later checks also prove that the
    // second tribute costs the same: 5000 + 375 = 5375, then 5375 + 375 = 5750.
    const int tribute = screen->getTributePrice();
    EXPECT_EQ(tribute, 375);
    touchRow(screen, "Demand Tribute");
    // Each tribute costs one step of goodwill, from 3 to 2 and then to 1. The index and the money
    // are both read as committed, after the same press.
    EXPECT_EQ(pendingColumn("hostilityIndex"), 2);
    EXPECT_EQ(committedInt("SELECT money FROM GameData;"), 5000 + tribute);
    touchRow(screen, "Demand Tribute");
    EXPECT_EQ(pendingColumn("hostilityIndex"), 1);
    EXPECT_EQ(committedInt("SELECT money FROM GameData;"), 5000 + 2 * tribute);
    EXPECT_EQ(screen->getTributeCount(), 2);
    // A paid tribute leaves its own result line, and the bribe is not offered to a captain who has
    // paid.
    EXPECT_GE(rowIndex(screen, "Tribute Paid"), 0);
    EXPECT_LT(rowIndex(screen, "Bribe"), 0);
    touchRow(screen, "Fight");
    tick(1.5f);
    EXPECT_EQ(pendingColumn("combatState"), 0);
    exec("DELETE FROM GameCombatPending;");

    // A bribe to a cautious officer closes the tribute and calms it.
    queueEncounter(map, 4, 3, 0);
    screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // Read afresh, because the tributes have already moved the money away from the 5000 of SetUp.
    const int money = committedInt("SELECT money FROM GameData;");
    EXPECT_EQ(screen->getBribePrice(), 750) << "Razizad bribes come dear";
    touchRow(screen, "Bribe");
    // A bribe moves the index the other way from a tribute, from 0 up to 1.
    EXPECT_EQ(pendingColumn("hostilityIndex"), 1);
    EXPECT_EQ(committedInt("SELECT money FROM GameData;"), money - 750);
    EXPECT_GE(rowIndex(screen, "Bribed Ship"), 0);
    EXPECT_LT(rowIndex(screen, "Demand Tribute"), 0) << "a bribe rules the tribute out";

    // The space bar retreats.
    typeKey(32);
    tick(1.5f);
    // A retreat is state 3 with the result pair 1 and 9. The talents that slip away also end in
    // state 3 but write other pairs, so the state alone does not tell how the encounter ended.
    EXPECT_EQ(pendingColumn("combatState"), 3);
    EXPECT_EQ(pendingColumn("resTypeId"), 1);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 9);
    exec("DELETE FROM GameCombatPending;");

    // A surrender asks first; no leaves it open, yes carries it out.
    queueEncounter(map, 4, 3, -3);
    screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // Unlike the other orders, this one opens a question first and writes nothing until it is
    // answered with yes.
    touchRow(screen, "Submit to Inspection");
    ASSERT_NE(screen->getModalLayer(), nullptr) << "the surrender is asked";
    ASSERT_TRUE(pressIcon(screen->getModalLayer(), "btn_no_normal.png"));
    // Read on the game's own connection, so even a change that was made but not yet committed
    // would be noticed.
    EXPECT_EQ(sql("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), -1);
    EXPECT_EQ(shownEncounter(), screen) << "answering no leaves the encounter open";
    // The same row is pressed a second time, which also shows that answering no gave the list its
    // touches back.
    touchRow(screen, "Submit to Inspection");
    ASSERT_NE(screen->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(screen->getModalLayer(), "btn_yes_normal.png"));
    tick(1.5f);
    EXPECT_EQ(pendingColumn("combatState"), 4);
    // Code 2 is the surrender result for kind 4. The next test covers a kind that has no such
    // code.
    EXPECT_EQ(pendingColumn("resTypeId"), 2);
}

// A captain of a kind the surrender table does not name: the surrender row
// reads "Unknown", and carrying it out leaves the row's code as it was.
TEST_F(EncounterTest, SurrenderingToAnUnlistedKindLeavesTheCodeAsItWas)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Kind 9 stands for the unlisted captain; the rest matches the surrender above, hostility -3
    // included, so the kind is the one difference.
    queueEncounter(map, 9, 3, -3);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // Pins the start value, since the closing check expects the same 0 and would mean nothing if
    // the row had begun with another code.
    ASSERT_EQ(sql("SELECT resTypeId FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), 0);
    // The press is made on the caption as the cell draws it, so the test also proves that
    // "Unknown" is what the player reads. The frame callback runs one sixtieth of a second between
    // the steps of the press.
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Unknown", way)) << "the surrender row";
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png"));
    tick(1.5f);
    // The surrender itself goes through as state 4; it is just the result code that stays at 0.
    EXPECT_EQ(pendingColumn("combatState"), 4);
    EXPECT_EQ(pendingColumn("resTypeId"), 0);
}

TEST_F(EncounterTest, TheSpaceBarWithoutARetreatSaysSoAndChangesNothing)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Without this check a space bar bound to nothing would also change nothing, and the test
    // would pass for the wrong reason.
    ASSERT_EQ(map->keyActionOf(32), KVCombatShipPreamble::kNavigateAction);
    // Kind 1 at hostility -5 offers a fight and no retreat, as the table of offers shows.
    queueEncounter(map, 1, 3, -5);
    ASSERT_NE(shownEncounter(), nullptr);
    typeKey(32);
    tick(0.5f);
    // Both halves matter: the screen is still open and the row is still undecided, so the key
    // neither closed the encounter nor wrote to it.
    EXPECT_NE(shownEncounter(), nullptr);
    EXPECT_EQ(sql("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), -1);
}

// A key bound to the wheel works before a ship fight as any bound key: the
// wheel bound to Navigate retreats as the space bar does.
TEST_F(EncounterTest, TheWheelBoundToNavigateRetreats)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Set after openOwnMap, because opening applies the profile's stored bindings, and before the
    // encounter is queued.
    map->keyBindings[sg::kSGKeyWheelDown] = KVCombatShipPreamble::kNavigateAction;
    queueEncounter(map, 4, 3, 0);
    ASSERT_NE(shownEncounter(), nullptr);
    wheelDown();
    // The outcome is checked against the same codes as the space bar's retreat, state 3 with
    // result 1.
    tick(1.5f);
    EXPECT_EQ(pendingColumn("combatState"), 3);
    EXPECT_EQ(pendingColumn("resTypeId"), 1);
}

// A choice the save refuses has the game made again from the save: the
// encounter goes with its play, the box says why in the save's own words,
// and the fight's row and the money are the save's. Once the box is closed
// the map serves the encounter again from its row, and the same choice is
// made.
class RefusedEncounterChoiceTest : public EncounterTest {
protected:
    // Makes a choice fail once, checks that nothing of it remains, then makes it again and leaves
    // the result for the caller to check. The choice has to be an order that kind 4 offers at
    // hostility 0. The trigger must be a temporary one named refuse, since it is dropped by that
    // name, and reason must equal the text it raises.
    void expectServedAgain(const char* choice, const char* trigger, const char* reason)
    {
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        queueEncounter(map, 4, 3, 0);
        KVCombatShipPreamble* screen = shownEncounter();
        ASSERT_NE(screen, nullptr);
        const int money = sql("SELECT money FROM GameData;");
        // Created just before the press, so that the writes that set up the encounter still go
        // through.
        exec(trigger);
        touchRow(screen, choice);
        tick(0.5f);
        // Dropped before the second attempt, which would otherwise be refused in the same way.
        exec("DROP TRIGGER temp.refuse;");
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, nullptr);
        // The old map is compared by address and not used any more; from here on the test works
        // with the new one.
        ASSERT_NE(again, map) << "the game was made again";
        EXPECT_EQ(shownEncounter(), nullptr) << "the encounter went with its play";
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + reason);
        const std::string row = " FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";";
        // The index was 0 before the choice. A bribe that had kept its row change while losing its
        // payment would show 1 here.
        EXPECT_EQ(sql("SELECT hostilityIndex" + row), 0) << "the row's change is undone with the money's";
        EXPECT_EQ(sql("SELECT combatState" + row), -1);
        EXPECT_EQ(sql("SELECT money FROM GameData;"), money);
        // The amount the new game holds in memory has to agree with the save as well, otherwise a
        // later write could bring the undone amount back.
        EXPECT_EQ(again->getGameData()->getMoney(), money);

        ASSERT_TRUE(closeUndoneBox());
        // Waits up to 60 times 0.1, about six seconds of game time, and stops as soon as the
        // encounter appears. The box has to be closed first, because the map serves the row again
        // only after that.
        for (int i = 0; i < 60 && shownEncounter() == nullptr; ++i) {
            tick(0.1f);
        }
        // The first screen went with the undone game, so the pointer is fetched again before
        // anything is pressed.
        screen = shownEncounter();
        ASSERT_NE(screen, nullptr) << "the map serves the encounter again";
        tick(1.0f);
        touchRow(screen, choice);
        tick(1.5f);
    }
};

TEST_F(RefusedEncounterChoiceTest, ABribeWhosePaymentIsRefused)
{
    const int money = sql("SELECT money FROM GameData;");
    // The trigger sits on GameData, where the money is, while the bribe also changes the combat
    // row. The helper's check of hostilityIndex therefore shows that both writes are undone
    // together.
    expectServedAgain("Bribe",
                      "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                      "refused");
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // Compares with the amount from before the refused attempt, so a payment taken twice would be
    // noticed.
    EXPECT_EQ(sql("SELECT money FROM GameData;"), money - screen->getBribePrice()) << "the bribe is paid";
    EXPECT_GE(rowIndex(screen, "Bribed Ship"), 0);
}

TEST_F(RefusedEncounterChoiceTest, AFightWhoseOrderIsRefused)
{
    // A fight is ordered through the combat row, so here it is the update of GameCombatPending
    // that is refused.
    expectServedAgain("Fight",
                      "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON GameCombatPending BEGIN SELECT RAISE(ABORT, "
                      "'disk full'); END;",
                      "disk full");
    EXPECT_EQ(pendingColumn("combatState"), 0) << "the fight is ordered";
    // With the order accepted on the second attempt, the encounter closes as an ordinary fight
    // does.
    EXPECT_EQ(shownEncounter(), nullptr);
}

// A choice made after the router has let go of the encounter's row has
// nothing to act on: nothing is written and the screen takes touches and
// keys again.
TEST_F(EncounterTest, AChoiceWithoutTheCombatRowLeavesTheScreenUsable)
{
    KVCombatDelegate* router = nullptr;
    // Replaces the registered maker by one that builds the same screen but keeps the delegate,
    // which the test cannot reach otherwise. It has to be in place before the encounter is served.
    // The lambda writes to a local of this test, so it must not outlive it; TearDown clears the
    // makers.
    KVCombatScreens::setMaker(KVCombatScreen::Encounter,
                              [&router](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  router = delegate;
                                  return KVCombatShipPreamble::create(delegate, mapHost);
                              });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    queueEncounter(map, 4, 3, 0);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(router, nullptr);
    const int money = sql("SELECT money FROM GameData;");
    // Takes the row away from the router's memory only. The record in the save stays, which is
    // what lets the last checks prove that nothing was written to it.
    router->setCombatPending(nullptr);

    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Bribe", way));
    tick(0.5f);
    // A choice locks touches and keys while it is carried out. If a path that ends early failed to
    // unlock them, the player would be left on a screen that answers to nothing.
    EXPECT_TRUE(touches->isDispatchEvents()) << "the bribe gave the touches back";
    EXPECT_TRUE(screen->isKeyboardEnabled()) << "the bribe gave the keys back";
    // The retreat is tried as well because it reaches the missing row by another order than the
    // bribe, and has to release the input on its own.
    typeKey(32);
    tick(1.5f);
    EXPECT_TRUE(touches->isDispatchEvents()) << "the retreat gave the touches back";
    EXPECT_TRUE(screen->isKeyboardEnabled()) << "the retreat gave the keys back";
    EXPECT_EQ(shownEncounter(), screen);
    // Neither order leaves a trace: the money is the same, the saved row is undecided and no
    // result line was added.
    EXPECT_EQ(sql("SELECT money FROM GameData;"), money);
    EXPECT_EQ(sql("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), -1);
    EXPECT_LT(rowIndex(screen, "Bribed Ship"), 0);
}

// A story block tied to the encounter plays before the orders: the panels
// stay hidden until its scene has come and gone, and it plays once. The
// shipped blocks: one whose preconditions a captain with 5000 credits meets,
// one that asks for a fortune, and an id without a row.
TEST_F(EncounterTest, ADueStoryBlockPlaysBeforeTheOrdersShow)
{
    // Both flags start as true so that a host which is not the encounter screen leaves them set
    // and fails the checks for hidden panels.
    struct Played {
        int blockId = 0;
        bool ordersShown = true;
        bool tabsShown = true;
    };
    std::vector<Played> played;
    // The maker stands in for the block player. It records what the encounter shows at the moment
    // the block opens and returns an empty layer, so the block lasts until the test pops its
    // scene.
    KVBlockPlayerOpener::setMaker(
        [&played](KVMapGameActivity* host, int blockId, KVECharacterRankModel*, KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
            Played p;
            p.blockId = blockId;
            if (auto* screen = dynamic_cast<KVCombatShipPreamble*>(host)) {
                p.ordersShown = screen->getOrdersPage()->isVisible();
                p.tabsShown = screen->getTabMenu()->isVisible();
            }
            played.push_back(p);
            return sg::SGLayer::create();
        });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    queueEncounter(map, 5, 3, 3, 2800);
    // Asserted rather than expected, because the next lines read the first entry.
    ASSERT_EQ(played.size(), 1u) << "the block played as the encounter opened";
    EXPECT_EQ(played[0].blockId, 2800);
    EXPECT_FALSE(played[0].ordersShown) << "the orders wait for the block";
    EXPECT_FALSE(played[0].tabsShown);
    EXPECT_EQ(shownEncounter(), nullptr) << "the block's scene runs above the encounter";
    // Ending the block by popping its scene brings the encounter back into the running scene,
    // where shownEncounter can find it again.
    director->popScene();
    tick(0.5f);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isPreBlockShown());
    EXPECT_TRUE(screen->getOrdersPage()->isVisible()) << "the orders show once the block is over";
    EXPECT_TRUE(screen->getTabMenu()->isVisible());
    EXPECT_GE(rowIndex(screen, "Fight"), 0);
    EXPECT_EQ(played.size(), 1u) << "coming back does not play it again";
    exec("DELETE FROM GameCombatPending;");
    director->popToRootScene();
    tick(0.5f);

    // Neither id leads to a block, so the orders are there at once. The list of played blocks is
    // never reset, so a count of 1 still means the single play of block 2800.
    for (int blockId : {2801, 2899}) {
        SCOPED_TRACE(blockId);
        queueEncounter(map, 5, 3, 3, blockId);
        screen = shownEncounter();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->isPreBlockDue());
        EXPECT_TRUE(screen->getOrdersPage()->isVisible()) << "no block: the orders show at once";
        EXPECT_TRUE(screen->getTabMenu()->isVisible());
        EXPECT_EQ(played.size(), 1u);
        pressBack();
        tick(1.0f);
        exec("DELETE FROM GameCombatPending;");
        director->popToRootScene();
        tick(0.5f);
    }
}

// Every kind of captain met flies a light hull at any level and, once fights
// grow harder, capital hulls on both sides of the masses that set the tribute
// and the bribe (20000 and 40000). The shipped data as the generator draws it.
TEST_F(EncounterTest, EveryCaptainKindFindsAHullOfEachWeightClass)
{
    CCGGameDb& db = *databases().save;
    // Sorts a mass into three classes, with each limit belonging to the class above it: 19999
    // gives 0, 20000 gives 1, 39999 gives 1 and 40000 gives 2.
    auto band = [](int mass) { return mass < 20000 ? 0 : mass < 40000 ? 1 : 2; };
    // What a hull weighs as it leaves the yard: its compartments' defaults.
    auto hullMass = [&](int shipType) {
        return sql("SELECT COALESCE(SUM(c.mass), 0) FROM data.ShipDataCompartment d INNER JOIN data.ShipComponent c "
                   "ON c._id = d.defaultComponent WHERE d.shipId = " +
                   std::to_string(shipType) + ";");
    };
    // Pairs a challenge with the exact set of weight classes a captain may draw from at that
    // challenge.
    struct Level {
        int challenge;
        std::set<int> bands;
    };
    // At challenge 1 a captain flies light hulls alone, at 9 the middle class joins and at 30 the
    // heavy one. The sets are compared for equality, so a heavy hull that appears too early fails
    // just like one that is missing.
    const Level levels[] = {{1, {0}}, {9, {0, 1}}, {30, {0, 1, 2}}};
    std::set<int> generated;
    for (int ai : {1, 2, 3, 4, 5, 6, 7, 8, 50, 51}) {
        SCOPED_TRACE("AI type " + std::to_string(ai));
        for (const Level& level : levels) {
            SCOPED_TRACE("challenge " + std::to_string(level.challenge));
            std::set<int> bands;
            sg::SGArray* rollers = gamedb::readShipTypeAiRollers(db, ai, level.challenge, 3);
            for (unsigned i = 0; i < rollers->count(); ++i) {
                auto* row = static_cast<KVEShipTypeAiRollerModel*>(rollers->objectAtIndex(i));
                // Rows without a positive weight have no share in the draw and must not count as
                // hulls the captain can find.
                if (row->getRollerWeight() > 0) {
                    bands.insert(band(hullMass(row->getShipTypeId())));
                }
            }
            EXPECT_EQ(bands, level.bands);
        }
        for (unsigned seed : {1u, 2u, 3u}) {
            // Two generators are seeded, the rules' own and the C library's, so that the ship does
            // not depend on what ran before. Adding the kind gives the captains different seeds:
            // seed 2 and kind 4 make 66.
            setRandomState(seed * 31u + static_cast<unsigned>(ai));
            std::srand(seed);
            const int ship = createCombatShip(db, ai, 3, 30, false, 0, "", "");
            ASSERT_GT(ship, 0);
            const int type = sql("SELECT shipTypeId FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
            const int mass = gamedb::readShipSummary(db, ship)->getMass();
            // The ship as built is compared with its bare hull. Whatever the generator fits into
            // it may change the mass but must not carry it over a class limit, because the tribute
            // and bribe prices depend on the class.
            EXPECT_EQ(band(mass), band(hullMass(type))) << "hull " << type << " of mass " << mass;
            generated.insert(band(mass));
        }
    }
    // The classes are collected over all kinds and seeds, thirty ships in total; a single captain
    // is not required to show every class.
    EXPECT_EQ(generated, (std::set<int>{0, 1, 2})) << "the generator built hulls of every weight class";
}

// An enemy captain brings officers as his cabins allow: on the shipped hulls a
// mid-level fight meets a captain with his medical officer and as many of his
// kind's other officers as places remain, never more than the cabins.
TEST_F(EncounterTest, EnemyCaptainsBringTheOfficersTheirCabinsHold)
{
    CCGGameDb& db = *databases().save;
    for (int ai : {1, 2, 3, 4, 5, 6, 7, 8, 50, 51}) {
        SCOPED_TRACE("AI type " + std::to_string(ai));
        // The number of officer roles planned for this kind of captain, not counting the medical
        // officer, who is added separately below.
        const int rolesOn = static_cast<int>(KVEnemyShipGenerator::rolePlan(ai).officerRoles.size());
        for (unsigned seed : {5u, 6u}) {
            setRandomState(seed * 17u + static_cast<unsigned>(ai));
            std::srand(seed);
            const int ship = createCombatShip(db, ai, 3, 9, false, 0, "", "");
            ASSERT_GT(ship, 0);
            const std::string aboard = " FROM GameCharacter WHERE gameShipId = " + std::to_string(ship);
            // The captain takes up one of the officers' places himself, so one less is left for
            // the others.
            const int places = gamedb::readShipSummary(db, ship)->getHoldsOfficer() - 1;
            EXPECT_GE(places, 2) << "the default cabins of every hull";
            EXPECT_EQ(sql("SELECT COUNT(*)" + aboard + " AND crewTypeId = 1;"), 1);
            // Cabins or roles set the number, whichever is smaller, with the medical officer as
            // the extra one. Three places and four roles give min(3, 5) = 3 officers; six places
            // and the same roles give 5.
            EXPECT_EQ(sql("SELECT COUNT(*)" + aboard + " AND crewTypeId = 2;"), std::min(places, rolesOn + 1));
            // Exactly one medical officer, so he is neither left out for lack of room nor drawn
            // again among the remaining roles.
            EXPECT_EQ(sql("SELECT COUNT(*)" + aboard + " AND crewTypeId = 2 AND jobType = 12;"), 1);
        }
    }
}

// The people of an enemy ship work their jobs at the ranks their levels
// allow: every officer and hand from at least a job's first rank, and none
// of a higher level at fewer ranks than one of his kind below him.
TEST_F(EncounterTest, EnemyPeopleHoldTheJobRanksOfTheirLevels)
{
    CCGGameDb& db = *databases().save;
    for (int ai : {1, 2, 4, 7, 8}) {
        SCOPED_TRACE("AI type " + std::to_string(ai));
        setRandomState(41u + static_cast<unsigned>(ai));
        std::srand(7);
        const int ship = createCombatShip(db, ai, 3, 30, false, 0, "", "");
        ASSERT_GT(ship, 0);
        // crew type -> level -> the fewest ranks held at that level.
        std::map<int, std::map<int, int>> fewest;
        // Reads one line per officer and hand with his level and the sum of his job ranks. A
        // person without a job gets 0 from COALESCE instead of dropping out, so he fails the check
        // for at least one rank.
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT gc.crewTypeId, c.level, COALESCE((SELECT SUM(j.jobLevel) FROM GameJob j WHERE "
             "j.gameCharacterId = gc.gameCharacterId), 0) FROM GameCharacter gc INNER JOIN Character c ON c._id = "
             "gc.gameCharacterId WHERE gc.crewTypeId IN (2, 3) AND gc.gameShipId = " +
             std::to_string(ship) + ";")
                .c_str());
        for (; !q.eof(); q.nextRow()) {
            const int kind = q.getIntField(0);
            const int level = q.getIntField(1);
            const int ranks = q.getIntField(2);
            EXPECT_GE(ranks, 1) << "crew type " << kind << " level " << level;
            // emplace stores the ranks when the level is new and otherwise returns the entry
            // already there, which is then lowered if needed. Two people of level 5 with 3 and 2
            // ranks leave 2.
            auto [at, fresh] = fewest[kind].emplace(level, ranks);
            if (!fresh) {
                at->second = std::min(at->second, ranks);
            }
        }
        for (const auto& [kind, byLevel] : fewest) {
            // The map runs through the levels in rising order, and most holds the highest of the
            // minimums so far. Minimums of 2, 3 and 3 pass; 2, 3 and 2 fail at the last level.
            // Comparing minimums allows one lucky person at a low level to outrank a weaker one
            // above him.
            int most = 0;
            for (const auto& [level, ranks] : byLevel) {
                EXPECT_GE(ranks, most) << "crew type " << kind << " level " << level;
                most = std::max(most, ranks);
            }
        }
    }
}

// A crew member's encounter talent of the shipped data: its row shows while it is ready, and a
// use writes its effect, its line and its cooldown in one commit.
TEST_F(EncounterTest, AForgedSignatureCalmsTheCaptainAndGoesOnItsCooldown)
{
    // A talent is tied to the GameCharacter row, while captainId holds the character's id, so the
    // row id has to be looked up.
    const int holder = sql("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    // Inserted before the map opens so that the crew is loaded with it. A talentUsedTurn of 0
    // marks a talent that has not been used.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(holder) + ", 1906, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // At hostility 1 the merchant still owes a tribute, which the test needs to show that the
    // forgery takes that offer away.
    queueEncounter(map, 5, 3, 1);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(rowIndex(screen, "Forged Signature"), 0);
    auto* row = static_cast<KVEGenericTableItem*>(
        screen->getRows()->objectAtIndex(static_cast<unsigned>(rowIndex(screen, "Forged Signature"))));
    EXPECT_EQ(row->getCount(), 1);
    EXPECT_EQ(row->getBody(), "Broadcast the signature of a friendly ship.");
    EXPECT_GE(rowIndex(screen, "Demand Tribute"), 0);

    touchRow(screen, "Forged Signature");
    // From 1 up by 2 gives 3, the same 2 that the result line names.
    EXPECT_EQ(pendingColumn("hostilityIndex"), 3);
    // The column keeps the turn in which the talent was used, not the turn in which it is ready
    // again; the broader talent test below compares it with the game's current turn.
    EXPECT_EQ(committedInt("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 1906;"), 200)
        << "the cooldown is committed with the use";
    // The title is still found after the use, but it now belongs to the result line. The second
    // value tells the two apart.
    auto* after = static_cast<KVEGenericTableItem*>(
        screen->getRows()->objectAtIndex(static_cast<unsigned>(rowIndex(screen, "Forged Signature"))));
    EXPECT_NE(after->getValue2(), KVCombatShipPreamble::kTalentRow) << "only its line is left: it waits for its cooldown";
    // The offer is gone although the captain is friendlier than before, so it is the forgery and
    // not the index that closes it.
    EXPECT_LT(rowIndex(screen, "Demand Tribute"), 0) << "the forgery rules a tribute out";
    auto* line = static_cast<KVEGenericTableItem*>(screen->getEncounterResults()->lastObject());
    EXPECT_EQ(line->getBody(), "Captain Vale's Talent has helped us fool the Merchant with a forged and misleading "
                               "signature, reducing their base Hostility by 2.");
}

// The crew's encounter talents of the shipped data, used as a player touches
// them: each writes the pending row, its result line and its cooldown, and
// those that end the encounter hand the row back to the router.
TEST_F(EncounterTest, EncounterTalentsActAndGoOnTheirCooldowns)
{
    const int holder = sql("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    const std::string own = std::to_string(ship);
    // Stated up front, because the updates on the drive would quietly match no row on a ship
    // without one.
    ASSERT_GT(sql("SELECT COUNT(*) FROM ShipDeckCompartment d INNER JOIN data.ShipComponent c ON c._id = "
                  "d.shipComponentId WHERE c.componentType = 9 AND d.gameShipId = " + own + ";"),
              0)
        << "the ship has a hyperwarp drive";
    // A drive near its limit, little fuel and one load in the hold, as the
    // map loads them.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 95 WHERE gameShipId = " + own +
         " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 9);");
    // Ten units keep the fuel low enough for the cost of the approach to be limited by what is in
    // the tank.
    exec("UPDATE GameShip SET fuel = 10 WHERE _id = " + own + ";");
    exec("DELETE FROM ShipCargo WHERE gameShipId = " + own + ";");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + own +
         ", 5, 0, 4, 10);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Taken from the map before any talent is used, as the approach charges a share of this cost.
    const int jumpCost = map->getShipFigure()->getShipSummary()->getJumpCost();
    const int holds = gamedb::readShipSummary(*databases().save, ship)->getHoldsCargo();
    // A talent used in this test has to carry this turn, since no turn passes between the cases.
    const int turn = sql("SELECT turn FROM GameData;");

    // Replaces the enemy's cargo by the given pairs of cargo type and count. It finds the ship
    // through pendingId, so it can be called only once the encounter has been queued.
    auto enemyCargo = [this](std::vector<std::pair<int, int>> loads) {
        const std::string enemy =
            std::to_string(sql("SELECT combatShipId FROM GameCombatPending WHERE _id = " + std::to_string(pendingId)));
        exec("DELETE FROM ShipCargo WHERE gameShipId = " + enemy + ";");
        for (const auto& [type, count] : loads) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 enemy + ", " + std::to_string(type) + ", 3, " + std::to_string(count) + ", 10);");
        }
    };
    // Counts units in the player's hold, with an empty hold as 0.
    auto hold = [this, own]() { return sql("SELECT COALESCE(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " +
                                           own + ";"); };
    // Counts loads, not units, which is enough for the checks that the enemy's hold is empty.
    auto enemyHold = [this]() {
        return sql("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = (SELECT combatShipId FROM GameCombatPending "
                   "WHERE _id = " + std::to_string(pendingId) + ");");
    };

    struct Case {
        const char* name;
        int talentType;
        const char* row;
        int aiType;
        int hostility;
        std::function<void()> before;  // after the encounter opened
        // Whether using the talent ends the encounter. The checks on result lines and the stepping
        // back out apply only when it does not.
        bool closes;
        int state;       // the pending row after the use
        // Here -99 means that the index is not checked.
        int hostilityAfter;
        int resTypeId;   // -1: not checked
        int resAltTypeId;
        const char* lineTitle;  // the new result line; null when none
        const char* lineText;   // null: not checked
        // Whether the use is charged. A talent that found nothing to act on must stay ready.
        bool cooldown;
        std::function<void()> after;
    };
    // Read before the cases run, so that the loss from the successful extortion can be measured
    // against it.
    const int rep = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
    // The cases share one save and their order matters. The first dump throws out the one load
    // aboard, so the second finds nothing to dump. The first extortion then fills the hold to its
    // last place, and the second one needs it full.
    const Case cases[] = {
        {"a hyperwarp approach strains the drive, burns fuel and opens the fight", 1903, "Hyperwarp Approach", 5, 3,
         nullptr, true, 0, -99, 0, 0, nullptr, nullptr, true,
         [&]() {
             // The drive starts at 95, and the strain may not take it beyond 100.
             EXPECT_EQ(sql("SELECT MAX(componentDamage) FROM ShipDeckCompartment WHERE gameShipId = " + own +
                           " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 9);"),
                       100);
             // A quarter of the jump cost, cut to a whole number and limited by the fuel aboard. A
             // cost of 14 burns 3 and leaves 7; a cost of 50 would burn 12 but takes just the 10
             // there are.
             EXPECT_EQ(committedInt("SELECT fuel FROM GameShip WHERE _id = " + own + ";"),
                       10 - std::min(static_cast<int>(static_cast<float>(jumpCost) * 0.25f), 10));
             // The encounter was queued at range 5, and the approach brings the ships one or two
             // steps closer.
             const int range = pendingColumn("combatRange");
             EXPECT_TRUE(range == 3 || range == 4) << range;
         }},
        {"a scan reads the other hold", 1904, "Corsair's Scan", 3, 0, [&]() { enemyCargo({{5, 1}}); }, false, -1, 0,
         -1, -1, "Corsair's Scan",
         "The encountered ship is carrying 1 unit of raw materials, 0 manufactured goods and 0 rare trade goods.", true,
         nullptr},
        {"disengaging by navigation ends it without a fight", 1905, "Disengage", 1, -5, nullptr, true, 3, -5, 4, 1905,
         nullptr, nullptr, true, nullptr},
        {"dumping cargo outruns the hunter", 1908, "Dump Cargo", 1, -5, nullptr, true, 3, -5, 3, 7, nullptr, nullptr,
         true, [&]() { EXPECT_EQ(hold(), 0) << "the load is gone"; }},
        {"with nothing to dump the encounter goes on", 1908, "Dump Cargo", 1, -5, nullptr, false, -1, -5, -1, -1,
         nullptr, nullptr, false, nullptr},
        {"extortion takes what fits", 1907, "Terrifying Extortion", 5, 3,
         [&]() {
             // The enemy carries 3 and 4 units while the player's hold is filled up to five free
             // places. The first load fits whole and the second in part, 3 + 2 = 5, and the
             // remaining 2 units are lost to both sides.
             enemyCargo({{5, 3}, {20, 4}});
             exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                  own + ", 6, 0, " + std::to_string(holds - 5) + ", 10);");
         },
         false, -1, 0, -1, -1, "Extortion Success", nullptr, true,
         [&]() {
             EXPECT_EQ(hold(), holds) << "3 and then 2 of 4 units taken";
             EXPECT_EQ(enemyHold(), 0) << "their hold is emptied";
             auto* line = static_cast<KVEGenericTableItem*>(shownEncounter()->getEncounterResults()->lastObject());
             EXPECT_EQ(line->getBody().find("The Merchant dumped 5 units of cargo"), 0u) << line->getBody();
             // The cost in reputation is drawn from a range, so the check accepts 4 to 6 and not
             // one number.
             const int lost = rep - committedInt("SELECT rep FROM CharacterRank WHERE factionId = 3;");
             EXPECT_TRUE(lost >= 4 && lost <= 6) << lost;
         }},
        {"extortion with a full hold does nothing but sour them", 1907, "Terrifying Extortion", 5, 0,
         [&]() { enemyCargo({{5, 3}}); }, false, -1, -1, -1, -1, "Extortion Preempt", nullptr, false,
         [&]() { EXPECT_EQ(enemyHold(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder has one fresh talent at a time. This clears the cooldown from the previous
        // case and keeps other talent rows out of the list.
        exec("DELETE FROM GameTalent WHERE gameCharacterId = " + std::to_string(holder) + ";");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(holder) + ", " + std::to_string(c.talentType) + ", 1, 0);");
        queueEncounter(map, c.aiType, 3, c.hostility);
        KVCombatShipPreamble* screen = shownEncounter();
        ASSERT_NE(screen, nullptr);
        if (c.before) {
            c.before();
        }
        // Counted before the use, as the encounter may have written lines of its own on opening.
        const unsigned lines = screen->getEncounterResults()->count();
        touchRow(screen, c.row);
        tick(1.5f);
        // Both sides are truth values: the encounter must be gone when the case closes it and
        // still there when it does not.
        EXPECT_EQ(shownEncounter() == nullptr, c.closes);
        EXPECT_EQ(pendingColumn("combatState"), c.state);
        if (c.hostilityAfter != -99) {
            EXPECT_EQ(pendingColumn("hostilityIndex"), c.hostilityAfter);
        }
        if (c.resTypeId >= 0) {
            EXPECT_EQ(pendingColumn("resTypeId"), c.resTypeId);
            EXPECT_EQ(pendingColumn("resAltTypeId"), c.resAltTypeId);
        }
        EXPECT_EQ(committedInt("SELECT talentUsedTurn FROM GameTalent WHERE talentType = " +
                               std::to_string(c.talentType) + ";"),
                  c.cooldown ? turn : 0);
        // The screen pointer is used again only for cases that keep the encounter open; after a
        // closing talent it must not be touched.
        if (!c.closes) {
            ASSERT_EQ(shownEncounter(), screen);
            if (c.lineTitle != nullptr) {
                ASSERT_EQ(screen->getEncounterResults()->count(), lines + 1);
                auto* line = static_cast<KVEGenericTableItem*>(screen->getEncounterResults()->lastObject());
                EXPECT_EQ(line->getTitle(), c.lineTitle);
                if (c.lineText != nullptr) {
                    EXPECT_EQ(line->getBody(), c.lineText);
                }
                EXPECT_GE(rowIndex(screen, c.lineTitle), 0) << "the line is listed";
            } else {
                EXPECT_EQ(screen->getEncounterResults()->count(), lines);
            }
            // A talent that leaves the encounter open has to hand the touches back, also when it
            // did nothing.
            EXPECT_TRUE(sg::SGDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents());
        }
        // Runs before the cleanup below, because several of these checks reach the enemy ship
        // through the pending row.
        if (c.after) {
            c.after();
        }
        if (!c.closes) {
            pressBack();
            tick(1.0f);
        }
        exec("DELETE FROM GameCombatPending;");
        director->popToRootScene();
        tick(0.5f);
    }
}

// Dumping cargo throws out the load the engine's pick lands on, as the
// player presses the row, and leaves the rules' generator where it was.
TEST_F(EncounterTest, DumpingCargoThrowsOutTheEnginesPickWithoutARuleDraw)
{
    const int holder = sql("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(holder) + ", 1908, 1, 0);");
    const std::string own = std::to_string(ship);
    exec("DELETE FROM ShipCargo WHERE gameShipId = " + own + ";");
    // Five loads of equal size, so that which one disappears depends on the pick alone.
    for (int type : {5, 6, 7, 8, 9}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + own +
             ", " + std::to_string(type) + ", 0, 2, 10);");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    queueEncounter(map, 1, 3, -5);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);

    // The pick is an index, so the loads are read here as a list in order to turn that index into
    // a row id before the load is gone.
    sg::SGArray* hold = gamedb::readShipCargos(*databases().save, ship);
    ASSERT_EQ(hold->count(), 5u);
    // Seeds whose engine pick differs from a pick on the rules' generator.
    const uint32_t seed = 250000;
    setRandomState(99);
    const int rulePick = randomBelow(5);
    const int picked = sgtest::enginePickIndex(seed, hold->count());
    // If both generators chose the same load, the test could not tell which of them had been used.
    ASSERT_NE(picked, rulePick);
    const int pickedId = static_cast<KVEShipCargoModel*>(hold->objectAtIndex(static_cast<unsigned>(picked)))->getId();
    // The trial pick above moved the rules' generator. It is set back so that an unchanged 99
    // after the press proves that no draw was made.
    setRandomState(99);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Dump Cargo", way));
    EXPECT_EQ(getRandomState(), 99u) << "no draw of the rules' generator";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE _id = " + std::to_string(pickedId) + ";"), 0)
        << "the engine's pick is thrown out";
    // One load of the five is thrown out whole, not a unit from each.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + own + ";"), 4);
}

// An encounter talent the save refuses after it strained the drive and
// burnt fuel has the game made again from the save: the ship figure of the
// map made again holds the save's drive damage and fuel.
TEST_F(EncounterTest, ARefusedEncounterTalentLeavesTheShipAsTheSave)
{
    const int holder = sql("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    const std::string own = std::to_string(ship);
    // Well below the limit of 100, so that strain added by the talent and not undone would show.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 40 WHERE gameShipId = " + own +
         " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 9);");
    exec("UPDATE GameShip SET fuel = 10 WHERE _id = " + own + ";");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(holder) + ", 1903, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    queueEncounter(map, 5, 3, 3);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // The talent changes the drive, the fuel and the combat row. Refusing the row's update makes
    // the use fail while the other two are part of it.
    exec("CREATE TEMP TRIGGER refuse_row BEFORE UPDATE ON GameCombatPending BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Hyperwarp Approach", way));
    tick(0.5f);
    exec("DROP TRIGGER refuse_row;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full")
        << "the save refused the talent";
    KVMapShipSprite* figure = again->getShipFigure();
    // The figure's own copies are compared with the save, because values left over in memory could
    // be written back later.
    EXPECT_EQ(figure->getGameShip()->getFuel(), sql("SELECT fuel FROM GameShip WHERE _id = " + own + ";"));
    KVEShipDeckCompartmentModel* drive = figure->getHyperwarpDrive();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getComponentDamage(), sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                                               std::to_string(drive->getId()) + ";"));
    // The comparison above would also pass if save and figure both held the strained value, so the
    // figure from before the talent is checked as well.
    EXPECT_EQ(drive->getComponentDamage(), 40);
}

// Meeting xeno frightens the crew once: reopening the encounter (as a reload
// or a bribe's commit does) applies nothing again.
TEST_F(EncounterTest, TheXenoContactFrightensTheCrewOnceAcrossReopening)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Adds up the spirit of everybody aboard, so a loss by any one of them lowers the sum.
    const std::string spirit = "SELECT SUM(Character.spirit) FROM Character INNER JOIN GameCharacter ON "
                               "GameCharacter.gameCharacterId = Character._id WHERE GameCharacter.gameShipId = " +
                               std::to_string(ship) + ";";
    const int before = sql(spirit);
    setRandomState(11);
    queueEncounter(map, 50, 50, -5);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    const int after = sql(spirit);
    EXPECT_LT(after, before) << "the crew lost morale";
    EXPECT_GE(rowIndex(screen, "Crew Morale"), 0);
    // The row itself remembers that the fright was applied, which is how the second screen, a new
    // object, can know of it.
    EXPECT_EQ(sql("SELECT contactApplied FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), 1);
    EXPECT_EQ(screen->surrenderTitle(), "Surrender to Certain Death");

    // Back out: the router serves the same row again.
    pressBack();
    tick(1.5f);
    KVCombatShipPreamble* again = shownEncounter();
    ASSERT_NE(again, nullptr);
    // A different screen, so the effect had a real chance to be applied again.
    EXPECT_NE(again, screen);
    EXPECT_EQ(sql(spirit), after) << "nothing applied twice";
    // The morale line belongs to the screen on which the loss happened and is not rebuilt on the
    // next one.
    EXPECT_LT(rowIndex(again, "Crew Morale"), 0);
}

// The report tabs, touched as a player: the ship comparison and the
// politics of a fixture pair of ships.
TEST_F(EncounterTest, TheReportTabsCompareTheShipsAndTellThePolitics)
{
    // Damages one compartment to the 60 percent that the report has to name.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 60 WHERE _id = (SELECT MIN(_id) FROM ShipDeckCompartment "
         "WHERE gameShipId = " + std::to_string(ship) + ");");
    // A wounded hand whose name is longer than a short string holds in place.
    const int wounded = addMember(ship, 3, "Quartermaster Ilsabet Varrow-Denholm");
    exec("UPDATE Character SET health = 40 WHERE _id = " + std::to_string(wounded) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    queueEncounter(map, 4, 3, 0);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    // Before the first turn too, the wounded captain is reported with the
    // hit points he has, not his maximum.
    KVEGameCharacterModel* enemyCaptain = screen->getEnemyShipSprite()->getCaptain();
    ASSERT_NE(enemyCaptain, nullptr);
    // Changed in the model after the screen is open. The report has to take the figure from the
    // captain as he is when it is built.
    enemyCaptain->setHealth(20);
    // If his maximum were 20 too, the report could show the wrong one of the two and still pass.
    ASSERT_NE(enemyCaptain->getMaxHealth(), 20);
    // Presses a tab by its tag: 1 for the orders, 2 for the comparison, 3 for the politics. The
    // assertion leaves this lambda only, so the test goes on after a missing button.
    auto tab = [&](int tag) {
        sg::SGNode* button = screen->getTabMenu()->getChildByTag(tag);
        ASSERT_NE(button, nullptr);
        clickNode(button);
        tick(0.2f);
    };
    // Looks for a piece of text in any line of the report shown, so the checks do not depend on
    // line order.
    auto has = [&](const std::string& text) {
        for (const std::string& line : screen->getReportLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    tab(2);
    EXPECT_EQ(screen->getCurrentTab(), 2);
    EXPECT_TRUE(has("Ship Comparison"));
    EXPECT_TRUE(has("The enemy Captain is a level 4 Military Officer with 20 hit points."));
    EXPECT_TRUE(has("is non-functional with 60% damage."));
    EXPECT_TRUE(has("The cargo hold is empty."));
    EXPECT_TRUE(has("No mission cargo."));
    EXPECT_TRUE(has("Quartermaster Ilsabet Varrow-Denholm is wounded, and has 40 HP."));
    // The first four comparisons stand two by two side by side, each with
    // its icon; the boarding comparison runs the page's width below them.
    std::function<KVELinearLayerColumns*(sg::SGNode*)> columns = [&](sg::SGNode* node) -> KVELinearLayerColumns* {
        if (auto* found = dynamic_cast<KVELinearLayerColumns*>(node)) {
            return found;
        }
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            if (KVELinearLayerColumns* found =
                    columns(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)))) {
                return found;
            }
        }
        return nullptr;
    };
    KVELinearLayerColumns* page = columns(director->getRunningScene());
    ASSERT_NE(page, nullptr);
    // Guards the indexes used below, which go up to 7.
    ASSERT_GT(page->getNodes()->count(), 8u);
    auto node = [&](unsigned i) { return static_cast<sg::SGNode*>(page->getNodes()->objectAtIndex(i)); };
    EXPECT_FLOAT_EQ(node(1)->getPosition().x, 0.0f);
    // One unit of tolerance is allowed, so a second column that begins right at the edge of the
    // first still passes.
    EXPECT_GT(node(2)->getPosition().x, node(1)->getContentSize().width - 1.0f) << "row 2 stands beside row 1";
    EXPECT_FLOAT_EQ(node(2)->getPosition().y, node(1)->getPosition().y);
    EXPECT_FLOAT_EQ(node(3)->getPosition().x, 0.0f);
    // The vertical axis points upwards, so a smaller value stands lower on the page.
    EXPECT_LT(node(3)->getPosition().y, node(1)->getPosition().y);
    EXPECT_FLOAT_EQ(node(4)->getPosition().x, node(2)->getPosition().x);
    EXPECT_FLOAT_EQ(node(4)->getPosition().y, node(3)->getPosition().y);
    EXPECT_FLOAT_EQ(node(5)->getPosition().x, 0.0f);
    // A row's position is treated as its top edge here: taking off the height gives its bottom,
    // and half a unit covers rounding.
    EXPECT_LE(node(5)->getPosition().y, node(3)->getPosition().y - node(3)->getContentSize().height + 0.5f)
        << "the full-width rows start below the two columns";
    // Half as wide again as a column is enough to tell a full-width row from one that merely
    // stands in the left column.
    EXPECT_GT(node(5)->getContentSize().width, 1.5f * node(1)->getContentSize().width);
    for (unsigned i = 1; i <= 7; ++i) {
        EXPECT_GT(node(i)->getChildrenCount(), 1u) << "row " << i << " has its icon beside the text";
    }
    tab(3);
    EXPECT_EQ(screen->getCurrentTab(), 3);
    // Follows from the set-up, where the quadrant and the queued ship were both given faction 3.
    EXPECT_TRUE(has("The Ship and the Quadrant are both operated by the same faction."));
    EXPECT_TRUE(has("No rumors are having any impact on this encounter."));
    EXPECT_TRUE(has("There are no political intrigues between the factions of our two ships."));
    tab(1);
    EXPECT_TRUE(screen->getOrdersPage()->isVisible());
}

// Meeting xeno with crews of several sizes and with the talents that steady
// them. The draws are seeded: with seed kNineSeed the group the terror
// reaches is 9.
struct XenoCase {
    // Also becomes the name of the generated test, so it has to be unique and made of letters and
    // digits.
    const char* name;
    int crew;       // the captain and crew-1 hands
    int steadiers;  // crew members holding the steadying talent (skill 1)
    unsigned seed;
    const char* title;  // the line that tells the loss
    std::string text;   // what its text says
    // True when the summed spirit must stay exactly as it was, false when it must fall.
    bool spiritKept;
};

// The group of 9 depends on the sequence of draws between seeding and the fright. An extra draw on
// that path would change it and break the crew of fifteen.
constexpr unsigned kNineSeed = 7;

// EncounterTest already brings the test base class, so just the parameter interface is mixed in
// here.
class XenoContactTest : public EncounterTest, public ::testing::WithParamInterface<XenoCase> {};

TEST_P(XenoContactTest, TheTerrorReachesTheGroupTheTalentsLeave)
{
    const XenoCase& c = GetParam();
    const std::string own = std::to_string(ship);
    // Takes away the most recently added hands and never the captain. A crew of 2 removes 5 - 2 =
    // 3 of the four hands.
    if (c.crew < 5) {
        exec("DELETE FROM GameCharacter WHERE _id IN (SELECT _id FROM GameCharacter WHERE gameShipId = " + own +
             " AND crewTypeId = 3 ORDER BY _id DESC LIMIT " + std::to_string(5 - c.crew) + ");");
    }
    // Larger crews are filled up from five: for 15, hands 5 to 14 join, ten in number.
    for (int i = 5; i < c.crew; ++i) {
        addMember(ship, 3, "Hand " + std::to_string(i));
    }
    // The expected texts name exact head counts, so the size of the crew is confirmed before
    // anything is drawn.
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + own + ";"), c.crew);
    exec("UPDATE GameCharacter SET skCommand = 1 WHERE gameShipId = " + own + ";");
    // Sorting by crew type gives the talent to the captain first, which is why the texts can name
    // him. With two holders the first hand gets it as well.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) SELECT _id, 1902, 1, 0 "
         "FROM GameCharacter WHERE gameShipId = " + own + " ORDER BY crewTypeId, _id LIMIT " +
         std::to_string(c.steadiers) + ";");
    const std::string spirit = "SELECT SUM(Character.spirit) FROM Character INNER JOIN GameCharacter ON "
                               "GameCharacter.gameCharacterId = Character._id WHERE GameCharacter.gameShipId = " +
                               own + ";";
    const int before = sql(spirit);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    // Seeded after the map has opened, so that draws made during the opening do not shift the ones
    // that matter.
    setRandomState(c.seed);
    queueEncounter(map, 50, 50, -5);
    KVCombatShipPreamble* screen = shownEncounter();
    ASSERT_NE(screen, nullptr);
    std::vector<KVEGenericTableItem*> lines;
    sg::SGArray* results = screen->getEncounterResults();
    for (unsigned i = 0; i < results->count(); ++i) {
        lines.push_back(static_cast<KVEGenericTableItem*>(results->objectAtIndex(i)));
    }
    ASSERT_EQ(lines.size(), 1u) << "one line tells the loss, whatever the number of steadying talents";
    EXPECT_EQ(lines[0]->getTitle(), c.title);
    EXPECT_NE(lines[0]->getBody().find(c.text), std::string::npos) << lines[0]->getBody();
    if (c.spiritKept) {
        // Equality of the sum, and not just the wording of the line, proves that the steadied crew
        // lost nothing.
        EXPECT_EQ(sql(spirit), before) << "nobody lost morale";
    } else {
        EXPECT_LT(sql(spirit), before);
    }
    // Only the talent that acted goes on its cooldown.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameTalent WHERE talentType = 1902 AND talentUsedTurn > 0;"),
              c.steadiers > 0 ? 1 : 0);
    // With two holders, one talent is used and the other stays ready.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameTalent WHERE talentType = 1902 AND talentUsedTurn = 0;"),
              c.steadiers > 0 ? c.steadiers - 1 : 0);
}

const std::string kXenoShakes = "Encountering terrifying xeno in the void shakes any spacer to the core. ";

// A drawn group of 9 is limited by the crew: five aboard lose five, fifteen lose nine. One talent
// of skill 1 takes one off: 2 - 1 = 1 is told as no loss, 3 - 1 = 2 as a loss of two. A second
// holder changes nothing, and since either may have acted, that text begins after the name. The
// texts stop after "lost" because the amount that follows is not fixed here.
INSTANTIATE_TEST_SUITE_P(
    CrewsAndTalents, XenoContactTest,
    ::testing::Values(
        XenoCase{"crew5", 5, 0, kNineSeed, "Crew Morale", kXenoShakes + "5 crew lost ", false},
        XenoCase{"crew15", 15, 0, kNineSeed, "Crew Morale", kXenoShakes + "9 crew lost ", false},
        XenoCase{"steadiedToOne", 2, 1, kNineSeed, "Steady the Crew",
                 "Captain Vale's Steady the Crew Talent has galvanized the crew into action against the xeno. The crew "
                 "has not lost Morale in facing the feared alien. ",
                 true},
        XenoCase{"steadiedToTwo", 3, 1, kNineSeed, "Steady the Crew",
                 "Captain Vale's Steady the Crew Talent has helped the crew stand together against the xeno. Only 2 "
                 "crew lost ",
                 false},
        XenoCase{"twoSteadiers", 3, 2, kNineSeed, "Steady the Crew",
                 "'s Steady the Crew Talent has helped the crew stand together against the xeno. Only 2 crew lost ",
                 false}),
    [](const ::testing::TestParamInfo<XenoCase>& info) { return std::string(info.param.name); });

}  // namespace
