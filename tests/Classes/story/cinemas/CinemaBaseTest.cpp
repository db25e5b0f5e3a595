#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinemaBase.h"

namespace {

using storyscreen::StoryScreenTest;

constexpr int kSpace = 32;
// The shipped block that opens the bare base cinema (event id 0).
constexpr int kBaseCinemaBlock = 7820;

class CinemaBaseTest : public StoryScreenTest {
protected:
    // Plays the block and waits until its cinema's scene has come in.
    KVCinemaBase* openCinema()
    {
        player = play(kBaseCinemaBlock);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.3f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0
                   ? dynamic_cast<KVCinemaBase*>(children->objectAtIndex(0))
                   : nullptr;
    }
    // The cinema has gone back to the block player, which then leaves too.
    void expectBackAndPlayerGone()
    {
        tick(0.3f);
        ASSERT_FALSE(playerGone());
        EXPECT_EQ(director->getRunningScene()->getChildren()->objectAtIndex(0), player) << "back to the player";
        tick(0.8f);
        EXPECT_TRUE(playerGone());
    }

    KVBlockPlayer* player = nullptr;
};

// The base's own script: one captain line shown at once; the next click finds
// the queue dry and finishes the only stage.
TEST_F(CinemaBaseTest, TheEmptyCinemaClosesOnTheClickAfterItsLine)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    EXPECT_EQ(delegate.effects, std::vector<int>{kBaseCinemaBlock}) << "outcomes first";
    EXPECT_TRUE(cinema->isInputReady());
    EXPECT_EQ(cinema->getLineQueue()->count(), 0u);
    EXPECT_EQ(cinema->getTextHistory()->count(), 1u);
    EXPECT_EQ(cinema->getBlockDelegate(), nullptr) << "the bare base gets no delegate";
    EXPECT_DOUBLE_EQ(cinema->getUiScale(), 426 / 432.0) << "a third of 1280 is under 432";
    clickAt(sg::SGPoint(640, 360));
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

TEST_F(CinemaBaseTest, TheSpaceBarAdvancesOnRelease)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    pressKey(kSpace);
    EXPECT_TRUE(cinema->isInputReady()) << "nothing on the press";
    releaseKey(kSpace);
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

TEST_F(CinemaBaseTest, SkipAllLeavesAtOnce)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    sg::SGNode* menu = findByTag(cinema, KVCinemaBase::kSkipAllTag);
    ASSERT_NE(menu, nullptr);
    clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

// Every cinema a shipped block names is one the game lists; an id it does
// not list opens nothing and applies nothing.
TEST_F(CinemaBaseTest, TheRegistryListsEveryShippedCinemaAndNoOther)
{
    sg::SGArray* blocks = databases().data->readBlock2sByEventType("CinemaEvent");
    ASSERT_NE(blocks, nullptr);
    std::vector<int> named;
    for (unsigned i = 0; i < blocks->count(); ++i) {
        const int id = static_cast<KVEBlock2Model*>(blocks->objectAtIndex(i))->getEventId();
        EXPECT_TRUE(KVCinemaRegistry::isListed(id)) << "block " << id;
        named.push_back(id);
    }
    for (int id : KVCinemaRegistry::listedIds()) {
        EXPECT_NE(std::find(named.begin(), named.end(), id), named.end()) << "no block opens cinema " << id;
    }
    for (int id : {4101, 5000, 1, -1}) {
        EXPECT_FALSE(KVCinemaRegistry::isListed(id)) << id;
        EXPECT_EQ(KVCinemaRegistry::make(id, &host, nullptr), nullptr) << id;
    }

    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7820;");
    dataRow("UPDATE fixture SET _id = 9950, eventId = 4101, postGold = 9;");
    dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    play(9950);
    tick(0.25f);
    EXPECT_TRUE(delegate.effects.empty());
    tick(0.8f);
    EXPECT_TRUE(playerGone());
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 1000);
}

}  // namespace
