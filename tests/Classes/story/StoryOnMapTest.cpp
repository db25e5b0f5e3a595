#include <gtest/gtest.h>

#include <string>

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
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"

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
};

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
