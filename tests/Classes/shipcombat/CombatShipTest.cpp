/*
 * Runs a ship fight's screen on top of the test databases and checks what it loads, draws, queues
 * and writes back; the layout arithmetic is tested apart, without a fixture. The fixture writes
 * one player ship and one enemy ship, and a test adds the enemy crew it wants before it calls
 * open(). That call stores the pending fight, builds the screen through the screen registry,
 * pushes it in a scene and runs it for 1.5 seconds. Rows the set-up has to see must therefore be
 * written before open(). The ship figure and the game data are shared between fixture, host and
 * screen, and the fixture keeps a reference to both until TearDown. Tests of random placement
 * reseed the generator and replay its draws to work out the expected result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "labels/SGLabelBMFont.h"
#include "particles/SGParticleSystemQuad.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVLogTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipLayout.h"
#include "skeleton/SkeletonAnimation.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "input/SGTouchDispatcher.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace {

// One crew member as a test lists it. The first test shows how crewType counts: type 1 is loaded
// as the captain, types 1 and 2 add their pilotSkill to the ship's totals, and type 3 is aboard
// but adds nothing.
struct CrewRow {
    int crewType;
    int health;
    int pilotSkill;
    std::string name;
};

// A ship fight over a real save: the player's ship as the map loads it, an
// enemy ship with the crew a test lists, and the pending fight in state 0.
class CombatShipTest : public sgtest::ScreenTest {
protected:
    // Stands in for the map the fight is opened from. Its getters read the fixture's fields at
    // each call and keep no copies, so the host can be made in SetUp although figure and gameData
    // stay null until makeScreen fills them.
    class HostMap : public KVRegionMap {
    public:
        explicit HostMap(CombatShipTest& test) : m_test(test) {}
        // Answers with a new rank object that carries the faction id asked for, so no rank rows
        // are needed and a check on the id shows which faction was requested.
        KVECharacterRankModel* getCharacterRank(int factionId) override
        {
            KVECharacterRankModel* rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
            return rank;
        }
        void travelToWaypoint(bool) override {}
        KVMapShipSprite* getShipFigure() override { return m_test.figure; }
        CCGDataDb* getStaticData() override { return m_test.data; }
        // The test's databases, borrowed: the activity base would own what
        // it is given.
        CCGGameDb* getGameDb() override { return m_test.db; }
        KV2GameDataModel* getGameData() override { return m_test.gameData; }
        KV2CoreDb* getCoreDb() override { return m_test.databases().profile.get(); }

    private:
        CombatShipTest& m_test;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // here again; otherwise the rows below would be written for a test that is not going to
        // run.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        // Plain pointers borrowed from the harness, which keeps ownership. They must be set before
        // the first sql() call, because that helper goes through db.
        db = databases().save.get();
        data = databases().data.get();
        // Clears both tables first, so that the rows with the fixed id 1 below cannot collide with
        // rows already in the save. The same id 1 is what makeScreen later passes to
        // readGameDataModel2.
        sql("DELETE FROM GameData; DELETE FROM GameConfig;");
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        sql("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex, combatScale) "
            "VALUES (1, 100, 0, 1.0, 1.0);");
        playerShipId = gamedb::createShipDatabase(*db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, playerShipId); });
        addMember(playerShipId, {1, 60, 20, "Captain Vale"});
        enemyShipId = gamedb::createShipDatabase(*db, 2, 11, 12, "Raider");
        // Faction 3 is the value the first test expects back from getEnemyFaction(). The id of the
        // enemy ship is known only after the insert above, so the statement is put together from
        // it.
        sql("UPDATE GameShip SET shipPlayerId = 1, factionId = 3 WHERE _id = " + std::to_string(enemyShipId) + ";");
        host = std::make_unique<HostMap>(*this);
        // Bridges that pilot and run the ship well enough that no fight is
        // decided before it begins.
        sql("UPDATE data.ShipComponent SET skPilot = 10, skShipOps = 10 WHERE componentType = 1;");
        // Berths for three on both hulls, so that a captain alone is crew
        // enough to fight.
        sql("UPDATE data.ShipType SET maxLifeSupport = 3 WHERE _id IN (1, 2);");
    }

    void TearDown() override
    {
        // The host holds a reference to this fixture and hands out its pointers, so it goes before
        // the objects behind those pointers are released.
        host.reset();
        // Pairs with the retain in makeScreen. The pointer is still null when the test was skipped
        // or never made a screen, and the same holds for gameData below.
        if (figure != nullptr) {
            figure->release();
        }
        if (gameData != nullptr) {
            gameData->release();
        }
        // Undoes the registration done in makeScreen. The registry is reached through static calls
        // and so outlives the fixture; an entry left in it would still be there for the next test.
        KVCombatScreens::clear();
        sgtest::ScreenTest::TearDown();
    }

    void sql(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    // Reads one whole number from the save. The -99 is the fallback given to execScalar, a value
    // none of the checks expects, so an absent result shows as a mismatch and is not taken for a
    // real 0.
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }

    // Inserts a member in two steps: the Character row with health and level first, then the game
    // character that points to it by id and binds it to a ship. The returned id serves the tests
    // both as Character._id in SQL and as the key in the ship's crew. Level is fixed at 4, which
    // is where the "(Level 4" in the header texts comes from.
    int addMember(int shipId, const CrewRow& row)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(row.health);
        character->setSpirit(80);
        character->setLevel(4);
        const int characterId = sgtest::ownRows([&] { return db->insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(row.crewType);
        member->setDisplayName(row.name);
        member->setJobType(12);
        member->setSkPilot(row.pilotSkill);
        member->setAttFortitude(20);
        member->setAttResilience(20);
        member->setAttWisdom(20);
        return sgtest::ownRows([&] { return gamedb::insertGameCharacter(*db, member); });
    }

    // Stores the fight between the two ships and hands it to the delegate. Turn 0 stands for a
    // fight not yet begun, for which the set-up heals the enemy crew; a later turn leaves their
    // health alone. The hostility of -2 reappears in the enemy captain's header line.
    int addPending(int turn, int range)
    {
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(1);
        row->setCombatState(0);
        row->setCombatShipId(enemyShipId);
        row->setCombatTurn(turn);
        row->setCombatRange(range);
        row->setHostilityIndex(-2);
        // The id exists only once the row is inserted, and it is put back into the model at once
        // because the delegate below takes both the id and the model.
        sgtest::ownRows([&] { row->setId(gamedb::insertGameCombatPending(*db, row)); });
        delegate.setCombatPendingId(row->getId());
        delegate.setCombatPending(row);
        return row->getId();
    }

    // The scene made as the router makes it, pushed and run through its
    // set-up at a fixed frame time.
    // The fight's screen made as the router makes it, not yet shown.
    KVCombatShip* makeScreen(int turn = 0, int range = 5)
    {
        addPending(turn, range);
        gameData = gamedb::readGameDataModel2(*db, 1);
        // Keeps the model alive over the frames a test runs, whatever else lets go of it; TearDown
        // gives this reference back.
        gameData->retain();
        int dieSides = 0;
        // The figure has to be in the fixture's field before the screen is built, since the host
        // answers getShipFigure() from there and the screen is expected to use this very object as
        // its player ship.
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        EXPECT_NE(figure, nullptr);
        figure->retain();
        // The registry can only make a kind of screen it has been told about, so the registration
        // comes before make().
        KVCombatShip::registerCombatScreen();
        sg::SGNode* made = KVCombatScreens::make(KVCombatScreen::Ship, &delegate, host.get(), 0);
        auto* combat = dynamic_cast<KVCombatShip*>(made);
        // An EXPECT, because gtest's ASSERT macros can leave only functions that return void. A
        // null result goes on to the caller: open() checks for it, and the tests assert on what
        // they get.
        EXPECT_NE(combat, nullptr);
        return combat;
    }

    // Shows the screen after making it: puts it into a scene of its own, pushes that and lets time
    // run. Tests that must look at the screen before its first frame call makeScreen directly.
    KVCombatShip* open(int turn = 0, int range = 5)
    {
        KVCombatShip* combat = makeScreen(turn, range);
        if (combat == nullptr) {
            return nullptr;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(combat);
        director->pushScene(own);
        // Long enough for the opening animation to end, the engines to be lit and the first turn
        // to be taken, which the tests below count on.
        tick(1.5f);
        return combat;
    }

    // Walks the tree depth first and adds a label's text before those of its children. Visibility
    // and opacity are not looked at, so a hidden or faded label is collected too; a check for what
    // can be seen has to ask the label itself.
    static void collectTexts(sg::SGNode* node, std::vector<std::string>& out)
    {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            out.push_back(label->getString());
        }
        sg::SGArray* children = node->getChildren();
        // getChildren() may give null for a node that never had a child, so the pointer is tested
        // in the loop condition before count() is called.
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collectTexts(static_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
        }
    }

    static std::vector<std::string> texts(sg::SGNode* node)
    {
        std::vector<std::string> out;
        collectTexts(node, out);
        return out;
    }

    // Compares whole strings: "0 HP" is not found in a label that reads "50 HP".
    static bool has(const std::vector<std::string>& list, const std::string& text)
    {
        return std::find(list.begin(), list.end(), text) != list.end();
    }

    // Both database pointers are borrowed from the harness and must not be deleted here.
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int playerShipId = 0;
    int enemyShipId = 0;
    // Holds a reference of its own from makeScreen on, as gameData does. makeScreen overwrites
    // both fields, so a test that opens a second fight must first release them and set them to
    // null, or the first references are lost.
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    std::unique_ptr<HostMap> host;
    // A member and not a local of makeScreen, because the screen is given its address and goes on
    // running after that function has returned.
    KVCombatDelegate delegate;
};

TEST_F(CombatShipTest, TheSetUpLoadsBothSidesAndQueuesTheFirstTurn)
{
    // The pilot skills are chosen so that the total tells who was counted: 30 for the captain and
    // 12 for the officer make the 42 expected below, while the deckhand's 50 would raise it to 92.
    // The low health values 5, 7 and 9 let the healing show.
    const int captain = addMember(enemyShipId, {1, 5, 30, "Captain Rask"});
    const int officer = addMember(enemyShipId, {2, 7, 12, "Mate Orl"});
    const int hand = addMember(enemyShipId, {3, 9, 50, "Deckhand"});
    // A launched craft whose pilot is no longer aboard.
    sql("INSERT INTO GameSmallCraft (smallCraftTypeId, craftLaunched, craftDamage, actionPoints, gameShipId, "
        "gameCharacterId, craftSlot, craftSide) VALUES (1, 1, 0, 2, " +
        std::to_string(enemyShipId) + ", 99999, 2, 1);");
    // Stores key 32 for action 6031 in the profile before the screen opens, so that the key table
    // built by the set-up holds it. Key 70, checked further down, is not written by this test.
    KVEOptionModel* binding = KVEOptionModel::createWithValues(2, 6031, 32);
    sgtest::ownRows([&] { databases().profile->insertOption(binding); });

    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->getCaptain(), nullptr);
    EXPECT_EQ(enemy->getCaptain()->getGameCharacterId(), captain);
    EXPECT_EQ(enemy->getCrew()->count(), 3u);
    EXPECT_EQ(enemy->getBonusJobSkills()->getSkPilot(), 42) << "the ordinary crew adds nothing to the totals";
    EXPECT_EQ(enemy->getGameShip()->getDestTileX(), -1);
    EXPECT_EQ(combat->getPlayerShipSprite(), figure);
    EXPECT_NE(combat->getEnemyFaction(), nullptr);
    EXPECT_EQ(combat->getEnemyFaction()->getFactionId(), 3);

    // The health is read from the save and compared with the loaded model's maximum, so healing
    // the models alone, without writing the rows, would fail here. One member of each crew type is
    // checked, which includes the deckhand who is left out of the skill totals.
    for (int member : {captain, officer, hand}) {
        SCOPED_TRACE(member);
        KVEGameCharacterModel* loaded =
            static_cast<KVEGameCharacterModel*>(enemy->getCrew()->objectForKey(member));
        EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(member) + ";"),
                  loaded->getMaxHealth())
            << "a fight not yet begun starts the enemy rested";
    }
    // Pilot 99999 is not among the crew added here. The set-up is expected to take the craft back
    // aboard and clear its pilot in the save, and to leave it out of the enemy craft in flight.
    EXPECT_EQ(scalar("SELECT craftLaunched FROM GameSmallCraft;"), 0);
    EXPECT_EQ(scalar("SELECT gameCharacterId FROM GameSmallCraft;"), 0);
    EXPECT_EQ(combat->getEnemyCraft()->count(), 0u);

    EXPECT_EQ(combat->getKeyActions().count(13), 0u) << "Enter no longer ends the turn";
    ASSERT_EQ(combat->getKeyActions().count(32), 1u);
    EXPECT_EQ(combat->getKeyActions().at(32), 6031);
    EXPECT_EQ(combat->getActionKeyNames().at(6031), std::string(keyName(32)));
    EXPECT_EQ(combat->getKeyActions().at(70), 6049);

    // Compares the entire list, so a second TURN_START or a step of another type taken during the
    // opening would fail as well.
    EXPECT_EQ(combat->takenStepTypes(), (std::vector<int>{TURN_START})) << "the first turn, taken once";
}

TEST_F(CombatShipTest, AFightUnderWayKeepsTheEnemysWounds)
{
    const int captain = addMember(enemyShipId, {1, 5, 30, "Captain Rask"});
    // Turn 2 marks the fight as begun. The captain has the same 5 health as in the test above,
    // where turn 0 brought it up to the maximum; here the 5 must still be in the save.
    KVCombatShip* combat = open(2, 3);
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(captain) + ";"), 5);
}

TEST_F(CombatShipTest, TheScreenShowsBothFiguresTheirBarsAndTheFooter)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    auto* playerFigure = dynamic_cast<spine::SkeletonAnimation*>(combat->getPlayerShipSprite()->getFigure());
    auto* enemyFigure = dynamic_cast<spine::SkeletonAnimation*>(combat->getEnemyShipSprite()->getFigure());
    ASSERT_NE(playerFigure, nullptr);
    ASSERT_NE(enemyFigure, nullptr);
    // The negative horizontal scale mirrors the player's ship, so that the two hulls, drawn at the
    // same size, face each other.
    EXPECT_FLOAT_EQ(playerFigure->getScaleX(), -combat->getLayoutScaleWide());
    EXPECT_FLOAT_EQ(enemyFigure->getScaleX(), combat->getLayoutScaleWide());
    EXPECT_EQ(playerFigure->getParent(), combat);
    EXPECT_NE(playerFigure->getPosition().x, enemyFigure->getPosition().x);
    for (KVMapShipSprite* ship : {combat->getPlayerShipSprite(), combat->getEnemyShipSprite()}) {
        ASSERT_NE(ship->getBarNode(), nullptr);
        EXPECT_NE(ship->getBarNode()->getChildByTag(KVCombatShip::kHullBarTag), nullptr);
        EXPECT_NE(ship->getBarNode()->getChildByTag(KVCombatShip::kMoraleBarTag), nullptr);
    }
    // The set-up animation has ended by now and lit the engines, each flame
    // short beside its hull: the smallest hull spans half the 180-point
    // picture, and a flame's reach (its particles' travel plus half their
    // first size) stays within half that hull.
    for (spine::SkeletonAnimation* figure : {playerFigure, enemyFigure}) {
        auto* flame = dynamic_cast<sg::SGParticleSystem*>(figure->getChildByTag(KVCombatShip::kEngineEffectTag));
        ASSERT_NE(flame, nullptr);
        // The absolute value is needed because a flipped flame has a negative scale, and a
        // negative reach would pass the upper limit whatever its length. The limit itself is 180 *
        // 0.5 / 2 = 45 points.
        const float reach = std::abs(flame->getScale()) *
                            ((flame->getSpeed() + flame->getSpeedVar()) * flame->getLife() + flame->getStartSize() / 2);
        EXPECT_GT(reach, 0.0f);
        EXPECT_LT(reach, 180.0f * 0.5f / 2) << "the flame is as long as a small hull";
    }
    EXPECT_NE(combat->getChildByTag(KVCombatShip::kRangeFinderTag), nullptr);
    EXPECT_NE(combat->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag), nullptr);
    EXPECT_NE(combat->getUiLayer()->getChildByTag(KVCombatShip::kOfficersMenuTag), nullptr);
    sg::SGNode* tabs = combat->getUiLayer()->getChildByTag(KVCombatShip::kTabMenuTag);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible()) << "the first turn's orders are open";
    EXPECT_FALSE(combat->getBannerLabel()->isVisible());
    EXPECT_EQ(combat->getBackdropBatch()->getChildrenCount(), static_cast<unsigned>(KVCombatShip::kStarCount));
    EXPECT_EQ(combat->getBarkBox(), nullptr) << "no officers' box is registered in this program";
    const std::vector<std::string> header = texts(combat->getUiLayer());
    // Both figures come from the fixture: level 4 from addMember and -2 from addPending. The
    // player's own line carries no hostility.
    EXPECT_TRUE(has(header, "Captain Rask (Level 4, -2 Hostility)"));
    EXPECT_TRUE(has(header, "Captain Vale (Level 4)"));
    const int health = combat->getEnemyShipSprite()->getCaptain()->getMaxHealth();
    EXPECT_TRUE(has(header, std::to_string(health) + " HP")) << "a fight not yet begun starts the enemy rested";
}

TEST_F(CombatShipTest, TheStatusPanelsShowEachShipsRowsWithTheirHovers)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    // Ranges 3 and 4 lie on either side of the point where the panel changes from agility to
    // speed. Both run in one test, so the second pass must first undo the first fight by hand.
    for (int range : {3, 4}) {
        SCOPED_TRACE(range);
        if (range == 4) {
            // The old scene is popped and given half a second before the rows and objects behind
            // it are taken away.
            director->popScene();
            tick(0.5f);
            sql("DELETE FROM GameCombatPending;");
            // makeScreen is about to overwrite these fields, so the references from the first pass
            // are given back here. Setting them to null keeps TearDown from releasing them a
            // second time if the next opening stops early.
            figure->release();
            figure = nullptr;
            gameData->release();
            gameData = nullptr;
        }
        KVCombatShip* combat = open(1, range);
        ASSERT_NE(combat, nullptr);
        // Called twice to show that a rebuild replaces the rows: if rows were added instead, the
        // panel would hold 12 or more texts and not 6.
        combat->refreshStatusPanels();
        combat->refreshStatusPanels();
        KVMapShipSprite* player = combat->getPlayerShipSprite();
        const std::vector<std::string> rows = texts(combat->getPlayerStatusNode());
        EXPECT_EQ(rows.size(), 6u) << "one set of rows after two rebuilds";
        const std::string hull = std::to_string(player->getGameShip()->getHull()) + "/" +
                                 std::to_string(player->getGameShip()->getHullMax()) + " Hull";
        EXPECT_TRUE(has(rows, hull));
        EXPECT_TRUE(has(rows, std::to_string(player->getAverageSpirit()) + " Avg Morale"));
        // At range 3 the row reads the engine's agility, at range 4 its speed; the other rows
        // checked here do not depend on the range.
        EXPECT_TRUE(has(rows, range < 4 ? std::to_string(player->getEngine()->getShipAgile()) + " Agility"
                                         : std::to_string(player->getEngine()->getShipSpeed()) + " Speed"));
        EXPECT_EQ(texts(combat->getEnemyStatusNode()).size(), 6u);
        int statusHovers = 0;
        // The hover layer can hold boxes of other kinds as well, so only those with the status tag
        // are counted. A rebuild that left its old boxes behind would push the count over the
        // limit.
        for (sg::SGObject* hover : *combat->getHoverLayer()->getHovers()) {
            auto* box = dynamic_cast<KVHover*>(hover);
            if (box != nullptr && box->getHoverTag() == KVCombatShip::kStatusHoverTag) {
                ++statusHovers;
            }
        }
        // Each ship has six rows, five of which have a hover in any case. The engine row has one
        // only while there is an engine, so the total is 12 with both engines and 10 with none.
        const int withEngines = (combat->getPlayerEngineCompartment() != nullptr ? 1 : 0) +
                                (combat->getEnemyEngineCompartment() != nullptr ? 1 : 0);
        EXPECT_EQ(statusHovers, 10 + withEngines) << "one hover per row; a dead engine has none";
    }
}

TEST_F(CombatShipTest, NoEngineAndNoEnemyCaptainKeepThePanelSafe)
{
    // No crew is added to the enemy ship, so it comes up without a captain.
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->getEnemyShipSprite()->getCaptain(), nullptr);
    // The engines are removed after the set-up and the panels rebuilt by hand, because the rows
    // drawn during the opening still describe the engines found then.
    combat->setEnemyEngineCompartment(nullptr);
    combat->setPlayerEngineCompartment(nullptr);
    combat->refreshStatusPanels();
    EXPECT_TRUE(has(texts(combat->getEnemyStatusNode()), "Dead Engine"));
    EXPECT_TRUE(has(texts(combat->getPlayerStatusNode()), "Dead Engine"));
    auto* header =
        dynamic_cast<sg::SGLabelBMFont*>(combat->getUiLayer()->getChildByTag(KVCombatShip::kEnemyHeaderTag));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(std::string(header->getString()), "") << "without a captain the header keeps its text";
    EXPECT_TRUE(has(texts(combat->getUiLayer()), "0 HP"));
}

TEST_F(CombatShipTest, NoticesStackOverTheirShipAndLeaveNothingBehind)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    // The test supplies the anchor itself, under the tag by which notices for the enemy ship find
    // their parent. Its starting height is kept because the notices later move the anchor as a
    // whole.
    sg::SGNode* anchor = sg::SGNode::create();
    combat->addChild(anchor, 23, KVCombatShip::kRightTextAnchorTag);
    const float startY = anchor->getPosition().y;
    for (int i = 0; i < 3; ++i) {
        combat->showFloatingNotice(combat->getEnemyShipSprite(), 0, "icon_prop_hull.png", "Firing!!");
    }
    // Each notice moves the counter down by 80, so three of them give 3 * -80 = -240. The lines
    // stand at the value the counter had before each step: 0, -80 and -160.
    EXPECT_EQ(combat->getRightTextCount(), -240);
    std::vector<float> lineYs;
    // The anchor may carry children that are not labels, such as the icons, so the cast picks out
    // the text lines. Child order is the order of the calls, which the comparison below relies on.
    for (sg::SGObject* child : *anchor->getChildren()) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(child)) {
            lineYs.push_back(label->getPosition().y);
        }
    }
    EXPECT_EQ(lineYs, (std::vector<float>{0.0f, -80.0f, -160.0f}));
    tick(1.0f);
    // The anchor has risen by the same 240 points that the three lines take up.
    EXPECT_FLOAT_EQ(anchor->getPosition().y, startY + 240.0f);

    combat->showToast("FIRST", "one");
    combat->showToast("SECOND", "two");
    EXPECT_EQ(findAllByTag(combat, KVCombatShip::kToastTitleTag).size(), 1u);
    EXPECT_TRUE(has(texts(combat), "SECOND"));
    EXPECT_FALSE(has(texts(combat), "FIRST"));

    // Counted after the toasts, whose labels stay on the screen after use, so that only the damage
    // numbers and the headline can change the number.
    const unsigned before = combat->getChildrenCount();
    combat->showDamageNumber(combat->getEnemyShipSprite(), 12, true);
    combat->showDamageNumber(combat->getEnemyShipSprite(), 3, false);
    combat->showHeadline("Firing Orders Confirmed!");
    combat->showHeadline("Sending Orders!");
    EXPECT_EQ(findAllByTag(combat, KVCombatShip::kHeadlineTag).size(), 1u);
    EXPECT_TRUE(has(texts(combat), "-12 Crit!"));
    tick(3.5f);
    EXPECT_EQ(combat->getChildrenCount(), before) << "damage numbers and the headline remove themselves";

    combat->showTurnBanner();
    combat->showTurnBanner();
    EXPECT_NE(combat->getTurnBannerNode(), nullptr);
    // The reactor lines are updated for a fight that has an active ship, so one is set before the
    // two calls. Two updates must still leave a single line for each side.
    combat->setActiveShipSprite(combat->getPlayerShipSprite());
    combat->updateShipReactorLabels();
    combat->updateShipReactorLabels();
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), KVCombatShip::kPlayerReactorLineTag).size(), 1u);
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), KVCombatShip::kEnemyReactorLineTag).size(), 1u);
}

// A damage number takes its side and its offset from the fight's generator,
// two draws a number, as the hit's step shows it: an odd first draw puts it
// right, an even one left, by the second draw's value below 10.
TEST_F(CombatShipTest, ADamageNumberTakesItsPlaceFromTwoDrawsOfTheFightsGenerator)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    const sg::SGPoint ship = combat->getEnemyShipSprite()->getFigure()->getPosition();
    for (uint32_t seed : {11u, 12u, 4096u}) {
        SCOPED_TRACE(seed);
        setRandomState(seed);
        // The two draws are separate statements because their order matters: the first decides the
        // side, the second the distance. The state after them is noted, to be compared with the
        // state the real call leaves.
        const int first = nextRandomValue();
        const int second = nextRandomValue();
        const uint32_t after = getRandomState();
        // With a first draw of 7 and a second of 23 the offset is 1 * 3 = 3 points to the right;
        // with 8 and 23 it is 3 to the left. A second draw ending in 0 puts the number right over
        // the ship.
        const float dx = static_cast<float>((first % 2 == 1 ? 1 : -1) * (second % 10));
        // Numbers from earlier rounds may still be on the screen, so each seed gets a text of its
        // own: "-111", "-112" and "-4196". The search below then finds this round's label.
        const std::string text = "-" + std::to_string(100 + static_cast<int>(seed));
        setRandomState(seed);
        combat->showDamageNumber(combat->getEnemyShipSprite(), 100 + static_cast<int>(seed), false);
        EXPECT_EQ(getRandomState(), after) << "two draws of the fight's generator";
        sg::SGLabelBMFont* shown = nullptr;
        for (sg::SGObject* child : *combat->getChildren()) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(child);
            if (label != nullptr && label->getString() == text) {
                shown = label;
            }
        }
        ASSERT_NE(shown, nullptr);
        // No time passes between the call and these checks, so the label is still where it was
        // placed and has not begun to move.
        EXPECT_FLOAT_EQ(shown->getPositionX(), ship.x + dx);
        EXPECT_FLOAT_EQ(shown->getPositionY(), ship.y + combat->getLayoutScale() * 60.0f);
    }
}

TEST_F(CombatShipTest, AToastAfterOneHasFadedShowsItsOwnTextAgain)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    // Looks the label up anew at each use, so the checks hold whether a toast reuses the earlier
    // label or puts another in its place.
    auto label = [combat](int tag) { return dynamic_cast<sg::SGLabelBMFont*>(combat->getChildByTag(tag)); };
    combat->showToast("FIRST", "one");
    tick(3.5f);
    ASSERT_NE(label(KVCombatShip::kToastTitleTag), nullptr);
    // The label is still there under its tag, only fully transparent. That is the state from which
    // the next toast has to bring it back.
    EXPECT_EQ(label(KVCombatShip::kToastTitleTag)->getOpacity(), 0) << "the first toast has faded out";

    // The next toast, however long, shows its own lines faded in again,
    // one label for each, placed and scaled as the first ones were.
    const std::string longLine = "Can only be fired between Range 2 and 4, and the enemy is out of that band";
    combat->showToast("INVALID RANGE", longLine);
    // One second is enough for the lines to have faded in fully and too short for them to have
    // begun fading out.
    tick(1.0f);
    for (auto [tag, text] : {std::pair{KVCombatShip::kToastTitleTag, std::string("INVALID RANGE")},
                             std::pair{KVCombatShip::kToastLineTag, longLine}}) {
        sg::SGLabelBMFont* shown = label(tag);
        ASSERT_NE(shown, nullptr) << text;
        EXPECT_EQ(std::string(shown->getString()), text);
        EXPECT_EQ(shown->getOpacity(), 255) << text;
        EXPECT_EQ(findAllByTag(combat, tag).size(), 1u) << text;
    }
    EXPECT_FLOAT_EQ(label(KVCombatShip::kToastLineTag)->getScale(), 0.9f);
    // Laid out as a label made afresh for the line would be.
    sg::SGLabelBMFont* fresh = sg::SGLabelBMFont::create(longLine.c_str(), KVCombatShip::kSmallBlueFont, 300.0f,
                                                         sg::kSGTextAlignmentLeft, sg::SGPointZero);
    ASSERT_NE(fresh, nullptr);
    fresh->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
    fresh->setScale(0.9f);
    // The first toast's line was the short "one". Had its size or wrapping been kept for the long
    // line, the width or height would differ from that of the fresh label, which wraps at 300
    // points.
    EXPECT_FLOAT_EQ(label(KVCombatShip::kToastLineTag)->getContentSize().width, fresh->getContentSize().width);
    EXPECT_FLOAT_EQ(label(KVCombatShip::kToastLineTag)->getContentSize().height, fresh->getContentSize().height);
    tick(3.5f);
    EXPECT_EQ(label(KVCombatShip::kToastLineTag)->getOpacity(), 0) << "and fades out in its turn";
}

TEST_F(CombatShipTest, TheReactorLinesFollowThePointsEachShipHasLeft)
{
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    combat->setActiveShipSprite(player);
    ASSERT_NE(combat->getReactorPointsLabel(), nullptr);
    // A missing label gives "(none)", so the comparison fails with a readable text where a null
    // pointer would end the whole run.
    auto line = [combat](int tag) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(combat->getUiLayer()->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    };
    // Puts the line together from the ship's present state, with 0 as the most it can have when it
    // has no engine. A ship with 4 points left shows "4/" followed by its engine's points.
    auto expected = [](KVMapShipSprite* ship) {
        const int most = ship->getEngine() != nullptr ? ship->getEngine()->getActionPoints() : 0;
        return ship->getGameShip()->getDisplayName() + " with " + std::to_string(ship->getActionPointsLeft()) + "/" +
               std::to_string(most) + " Reactor Pts";
    };
    // Points spent on one side, then the other, then given back: each
    // update shows what each ship has left at that moment.
    const struct {
        int player;
        int enemy;
    } steps[] = {{9, 7}, {4, 7}, {4, 2}, {9, 7}};
    // The steps change the player alone, then the enemy alone, then both. The last one goes back
    // up to 9 and 7, which shows that the lines follow the value and do not merely count down.
    for (const auto& step : steps) {
        player->setActionPointsLeft(step.player);
        enemy->setActionPointsLeft(step.enemy);
        combat->updateShipReactorLabels();
        EXPECT_EQ(line(KVCombatShip::kPlayerReactorLineTag), expected(player)) << step.player;
        EXPECT_EQ(line(KVCombatShip::kEnemyReactorLineTag), expected(enemy)) << step.enemy;
        EXPECT_EQ(std::string(combat->getReactorPointsLabel()->getString()),
                  std::to_string(step.player) + "/" +
                      std::to_string(player->getEngine() != nullptr ? player->getEngine()->getActionPoints() : 0) +
                      " Reactor Pts");
    }
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), KVCombatShip::kPlayerReactorLineTag).size(), 1u);
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), KVCombatShip::kEnemyReactorLineTag).size(), 1u);
}

TEST_F(CombatShipTest, AFiringOrderOnTheEnemyIsQueuedAndInputComesBack)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    combat->setActiveShipSprite(player);
    sg::SGMenuItemSprite* own = nullptr;
    sg::SGMenuItemSprite* enemy = nullptr;
    // The ships' touch areas are menus placed directly on the screen. They are told apart by the
    // tag of their first item, 1 for the enemy and -1 for the player's own ship; menus with other
    // tags or no children are passed over.
    for (sg::SGObject* child : *combat->getChildren()) {
        auto* menu = dynamic_cast<sg::SGMenu*>(child);
        if (menu == nullptr || menu->getChildren() == nullptr) {
            continue;
        }
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
        if (item != nullptr && item->getTag() == 1) {
            enemy = item;
        } else if (item != nullptr && item->getTag() == -1) {
            own = item;
        }
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Without a weapon chosen, the press has to get through and still queue nothing.
    ASSERT_TRUE(sgtest::pressDrawn(enemy, "the enemy ship", pressWay()));
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty()) << "no weapon chosen";

    KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
    weapon->setAp(2);
    player->setSelectedWeapon(weapon);
    // With 5 points left and a weapon that costs 2, the order must leave 3.
    player->setActionPointsLeft(5);
    // The own ship is pressed first, while the weapon is chosen. The press on the enemy afterwards
    // can only give an order if this one left the choice in place.
    ASSERT_TRUE(sgtest::pressDrawn(own, "the own ship", pressWay()));
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty()) << "the own ship is never a target";
    ASSERT_TRUE(sgtest::pressDrawn(enemy, "the enemy ship", pressWay()));
    ASSERT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    // Refers to the element inside the screen's own list, so it holds only as long as no order is
    // added or removed; nothing below does either.
    const CombatShipStep& order = combat->getPlayerWeaponOrders()[0];
    EXPECT_EQ(order.type, SHIP_WEAPON_FIRE);
    EXPECT_EQ(order.actingShip.get(), player);
    EXPECT_EQ(order.otherShip.get(), combat->getEnemyShipSprite());
    EXPECT_EQ(order.weapon.get(), weapon);
    EXPECT_EQ(order.key, 0);
    EXPECT_EQ(player->getActionPointsLeft(), 3);
    EXPECT_TRUE(weapon->getOrdered());
    // Giving the order clears the choice and marks the weapon as ordered, so another press on the
    // enemy does not start from the same selection.
    EXPECT_EQ(player->getSelectedWeapon(), nullptr);
    EXPECT_EQ(combat->getFiringOrdersConfirmed(), 1);
    EXPECT_EQ(std::string(combat->getOrdersStatusLabel()->getString()), "(1)");
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the captain can go on giving orders";
}


// The first star field is drawn as the fight opens, a fixed number of draws
// on the rules' generator; the visuals' generator, kept for what follows
// the clock, is left where the opening seeded it.
TEST_F(CombatShipTest, TheFirstStarFieldDrawsOnTheRulesGenerator)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    constexpr uint32_t kSeed = 2024;
    setRandomState(kSeed);
    KVCombatShip* combat = makeScreen();
    ASSERT_NE(combat, nullptr);
    // Can hold only if the visuals' generator received the seed before the star field moved the
    // rules' generator on, and has not drawn since.
    EXPECT_EQ(getVisualRandomState(), kSeed) << "no draw of the visuals' generator as the fight opens";
    const uint32_t opened = getRandomState();
    setRandomState(kSeed);
    const int leftDraw = nextRandomValue();
    int draws = 1;
    // Counts the draws of the opening by replaying them from the same seed until the state matches
    // the one it left. The limit of 1000 ends the loop if the state never comes up, and the upper
    // bound below then fails.
    while (getRandomState() != opened && draws < 1000) {
        nextRandomValue();
        ++draws;
    }
    // One for the left stars' start, then for each star its frame, its
    // height and its wait, a start for each right star and a stretch for
    // each long drift.
    EXPECT_GE(draws, 1 + 30 * 3 + 14);
    // For 30 stars the lower bound is 1 + 90 + 14 = 105 draws. The upper bound allows each star
    // one more for a long drift, 1 + 120 + 14 = 135.
    EXPECT_LE(draws, 1 + 30 * 4 + 14);
    auto* star = static_cast<sg::SGNode*>(combat->getBackdropBatch()->getChildren()->objectAtIndex(0));
    // The star starts 40 to 79 points left of the middle. A first draw of 57 gives 57 % 40 = 17,
    // so it would stand 17 + 40 = 57 points to the left.
    EXPECT_FLOAT_EQ(star->getPositionX(), combat->getContentSize().width / 2.0f -
                                              static_cast<float>(leftDraw % 40) - 40.0f)
        << "the first left star starts where the first draw puts it";
    // The screen is shown only after the checks, which are about the state makeScreen left and not
    // about what running frames add to it.
    sg::SGScene* own = sg::SGScene::create();
    own->addChild(combat);
    director->pushScene(own);
    tick(0.5f);
}

// A star that has drifted off starts again from the middle, but waits a
// second or more before it drifts on, as it did on its first run.
TEST_F(CombatShipTest, ARespawnedStarWaitsBeforeItDriftsAgain)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    ASSERT_GT(combat->getBackdropBatch()->getChildrenCount(), 0u);
    // The first stars drift left.
    auto* star = static_cast<sg::SGNode*>(combat->getBackdropBatch()->getChildren()->objectAtIndex(0));
    // Stops the drift begun at the opening, so that what moves the star from here on comes from
    // the respawn alone.
    star->stopAllActions();
    combat->respawnLeftZuza(star);
    const sg::SGPoint start = star->getPosition();
    tick(0.5f);
    EXPECT_FLOAT_EQ(star->getPosition().x, start.x) << "still waiting at its start";
    // The farthest point is recorded over 40 steps of a quarter second, ten seconds in all.
    // Looking only at the end would not do, since the star may by then have been sent back to the
    // middle.
    float leftmost = start.x;
    for (int step = 0; step < 40; ++step) {
        tick(0.25f);
        leftmost = std::min(leftmost, star->getPosition().x);
    }
    EXPECT_LT(leftmost, start.x - 50.0f) << "then it drifts off to the left";
}

TEST_F(CombatShipTest, ThePoolReusesAParticleSystemOnceItHasLeftTheScene)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    // The pool is kept by file name, so the same string leads both to the array and to the next
    // free system.
    const std::string file = "peffs/peffect_kv2_exploblue.plist";
    sg::SGNode* shot = sg::SGNode::create();
    combat->addChild(shot);
    // The second argument is the number 1 in the shape of a pointer, not the address of an object.
    // The two calls follow each other with no frame between, so the first system is still in use
    // when the second is asked for.
    combat->playImpactEffect(shot, reinterpret_cast<void*>(1));
    combat->playImpactEffect(shot, reinterpret_cast<void*>(1));
    auto* pool = dynamic_cast<sg::SGArray*>(combat->getEffectNodes()->objectForKey(file));
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->count(), 2u) << "two bursts at once use two systems";
    // The pool goes on holding the system after it has left the scene, which is why the pointer
    // can still be used after the three seconds below.
    sg::SGObject* first = pool->objectAtIndex(0);
    tick(3.0f);
    EXPECT_EQ(static_cast<sg::SGNode*>(first)->getParent(), nullptr) << "a finished burst leaves the scene";
    sg::SGParticleSystemQuad* again = combat->takePooledParticle(file, 0.45f);
    // The same object must come back and the count must stay at 2: a system without a parent
    // counts as free, and no third one is made.
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool->count(), 2u);
}

TEST_F(CombatShipTest, AnEngineBurnReplacesTheFlaresAndASecondBurnReplacesTheFirst)
{
    addMember(enemyShipId, {1, 50, 30, "Captain Rask"});
    KVCombatShip* combat = open();
    ASSERT_NE(combat, nullptr);
    sg::SGNode* figureNode = combat->getEnemyShipSprite()->getFigure();
    ASSERT_NE(figureNode, nullptr);
    for (int burn = 0; burn < 2; ++burn) {
        // Called with null for the node and the number 1 for the data, it acts on the enemy's
        // figure. The opening has already lit an engine there, so even the first round shows that
        // the burn replaces what it finds.
        combat->showEngineBurn(nullptr, reinterpret_cast<void*>(1));
        EXPECT_EQ(findAllByTag(figureNode, KVCombatShip::kEngineEffectTag).size(), 1u);
        EXPECT_EQ(findAllByTag(figureNode, KVCombatShip::kSecondEngineEffectTag).size(), 1u);
    }
    const unsigned before = figureNode->getChildrenCount();
    // Unlike a burn, a sputter takes nothing away: one call adds two children and leaves the
    // burn's two effects as they were.
    combat->showEngineSputter(nullptr, reinterpret_cast<void*>(1));
    EXPECT_EQ(figureNode->getChildrenCount(), before + 2) << "sputters add up beside the burn";
}

// A plain TEST, since the function works on numbers alone and needs neither databases nor a
// screen.
TEST(CombatShipLayout, TheShipAreasScaleByWidthUntilTheScreenIsVeryWide)
{
    struct Case {
        int width;
        int height;
        float wide;
        float scale;
    };
    // The expected values for 1280 x 720 are 1280 / 2.5 = 512 and 1280 / 2.25 = 568.9, cut to 568.
    // At 1800 x 720 the width is only 2.5 times the height, so it still decides. At 3840 x 1000
    // the width value would be 1536 / 950 = 1.62, well above 1.25 * 0.675 = 0.84, so the height's
    // 270 / 400 is taken.
    const Case cases[] = {
        {1280, 720, 512.0f / 950.0f, 568.0f / 720.0f},
        {1920, 1080, 768.0f / 950.0f, 853.0f / 720.0f},
        {1800, 720, 720.0f / 950.0f, 800.0f / 720.0f},
        // Wider than three times its height and the width value above 1.25
        // times the height value: the height decides.
        {3840, 1000, 270.0f / 400.0f, 1706.0f / 720.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const KVCombatShipLayout layout = computeCombatShipLayout(c.width, c.height, 25);
        EXPECT_FLOAT_EQ(layout.layoutScaleWide, c.wide);
        EXPECT_FLOAT_EQ(layout.layoutScale, c.scale);
        // The area's width is cut to whole points, not rounded: in the last case 950 * 0.675 =
        // 641.25 gives 641.
        EXPECT_EQ(layout.battleAreaWidth, static_cast<int>(950.0f * c.wide));
    }
}

}  // namespace
