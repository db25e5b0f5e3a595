/*
 * Checks the mutiny screen from the save's rows to the drawn labels: who mutinies, the purse they
 * ask, which orders and talents are offered, and what choosing one writes back. A test writes
 * crew, traits and talents as rows first, then calls open(), which loads the ship figure and game
 * data from them; rows added later would not reach the figure already loaded. The fixture is the
 * turn host, and its map and combat delegate give the screen the same objects the test inspects. A
 * test that opens twice pops the first scene and clears the rows it no longer wants in between.
 * The last tests measure the layout at set window sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "support/SGInkInside.h"
#include "support/SGLongNames.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "map/KVShipMutiny.h"
#include "turn/KVTurnProcessor.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVELinearLayer.h"

namespace {

// Filled by position, so the order of the fields matters: {3, 10, 40, "Reverent"} is crew type 3
// with morale 10 and a wage of 40. The tests use type 1 for the captain, 2 for an officer and 3
// for the other hands.
struct MutinyCrewRow {
    int crewType;
    int spirit;
    int payRate;
    std::string name;
};

// A ship in a mutiny over the screen harness's save: the captain and the
// crew a test lists, the pending mutiny row, the map side with the ship
// figure and the turn processing, and the router holding the pending row.
class ShipMutinyTest : public sgtest::ScreenTest, public KVTurnHost {
protected:
    // Each getter reads the fixture at the moment of the call instead of keeping a copy, so the
    // screen sees the figure, game data and turn processor that open() has just put in place.
    class MutinyMap : public KVRegionMap {
    public:
        explicit MutinyMap(ShipMutinyTest& test) : m_test(test) {}
        KVECharacterRankModel* getCharacterRank(int) override { return nullptr; }
        void travelToWaypoint(bool) override {}
        KVMapShipSprite* getShipFigure() override { return m_test.figure; }
        KVTurnProcessor* getTurnProcessor() override { return m_test.turns.get(); }
        CCGDataDb* getStaticData() override { return m_test.data; }
        CCGGameDb* getGameDb() override { return m_test.db; }
        KV2GameDataModel* getGameData() override { return m_test.gameData; }

    private:
        ShipMutinyTest& m_test;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip in the base SetUp does not stop this override from running on. Returning here
        // leaves db, data and the held objects null, which is why TearDown tests its pointers
        // before releasing them.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        db = databases().save.get();
        data = databases().data.get();
        sql("DELETE FROM GameData; DELETE FROM GameConfig;");
        // Turn 300 and money 10000 are the numbers later checks build on: a used talent must be
        // stamped with 300, and the mutineers' share of the money comes to 500.
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        // The base death chance of 100 spares every mutineer with a Resilience of 20, so a fight
        // kills nobody unless a test changes this row.
        sql("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex) VALUES (1, 100, 0, 1.0);");
        shipId = gamedb::createShipDatabase(*db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, shipId); });
    }

    void TearDown() override
    {
        // The turn processor goes first because it was built on this fixture, whose host methods
        // hand out the figure and game data released next.
        turns.reset();
        releaseHeld();
        if (pending != nullptr) {
            pending->release();
            pending = nullptr;
        }
        sgtest::ScreenTest::TearDown();
    }

    // Gives back the references open() took with retain(). Clearing each pointer makes a second
    // call harmless, so both open() and TearDown can use it whether or not anything is held.
    void releaseHeld()
    {
        if (figure != nullptr) {
            figure->release();
            figure = nullptr;
        }
        if (gameData != nullptr) {
            gameData->release();
            gameData = nullptr;
        }
    }

    void sql(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    // Reads through the same connection the screen writes to, so a change shows here even before
    // it is committed. The -99 stands for a null result and is a number no test expects, so a
    // missing value cannot pass for a right one.
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }

    // Writes two linked rows: the character with its health, morale and level, then the ship's
    // crew member that points at it. The id returned is the crew member's, and it is the one
    // traits, talents and getCrewMember() go by.
    int addMember(const MutinyCrewRow& row)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(60);
        character->setSpirit(row.spirit);
        // Level 3 makes 4 the next level, which the crew card test expects to read in the call to
        // the spice hall.
        character->setLevel(3);
        const int characterId = sgtest::ownRows([&] { return db->insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        // Here the setter takes the id of the character row just inserted, while the setter of the
        // same name on a trait or talent takes the crew member's id from ids.
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(row.crewType);
        member->setDisplayName(row.name);
        member->setJobType(12);
        member->setPayRate(row.payRate);
        member->setAttFortitude(20);
        // The death chances of the fight test are reckoned against this Resilience, so changing it
        // may change who survives there.
        member->setAttResilience(20);
        member->setAttWisdom(20);
        return sgtest::ownRows([&] { return gamedb::insertGameCharacter(*db, member); });
    }

    // The captain first, then the crew.
    void crew(const std::vector<MutinyCrewRow>& rows)
    {
        // Only the list of ids is emptied; crew already in the save stays aboard. Tests that build
        // a crew in a loop delete the GameCharacter rows themselves before calling this.
        ids.clear();
        for (const MutinyCrewRow& row : rows) {
            ids.push_back(addMember(row));
        }
    }

    // The index counts in the order given to crew(), so 0 is the captain and 1 the first hand
    // after him. It must be below the size of that list, as nothing checks it here.
    void addTrait(int memberIndex, int traitId)
    {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setGameCharacterId(ids[static_cast<size_t>(memberIndex)]);
        trait->setTraitId(traitId);
        sgtest::ownRows([&] { gamedb::insertGameCharacterTrait(*db, trait); });
    }

    // Needs crew() first, like addTrait(), and takes the same index. The talent has to be learned
    // before open() for the screen to list it.
    int learnTalent(int memberIndex, int talentType)
    {
        KVEGameTalentModel* talent = KVEGameTalentModel::create();
        talent->setGameCharacterId(ids[static_cast<size_t>(memberIndex)]);
        talent->setTalentType(talentType);
        talent->setTalentLevel(1);
        return sgtest::ownRows([&] { return gamedb::insertGameTalent(*db, talent); });
    }

    // Loads the figure as the map does and opens the screen over the test's scene.
    KVShipMutiny* open()
    {
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(3);
        // State 0 is a mutiny not yet settled. The order tests look for a 2 here afterwards, and
        // the execution test for an unchanged 0.
        row->setCombatState(0);
        pendingId = sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*db, row); });
        // The model was made before its row existed, so the new id is set by hand. It has to match
        // the id given to the delegate below.
        row->setId(pendingId);
        if (pending != nullptr) {
            pending->release();
        }
        pending = row;
        // The fixture keeps one reference of its own to the pending row, given back by the next
        // open() or by TearDown.
        pending->retain();

        // Drops the figure and game data of an earlier open() before loading them again, so the
        // new screen starts from what the save holds now.
        releaseHeld();
        gameData = gamedb::readGameDataModel2(*db, 1);
        gameData->retain();
        int dieSides = 0;
        // The turn comes from the game data read just above, so that read has to stay ahead of
        // this call.
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        EXPECT_NE(figure, nullptr);
        figure->retain();
        turns = std::make_unique<KVTurnProcessor>(*this);
        // This destroys the map of an earlier open(), to which the earlier screen was given a
        // plain pointer. Tests therefore pop the old scene before they open another.
        map = std::make_unique<MutinyMap>(*this);
        // The delegate belongs to the fixture and outlives each screen, so its id and row are set
        // anew on every open() and never name an earlier mutiny.
        delegate.setCombatPendingId(pendingId);
        delegate.setCombatPending(pending);
        KVShipMutiny* screen = KVShipMutiny::create(&delegate, map.get());
        EXPECT_NE(screen, nullptr);
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(screen);
        director->pushScene(own);
        frame();
        frame();
        return screen;
    }

    static std::vector<std::string> titles(KVShipMutiny* screen)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < screen->getRows()->count(); ++i) {
            out.push_back(dynamic_cast<KVEGenericTableItem*>(screen->getRows()->objectAtIndex(i))->getTitle());
        }
        return out;
    }

    // Gives the first row with exactly this title, or null, so the tests use it to prove a row
    // absent as well as present. After a choice they look rows up again instead of keeping a
    // pointer from before.
    static KVEGenericTableItem* row(KVShipMutiny* screen, const std::string& title)
    {
        for (unsigned int i = 0; i < screen->getRows()->count(); ++i) {
            auto* item = dynamic_cast<KVEGenericTableItem*>(screen->getRows()->objectAtIndex(i));
            if (item->getTitle() == title) {
                return item;
            }
        }
        return nullptr;
    }

    // The order or talent of that title, pressed where the table draws it.
    ::testing::AssertionResult choose(KVShipMutiny* screen, const std::string& title)
    {
        sgtest::PressWay way;
        // The press helper gets the fixture's frame() as a callback so that it can run frames of
        // its own while pressing.
        way.frame = [this] { frame(); };
        ::testing::AssertionResult pressed = sgtest::pressCellCaption(screen->getTableView(), title, way);
        // One more frame after the press, so that the rows are read only once the screen has had
        // time to act on it.
        frame();
        return pressed;
    }

    // Every label text below the node.
    static void collectTexts(sg::SGNode* node, std::vector<std::string>& out)
    {
        // Visibility is not asked about, so a hidden label counts too. A text found missing is
        // therefore gone from the tree and not merely out of sight.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            out.push_back(label->getString());
        }
        sg::SGArray* children = node->getChildren();
        // A node's child array may be null, and the loop's condition covers that case before it
        // asks for the count.
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            collectTexts(dynamic_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
        }
    }

    // KVTurnHost
    CCGGameDb* turnGameDb() override { return db; }
    CCGDataDb* turnDataDb() override { return data; }
    KV2GameDataModel* turnGameData() override { return gameData; }
    KVMapShipSprite* turnShipFigure() override { return figure; }
    int turnCurrentQuadrantId() override { return 1; }
    // Agrees with the regionId of 1 in the GameData row written by SetUp.
    int turnCurrentRegionId() override { return 1; }
    // Map actions pushed during a turn are dropped, as these tests look at the save and the screen
    // only.
    void turnPushMapAction(const MapAction&) override {}


    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int shipId = 0;
    int pendingId = 0;
    std::vector<int> ids;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* figure = nullptr;
    KVEGameCombatPendingModel* pending = nullptr;
    std::unique_ptr<KVTurnProcessor> turns;
    std::unique_ptr<MutinyMap> map;
    // The router's side: the pending row the screen serves.
    KVCombatDelegate delegate;
};

// Morale has to be swayed first for the right people to be counted. Reverent starts at 10 and
// would be a mutineer, but trait 100 lifts her by 25 to 35 and out of the count.
TEST_F(ShipMutinyTest, TraitsSwayMoraleBeforeTheMutineersAreCounted)
{
    crew({{1, 5, 100, "Captain Vey"},
          {3, 10, 40, "Reverent"},
          {3, 40, 40, "Sour Forty"},
          {3, 27, 40, "Sour Twentyseven"},
          {3, 25, 40, "Sour Twentyfive"},
          {2, 20, 60, "Officer Low"}});
    addTrait(1, 100);
    addTrait(2, 139);
    addTrait(3, 152);
    addTrait(4, 139);
    KVShipMutiny* screen = open();
    EXPECT_EQ(figure->getCrewMember(ids[1])->getSpirit(), 35);
    // Trait 139 takes this member from 40 to 30, yet leaves the one who starts at 25 where he is.
    // Trait 152 brings the 27 up to 30.
    EXPECT_EQ(figure->getCrewMember(ids[2])->getSpirit(), 30);
    EXPECT_EQ(figure->getCrewMember(ids[3])->getSpirit(), 30);
    EXPECT_EQ(figure->getCrewMember(ids[4])->getSpirit(), 25);
    std::vector<std::string> mutineers;
    for (unsigned int i = 0; i < screen->getMutineers()->count(); ++i) {
        mutineers.push_back(
            dynamic_cast<KVEGameCharacterModel*>(screen->getMutineers()->objectAtIndex(i))->getDisplayName());
    }
    // The captain at 5 is never one of them; the crew is walked officers first.
    EXPECT_EQ(mutineers, (std::vector<std::string>{"Officer Low", "Sour Twentyfive"}));
    // Half of each wage (50 + 4 x 20 + 30) and 5 % of 10000 (under 6 x 1000).
    EXPECT_EQ(screen->getPurse(), 160 + 500);
    EXPECT_NE(screen->getHeaderText().find("2 crew are below 25 Morale"), std::string::npos);
    ASSERT_NE(findByTag(screen, KVShipMutiny::kHeaderTag), nullptr);
}

// With no money the purse is half the wages alone: 200 for the captain and 5 x 160 for the hands
// make 1000. One hardened hand brings it to 900 and four to 600; a fifth changes nothing.
TEST_F(ShipMutinyTest, HardenedPresenceTakesTenPercentEachUpToForty)
{
    struct Case {
        int hardened;
        int purse;
    };
    for (const Case& c : std::vector<Case>{{0, 1000}, {1, 900}, {4, 600}, {5, 600}}) {
        SCOPED_TRACE(c.hardened);
        // Traits are deleted along with the crew so that a new member who is given an old id
        // cannot inherit the traits of the case before.
        sql("DELETE FROM GameCharacter; DELETE FROM GameCharacterTrait; DELETE FROM GameCombatPending;");
        sql("UPDATE GameData SET money = 0;");
        std::vector<MutinyCrewRow> rows{{1, 90, 400, "Captain"}};
        for (int i = 0; i < 5; ++i) {
            rows.push_back({3, 90, 320, "Hand"});
        }
        crew(rows);
        // Each trait goes to a different hand, starting at index 1 to leave the captain out. Five
        // hands are just enough for the largest case.
        for (int i = 0; i < c.hardened; ++i) {
            addTrait(1 + i, 18);
        }
        KVShipMutiny* screen = open();
        EXPECT_EQ(screen->getPurse(), c.purse);
        director->popScene();
        frame();
    }
}

// Against two mutineers, the captain and three loyal hands (4 to 2) may fight, while the captain
// and two (3 to 2) are outnumbered. Paying needs more money than the purse: 21 does not cover a
// purse of 21, but 22 does.
TEST_F(ShipMutinyTest, OrdersOfferedFollowLoyaltyAndMoney)
{
    struct Case {
        int loyalCrew;  // besides the captain
        int money;
        bool fight;
        bool pay;
    };
    // Two mutineers with pay 20 each and a captain with pay 0: a purse of 20
    // plus 5 % of the money, 21 for money of 21 or 22. The captain counts
    // among the loyal.
    for (const Case& c : std::vector<Case>{{3, 21, true, false}, {2, 22, false, true}, {3, 22, true, true}}) {
        SCOPED_TRACE(std::to_string(c.loyalCrew) + " loyal, money " + std::to_string(c.money));
        sql("DELETE FROM GameCharacter; DELETE FROM GameCombatPending;");
        sql("UPDATE GameData SET money = " + std::to_string(c.money) + ";");
        std::vector<MutinyCrewRow> rows{{1, 90, 0, "Captain"}, {3, 10, 20, "Rebel A"}, {3, 10, 20, "Rebel B"}};
        for (int i = 0; i < c.loyalCrew; ++i) {
            rows.push_back({3, 90, 0, "Loyal"});
        }
        crew(rows);
        KVShipMutiny* screen = open();
        const int purse = screen->getPurse();
        // The share of the money is cut down to a whole number: 21 x 0.05 is 1.05 and 22 x 0.05 is
        // 1.1, so both add 1.
        EXPECT_EQ(purse, 20 + static_cast<int>(static_cast<float>(c.money) * 0.05f));
        KVEGenericTableItem* fight = row(screen, c.fight ? "In-Fighting" : "Outnumbered!");
        ASSERT_NE(fight, nullptr);
        // The fight row is there in both cases, and its title and style tell them apart: style 0
        // goes with the fight on offer and 1 with "Outnumbered!".
        EXPECT_EQ(fight->getStyle(), c.fight ? 0 : 1);
        EXPECT_EQ(row(screen, "Pay Reparations") != nullptr, c.pay) << "purse " << purse;
        EXPECT_NE(row(screen, "Increase Crew Pay Rate"), nullptr);
        director->popScene();
        frame();
    }
}

// Everyone stands at 90, so there are no mutineers and the fight is a sure win with nobody to
// surrender or die. That leaves the rows and the pending state as the things under test.
TEST_F(ShipMutinyTest, FightingSettlesTheMutinyAndLeavingDeletesIt)
{
    crew({{1, 90, 0, "Captain"}, {3, 90, 0, "A"}, {3, 90, 0, "B"}, {3, 90, 0, "C"}, {3, 90, 0, "D"}});
    KVShipMutiny* screen = open();
    ASSERT_TRUE(choose(screen, "In-Fighting"));
    EXPECT_FALSE(screen->isMutinyActive());
    EXPECT_EQ(titles(screen), (std::vector<std::string>{"Mutiny Over", "Mutineers Surrendered"}));
    KVEGenericTableItem* fought = row(screen, "Mutineers Surrendered");
    ASSERT_NE(fought, nullptr);
    EXPECT_NE(fought->getBody().find("0 surrendered without harm and 0 died"), std::string::npos);
    EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(pendingId) + ";"), 2);
    // SQLite reports autocommit as off while a transaction is open, so false here means that a new
    // one was begun once the fight's changes had been committed.
    EXPECT_FALSE(db->getDb()->isAutoCommit()) << "committed and reopened";
    // The header keeps the count reckoned on opening.
    EXPECT_NE(screen->getHeaderText().find("0 crew are below"), std::string::npos);

    // Choosing the closing line is what removes the pending row; until then it stays in the save
    // with state 2.
    ASSERT_TRUE(choose(screen, "Mutiny Over"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatPending;"), 0);
}

// The fight's line is headed by what it did: crew killed only where a
// mutineer died, the mutineers' surrender where every one of them lived.
TEST_F(ShipMutinyTest, TheFightsHeadingTellsWhetherAnyoneDied)
{
    const struct {
        int baseDeathChance;  // with each rebel's Resilience of 20, 100 spares them all and -100 none
        const char* heading;
        const char* counts;
    } cases[] = {
        {100, "Mutineers Surrendered", "In the end, 2 surrendered without harm and 0 died."},
        {-100, "Crew Killed", "In the end, 0 surrendered without harm and 2 died."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        sql("DELETE FROM GameCharacter; DELETE FROM GameCombatPending;");
        sql("UPDATE GameConfig SET baseDeathChance = " + std::to_string(c.baseDeathChance) + ";");
        // The captain and three loyal hands against two rebels is the 4 to 2 that the order test
        // shows to be enough for a fight.
        crew({{1, 90, 0, "Captain"}, {3, 10, 20, "Rebel A"}, {3, 10, 20, "Rebel B"}, {3, 90, 0, "Loyal A"},
              {3, 90, 0, "Loyal B"}, {3, 90, 0, "Loyal C"}});
        KVShipMutiny* screen = open();
        sgtest::PressWay way;
        way.frame = [this] { frame(); };
        ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "In-Fighting", way));
        frame();
        sgtest::DrawnControl shown;
        // Looks for the heading as drawn on the screen, while the lines below read it from the
        // row's data. Both must agree for the test to pass.
        EXPECT_TRUE(sgtest::findDrawnCaption(screen, c.heading, &shown)) << testing::PrintToString(titles(screen));
        KVEGenericTableItem* result = row(screen, c.heading);
        ASSERT_NE(result, nullptr) << testing::PrintToString(titles(screen));
        EXPECT_NE(result->getBody().find(c.counts), std::string::npos) << result->getBody();
        director->popScene();
        frame();
    }
}

// The wages of 10, 30 and 20 give half of 60, which is 30, and 5 % of 10000 adds 500. The purse is
// 530 and leaves 9470.
TEST_F(ShipMutinyTest, PayingAndRaisingPayWriteTheirRows)
{
    crew({{1, 90, 10, "Captain"}, {3, 10, 30, "Rebel"}, {3, 90, 20, "Loyal"}});
    {
        KVShipMutiny* screen = open();
        const int purse = screen->getPurse();
        ASSERT_TRUE(choose(screen, "Pay Reparations"));
        EXPECT_EQ(scalar("SELECT money FROM GameData;"), 10000 - purse);
        EXPECT_NE(row(screen, "Bonus Paid"), nullptr);
        EXPECT_GT(figure->getCrewMember(ids[1])->getSpirit(), 10) << "everyone's morale rises";
        director->popScene();
        frame();
    }
    // The last query names no id, so the pending row of the first mutiny must go or it could
    // answer in place of the new one.
    sql("DELETE FROM GameCombatPending;");
    KVShipMutiny* screen = open();
    ASSERT_TRUE(choose(screen, "Increase Crew Pay Rate"));
    // Each of the three wages goes up by 2, the captain's included, so their sum rises from 60 to
    // 66.
    EXPECT_EQ(scalar("SELECT SUM(payRate) FROM GameCharacter;"), 10 + 30 + 20 + 3 * 2);
    EXPECT_NE(row(screen, "Crew Salary Increased")->getBody().find("for 3 of the crew"), std::string::npos);
    EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending;"), 2);
}

// The line that closes the mutiny tells the crew's average morale as the
// order left it: paying the purse or raising every wage lifts each member by
// 20, so a crew at 40, 10, 10 and 60 (average 30) stands at 50 afterwards.
TEST_F(ShipMutinyTest, MutinyOverTellsTheMoraleTheOrderLeft)
{
    const std::string over = "The mutiny has been quelled for now and proper command has been restored. We must act "
                             "quickly to address the mutiny's root causes. The crew's average Morale is 50.";
    for (const char* order : {"Pay Reparations", "Increase Crew Pay Rate"}) {
        SCOPED_TRACE(order);
        sql("DELETE FROM GameCharacter; DELETE FROM GameCombatPending;");
        crew({{1, 40, 10, "Captain"}, {3, 10, 30, "Rebel A"}, {3, 10, 30, "Rebel B"}, {3, 60, 20, "Loyal"}});
        KVShipMutiny* screen = open();
        const std::string header = screen->getHeaderText();
        const std::string morale = "The crew's average Morale is 30.";
        // Compares only the end of the header. Taking the smaller of the two lengths keeps the
        // subtraction from wrapping below zero when the header is shorter than the sentence, which
        // would make substr throw.
        EXPECT_EQ(header.substr(header.size() - std::min(header.size(), morale.size())), morale)
            << "the header's last sentence ends with its full stop: " << header;
        sgtest::PressWay way;
        way.frame = [this] { frame(); };
        ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), order, way));
        frame();
        ASSERT_NE(row(screen, "Mutiny Over"), nullptr);
        sgtest::DrawnControl shown;
        EXPECT_TRUE(sgtest::findDrawnCaption(screen, over, &shown)) << row(screen, "Mutiny Over")->getBody();
        EXPECT_EQ(figure->getAverageSpirit(), 50) << "the ship's figure keeps the same average";
        director->popScene();
        frame();
    }
}

// Sulking Owner at 10 is a mutineer, so talent 80 is not offered. Steady Owner at 60 is loyal and
// brings the other two, and Sulking Owner, with the lowest morale aboard, becomes their victim.
TEST_F(ShipMutinyTest, TalentsNeedAWillingOwnerAndAVictim)
{
    crew({{1, 90, 0, "Captain"}, {3, 10, 0, "Sulking Owner"}, {3, 60, 0, "Steady Owner"}});
    learnTalent(1, 80);   // owner is a mutineer: not offered
    learnTalent(2, 82);   // needs a victim: the lowest morale below 200
    learnTalent(2, 326);
    KVShipMutiny* screen = open();
    EXPECT_EQ(row(screen, "Rally the Crew"), nullptr);
    KVEGenericTableItem* example = row(screen, "Make an Example");
    ASSERT_NE(example, nullptr);
    EXPECT_NE(example->getBody().find("Sulking Owner would pay the price"), std::string::npos);
    // Each talent row uses the talent at its own place in the list.
    auto* talent = dynamic_cast<KVETalentModel*>(screen->getTalents()->objectAtIndex(
        static_cast<unsigned int>(row(screen, "Summary Justice")->getValue3())));
    EXPECT_EQ(talent->getTalentType(), 326);

    ASSERT_TRUE(choose(screen, "Summary Justice"));
    EXPECT_FALSE(screen->isMutinyActive());
    EXPECT_NE(row(screen, "Execution without Trial"), nullptr);
    // The victim must be gone from both places: the figure in memory, which the screen goes on
    // using, and the save, which the next query reads.
    EXPECT_EQ(figure->getCrewMember(ids[1]), nullptr) << "the victim leaves the crew";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE _id = " + std::to_string(ids[1]) + ";"), 0);
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 5;"), 1);
    EXPECT_EQ(scalar("SELECT entryTypeId FROM CaptainsLog ORDER BY _id DESC LIMIT 1;"), 2);
    // The stamp is the current turn, 300 from the GameData row, and not a count of uses.
    EXPECT_EQ(scalar("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 326;"), 300);
    EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending;"), 0) << "talents leave the pending row alone";
    EXPECT_EQ(titles(screen).front(), "Mutiny Over");
}

// The captain cannot be his own victim, so talent 82 is left out while 326 is still offered. With
// nobody to execute, the mutiny ends all the same, the result keeps the talent's own title, and
// the captain stays aboard.
TEST_F(ShipMutinyTest, ACaptainAloneHasNoVictimButAnExecutionStillEndsTheMutiny)
{
    crew({{1, 90, 0, "Captain"}});
    learnTalent(0, 82);
    learnTalent(0, 326);
    KVShipMutiny* screen = open();
    EXPECT_EQ(row(screen, "Make an Example"), nullptr);
    KVEGenericTableItem* justice = row(screen, "Summary Justice");
    ASSERT_NE(justice, nullptr);
    auto* talent = dynamic_cast<KVETalentModel*>(
        screen->getTalents()->objectAtIndex(static_cast<unsigned int>(justice->getValue3())));
    ASSERT_NE(talent, nullptr);
    EXPECT_EQ(talent->getTalentType(), 326) << "the row uses the execution";
    ASSERT_TRUE(choose(screen, "Summary Justice"));
    EXPECT_FALSE(screen->isMutinyActive());
    EXPECT_EQ(row(screen, "Execution without Trial"), nullptr);
    EXPECT_NE(row(screen, "Summary Justice"), nullptr) << "the shut-down line";
    EXPECT_NE(figure->getCrewMember(ids[0]), nullptr);
}

// The members at 25 and 26 stand on either side of the limit: 25 goes to the mutineers and 26 to
// the loyal. The captain at 3 is far below it and is still listed as loyal.
TEST_F(ShipMutinyTest, CrewTabsSplitAtTheThresholdAndKeepTheCaptainLoyal)
{
    crew({{1, 3, 0, "Captain Low"}, {3, 25, 0, "At Twentyfive"}, {3, 26, 0, "At Twentysix"}});
    KVShipMutiny* screen = open();
    auto tabTexts = [&](int tab) {
        // Builds the panel directly instead of pressing its tab, then gathers the texts of the
        // whole screen. Tab 3 holds the mutineers and tab 2 the loyal crew.
        screen->buildTabPanel(tab);
        std::vector<std::string> texts;
        collectTexts(screen, texts);
        return texts;
    };
    auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    std::vector<std::string> mutineers = tabTexts(3);
    EXPECT_TRUE(has(mutineers, "Mutiny Crew"));
    EXPECT_TRUE(has(mutineers, "At Twentyfive"));
    EXPECT_FALSE(has(mutineers, "At Twentysix"));
    EXPECT_FALSE(has(mutineers, "Captain Low"));
    std::vector<std::string> loyal = tabTexts(2);
    EXPECT_TRUE(has(loyal, "Loyal Crew"));
    EXPECT_TRUE(has(loyal, "Captain Low"));
    EXPECT_TRUE(has(loyal, "At Twentysix"));
    // As the whole tree is searched, this also shows that building the loyal tab removed the
    // mutineers' cards built just before.
    EXPECT_FALSE(has(loyal, "At Twentyfive"));
    // The hit points and morale are the kit's icon lines, in its small body
    // text like every such line.
    for (const char* prefix : {"Hit Points", "Morale"}) {
        // Finds the first label that begins with the prefix, as rfind from position 0 can match
        // only at the start. The null test comes first because a std::string must not be made from
        // a null pointer.
        auto* line = dynamic_cast<sg::SGLabelBMFont*>(sgtest::findNode(screen, [prefix](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            return label != nullptr && label->getString() != nullptr &&
                   std::string(label->getString()).rfind(prefix, 0) == 0;
        }));
        ASSERT_NE(line, nullptr) << prefix;
        const std::string font = line->getFntFile();
        EXPECT_TRUE(font == "fonts/kv2_body_small_blue.fnt" || font == "fonts/kv2_body_small_white.fnt")
            << line->getString() << " in " << font;
    }
}

// At the design size of a 1280 x 720 window each card of the two crew tabs
// holds its own words: the spice hall's call at the card's foot stays above
// the border with the next card, as it does on the crew report after a fight.
using ShipMutinyAtDesignTest = sgtest::AtDesignSize<ShipMutinyTest>;

TEST_F(ShipMutinyAtDesignTest, EachCrewCardHoldsItsWords)
{
    crew({{1, 90, 0, "Captain"}, {3, 12, 0, "Rebel A"}, {3, 12, 0, "Rebel B"}, {3, 60, 0, "Loyal A"},
          {3, 60, 0, "Loyal B"}});
    // Everyone past the experience of the next level.
    sql("UPDATE Character SET experience = 100000;");
    KVShipMutiny* screen = open();
    struct Case {
        int tab;
        const char* call;
    };
    // The two tabs word the call differently: the loyal crew's writes "Advance" and "Level" with
    // capitals, the mutineers' does not. The comparison is exact, so each tab needs its own text.
    for (const Case& c : {Case{2, "Ready to Advance to Level 4 at the Spice Hall"},
                          Case{3, "Ready to advance to level 4 at the Spice Hall"}}) {
        SCOPED_TRACE(c.tab);
        sg::SGNode* menu = screen->getTabMenu();
        // The parent is checked as well as the tag, so that a node deeper in the menu with the
        // same number is not pressed by mistake.
        ASSERT_TRUE(sgtest::pressMatching(menu, "tab " + std::to_string(c.tab), [menu, &c](sg::SGNode* node) {
            return node->getParent() == menu && node->getTag() == c.tab;
        }));
        frame();
        int cards = 0;
        int calls = 0;
        // Used as a walk over the tree, not as a search: returning false each time keeps it going
        // to the end. A card is known by its background image, whose parent is the card itself.
        sgtest::findNode(screen, [&](sg::SGNode* node) {
            if (!sgtest::showsNineSlice(node, "table_row_split_60.png") || node->getParent() == nullptr ||
                !node->getParent()->isVisible()) {
                return false;
            }
            sg::SGNode* card = node->getParent();
            ++cards;
            sgtest::findNode(card, [&](sg::SGNode* inside) {
                if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(inside); label != nullptr && label->isVisible()) {
                    // A match adds 1 and anything else 0, so the calls can be compared with the
                    // number of cards.
                    calls += std::string(label->getString()) == c.call;
                    EXPECT_TRUE(sgtest::inksInside(label, card));
                }
                return false;
            });
            return false;
        });
        // Guards against a pass with nothing drawn, when 0 calls would equal 0 cards. The loyal
        // tab has three members to show, counting the captain, and the mutineers' tab has two.
        EXPECT_GE(cards, 2);
        EXPECT_EQ(calls, cards) << "every card calls its member to the spice hall";
    }
}

// The mutiny's opening text stands in the text box at the top of the orders
// tab, wholly inside the window, whatever its size.
class ShipMutinyWindowTest : public ShipMutinyTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    // The test reads the same parameter for its limits, so the window and the height it is
    // measured against cannot differ.
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(ShipMutinyWindowTest, TheHeaderStandsInItsTextBox)
{
    crew({{1, 90, 0, "Captain"}, {3, 12, 0, "Rebel A"}, {3, 12, 0, "Rebel B"}, {3, 60, 0, "Loyal"}});
    KVShipMutiny* screen = open();
    auto* header = dynamic_cast<sg::SGLabelBMFont*>(findByTag(screen, KVShipMutiny::kHeaderTag));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(std::string(header->getString()).find("revolt against the Captain's authority"), std::string::npos);
    // Turns two opposite corners of a node into world coordinates, so that boxes under different
    // parents can be compared. Taking the minimum and the absolute difference keeps width and
    // height positive even if a node is flipped.
    const auto worldBox = [](sg::SGNode* node) {
        const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGPoint b =
            node->convertToWorldSpace(sg::SGPoint(node->getContentSize().width, node->getContentSize().height));
        return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    const sg::SGRect text = worldBox(header);
    const sg::SGSize window = GetParam();
    EXPECT_GE(text.getMinY(), 0.0f);
    EXPECT_LE(text.getMaxY(), window.height) << "the text runs off the window's top";
    // Its box: a frame of the orders tab that holds the whole text.
    sg::SGNode* box = nullptr;
    sg::SGArray* children = screen->getOrdersPage()->getChildren();
    // Looks only at direct children of the orders page and skips those that are not nine-slice
    // frames. A frame counts only if it encloses the text on all four sides; touching edges are
    // allowed.
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* frame = dynamic_cast<sg::extension::SGScale9Sprite*>(children->objectAtIndex(i));
        const sg::SGRect around = frame != nullptr ? worldBox(frame) : sg::SGRect();
        if (frame != nullptr && around.getMinX() <= text.getMinX() && around.getMaxX() >= text.getMaxX() &&
            around.getMinY() <= text.getMinY() && around.getMaxY() >= text.getMaxY()) {
            box = frame;
        }
    }
    EXPECT_NE(box, nullptr) << "no box of the orders tab holds the text";
    EXPECT_TRUE(header->isVisible() && screen->getOrdersPage()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, ShipMutinyWindowTest,
                         ::testing::Values(sg::SGSize(1600.0f, 900.0f), sg::SGSize(1280.0f, 720.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             // Names the runs 1600x900 and 1280x720. The cast to int matters
                             // because a float would print with a decimal point, which GoogleTest
                             // does not accept in a test name.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
