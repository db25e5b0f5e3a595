/*
 * Exercises the hover box that describes a faction, from the standing and conflict rows it reads
 * to the labels, icons and frame it builds. Each test seeds ranks in a recording map and conflicts
 * in the save database, shows the box, then searches the node tree under its frame for expected
 * texts and tags. Data must be in place before the box is first shown, because the content is
 * built once and later showings reuse it. The last test takes another path, handing the box a rank
 * model directly instead of a map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVRules.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "RecordingRegionMap.h"

namespace {

using sg::SGPoint;

// Every label text below the node, depth first.
void collectTexts(sg::SGNode* node, std::vector<std::string>& texts)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        texts.emplace_back(label->getString());
    }
    sg::SGArray* children = node->getChildren();
    // The null test comes first so that a node without a child array ends the recursion.
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        collectTexts(dynamic_cast<sg::SGNode*>(children->objectAtIndex(i)), texts);
    }
}

bool hasText(sg::SGNode* node, const std::string& text)
{
    // The whole label has to match, not a part of it, so an expected text must include its quotes,
    // brackets and suffixes.
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Gives each test a fresh map and an empty conflict table, so that counts of conflict icons depend
// only on the rows the test adds.
class KVHoverLateBindFactionTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on to use the databases.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        map = std::make_unique<uitest::RecordingRegionMap>(databases().save.get());
        // Durations are measured against this turn: a conflict started on turn 200 has lasted 100
        // turns, one started on 300 has lasted 0.
        map->gameData->setTurn(300);
        sgtest::ownSql(*databases().save->getDb(), "DELETE FROM GameConflict;");
    }

    int addConflict(int a, int b, int type, int started, int scoreA, int scoreB)
    {
        KVEGameConflictModel* c = KVEGameConflictModel::create();
        c->setFactionId(a);
        c->setFactionId2(b);
        c->setConflictType(type);
        c->setTurnStarted(started);
        c->setTurnEnding(-1);
        c->setFactionScore(scoreA);
        c->setFactionScore2(scoreB);
        return sgtest::ownRows([&] { return gamedb::insertGameConflict(*databases().save, c); });
    }

    // Makes the box visible as the last step; on return its frame exists and frameOf can find it.
    KVHoverLateBindFaction* show(int faction)
    {
        KVHoverLateBindFaction* box = KVHoverLateBindFaction::create(faction, map.get());
        scene->addChild(box);
        box->setVisible(true);
        return box;
    }

    static sg::SGNode* frameOf(KVHover* box) { return box->getChildByTag(KVHoverLateBindFaction::kFrameTag); }

    // The fixture owns the map, while the boxes are given only the raw pointer.
    std::unique_ptr<uitest::RecordingRegionMap> map;
};

TEST_F(KVHoverLateBindFactionTest, ShowsStandingAndEveryConflictOfTheFaction)
{
    // After the faction come the values expected below, in this order: Rep 25, Rank 2, Permit 1,
    // Edict 4.
    map->setRank(3, 25, 2, 1, 4);
    // Three cases: a tie at 10 to 10, a conflict where faction 3 is on the second side and leads 9
    // to 4, hence by 5 points, and one between 7 and 8 that must not be listed.
    addConflict(3, 5, 1, 300, 10, 10);
    addConflict(6, 3, 2, 200, 4, 9);
    addConflict(7, 8, 3, 200, 1, 1);
    KVHoverLateBindFaction* box = show(3);
    EXPECT_EQ(box->getHoverTag(), 0);
    EXPECT_TRUE(box->isBuilt());
    EXPECT_EQ(box->getBoxWidth(), 450);
    sg::SGNode* frame = frameOf(box);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(hasText(frame, std::string(factionName(3)) + " (Rep 25)"));
    EXPECT_TRUE(hasText(frame, "\"" + std::string(factionMotto(3)) + "\""));
    EXPECT_TRUE(hasText(frame, "Rank 2"));
    EXPECT_TRUE(hasText(frame, "Permit 1"));
    EXPECT_TRUE(hasText(frame, "Edict 4"));
    EXPECT_TRUE(hasText(frame, "Factions locked in a tie"));
    EXPECT_TRUE(hasText(frame, std::string(factionShortName(3)) + " is winning by 5 pts"));
    EXPECT_TRUE(hasText(frame, "For " + std::string(formatDuration(0, false))));
    EXPECT_TRUE(hasText(frame, "For " + std::string(formatDuration(100, false))));
    EXPECT_EQ(findAllByTag(frame, KVHoverLateBindFaction::kConflictIconTag).size(), 2u)
        << "only the faction's own conflicts";
    // The layout is looked up by type among the frame's direct children, and the loop stops at the
    // first match.
    KVELinearLayer* layout = nullptr;
    for (unsigned int i = 0; i < frame->getChildren()->count() && layout == nullptr; ++i) {
        layout = dynamic_cast<KVELinearLayer*>(frame->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(layout, nullptr);
    // The frame adds 20 to the layout in both directions, so a box width of 450 gives 470.
    EXPECT_SIZE_EQ(frame->getContentSize(), sg::SGSize(470, layout->getTotalHeight() + 20.0f));
}

TEST_F(KVHoverLateBindFactionTest, IndiesKeepNoRepButListTheirConflicts)
{
    // Faction 0 is on the first side and trails 0 to 3, so the row has to name the opponent,
    // faction 4, as the winner by 3.
    addConflict(0, 4, 1, 290, 0, 3);
    KVHoverLateBindFaction* box = show(0);
    sg::SGNode* frame = frameOf(box);
    EXPECT_TRUE(hasText(frame, std::string(factionName(0)) + " (Rep 0)"));
    EXPECT_TRUE(hasText(frame, "Indies are too disorganized to retain Rep"));
    // The sentence about Rep stands in place of the rank line, which has to be absent rather than
    // show a zero.
    EXPECT_FALSE(hasText(frame, "Rank 0"));
    EXPECT_TRUE(hasText(frame, std::string(factionShortName(4)) + " is winning by 3 pts"));
}

TEST_F(KVHoverLateBindFactionTest, BuildsOnceAndFollowsTheAnchorAfterwards)
{
    map->setRank(2, 5, 1, 1, 1);
    KVHoverLateBindFaction* box = show(2);
    EXPECT_EQ(map->rankReads, 1);
    box->setVisible(false);
    // Changed while the box is hidden: a rebuild on the next showing would read the rank a second
    // time and show 99 instead of 5.
    map->setRank(2, 99, 1, 1, 1);
    box->setAnchorPoint(SGPoint(1, 0));
    box->setVisible(true);
    EXPECT_EQ(map->rankReads, 1) << "not read again";
    EXPECT_TRUE(hasText(frameOf(box), std::string(factionName(2)) + " (Rep 5)"));
    // Unlike the texts, the anchor is carried over to the frame that already exists.
    EXPECT_POINT_EQ(frameOf(box)->getAnchorPoint(), SGPoint(1, 0));
}

TEST_F(KVHoverLateBindFactionTest, VersusBannersHideTheMarkForOneFaction)
{
    KVHoverLateBindFaction* box = KVHoverLateBindFaction::create(1, map.get());
    sg::SGNode* parent = sg::SGNode::create();
    box->addVersusBanners(parent, 4, 4, SGPoint(10, 20));
    // Repeats the same call on the same parent; if the first set were not removed, there would be
    // six children instead of three.
    box->addVersusBanners(parent, 4, 4, SGPoint(10, 20));
    EXPECT_EQ(parent->getChildrenCount(), 3u) << "replaced, not stacked";
    EXPECT_FALSE(parent->getChildByTag(14513)->isVisible());
    EXPECT_FALSE(parent->getChildByTag(14511)->isVisible());
    EXPECT_TRUE(parent->getChildByTag(14512)->isVisible());
    // Positions are offsets from the point passed in, (10, 20): this banner lies 85 to the right,
    // and the hidden node 14513 lies 50 to the right and 50 up.
    EXPECT_POINT_EQ(parent->getChildByTag(14512)->getPosition(), SGPoint(95, 20));
    EXPECT_POINT_EQ(parent->getChildByTag(14513)->getPosition(), SGPoint(60, 70));

    // A conflict in which the faction stands on neither side shows faction 0
    // as the other side.
    KVEGameConflictModel* elsewhere = KVEGameConflictModel::create();
    elsewhere->setFactionId(7);
    elsewhere->setFactionId2(8);
    // This box is never shown, so its width is set by hand before a row is built; the row is
    // expected to be exactly as wide.
    box->setBoxWidth(450);
    sg::SGNode* row = box->buildConflictRow(elsewhere);
    EXPECT_SIZE_EQ(row->getContentSize(), sg::SGSize(450, 120));
    EXPECT_TRUE(findByTag(row, 14511)->isVisible()) << "faction 1 against faction 0";
}

TEST_F(KVHoverLateBindFactionTest, ByModelShowsTheRowItWasGiven)
{
    KVECharacterRankModel* rank = KVECharacterRankModel::createForFaction(5);
    KVHoverLateBindFactionByModel* box = KVHoverLateBindFactionByModel::create(rank);
    EXPECT_EQ(box->getFactionId(), 5);
    // Compares pointers: the box keeps the very model it was given, not a copy.
    EXPECT_EQ(box->getRankModel(), rank);
    scene->addChild(box);
    box->setVisible(true);
    sg::SGNode* frame = box->getChildByTag(KVHoverLateBindFaction::kFrameTag);
    EXPECT_TRUE(hasText(frame, std::string(factionName(5)) + " (Rep 0)"));
    EXPECT_TRUE(hasText(frame, "Edict 0"));
    // No conflict was added and no map was passed, so the list stays empty.
    EXPECT_EQ(findAllByTag(frame, KVHoverLateBindFaction::kConflictIconTag).size(), 0u);
}

}  // namespace
