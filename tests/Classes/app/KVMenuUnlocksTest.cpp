/*
 * Exercises the achievements screen against a profile database and a recording achievements
 * service. The fixture hands its service to KVMenuUnlocks before a test body runs, so each test
 * sets stored rows or `achieved` first and only then creates the screen. Creating the screen
 * reconciles the two sides, and the tests read the outcome from the unlock list, the database
 * rows, the service's `requested` list and the nodes of the grid.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "AppScreensTest.h"
#include "services/KVAchievements.h"
#include "app/KVMenuUnlocks.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEUnlock2Model.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVAwardTexts.h"
#include "sprites/SGSprite.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGRecordingAchievements.h"

namespace {

class KVMenuUnlocksTest : public apptest::AppScreenTest {
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // Must come before any KVMenuUnlocks::create() in a test, since creation already consults
        // the service.
        KVMenuUnlocks::setAchievementsService(&service);
    }
    void TearDown() override
    {
        // The service is a member of this fixture and dies with it, so the screen class must not
        // keep its address into the next test.
        KVMenuUnlocks::setAchievementsService(nullptr);
        AppScreenTest::TearDown();
    }

    // Stores one unlock row as if it had been earned earlier. The game id is the same for each
    // row, so only the lock id and the type tell them apart.
    void recordUnlock(int lockId, int type)
    {
        KVEUnlock2Model* row = KVEUnlock2Model::create();
        row->setLockId(lockId);
        row->setGameId(3);
        row->setUnlockTypeId(type);
        sgtest::ownRows([&] { databases().profile->insertUnlock(row); });
    }

    int rowsFor(int lockId)
    {
        return databases().profile->isUnlocked(lockId);
    }

    // Googletest builds a new fixture object for each test, so `achieved` and `requested` start
    // afresh every time.
    sgtest::RecordingAchievements service;
};

TEST_F(KVMenuUnlocksTest, CardsMatchTheStoredUnlocksAndTheServiceIsBroughtInLine)
{
    recordUnlock(5, 1);   // recorded, unknown to the service
    recordUnlock(9, 2);   // another type earns nothing
    service.achieved = {7, 18};  // reported without a record

    KVMenuUnlocks* screen = KVMenuUnlocks::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();

    sg::SGArray* unlocks = screen->getUnlocks();
    // Fatal on a mismatch, because the next lines read indexes 0 and 33. The list is not in id
    // order: unlock 19 comes first and unlock 1 last.
    ASSERT_EQ(unlocks->count(), 34u);
    EXPECT_EQ(static_cast<KVEUnlock2Model*>(unlocks->objectAtIndex(0))->getLockId(), 19);
    EXPECT_EQ(static_cast<KVEUnlock2Model*>(unlocks->objectAtIndex(33))->getLockId(), 1);
    std::set<int> earned;
    for (unsigned int i = 0; i < unlocks->count(); ++i) {
        auto* unlock = static_cast<KVEUnlock2Model*>(unlocks->objectAtIndex(i));
        if (unlock->getEarned()) {
            earned.insert(unlock->getLockId());
        }
    }
    // 5 comes from its type 1 row, 7 and 18 from the service; 9 stays out because its row has type
    // 2.
    EXPECT_EQ(earned, std::set<int>({5, 7, 18}));
    // Only 5 was recorded but not reported, so it alone is sent to the service; 7 and 18 go the
    // other way and gain rows.
    EXPECT_EQ(service.requested, std::vector<int>({5}));
    EXPECT_EQ(rowsFor(7), 1);
    EXPECT_EQ(rowsFor(18), 1);

    // The cards on screen show the same: of the first row only the second
    // card (unlock 18) wears the earned crown.
    const std::vector<sg::SGNode*> crowns = findAllByTag(screen->getGridView(), KVMenuUnlocks::kEarnedCrownTag);
    ASSERT_GE(crowns.size(), 2u);
    int earnedCrowns = 0;
    for (sg::SGNode* crown : crowns) {
        earnedCrowns += crown->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(earnedCrowns, 1);

    // A second opening asks nothing and writes nothing.
    service.requested.clear();
    sg::SGArray* again = KVMenuUnlocks::readUnlocks(databases().profile.get(), service);
    EXPECT_EQ(again->count(), 34u);
    EXPECT_TRUE(service.requested.empty());
    EXPECT_EQ(rowsFor(7), 1);
}

// The profile takes no writes as the screen records the achievements the
// service reports: the cards show them earned, as the service has them, a
// box gives the profile's reason, and the next opening with the profile
// writable records them (the refused row ended the program as the screen
// was built).
TEST_F(KVMenuUnlocksTest, AchievementsTheProfileCannotRecordAreToldAndRecordedAtTheNextOpening)
{
    service.achieved = {7, 18};
    const std::string folder = std::filesystem::canonical(databases().folder).string();
    // Held in an optional so that the fault can be lifted in mid-test, before the second opening
    // has to write.
    std::optional<sgtest::FileFault> readOnly;
    readOnly.emplace(sgtest::FileFault::readOnlyFolder(folder));
    KVMenuUnlocks* screen = KVMenuUnlocks::create();
    // Only the creation runs under the fault. The row counts of 0 further down therefore also show
    // that the later frame does not write the rows.
    readOnly.reset();
    ASSERT_NE(screen, nullptr) << "the screen opens";
    scene->addChild(screen);
    frame();
    std::set<int> earned;
    for (unsigned int i = 0; i < screen->getUnlocks()->count(); ++i) {
        auto* unlock = static_cast<KVEUnlock2Model*>(screen->getUnlocks()->objectAtIndex(i));
        if (unlock->getEarned()) {
            earned.insert(unlock->getLockId());
        }
    }
    EXPECT_EQ(earned, std::set<int>({7, 18}));
    EXPECT_EQ(rowsFor(7), 0);
    EXPECT_EQ(rowsFor(18), 0);
    ASSERT_EQ(screen->getModalTag(), KVMenuUnlocks::kRefusedTag) << "a box tells the refusal";
    EXPECT_NE(shownBoxText(screen).find("(attempt to write a readonly database)"), std::string::npos)
        << shownBoxText(screen);
    tick(0.5f);
    ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";
    screen->removeFromParent();

    // This screen is never added to the scene, so the rows found below come from creation alone. A
    // modal tag of 0 means no box is open.
    screen = KVMenuUnlocks::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getModalTag(), 0);
    EXPECT_EQ(rowsFor(7), 1);
    EXPECT_EQ(rowsFor(18), 1);
}

TEST_F(KVMenuUnlocksTest, NewProfileShowsEveryCardLocked)
{
    KVMenuUnlocks* screen = KVMenuUnlocks::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    const std::vector<sg::SGNode*> locked = findAllByTag(screen->getGridView(), KVMenuUnlocks::kLockedCrownTag);
    // Without this, a grid with no matching nodes would pass the loop unchecked.
    ASSERT_FALSE(locked.empty());
    for (sg::SGNode* crown : locked) {
        EXPECT_TRUE(crown->isVisible());
    }
    for (sg::SGNode* key : findAllByTag(screen->getGridView(), KVMenuUnlocks::kKeyImageTag)) {
        EXPECT_EQ(static_cast<sg::SGSprite*>(key)->getColor().r, 64);
    }
}

TEST_F(KVMenuUnlocksTest, CardsShowTheRewardAndItsPictureDimmedUntilEarned)
{
    service.achieved = {18};
    KVMenuUnlocks* screen = KVMenuUnlocks::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();

    // The first row holds unlock 19 (locked) and unlock 18 (earned).
    const struct {
        int lockId;
        int opacity;
    } cases[] = {{19, 156}, {18, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockId);
        sg::SGNode* card = nullptr;
        for (sg::SGNode* name : findAllByTag(screen->getGridView(), KVMenuUnlocks::kNameTag)) {
            // Wrapping the label's text in std::string compares characters, not pointers. The
            // match leads to the card through the label's parent, and `card` stays null if no name
            // fits.
            if (std::string(static_cast<sg::SGLabelBMFont*>(name)->getString()) == achievementName(c.lockId)) {
                card = name->getParent();
            }
        }
        ASSERT_NE(card, nullptr);
        auto* reward = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(KVMenuUnlocks::kRewardTag));
        ASSERT_NE(reward, nullptr);
        EXPECT_STREQ(reward->getString(), unlockRewardText(c.lockId));
        // The comparison above would also hold if both texts were empty.
        EXPECT_STRNE(reward->getString(), "");
        auto* picture = dynamic_cast<sg::SGSprite*>(card->getChildByTag(KVMenuUnlocks::kPictureTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_GT(picture->getContentSize().width, 0.0f);
        EXPECT_EQ(picture->getOpacity(), c.opacity);
        // It stands at the card's right edge, centred on its height.
        EXPECT_FLOAT_EQ(picture->getPosition().x, static_cast<float>(screen->getItemWidth()));
        // With the anchor at 1, the picture's x position is its right edge, so x equal to the item
        // width puts it flush with the card's edge.
        EXPECT_FLOAT_EQ(picture->getAnchorPoint().x, 1.0f);
    }
}

}  // namespace
