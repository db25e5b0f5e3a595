#include <gtest/gtest.h>

#include <string>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "services/KVBlockPlayerOpener.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"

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
};

// A quadrant block due at the first turn fires on entering the map: the
// block player comes up, its pre-dialogue is paged by a click and the space
// bar, key C picks the third option, the player leaves, and the save holds
// the choice's outcome with the schedule gone.
TEST_F(StoryOnMapTest, ADueBlockPlaysThroughTheBlockPlayerAndLeavesItsOutcomeInTheSave)
{
    setTurn(35);
    exec("UPDATE GameData SET money = 1000;");
    exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kStrangerAtTheBar) +
         ", 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVBlockPlayer* player = nullptr;
    for (int i = 0; i < 40 && player == nullptr; ++i) {
        tick(0.1f);
        player = dynamic_cast<KVBlockPlayer*>(topScreen());
    }
    ASSERT_NE(player, nullptr) << "the due block brings the block player up";
    tick(0.3f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    tick(0.6f);
    clickAt(sg::SGPoint(640, 360));
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr) << "two lines paged";

    KVESelectBlockBox* choice = nullptr;
    for (int i = 0; i < 20 && choice == nullptr; ++i) {
        tick(0.1f);
        choice = dynamic_cast<KVESelectBlockBox*>(topScreen());
    }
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

}  // namespace
