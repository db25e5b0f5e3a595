/*
 * Stages a ship fight for tests: SetUp writes a save with two crewed ships, open() adds the
 * pending fight and puts its screen on the director, and the remaining helpers press its buttons,
 * push steps into it or read the save back. Rows that describe the ships must be changed between
 * SetUp and open(), since open() builds the figure and the screen from them. Orders and steps then
 * need ticks of the director before their results can be read. The helpers share pendingId, figure
 * and gameData, which open() overwrites, so a test that opens several fights must release the last
 * two itself in between.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVRandom.h"
#include "shipcombat/KVCombatShip.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "ui/KVEGridView.h"
#include "ui/SGScrollViewHover.h"

// Every label's text below the node, depth first.
inline void collectLabels(sg::SGNode* node, std::vector<std::string>& out)
{
    // The text is taken before the children are visited, so a label comes ahead of the labels
    // nested in it. Texts are appended: a caller that reuses its vector has to clear it first.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        out.push_back(label->getString());
    }
    // A node may have no child array at all, hence the null check ahead of the count.
    for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
        collectLabels(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)), out);
    }
}

// A ship fight fought as a player: a real save with both ships, the pending
// fight, touches on the order grid, the movement buttons and End Turn, the
// director ticked at a fixed frame time with a fixed seed. The fight's test
// files of this folder share it.
class ShipFightTest : public sgtest::ScreenTest {
protected:
    // The map as the fight sees it. Its getters read the fixture's fields at the time of the call,
    // so the figure and game data that open() sets after the host was built are still found.
    class FightHost : public KVRegionMap {
    public:
        explicit FightHost(ShipFightTest& test) : m_test(test) {}
        KVECharacterRankModel* getCharacterRank(int factionId) override
        {
            // A fresh model for each call, with nothing but the faction set on it, so no rank rows
            // are needed in the save.
            KVECharacterRankModel* rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
            return rank;
        }
        void travelToWaypoint(bool) override {}
        KVMapShipSprite* getShipFigure() override { return m_test.figure; }
        CCGDataDb* getStaticData() override { return m_test.data; }
        CCGGameDb* getGameDb() override { return m_test.db; }
        KV2GameDataModel* getGameData() override { return m_test.gameData; }
        KV2CoreDb* getCoreDb() override { return m_test.databases().profile.get(); }
        // Counts the request and commits nothing. Tests compare the count before and after a step
        // to see whether that step asked for a commit.
        void commitSaveTransaction() override { ++commits; }
        // Awards are noted as (character, amount) in the order they came; no character row is
        // changed.
        void awardCrewXp(int gameCharacterId, int amount) override { experience.emplace_back(gameCharacterId, amount); }
        std::vector<std::pair<int, int>> experience;
        KV2BlockEngineDelegate* getBlockEngineDelegate() override { return &blocks; }
        // The map's turn processing, when a test gives the fight one.
        KVTurnProcessor* getTurnProcessor() override { return turnProcessor; }
        KVTurnProcessor* turnProcessor = nullptr;
        int commits = 0;

        // The map's own requirements of a story block: all met.
        class Blocks : public KV2BlockEngineDelegate {
        public:
            bool testBlockCode(KVEBlock2Model*) override { return true; }
            bool testBlockHoldings(KVEBlock2Model*) override { return true; }
            void applyBlockEffects(KVEBlock2Model*) override {}
            void scoreDidChange(KVEGameScoreModel*) override {}
        } blocks;

    private:
        // A reference back to the fixture, which therefore has to outlive the host; TearDown drops
        // the host first.
        ShipFightTest& m_test;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // When the base set-up skips the test, the host, figure and game data stay null, and
        // TearDown, which still runs, has to cope with that.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        db = databases().save.get();
        data = databases().data.get();
        // Both tables are emptied first so that the rows with _id 1 below can be inserted and are
        // the ones found.
        sql("DELETE FROM GameData; DELETE FROM GameConfig;");
        // Tests lean on two of these numbers: a talent used in a fight is stamped with turn 300,
        // and the refused turns look for the money to be back at 10000.
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        sql("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex, combatScale) "
            "VALUES (1, 100, 0, 1.0, 1.0);");
        playerShipId = gamedb::createShipDatabase(*db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, playerShipId); });
        addMember(playerShipId, 1, "Captain Vale", 80);
        enemyShipId = gamedb::createShipDatabase(*db, 2, 11, 12, "Raider");
        // The new ship's row is given its owner and faction by hand, before open() reads it.
        sql("UPDATE GameShip SET shipPlayerId = 1, factionId = 3 WHERE _id = " + std::to_string(enemyShipId) + ";");
        // The display names of this crew serve as lookup keys later, so renaming a member here
        // breaks the tests that search for him.
        addMember(enemyShipId, 1, "Captain Rask", 80);
        addMember(enemyShipId, 3, "Gunner Ott", 80);
        // Quarters of four berths: the few hands aboard are crew enough that
        // no fight is decided by its missing hands.
        sql("UPDATE data.ShipComponent SET holdsCrew = 4 WHERE componentType = 5;");
        // The raider carries a pulse laser.
        sql("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
            "VALUES (" + std::to_string(enemyShipId) + ", 20, 4, 0, 0);");
        host = std::make_unique<FightHost>(*this);
        host->fastShipCombat = true;
    }

    // Takes things down in the reverse of their dependence: the scene first, then the host it
    // calls, then the figure and game data the host hands out, and the base's databases last.
    void TearDown() override
    {
        // The fight leaves the stage while its save is still open.
        if (director != nullptr && director->getRunningScene() != scene) {
            // The frames after the pop let the director carry out the scene change while the host
            // and the save still exist.
            director->popToRootScene();
            frame();
            frame();
        }
        host.reset();
        // Null when open() never ran, or when a test released the figure itself and cleared the
        // field; without that clearing the same reference would be given up twice.
        if (figure != nullptr) {
            figure->release();
        }
        if (gameData != nullptr) {
            gameData->release();
        }
        // Drops the screen registration that open() made, so it does not carry over into the next
        // test.
        KVCombatScreens::clear();
        sgtest::ScreenTest::TearDown();
    }

    void sql(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    // Passes -99 as the answer for a null value, so that an unset column is not mistaken for the 0
    // that many checks expect.
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }
    // Reads the row of the latest open(), as pendingId is replaced each time. The column name goes
    // into the statement as it is, so pass a plain column name or expression.
    int pendingColumn(const char* column)
    {
        return scalar(std::string("SELECT ") + column + " FROM GameCombatPending WHERE _id = " +
                      std::to_string(pendingId) + ";");
    }

    int score(int type)
    {
        // SUM over no rows is NULL in SQL; IFNULL makes that 0, so a score never written reads as
        // zero and not as -99.
        return scalar("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " + std::to_string(type) + ";");
    }
    // The captain's log entries (type, text) written after the row.
    std::vector<std::pair<int, std::string>> captainsLog(int after)
    {
        // The bound is exclusive: pass the highest _id seen before the action, and the entries
        // come back in the order of their ids.
        std::vector<std::pair<int, std::string>> rows;
        for (CppSQLite3Query q = db->getDb()->execQuery(
                 ("SELECT entryTypeId, logEntry FROM CaptainsLog WHERE _id > " + std::to_string(after) + " ORDER BY _id;")
                     .c_str());
             !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getStringField(1));
        }
        return rows;
    }

    // Writes two linked rows, the character and then its place in a crew, and returns the
    // character's id. That is the value of GameCharacter.gameCharacterId, not of that table's own
    // _id, which matters when joining other tables by hand.
    int addMember(int shipId, int crewType, const std::string& name, int spirit)
    {
        const sgtest::OwnRows own;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(60);
        character->setSpirit(spirit);
        character->setLevel(4);
        // The insert yields the id that the crew row below refers to, so this order cannot be
        // turned round.
        const int characterId = sgtest::ownRows([&] { return db->insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(crewType);
        member->setDisplayName(name);
        member->setJobType(12);
        // Skills and attributes are the same 20 for both crews, so neither side has an edge from
        // them; a test that wants a weak crew lowers them in the save before open().
        member->setSkPilot(20);
        member->setSkGunnery(20);
        member->setAttFortitude(20);
        member->setAttResilience(20);
        member->setAttWisdom(20);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(*db, member); });
        return characterId;
    }

    // `settle`: let the first turn start run before handing the scene back.
    KVCombatShip* open(int turn, int range, int hostility, unsigned seed, bool settle = true)
    {
        // Order matters from here on: the pending row needs its id before the delegate carries it,
        // and the figure, the game data and the seed must be in place before the screen is made.
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(1);
        row->setCombatState(0);
        row->setCombatShipId(enemyShipId);
        row->setCombatTurn(turn);
        row->setCombatRange(range);
        row->setHostilityIndex(hostility);
        pendingId = sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*db, row); });
        // The inserted id is put back on the model, so the row in memory and the row in the save
        // stand for the same fight.
        row->setId(pendingId);
        delegate.setCombatPendingId(pendingId);
        delegate.setCombatPending(row);
        gameData = gamedb::readGameDataModel2(*db, 1);
        // This reference is given back by TearDown, or by the test itself when it opens one fight
        // after another. The figure below is held in the same way.
        gameData->retain();
        int dieSides = 0;
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        EXPECT_NE(figure, nullptr);
        figure->retain();
        // Seeded after the figure is set up and just before the screen is made, so random draws
        // made during the set-up cannot shift those of the fight.
        setRandomState(seed);
        KVCombatShip::registerCombatScreen();
        auto* combat = dynamic_cast<KVCombatShip*>(KVCombatScreens::make(KVCombatScreen::Ship, &delegate, host.get(), 0));
        // ASSERT_NE returns without a value and cannot be used in a function that returns a
        // pointer; hence the expectation followed by an explicit null, which callers assert on.
        EXPECT_NE(combat, nullptr);
        if (combat == nullptr) {
            return nullptr;
        }
        // The fight gets a scene of its own above the running one, so that it can be popped
        // without touching the test's stage.
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(combat);
        director->pushScene(own);
        if (settle) {
            // Long enough for the opening TURN_START to be taken, after which the fight waits for
            // the player's orders.
            tick(1.5f);
        }
        // The caller gets no reference of its own: the pointer holds while the scene does, and a
        // test that plays up to an end must retain it.
        return combat;
    }

    // A tab button of the orders panel, shown up or, while its tab is open,
    // selected.
    static std::function<bool(sg::SGNode*)> tab(const std::string& base)
    {
        return sgtest::itemWithAnyIcon({base + "_normal.png", base + "_selected.png"});
    }

    // Touches every weapon cell of the order grid once.
    void orderEveryWeapon(KVCombatShip* combat)
    {
        KVEGridView* grid = combat->getOrderGrid();
        ASSERT_NE(grid, nullptr);
        const int count = combat->getOrderItemCount();
        const int columns = grid->getColumns();
        for (int item = 0; item < count; ++item) {
            // Cells of the table are whole rows of the grid. With 3 columns, item 4 lies in row 4
            // / 3 = 1 and column 4 % 3 = 1, and is touched at 1.5 cell widths.
            sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
            ASSERT_NE(row, nullptr);
            const float x = grid->getCellSize().width * (static_cast<float>(item % columns) + 0.5f);
            // The left edge of the row, at half its height, is turned into world space first; the
            // offset to the middle of the column is added after that.
            clickAt(row->convertToWorldSpace(sg::SGPoint(0.0f, grid->getCellSize().height / 2.0f)) +
                    sg::SGPoint(x, 0.0f));
        }
    }

    // A craft of the owner's ship (-1 the player's) at a position of a side,
    // on the owner's list of the fight, with its figure when asked.
    static KVCombatCraftSprite* addCraftMarker(KVCombatShip* combat, int id, int owner, int side, int slot, bool figure)
    {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setId(id);
        craft->setStateValue(owner);
        craft->setCraftSide(side);
        craft->setCraftSlot(slot);
        craft->setSkinName("default");
        craft->setPngPath("craft/fighter");
        craft->setCraftName("Wasp");
        KVCombatCraftSprite* marker = KVCombatCraftSprite::create();
        marker->setCraftModel(craft);
        (owner == KVCombatShip::kPlayerSide ? combat->getPlayerCraft() : combat->getEnemyCraft())->addObject(marker);
        if (figure) {
            // The figure is built after the model is set and the marker is listed; without it the
            // marker has no skeleton from here.
            marker->setSkeleton(combat->setupCraft(marker));
        }
        return marker;
    }

    void endTurn(KVCombatShip* combat)
    {
        // Presses the button and returns at once. The turn plays during the ticks that follow, so
        // the caller has to tick before checking results.
        auto* menu = dynamic_cast<sg::SGMenu*>(combat->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag));
        ASSERT_NE(menu, nullptr);
        clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    }

    sg::SGMenuItemSprite* movementButton(KVCombatShip* combat, int index)
    {
        // Index 0 is the retreat, or the escape at the farthest range, and index 1 the advance.
        // Look a button up again after a press, since the press can change what the menu shows.
        auto* menu = dynamic_cast<sg::SGMenu*>(combat->getUiLayer()->getChildByTag(5005));
        if (menu == nullptr || menu->getChildren() == nullptr ||
            static_cast<int>(menu->getChildren()->count()) <= index) {
            return nullptr;
        }
        return dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(static_cast<unsigned>(index)));
    }

    // Plays turns as a player until the fight has ended or the turns run
    // out; each turn orders every weapon and ends the turn. The pending row
    // is read after each turn.
    int fight(KVCombatShip* combat, int turns, bool fire)
    {
        // The scene leaves the director when the fight ends.
        combat->retain();
        // The expected count is relative to the row as opened: a fight opened at turn 2 must read
        // 3 after one turn played and 4 after two.
        const int firstTurn = pendingColumn("combatTurn");
        int played = 0;
        while (combat->getEndNotice() == 0 && played < turns) {
            if (fire) {
                orderEveryWeapon(combat);
            }
            endTurn(combat);
            // Time enough for the resolution and the next turn's start, so the row can be compared
            // right after it.
            tick(12.0f);
            ++played;
            // Checked just while the fight goes on, because a decided fight writes its outcome
            // into combatState and starts no further turn.
            if (combat->getEndNotice() == 0) {
                EXPECT_EQ(pendingColumn("combatTurn"), firstTurn + played) << "each later turn is counted in the row";
                EXPECT_EQ(pendingColumn("combatState"), 0);
            }
        }
        // Autoreleased and not released, so the caller can still read the end notice after this
        // returns; read it before ticking again.
        combat->autorelease();
        return played;
    }

    // Blast marks left in the fight's effect batch.
    static int scorchMarks(KVCombatShip* combat)
    {
        int marks = 0;
        // Marks are told from the batch's other sprites by the frame they display, as the batch
        // can hold other effects too.
        sg::SGSpriteFrame* mark = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("blastmark.png");
        sg::SGArray* children = combat->getEffectsBatch()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->isFrameDisplayed(mark)) {
                ++marks;
            }
        }
        return marks;
    }

    // Two borrowed pointers: the ship's crew and craft lists hold the objects, so these are good
    // while the objects stay listed there.
    struct Flown {
        KVEGameCharacterModel* pilot = nullptr;
        KVEGameSmallCraftModel* craft = nullptr;
    };

    // A pilot aboard the ship with traits and one craft (a Wasp) in the bay.
    Flown addPilot(KVCombatShip* combat, bool enemy, int crewType, const std::string& name,
                   const std::vector<int>& traits = {})
    {
        // Adds to a ship that is already in the fight. The rows go into the save and the models
        // into the ship's lists, because open() loaded the ship before these rows existed.
        KVMapShipSprite* ship = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        const int shipId = enemy ? enemyShipId : playerShipId;
        const int id = addMember(shipId, crewType, name, 80);
        Flown flown;
        // Read back from the save rather than kept from addMember, so the pilot in the fight
        // carries what was stored.
        flown.pilot = gamedb::readGameCharacter(*db, id);
        // The character type comes from the static data and is attached by hand to the model read
        // from the save.
        flown.pilot->setCharacterType(data->readCharacterType(flown.pilot->getCharacterId()));
        for (int traitId : traits) {
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setGameCharacterId(id);
            trait->setTraitId(traitId);
            sgtest::ownRows([&] { trait->setId(gamedb::insertGameCharacterTrait(*db, trait)); });
            flown.pilot->getTraits()->addObject(trait);
        }
        // The crew is keyed by character id, the same key that later lookups and removals use.
        ship->getCrew()->setObject(flown.pilot, id);
        KVEGameSmallCraftModel* row = KVEGameSmallCraftModel::create();
        row->setGameShipId(shipId);
        row->setGameCharacterId(id);
        row->setSmallCraftTypeId(1);
        row->setShipWeaponId(3);
        sgtest::ownRows([&] { gamedb::insertGameSmallCraft(*db, row); });
        // Found again by ship and pilot to obtain the craft as stored, with its row id; craftStep
        // passes that id on in its step.
        flown.craft = gamedb::readGameSmallCraftByPilot(*db, shipId, id);
        EXPECT_NE(flown.craft, nullptr);
        ship->getSmallCrafts()->addObject(flown.craft);
        return flown;
    }

    KVCombatCraftSprite* launch(KVCombatShip* combat, bool enemy, KVEGameSmallCraftModel* craft)
    {
        // Puts the craft in flight by a step of its own, without the player's order or the rest of
        // a turn. The sprite is added to `kept`, so it stays valid even if the fight lets go of
        // it.
        KVCombatCraftSprite* sprite = KVCombatCraftSprite::create();
        kept.emplace_back(sprite);
        sprite->setCraftModel(craft);
        sprite->setLaunchOrdered(true);
        CombatShipStep step;
        step.type = CRAFT_LAUNCH;
        step.actingShip = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        step.craft = sprite;
        step.firstValue = 0;
        // The same key that a launch gets when a whole turn is queued.
        step.key = 1001;
        combat->pushPriorityStep(step);
        tick(1.0f);
        return sprite;
    }

    // A step on the craft's own ship, keyed by the craft's row.
    void craftStep(KVCombatShip* combat, int type, bool enemy, KVCombatCraftSprite* sprite)
    {
        CombatShipStep step;
        step.type = type;
        step.actingShip = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        step.craft = sprite;
        step.firstValue = sprite->getCraftModel()->getId();
        step.key = -1;
        // Goes into the ordinary queue, unlike a launch, and is given one second to play.
        combat->pushStep(step);
        tick(1.0f);
    }

    // The figures launched, held for the checks after their step.
    std::vector<KVRetained<KVCombatCraftSprite>> kept;

    // Borrowed from the databases of the base fixture and not released here.
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int playerShipId = 0;
    int enemyShipId = 0;
    int pendingId = 0;
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    std::unique_ptr<FightHost> host;
    // The screen is handed this object's address, and its pending model is the one the fight works
    // on, so tests may change that model after open().
    KVCombatDelegate delegate;
};
