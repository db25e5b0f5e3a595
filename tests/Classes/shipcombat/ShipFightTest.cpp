#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "turn/KV2BlockEngineDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "shipcombat/KVCombatShip.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGScreenHarness.h"
#include "ui/KVEGridView.h"
#include "ui/SGScrollViewHover.h"

namespace {

// A ship fight fought as a player: a real save with both ships, the pending
// fight, touches on the order grid, the movement buttons and End Turn, the
// director ticked at a fixed frame time with a fixed seed.
class ShipFightTest : public sgtest::ScreenTest {
protected:
    class FightHost : public KVRegionMap {
    public:
        explicit FightHost(ShipFightTest& test) : m_test(test) {}
        KVECharacterRankModel* getCharacterRank(int factionId) override
        {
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
        void commitSaveTransaction() override { ++commits; }
        KV2BlockEngineDelegate* getBlockEngineDelegate() override { return &blocks; }
        int commits = 0;

        // The map's own requirements of a story block: all met.
        class Blocks : public KV2BlockEngineDelegate {
        public:
            bool testBlockRequirements(KVEBlock2Model*) override { return true; }
            void applyBlockEffects(KVEBlock2Model*) override {}
            void scoreDidChange(KVEGameScoreModel*) override {}
        } blocks;

    private:
        ShipFightTest& m_test;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        db = databases().save.get();
        data = databases().data.get();
        sql("DELETE FROM GameData; DELETE FROM GameConfig;");
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        sql("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex, combatScale) "
            "VALUES (1, 100, 0, 1.0, 1.0);");
        playerShipId = db->createShipDatabase(1, 10, 12, "Kestrel");
        db->updateShipActive(playerShipId);
        addMember(playerShipId, 1, "Captain Vale", 80);
        enemyShipId = db->createShipDatabase(2, 11, 12, "Raider");
        sql("UPDATE GameShip SET shipPlayerId = 1, factionId = 3 WHERE _id = " + std::to_string(enemyShipId) + ";");
        addMember(enemyShipId, 1, "Captain Rask", 80);
        addMember(enemyShipId, 3, "Gunner Ott", 80);
        // The raider carries a pulse laser.
        sql("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
            "VALUES (" + std::to_string(enemyShipId) + ", 20, 4, 0, 0);");
        host = std::make_unique<FightHost>(*this);
        host->fastShipCombat = true;
    }

    void TearDown() override
    {
        // The fight leaves the stage while its save is still open.
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        host.reset();
        if (figure != nullptr) {
            figure->release();
        }
        if (gameData != nullptr) {
            gameData->release();
        }
        KVCombatScreens::clear();
        sgtest::ScreenTest::TearDown();
    }

    void sql(const std::string& text) { db->getDb()->execDML(text.c_str()); }
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }
    int pendingColumn(const char* column)
    {
        return scalar(std::string("SELECT ") + column + " FROM GameCombatPending WHERE _id = " +
                      std::to_string(pendingId) + ";");
    }

    int addMember(int shipId, int crewType, const std::string& name, int spirit)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(60);
        character->setSpirit(spirit);
        character->setLevel(4);
        const int characterId = db->insertCharacter(character);
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(crewType);
        member->setDisplayName(name);
        member->setJobType(12);
        member->setSkPilot(20);
        member->setSkGunnery(20);
        member->setAttFortitude(20);
        member->setAttResilience(20);
        member->setAttWisdom(20);
        db->insertGameCharacter(member);
        return characterId;
    }

    KVCombatShip* open(int turn, int range, int hostility, unsigned seed)
    {
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(1);
        row->setCombatState(0);
        row->setCombatShipId(enemyShipId);
        row->setCombatTurn(turn);
        row->setCombatRange(range);
        row->setHostilityIndex(hostility);
        pendingId = db->insertGameCombatPending(row);
        row->setId(pendingId);
        delegate.setCombatPendingId(pendingId);
        delegate.setCombatPending(row);
        gameData = db->readGameDataModel2(1);
        gameData->retain();
        int dieSides = 0;
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        EXPECT_NE(figure, nullptr);
        figure->retain();
        setRandomState(seed);
        KVCombatShip::registerCombatScreen();
        auto* combat = dynamic_cast<KVCombatShip*>(KVCombatScreens::make(KVCombatScreen::Ship, &delegate, host.get(), 0));
        EXPECT_NE(combat, nullptr);
        if (combat == nullptr) {
            return nullptr;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(combat);
        director->pushScene(own);
        tick(1.5f);
        return combat;
    }

    // Touches every weapon cell of the order grid once.
    void orderEveryWeapon(KVCombatShip* combat)
    {
        KVEGridView* grid = combat->getOrderGrid();
        ASSERT_NE(grid, nullptr);
        const int count = combat->getOrderItemCount();
        const int columns = grid->getColumns();
        for (int item = 0; item < count; ++item) {
            sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
            ASSERT_NE(row, nullptr);
            const float x = grid->getCellSize().width * (static_cast<float>(item % columns) + 0.5f);
            clickAt(row->convertToWorldSpace(sg::SGPoint(0.0f, grid->getCellSize().height / 2.0f)) +
                    sg::SGPoint(x, 0.0f));
        }
    }

    void endTurn(KVCombatShip* combat)
    {
        auto* menu = dynamic_cast<sg::SGMenu*>(combat->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag));
        ASSERT_NE(menu, nullptr);
        clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    }

    sg::SGMenuItemSprite* movementButton(KVCombatShip* combat, int index)
    {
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
        const int firstTurn = pendingColumn("combatTurn");
        int played = 0;
        while (combat->getEndNotice() == 0 && played < turns) {
            if (fire) {
                orderEveryWeapon(combat);
            }
            endTurn(combat);
            tick(12.0f);
            ++played;
            if (combat->getEndNotice() == 0) {
                EXPECT_EQ(pendingColumn("combatTurn"), firstTurn + played) << "each later turn is counted in the row";
                EXPECT_EQ(pendingColumn("combatState"), 0);
            }
        }
        combat->autorelease();
        return played;
    }

    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int playerShipId = 0;
    int enemyShipId = 0;
    int pendingId = 0;
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    std::unique_ptr<FightHost> host;
    KVCombatDelegate delegate;
};

TEST_F(ShipFightTest, TheFirstTurnOpensWithTheCaptainsOrders)
{
    KVCombatShip* combat = open(0, 3, -3, 7);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->takenStepTypes(), (std::vector<int>{TURN_START}));
    EXPECT_EQ(combat->getActiveShipSprite(), combat->getPlayerShipSprite());
    EXPECT_TRUE(combat->getUiLayer()->isVisible());
    EXPECT_EQ(pendingColumn("combatTurn"), 0) << "the first turn is not counted";
    EXPECT_EQ(host->commits, 0) << "the first turn commits nothing";
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    EXPECT_EQ(player->getActionPointsLeft(), player->getEngine()->getActionPoints());
    EXPECT_NE(movementButton(combat, 0), nullptr) << "retreat and advance stand at range 3";
    EXPECT_NE(movementButton(combat, 1), nullptr);
    ASSERT_NE(player->getWeapons(), nullptr);
    EXPECT_EQ(player->getWeapons()->count(), 1u);
    EXPECT_NE(combat->getOrderGrid(), nullptr);
    EXPECT_EQ(combat->getOrderItemCount(), 1) << "the weapons tab lists the ship's weapons";
    auto* laser = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(0));
    const int points = player->getActionPointsLeft();
    orderEveryWeapon(combat);
    EXPECT_TRUE(laser->getOrdered()) << "a touch on its cell orders the weapon fired";
    EXPECT_EQ(player->getActionPointsLeft(), points - laser->getAp());
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    orderEveryWeapon(combat);
    EXPECT_FALSE(laser->getOrdered()) << "a second touch takes the order back";
    EXPECT_EQ(player->getActionPointsLeft(), points);
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty());
}

TEST_F(ShipFightTest, AHullVictoryWritesTheOutcomeAndLeavesForTheRouter)
{
    sql("UPDATE GameShip SET hull = 3 WHERE _id = " + std::to_string(enemyShipId) + ";");
    // A raider without guns and with an untrained crew: the captain's laser
    // decides the fight.
    sql("DELETE FROM ShipDeckCompartment WHERE tmxObjectId = 20;");
    sql("UPDATE GameCharacter SET skPilot = 0, skGunnery = 0 WHERE gameShipId = " + std::to_string(enemyShipId) + ";");
    KVCombatShip* combat = open(0, 3, -3, 11);
    ASSERT_NE(combat, nullptr);
    const sg::SGNode* fightScene = combat->getParent();
    const int turns = fight(combat, 12, true);

    ASSERT_EQ(combat->getEndNotice(), VICTORY_NOTICE)
        << "after " << turns << " turns, reason " << pendingColumn("resAltTypeId") << ", hull "
        << scalar("SELECT hull FROM GameShip WHERE _id = " + std::to_string(playerShipId) + ";");
    EXPECT_EQ(pendingColumn("combatState"), 2);
    EXPECT_EQ(pendingColumn("resTypeId"), 1) << "the enemy's hull is gone";
    EXPECT_EQ(pendingColumn("resAltTypeId"), 1);
    EXPECT_GT(host->commits, 0);
    tick(4.0f);
    EXPECT_NE(director->getRunningScene(), fightScene) << "no result screen yet: back to the router";
}

TEST_F(ShipFightTest, ADemoralizedEnemySurrenders)
{
    // Panic aboard the enemy: every turn's end costs its crew spirit.
    sql("UPDATE data.ShipEffect SET dotMorale = 60 WHERE _id = 16;");
    sql("UPDATE Character SET spirit = 30 WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " +
        std::to_string(enemyShipId) + ");");
    sql("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns, ext1, ext2, ext3) VALUES (" +
        std::to_string(enemyShipId) + ", 16, 20, 0, 0, 0);");
    KVCombatShip* combat = open(2, 5, -3, 5);
    ASSERT_NE(combat, nullptr);
    fight(combat, 12, false);
    ASSERT_EQ(combat->getEndNotice(), VICTORY_NOTICE);
    EXPECT_EQ(pendingColumn("combatState"), 2);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 11);
    EXPECT_EQ(pendingColumn("resTypeId"), 2) << "the enemy ship still stands";
}

TEST_F(ShipFightTest, ALostHullIsADefeat)
{
    sql("UPDATE GameShip SET hull = 2 WHERE _id = " + std::to_string(playerShipId) + ";");
    KVCombatShip* combat = open(0, 3, -4, 3);
    ASSERT_NE(combat, nullptr);
    fight(combat, 12, false);
    ASSERT_EQ(combat->getEndNotice(), DEFEAT_NOTICE);
    EXPECT_EQ(pendingColumn("combatState"), 1);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 1);
    EXPECT_EQ(pendingColumn("resTypeId"), 7) << "the captain stands, the hull is gone";
}

TEST_F(ShipFightTest, EscapingFromTheFarthestRangeIsADraw)
{
    // An enemy that is not hostile withdraws too: both leave the battle.
    KVCombatShip* combat = open(0, 5, 0, 9);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    const int points = player->getActionPointsLeft();
    sg::SGMenuItemSprite* escape = movementButton(combat, 0);
    ASSERT_NE(escape, nullptr);
    clickNode(escape);
    EXPECT_EQ(player->combatTurn().orders.moveOrder, 1);
    EXPECT_EQ(player->getActionPointsLeft(), points - player->getEngine()->getMoveCost());
    combat->retain();
    endTurn(combat);
    tick(12.0f);
    combat->autorelease();
    ASSERT_EQ(combat->getEndNotice(), DRAW_NOTICE);
    EXPECT_EQ(pendingColumn("combatRange"), 6);
    EXPECT_EQ(pendingColumn("combatState"), 3);
    EXPECT_EQ(pendingColumn("resAltTypeId"), 9);
    EXPECT_EQ(pendingColumn("resTypeId"), 3);
}

TEST_F(ShipFightTest, AFailingSaveUndoesTheTurnAndEndsTheFightAsADraw)
{
    KVCombatShip* combat = open(0, 3, -3, 13);
    ASSERT_NE(combat, nullptr);
    // The next turn start cannot count its turn; what the turn wrote before
    // must go with it.
    sql("CREATE TRIGGER failing_turn BEFORE UPDATE OF combatTurn ON GameCombatPending "
        "WHEN NEW.combatTurn = 1 AND NEW.combatState = 0 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
    combat->retain();
    endTurn(combat);
    tick(0.3f);
    EXPECT_GE(combat->takenStepTypes().size(), 2u);
    EXPECT_EQ(combat->takenStepTypes()[1], ORDERS_SUBMITTED) << "the turn's resolution has begun";
    sql("UPDATE GameData SET money = 1;");
    tick(12.0f);
    combat->autorelease();
    EXPECT_EQ(combat->getEndNotice(), DRAW_NOTICE);
    EXPECT_EQ(scalar("SELECT money FROM GameData;"), 10000) << "the turn's writes are rolled back";
    EXPECT_EQ(pendingColumn("combatState"), 3) << "the row is written";
    EXPECT_EQ(pendingColumn("resTypeId"), 3);
}

}  // namespace

namespace {

TEST_F(ShipFightTest, AQueuedTurnPlaysInKeyOrder)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    auto* laser = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(0));
    ASSERT_TRUE(combat->orderWeaponFire(laser));
    KVETalentModel* cripple = KVETalentModel::create();
    cripple->setTargetType("ENEMY_SHIP");
    player->combatTurn().setTurnTalent(cripple);
    KVETalentModel* support = KVETalentModel::create();
    support->setTargetType("SELF_SHIP");
    enemy->combatTurn().setTurnTalent(support);
    KVEGameSmallCraftModel* shuttle = KVEGameSmallCraftModel::create();
    shuttle->setLaunchOrdered(1);
    player->getSmallCrafts()->addObject(shuttle);
    CombatShipStep enemyOrders;
    enemyOrders.type = ENEMY_ORDERS;
    combat->chooseEnemyOrders(enemyOrders);
    enemy->combatTurn().setTurnTalent(support);
    ASSERT_EQ(combat->getEnemyWeaponOrders().size(), 1u) << "the raider's laser is in its band";
    combat->getStepQueue().clear();

    combat->queueTurnOrders();
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty());
    EXPECT_TRUE(combat->getEnemyWeaponOrders().empty());
    EXPECT_EQ(combat->getLastTurnWeaponOrders(), (std::vector<int>{laser->getId()}));
    std::vector<std::pair<int, int>> order;
    while (!combat->getPriorityStepQueue().empty()) {
        const CombatShipStep step = combat->getPriorityStepQueue().pop();
        order.emplace_back(step.type, step.key);
    }
    while (!combat->getStepQueue().empty()) {
        const CombatShipStep step = combat->getStepQueue().pop();
        order.emplace_back(step.type, step.key);
    }
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[0], std::make_pair(static_cast<int>(CRAFT_LAUNCH), 1001));
    EXPECT_EQ(order[1], std::make_pair(static_cast<int>(TALENT_SUPPORT), 1000));
    for (int i : {2, 3}) {
        EXPECT_EQ(order[static_cast<size_t>(i)].first, SHIP_WEAPON_FIRE);
        EXPECT_GE(order[static_cast<size_t>(i)].second, 1);
        EXPECT_LE(order[static_cast<size_t>(i)].second, 10) << "initiative: no bonus plus a draw of 1..10";
    }
    EXPECT_GE(order[2].second, order[3].second);
    EXPECT_EQ(order[4], std::make_pair(static_cast<int>(TALENT_CRIPPLE), -50));
    EXPECT_EQ(order[5], std::make_pair(static_cast<int>(TURN_END_DAMAGE), -97));
    EXPECT_EQ(order[6], std::make_pair(static_cast<int>(RESOLVE_MOVEMENT), -98));
    EXPECT_EQ(order[7], std::make_pair(static_cast<int>(TURN_START), -99));
    EXPECT_FALSE(combat->getUiLayer()->isVisible()) << "the order panels are away while the turn plays";
}

TEST_F(ShipFightTest, TheEnemyChoosesByItsKindAndItsHostility)
{
    struct Case {
        const char* name;
        int hostility;
        int aiType;
        int hull;
        int moveOrder;
        size_t weaponOrders;
        bool paysMove;
    };
    const Case cases[] = {
        {"not hostile: it only withdraws", 0, 0, 100, 1, 0, false},
        {"a hostile raider fires its laser", -3, 0, 100, 0, 1, false},
        {"a runner flees from the first turn", -3, 2, 100, 1, 1, true},
        {"a wrecked fighter flees", -3, 1, 24, 1, 1, true},
        {"a quarter hull is not yet wrecked", -3, 1, 25, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(0, 3, c.hostility, 31);
        ASSERT_NE(combat, nullptr);
        delegate.getCombatPending()->setAiType(c.aiType);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        enemy->getGameShip()->setHullMax(100);
        enemy->getGameShip()->setHull(c.hull);
        const int points = enemy->getActionPointsLeft();
        CombatShipStep step;
        step.type = ENEMY_ORDERS;
        combat->getStepQueue().clear();
        combat->chooseEnemyOrders(step);
        EXPECT_EQ(enemy->combatTurn().orders.moveOrder, c.moveOrder);
        EXPECT_EQ(combat->getEnemyWeaponOrders().size(), c.weaponOrders);
        const int spent = (c.paysMove ? enemy->getEngine()->getMoveCost() : 0) +
                          (c.weaponOrders > 0 ? static_cast<int>(c.weaponOrders) : 0);
        EXPECT_EQ(enemy->getActionPointsLeft(), points - spent);
        ASSERT_FALSE(combat->getStepQueue().empty());
        EXPECT_EQ(combat->getStepQueue().pop().type, ORDERS_SUBMITTED) << "the enemy hands the turn on";
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending;");
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

TEST_F(ShipFightTest, TwoEndNoticesInOneTurnKeepTheFirst)
{
    KVCombatShip* combat = open(0, 3, -3, 41);
    ASSERT_NE(combat, nullptr);
    combat->retain();
    CombatShipStep defeat;
    defeat.type = DEFEAT_NOTICE;
    defeat.secondValue = 1;
    combat->pushStep(defeat);
    combat->resumeSteps();
    tick(0.5f);
    EXPECT_EQ(combat->getEndNotice(), DEFEAT_NOTICE);
    const int commits = host->commits;
    // A shot still queued in the same turn destroys the enemy after all.
    combat->getEnemyShipSprite()->getGameShip()->setHull(0);
    CombatShipStep victory;
    victory.type = VICTORY_NOTICE;
    victory.secondValue = 1;
    combat->announceVictory(victory);
    EXPECT_EQ(combat->getEndNotice(), DEFEAT_NOTICE) << "the later notice changes nothing";
    EXPECT_EQ(pendingColumn("combatState"), 1) << "the saved outcome is the shown one";
    EXPECT_EQ(pendingColumn("resTypeId"), 1) << "a defeat by an enemy of no kind";
    EXPECT_EQ(delegate.getCombatPending()->getCombatState(), 1);
    EXPECT_EQ(host->commits, commits);
    combat->release();
}

TEST_F(ShipFightTest, AFallenMemberIsSavedOnlyByALifeSavingTalent)
{
    struct Case {
        const char* name;
        int talentResult;  // 0: no saving talent held
        bool survives;
    };
    const Case cases[] = {
        {"no talent: the member dies", 0, false},
        {"a life-saving talent restores him", 19, true},
        {"a saving talent of another kind saves no one", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(2, 3, -3, 51);
        ASSERT_NE(combat, nullptr);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        const int gunner = scalar("SELECT gameCharacterId FROM GameCharacter WHERE displayName = 'Gunner Ott';");
        const int captain = scalar("SELECT gameCharacterId FROM GameCharacter WHERE displayName = 'Captain Rask';");
        // Only the gunner stands in the line of fire.
        enemy->getCrew()->removeObjectForKey(captain);
        auto* member = static_cast<KVEGameCharacterModel*>(enemy->getCrew()->objectForKey(gunner));
        ASSERT_NE(member, nullptr);
        member->setHealth(1);
        if (c.talentResult != 0) {
            sql("UPDATE data.Talent SET resultType = " + std::to_string(c.talentResult) + " WHERE _id = 443;");
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
                "SELECT _id, 151, 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
                std::to_string(gunner) + ";");
        }
        enemy->getEffectTotals()->setDotCrew(30);
        combat->applyComponentDamage(enemy, 0);
        const int rows = scalar("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(gunner) + ";");
        if (c.survives) {
            EXPECT_GT(member->getHealth(), 0);
            EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(gunner) + ";"),
                      member->getHealth());
            EXPECT_EQ(scalar("SELECT talentUsedTurn FROM GameTalent;"), 300) << "the talent is used up";
            EXPECT_EQ(rows, 1);
        } else {
            EXPECT_EQ(rows, 0) << "the fallen member is gone from the save";
            EXPECT_EQ(enemy->getCrew()->objectForKey(gunner), nullptr);
        }
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending; DELETE FROM GameTalent;");
        if (c.talentResult == 0 || !c.survives) {
            // The next case needs its gunner back.
            addMember(enemyShipId, 3, "Gunner Ott", 80);
        }
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

}  // namespace

namespace {

void collectLabels(sg::SGNode* node, std::vector<std::string>& out)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        out.push_back(label->getString());
    }
    for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
        collectLabels(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)), out);
    }
}

TEST_F(ShipFightTest, TheCombatLogShowsTheFightsLines)
{
    KVCombatShip* combat = open(0, 3, -3, 61);
    ASSERT_NE(combat, nullptr);
    combat->showCombatLog(nullptr);
    EXPECT_EQ(combat->getPopupOpen(), 0) << "nothing to show yet";
    endTurn(combat);
    tick(12.0f);
    combat->showCombatLog(nullptr);
    EXPECT_EQ(combat->getPopupOpen(), KVCombatShip::kLogPanelOpen);
    ASSERT_NE(combat->getScrollView(), nullptr);
    EXPECT_TRUE(combat->getScrollView()->isVisible());
    std::vector<std::string> lines;
    collectLabels(combat->getLogLayer(), lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "== Processing Orders for Turn 1 =="), lines.end());
    EXPECT_EQ(lines.size(), host->combatLog.size());
    combat->showCombatLog(nullptr);
    EXPECT_EQ(combat->getPopupOpen(), 0);
    EXPECT_FALSE(combat->getScrollView()->isVisible());
}

}  // namespace

namespace {

TEST_F(ShipFightTest, AWinBlockTurnsTheVictorysOutcome)
{
    struct Case {
        const char* name;
        int block;
        int reason;
        int resType;
        int resAlt;
    };
    const Case cases[] = {
        {"a surrender becomes a destroyed ship", 10200, 11, 1, 1},
        {"the block's own reason", 10201, 5, 1, 10},
        {"no block", 0, 5, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(1, 3, -3, 71);
        ASSERT_NE(combat, nullptr);
        delegate.getCombatPending()->setWinBlockId(c.block);
        CombatShipStep victory;
        victory.type = VICTORY_NOTICE;
        victory.secondValue = c.reason;
        combat->announceVictory(victory);
        EXPECT_EQ(pendingColumn("combatState"), 2);
        EXPECT_EQ(pendingColumn("resTypeId"), c.resType);
        EXPECT_EQ(pendingColumn("resAltTypeId"), c.resAlt);
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending;");
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
}

}  // namespace
