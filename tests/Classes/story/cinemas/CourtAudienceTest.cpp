/*
 * Checks the two shipped courts and the bare court base: who is present, how the members are laid
 * out and what a click, Back or Ship Status does. A test writes game states and changed block rows
 * first and then opens the court by playing its block, since the court picks its members as it is
 * made. The members are read both from the court's list and from the menu items built out of it,
 * which should name the same blocks. Leaving a court hands control back to the block player, and
 * delegate.effects records the blocks it applied, in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "story/cinemas/KVCinemaCourtBase.h"
#include "story/cinemas/KVNumberedCinema.h"

namespace {

using storyscreen::StoryScreenTest;

// The shipped blocks that open the two courts.
constexpr int kRadoBlock = 7821;
// The rows behind this court have ids from 10100 to 10120, those of the other from 5030 to 5050;
// the restoring of rows below depends on both ranges.
constexpr int kLumotteBlock = 7822;

// memberBlocks() reads the court's model and groups() the nodes built from it, so a test can tell
// a wrong choice of members from a wrong layout.
class CourtAudienceTest : public StoryScreenTest {
protected:
    // The courts have to be registered before play() can open them by their blocks' event ids.
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        if (!IsSkipped()) {
            registerStoryCinemas();
        }
    }
    // Adds a state that holds, with status 1, to the saved game. Preconditions look for the type,
    // so this has to happen before the court opens.
    void state(int type) { exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(type) + ", 1);"); }

    // Null means that the block did not start, that the scene is empty or that its first child is
    // no court, so callers assert on the result. The ticks let the player come in and then give
    // way to the court. The player is kept in the fixture for later comparison.
    KVCinemaCourtBase* open(int block)
    {
        player = play(block);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.3f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0
                   ? dynamic_cast<KVCinemaCourtBase*>(children->objectAtIndex(0))
                   : nullptr;
    }
    // The members shown, as the blocks a click on each would start.
    static std::vector<int> memberBlocks(KVCinemaCourtBase* court)
    {
        std::vector<int> blocks;
        sg::SGArray* members = court->getMembers();
        for (unsigned i = 0; i < members->count(); ++i) {
            // Value1 holds the block a member stands for after groups have been resolved, so a
            // nested group's member shows up under its own id.
            blocks.push_back(static_cast<KVEGenericTableItem*>(members->objectAtIndex(i))->getValue1());
        }
        return blocks;
    }
    // The two groups' menus, left first, with the blocks of their items.
    static std::vector<std::vector<int>> groups(KVCinemaCourtBase* court, std::vector<sg::SGMenu*>* menus = nullptr)
    {
        std::vector<std::pair<float, std::vector<int>>> found;
        sg::SGArray* children = court->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
            // The court has other menus as well, such as the panel's buttons; the z order tells
            // the member menus apart.
            if (menu == nullptr || menu->getZOrder() != KVCinemaCourtBase::kMemberMenuZ) {
                continue;
            }
            std::vector<int> blocks;
            for (unsigned j = 0; j < menu->getChildren()->count(); ++j) {
                auto* item = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(j));
                // Each item carries its block id as its user object, the number a click passes on.
                blocks.push_back(static_cast<sg::SGInteger*>(item->getUserObject())->getValue());
            }
            found.emplace_back(menu->getPositionX(), blocks);
            // The menus are collected in the order of the court's children, whereas the returned
            // groups are sorted by x. Using menus[0] as the left group depends on the court adding
            // that menu first.
            if (menus != nullptr) {
                menus->push_back(menu);
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::vector<int>> result;
        for (auto& [x, blocks] : found) {
            result.push_back(blocks);
        }
        return result;
    }

    // The player of the latest open() call, which should also be the court's delegate.
    KVBlockPlayer* player = nullptr;
};

// A court that keeps the base's own members.
class BareCourt : public KVCinemaCourtBase {
public:
    // Construction and set-up are separate steps: a court whose initCourt() fails is deleted and
    // null returned. On success it is autoreleased, so the caller does not own it.
    static BareCourt* make(KVMapGameActivity* host)
    {
        auto* court = new BareCourt();
        if (!court->initCourt(0, host)) {
            delete court;
            return nullptr;
        }
        court->autorelease();
        return court;
    }
};

// One row of the table: the block that opens the court, the states that hold, the statements run
// on the shipped rows beforehand and the expected member blocks in their order.
struct CourtCase {
    const char* name;
    int block;
    std::vector<int> states;
    std::vector<std::string> dataFixture;
    std::vector<int> members;
};

// Who stands at court: a member's presence state, then its block's
// preconditions, its event type, its group's mode and the group's members
// (the nested groups' included) decide; the topic is the resolved block.
TEST_F(CourtAudienceTest, TheMembersPresentFollowTheirStatesAndBlocks)
{
    // State 5004 brings in block 5034, whose group gives 5040; 5005 brings the heir, 5044 or, with
    // 5007, 5041; 5006 leads through group 5033 and nested group 5042 to 5043. The ruler, 5045
    // from group 5035, needs no state. Block 5041 does not qualify without 5007, so rows that put
    // it first force the search onwards: with 5041 first and 5044 fourteenth in group 5035, the
    // result is 5044.
    const std::vector<CourtCase> cases = {
        {"only the ruler without the states", kRadoBlock, {}, {}, {5045}},
        {"all present, the heir's second member, the spymaster's nested group", kRadoBlock, {5004, 5005, 5006}, {},
         {5040, 5044, 5043, 5045}},
        {"the heir's first member once its state holds", kRadoBlock, {5005, 5007}, {}, {5041, 5045}},
        {"a member block failing its preconditions", kRadoBlock, {5004}, {"UPDATE Block2 SET preState1 = 5999 WHERE _id = 5034;"},
         {5045}},
        {"a member block that is no group event", kRadoBlock, {5004}, {"UPDATE Block2 SET eventType = 'Event' WHERE _id = 5034;"},
         {5045}},
        {"a group that runs its members itself", kRadoBlock, {5004}, {"UPDATE BlockGroup SET runMultiple = 1 WHERE _id = 5034;"},
         {5045}},
        {"a group without a qualifying member", kRadoBlock, {5004}, {"UPDATE BlockGroup SET block1 = 5041 WHERE _id = 5034;"},
         {5045}},
        {"the fourteenth member", kRadoBlock, {}, {"UPDATE BlockGroup SET block1 = 5041, block14 = 5044 WHERE _id = 5035;"},
         {5044}},
        {"a nested group without a qualifying member goes on to the next", kRadoBlock, {5006},
         {"UPDATE BlockGroup SET block1 = 5041 WHERE _id = 5042;", "UPDATE BlockGroup SET block2 = 5044 WHERE _id = 5033;"},
         {5044, 5045}},
        {"a standing condition with no standing given", kRadoBlock, {}, {"UPDATE Block2 SET preFactionRep = 10 WHERE _id = 5045;"},
         {}},
        {"the second court, all present", kLumotteBlock, {10100, 10101, 10102}, {}, {10109, 10108, 10111, 10107}},
    };
    const std::string courtBlocks = "(_id BETWEEN 5030 AND 5050 OR _id BETWEEN 10100 AND 10120)";
    // The cases change shipped rows in place, so copies are taken once and put back before each
    // case; otherwise one case's change would decide the next one's members.
    dataRow("CREATE TEMP TABLE keptBlocks AS SELECT * FROM Block2 WHERE " + courtBlocks + ";");
    dataRow("CREATE TEMP TABLE keptGroups AS SELECT * FROM BlockGroup WHERE " + courtBlocks + ";");
    for (const CourtCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameState;");
        dataRow("DELETE FROM Block2 WHERE " + courtBlocks + "; INSERT INTO Block2 SELECT * FROM keptBlocks;");
        dataRow("DELETE FROM BlockGroup WHERE " + courtBlocks + "; INSERT INTO BlockGroup SELECT * FROM keptGroups;");
        for (const std::string& row : c.dataFixture) {
            dataRow(row);
        }
        for (int type : c.states) {
            state(type);
        }
        KVCinemaCourtBase* court = open(c.block);
        ASSERT_NE(court, nullptr);
        EXPECT_EQ(court->getDelegate(), player);
        EXPECT_EQ(memberBlocks(court), c.members);
        // Each case closes its court and waits for the player to leave too, so that the next one
        // opens from the plain scene. The assert ends the whole loop if that fails.
        pressBack();
        tick(0.3f);
        tick(1.0f);
        tick(1.0f);
        ASSERT_TRUE(playerGone());
    }
}

// The base's members are four placeholders for block 5030 as it stands,
// without a topic, whatever block 5030 would resolve to.
TEST_F(CourtAudienceTest, TheBaseCourtsPlaceholdersStandForBlock5030WithoutATopic)
{
    // No state 5999 is held, so block 5030 fails its preconditions. The placeholders must still
    // carry 5030, which shows that they are not resolved as real members are.
    dataRow("UPDATE Block2 SET preState1 = 5999 WHERE _id = 5030;");
    BareCourt* court = BareCourt::make(&host);
    ASSERT_NE(court, nullptr);
    sg::SGArray* members = court->getMembers();
    ASSERT_EQ(members->count(), 4u);
    const char* names[] = {"Prince Nobody", "Prince Nobody 2", "Prince Nobody 3", "Prince Nobody 4"};
    for (unsigned i = 0; i < 4; ++i) {
        auto* member = static_cast<KVEGenericTableItem*>(members->objectAtIndex(i));
        EXPECT_EQ(member->getValue1(), 5030);
        EXPECT_EQ(member->getBody(), "");
        EXPECT_EQ(member->getTitle(), names[i]);
        EXPECT_EQ(member->getIcon(), i % 2 == 0 ? "dialogs/contact_1.jpg" : "dialogs/contact_2.jpg");
    }
}

// Members alternate between the groups by their place: the first and third
// on the left, the second and fourth on the right; three or more members
// shrink to fit a fifth of the window each.
TEST_F(CourtAudienceTest, MembersStandLeftAndRightAndShrinkWhenMany)
{
    for (int type : {5004, 5005, 5006}) {
        state(type);
    }
    KVCinemaCourtBase* court = open(kRadoBlock);
    ASSERT_NE(court, nullptr);
    std::vector<sg::SGMenu*> menus;
    // The order at court is 5040, 5044, 5043, 5045, so places one and three give the left group
    // 5040 and 5043, and the other two go right.
    EXPECT_EQ(groups(court, &menus), (std::vector<std::vector<int>>{{5040, 5043}, {5044, 5045}}));
    ASSERT_EQ(menus.size(), 2u);
    auto* item = static_cast<sg::SGNode*>(menus[0]->getChildren()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(item->getScale(), KVCinemaCourtBase::memberScale(4, 1280));
    // One or two members keep full size whatever the width. From three on the scale is a fifth of
    // the width over 400, at most 1: 1280 gives 256 / 400 = 0.64, and 2560 would give 512 / 400
    // and is held at 1. The fifth is a whole number: 1999 gives 399, not 399.8.
    const std::vector<std::tuple<int, int, float>> scales = {
        {1, 1280, 1.0f}, {2, 800, 1.0f}, {3, 1280, 256 / 400.0f}, {4, 2560, 1.0f}, {4, 1999, 399 / 400.0f}};
    for (const auto& [members, width, scale] : scales) {
        EXPECT_FLOAT_EQ(KVCinemaCourtBase::memberScale(members, width), scale) << members << " " << width;
    }
}

// Each member's picture is drawn at its own size, unscaled, and fills the
// window of the frame drawn round it: the frame stands 16 points out at the
// sides and the top and 42 below.
TEST_F(CourtAudienceTest, MembersPicturesStandAtTheirOwnSizeInTheirFrames)
{
    // With this state two members stand at court, few enough that their items are not shrunk
    // either.
    state(5004);
    KVCinemaCourtBase* court = open(kRadoBlock);
    ASSERT_NE(court, nullptr);
    sg::SGSpriteFrame* frameImage =
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_blockplayer_dialogbox.png");
    ASSERT_NE(frameImage, nullptr);
    std::vector<sg::SGTexture2D*> pictures;
    for (unsigned i = 0; i < court->getMembers()->count(); ++i) {
        auto* member = static_cast<KVEGenericTableItem*>(court->getMembers()->objectAtIndex(i));
        // The textures are fetched by icon path once the court is open and later serve to
        // recognise the portraits among the other sprites of an item.
        pictures.push_back(sg::SGTextureCache::sharedTextureCache()->textureForKey(member->getIcon().c_str()));
        ASSERT_NE(pictures.back(), nullptr) << member->getIcon();
    }
    std::vector<sg::SGMenu*> menus;
    groups(court, &menus);
    int faces = 0;
    for (sg::SGMenu* menu : menus) {
        for (unsigned j = 0; j < menu->getChildren()->count(); ++j) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(j));
            ASSERT_NE(item, nullptr);
            sg::SGNode* face = item->getNormalImage();
            sg::SGSprite* picture = nullptr;
            sg::SGSprite* frame = nullptr;
            // A node without children may have no array at all, hence the null check in the loop's
            // condition.
            for (unsigned k = 0; face->getChildren() != nullptr && k < face->getChildren()->count(); ++k) {
                auto* sprite = dynamic_cast<sg::SGSprite*>(face->getChildren()->objectAtIndex(k));
                if (sprite == nullptr) {
                    continue;
                }
                // The frame is recognised by its sprite frame and the portrait by its texture; any
                // other sprite on the item is passed over.
                if (sprite->isFrameDisplayed(frameImage)) {
                    frame = sprite;
                } else if (std::find(pictures.begin(), pictures.end(), sprite->getTexture()) != pictures.end()) {
                    picture = sprite;
                }
            }
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(frame, nullptr);
            ++faces;
            EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
            EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
            // A content size equal to the whole texture's shows that no part was cut off, which a
            // scale of 1 alone would not.
            const sg::SGSize own = picture->getTexture()->getContentSize();
            EXPECT_EQ(picture->getContentSize().width, own.width) << "not cut";
            EXPECT_EQ(picture->getContentSize().height, own.height) << "not cut";
            const sg::SGSize outside = frame->getContentSize();
            // A picture 400 wide needs a frame 432 wide, and one 500 tall a frame of 558, from 16
            // above and 42 below.
            EXPECT_EQ(own.width, outside.width - 32) << "as wide as the frame's window";
            EXPECT_EQ(own.height, outside.height - 16 - 42) << "as tall as the frame's window";
            EXPECT_EQ(frame->getPosition().x, -16.0f);
            EXPECT_EQ(frame->getPosition().y, -42.0f);
        }
    }
    // Guards against a loop that met no items and so checked nothing.
    EXPECT_EQ(faces, 2) << "the consort and the ruler";
}

// A click hands the resolved block to the block player, which runs it after
// the court; the back key leaves with nothing queued.
TEST_F(CourtAudienceTest, AClickQueuesTheResolvedBlockAndBackQueuesNothing)
{
    state(5006);
    KVCinemaCourtBase* court = open(kRadoBlock);
    ASSERT_NE(court, nullptr);
    std::vector<sg::SGMenu*> menus;
    ASSERT_EQ(groups(court, &menus), (std::vector<std::vector<int>>{{5043}, {5045}}));
    clickNode(static_cast<sg::SGNode*>(menus[0]->getChildren()->objectAtIndex(0)));
    tick(0.3f);
    // The first tick takes the court away; this one lets the player come back and run the queued
    // block.
    tick(1.0f);
    EXPECT_EQ(delegate.effects, (std::vector<int>{kRadoBlock, 5043})) << "the nested group's member, not the group";
    tick(1.0f);
    EXPECT_TRUE(playerGone());

    // Cleared so that the second half sees just the effects of its own court.
    delegate.effects.clear();
    ASSERT_NE(open(kLumotteBlock), nullptr);
    pressBack();
    tick(0.3f);
    tick(1.0f);
    EXPECT_EQ(delegate.effects, std::vector<int>{kLumotteBlock});
    tick(1.0f);
    EXPECT_TRUE(playerGone());
}

// The panel's Back button leaves the court as every screen's Back does,
// with its click, and queues nothing; the Escape key leaves silently.
TEST_F(CourtAudienceTest, TheBackButtonLeavesWithItsClick)
{
    ASSERT_NE(open(kRadoBlock), nullptr);
    // Cleared after the court is open, so that a sound made on opening is not taken for the
    // button's.
    clearPlayedEffects();
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_main_back_normal.png"));
    EXPECT_EQ(playedEffects(), std::vector<int>{1});
    tick(0.3f);
    tick(1.0f);
    EXPECT_EQ(delegate.effects, std::vector<int>{kRadoBlock});
    tick(1.0f);
    EXPECT_TRUE(playerGone());

    delegate.effects.clear();
    ASSERT_NE(open(kLumotteBlock), nullptr);
    clearPlayedEffects();
    pressBack();
    // Checked before any tick, while the court is still on its way out, so it covers the key press
    // alone.
    EXPECT_EQ(playedEffects(), std::vector<int>{});
}

// The panel's Ship Status button asks the game for the ship's status, as
// from every screen of play; the court stays open under it with nothing
// queued.
TEST_F(CourtAudienceTest, TheShipStatusButtonOpensTheShipStatusOverTheCourt)
{
    KVCinemaCourtBase* court = open(kRadoBlock);
    ASSERT_NE(court, nullptr);
    // The count starts at 0, so the 1 below comes from this button.
    ASSERT_EQ(map.statusOpened, 0);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_main_status_normal.png"));
    tick(0.3f);
    tick(1.0f);
    EXPECT_EQ(map.statusOpened, 1);
    // The court is still the first child of the running scene after more than a second, time
    // enough for it to have left if the button closed it.
    EXPECT_EQ(director->getRunningScene()->getChildren()->objectAtIndex(0), court);
    EXPECT_FALSE(playerGone());
    EXPECT_EQ(delegate.effects, std::vector<int>{kRadoBlock});
}

}  // namespace
