#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "services/KVBlockPlayerOpener.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/cinemas/KVUprisingCinema.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"

namespace {

constexpr int kSpaceBar = 32;
constexpr int kLetterC = 67;
// The shipped block: a pre-dialogue of two lines, then a choice of three.
constexpr int kStrangerAtTheBar = 7860;

class StoryOnMapTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
    }
    void TearDown() override
    {
        KVBlockPlayerOpener::setMaker(nullptr);
        if (!IsSkipped()) {
            exec("DROP TRIGGER IF EXISTS refuse_rank;");
        }
        RegionMapSaveTest::TearDown();
    }
    // The map as the game runs it: with its own turn processing and story.
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    // A change to the shipped static data, written as a test's fixture
    // (through the static data's own connection, as the game reads it).
    void dataRow(const std::string& text) { sgtest::ownSql(*databases().data->getDb(), text.c_str()); }
    // The map entered at turn 35 with 1000 credits and the stranger's block
    // due then.
    KVRegionMapScene* openWithTheStrangerDue()
    {
        setTurn(35);
        exec("UPDATE GameData SET money = 1000;");
        exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kStrangerAtTheBar) +
             ", 35);");
        return openOwnMap();
    }
    // The screen of the type once it is on top; null when it does not come.
    template <class T>
    T* waitFor(int steps)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    // The program ends: the career is loaded again from what was committed.
    KVRegionMapScene* endAndLoadAgain(KVRegionMapScene* map)
    {
        map->commitSaveTransaction();
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        exec("ROLLBACK;");
        exec("BEGIN;");
        return openOwnMap();
    }
    // The step refused has had the game made again from the save, which
    // says why in a box; the box closed where it is drawn.
    KVRegionMapScene* madeAgainAfter(KVRegionMapScene* before)
    {
        KVRegionMapScene* again = nullptr;
        for (int i = 0; i < 40 && (again == nullptr || again == before); ++i) {
            tick(0.1f);
            again = mapInPlay();
        }
        if (again == nullptr || again == before) {
            ADD_FAILURE() << "the game was not made again";
            return nullptr;
        }
        again->setHud(&hud);
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
        EXPECT_TRUE(closeUndoneBox());
        return again;
    }
    // Back on the map, the players gone; then nothing more comes up.
    void expectNothingMoreOn(KVRegionMapScene* map)
    {
        for (int i = 0; i < 40 && topScreen() != map; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(topScreen(), map) << "back on the map";
        tick(2.0f);
        EXPECT_EQ(topScreen(), map) << "and nothing plays again";
    }
    // The player's dialogue paged by clicks while it shows, until a screen
    // of the type comes on top.
    template <class T>
    T* pageUntil(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            tick(0.1f);
            if (auto* found = dynamic_cast<T*>(topScreen())) {
                return found;
            }
            auto* player = dynamic_cast<KVBlockPlayer*>(topScreen());
            if (player != nullptr && player->getCurrentDialogBox() != nullptr) {
                tick(0.6f);
                clickAt(sg::SGPoint(640, 360));
            }
        }
        return nullptr;
    }
};

// How the game is made again while a screen over the block player is open.
struct Again {
    const char* name;
    // The program ends and the career is loaded again; else the save
    // refuses the step that follows the screen.
    bool loaded;
};

std::string againName(const ::testing::TestParamInfo<Again>& info) { return info.param.name; }

class StoryMadeAgainTest : public StoryOnMapTest, public ::testing::WithParamInterface<Again> {};

// The stranger's choice, open when the game is made again (the career
// loaded again with the box open, or the pick's step refused), is offered
// again with the same three options and without the pre-dialogue, once: the
// pick pays for the round once, the group's own gold stands once, and
// nothing of the choice is left in the save or comes again.
TEST_P(StoryMadeAgainTest, AnOpenChoiceIsOfferedAgainOnceAndItsPickPlaysOnce)
{
    const Again& way = GetParam();
    dataRow("UPDATE Block2 SET postGold = 100 WHERE _id = " + std::to_string(kStrangerAtTheBar) + ";");
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVESelectBlockBox* choice = pageUntil<KVESelectBlockBox>(80);
    ASSERT_NE(choice, nullptr) << "the stranger's choice";
    const std::vector<std::string> offered = {"Hear the old spacer out", "Ask around the docks",
                                              "Buy the crew a round"};
    ASSERT_EQ(choice->getOptions()->count(), offered.size());
    EXPECT_EQ(money(), 1100) << "the group's gold";
    sgtest::ReleaseRefusal refusal;
    if (!way.loaded) {
        // The first step after the box opened: the pick's.
        refusal.refuseAt = 1;
        refusal.watch(databases().save->getDb()->handle());
        tick(0.5f);
        ASSERT_TRUE(sgtest::pressCaption(choice, "Buy the crew a round"));
        for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the save refused the pick";
        map = madeAgainAfter(map);
    } else {
        map = endAndLoadAgain(map);
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(money(), 1100) << "nothing of the pick stands";
    // The choice comes again, and its pre-dialogue does not.
    KVESelectBlockBox* again = nullptr;
    for (int i = 0; i < 80 && again == nullptr; ++i) {
        tick(0.1f);
        auto* player = dynamic_cast<KVBlockPlayer*>(topScreen());
        EXPECT_TRUE(player == nullptr || player->getCurrentDialogBox() == nullptr) << "the pre-dialogue again";
        again = dynamic_cast<KVESelectBlockBox*>(topScreen());
    }
    ASSERT_NE(again, nullptr) << "the choice is offered again";
    ASSERT_EQ(again->getOptions()->count(), offered.size());
    tick(0.5f);
    for (const std::string& name : offered) {
        sgtest::DrawnControl shown;
        EXPECT_TRUE(sgtest::findDrawnCaption(again, name, &shown)) << name;
    }
    ASSERT_TRUE(sgtest::pressCaption(again, "Buy the crew a round"));
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 1090) << "the group's gold and the round, once each";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "the pick let the choice go";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = " + std::to_string(kStrangerAtTheBar) + ";"), 0);
    // Nor once the career is loaded again.
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 1090);
}

// The starport uprising, made again before it closes (the career loaded
// again with the cinema open) or as it hands its follow-up over (the first
// step after it opened refused): the follow-up the cinema hands over is due
// in the save from the step that opened it, and the map made again plays it
// once; the opening block's gold stands once and the cinema does not come
// again.
TEST_P(StoryMadeAgainTest, AnUprisingsFollowUpPlaysOnceWhenTheGameIsMadeAgain)
{
    const Again& way = GetParam();
    constexpr int kUprising = 7824;
    constexpr int kOrders = 4016;
    dataRow("UPDATE Block2 SET postGold = 100 WHERE _id = " + std::to_string(kUprising) + ";");
    dataRow("UPDATE Block2 SET postGold = 1000 WHERE _id = " + std::to_string(kOrders) + ";");
    setTurn(35);
    exec("UPDATE GameData SET money = 1000;");
    exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kUprising) + ", 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    auto* cinema = waitFor<KVUprisingCinema>(60);
    ASSERT_NE(cinema, nullptr) << "the uprising opens";
    EXPECT_EQ(money(), 1100) << "the opening block's gold";
    sgtest::ReleaseRefusal refusal;
    if (!way.loaded) {
        // The first step after the cinema opened: where the cinema hands its
        // follow-up over, or the follow-up's own.
        refusal.refuseAt = 1;
        refusal.watch(databases().save->getDb()->handle());
        tick(2.0f);
        ASSERT_TRUE(sgtest::pressIcon(cinema, "btn_text_skipall_normal.png")) << "Skip all";
        for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the save refused the follow-up";
        EXPECT_EQ(money(), 1100) << "nothing of the follow-up stands";
        map = madeAgainAfter(map);
    } else {
        tick(3.0f);
        map = endAndLoadAgain(map);
    }
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && money() == 1100; ++i) {
        tick(0.1f);
        EXPECT_EQ(dynamic_cast<KVUprisingCinema*>(topScreen()), nullptr) << "the cinema again";
    }
    expectNothingMoreOn(map);
    const std::string told = "SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'We kept our heads down%';";
    EXPECT_EQ(money(), 2100) << "the opening's gold and the follow-up's, once each";
    EXPECT_EQ(sql(told), 1) << "the follow-up's word in the captain's log, once";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 2100);
    EXPECT_EQ(sql(told), 1);
}

// A choice the save keeps open whose options the data no longer has (a
// block gone, or none kept at all) offers nothing: the map made again shows
// no box and lets the choice go, and the one beside it still comes.
TEST_F(StoryOnMapTest, AKeptChoiceWithNothingLeftToOfferIsLetGo)
{
    setTurn(35);
    exec("UPDATE GameData SET money = 1000;");
    exec("INSERT INTO GameBlockDue (_id, blockId, offered) VALUES (1, 7857, 1), (2, 7857, 1), (3, 7857, 1);");
    exec("INSERT INTO GameBlockDueOption (gameBlockDueId, blockId) VALUES (1, 999999), (3, 7852);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(80);
    ASSERT_NE(choice, nullptr) << "the choice with an option left";
    EXPECT_EQ(choice->getOptions()->count(), 1u);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 1) << "the two with nothing to offer let go";
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressCaption(choice, "Buy the crew a round"));
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 990);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothWays, StoryMadeAgainTest,
                         ::testing::Values(Again{"loaded_again", true}, Again{"step_refused", false}), againName);

// A quadrant block due at the first turn fires on entering the map: the
// block player comes up, its pre-dialogue is paged by a click and the space
// bar, key C picks the third option, the player leaves, and the save holds
// the choice's outcome with the schedule gone.
TEST_F(StoryOnMapTest, ADueBlockPlaysThroughTheBlockPlayerAndLeavesItsOutcomeInTheSave)
{
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVBlockPlayer* player = waitFor<KVBlockPlayer>(40);
    ASSERT_NE(player, nullptr) << "the due block brings the block player up";
    tick(0.3f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    tick(0.6f);
    clickAt(sg::SGPoint(640, 360));
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr) << "two lines paged";

    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(20);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getOptions()->count(), 3u);
    typeKey(kLetterC);
    for (int i = 0; i < 30 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(topScreen(), map) << "the player has gone back to the map";
    EXPECT_EQ(money(), 990) << "the third option's outcome";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = " + std::to_string(kStrangerAtTheBar) + ";"), 0)
        << "a fired block leaves no schedule to replay";
}

// A block that does not qualify stays scheduled and brings nothing up.
TEST_F(StoryOnMapTest, ABlockThatFailsItsPreconditionsDoesNotFire)
{
    setTurn(35);
    exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, 7851, 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    tick(2.0f);
    EXPECT_EQ(topScreen(), map);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = 7851;"), 1);
}

// A chosen block the save refuses at the write of the standing it changed
// has the game made again from the save, which says why in a box: the
// standing and the money the map made again holds are the save's.
TEST_F(StoryOnMapTest, AChosenBlockTheSaveRefusesLeavesNoStandingInMemory)
{
    constexpr int kQuadrantFaction = 6;
    constexpr int kBuyTheCrewARound = 7852;
    // The third option pays for the round and, here, also raises the standing.
    dataRow("UPDATE Block2 SET postFactionRep = 7 WHERE _id = " + std::to_string(kBuyTheCrewARound) + ";");
    setRep(kQuadrantFaction, 40);
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVBlockPlayer* player = waitFor<KVBlockPlayer>(40);
    ASSERT_NE(player, nullptr) << "the due block brings the block player up";
    ASSERT_NE(map->getCharacterRank(kQuadrantFaction), nullptr);
    ASSERT_EQ(map->getCharacterRank(kQuadrantFaction)->getRep(), 40);
    tick(0.3f);
    ASSERT_NE(player->getCurrentDialogBox(), nullptr);
    tick(0.6f);
    clickAt(sg::SGPoint(640, 360));
    clickAt(sg::SGPoint(640, 360));
    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(20);
    ASSERT_NE(choice, nullptr);
    exec("CREATE TEMP TRIGGER refuse_rank BEFORE UPDATE ON CharacterRank BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    typeKey(kLetterC);
    KVRegionMapScene* again = nullptr;
    for (int i = 0; i < 30 && (again == nullptr || again == map); ++i) {
        tick(0.1f);
        again = mapInPlay();
    }
    exec("DROP TRIGGER refuse_rank;");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full")
        << "the captain is told of the refusal";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the box answers";
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kQuadrantFaction) + ";"), 40)
        << "the save refused the block";
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(again->getCharacterRank(kQuadrantFaction)->getRep(), 40) << "nor is the standing held";
    EXPECT_EQ(again->getGameData()->getMoney(), 1000) << "nor the round paid";
}

}  // namespace
