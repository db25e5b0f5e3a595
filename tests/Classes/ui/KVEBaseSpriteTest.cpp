/*
 * Drives a walking figure through real scheduler ticks and records what it asks of its owner and
 * of its own overrides. A path is a chain of steps linked by parent; the figure walks it move by
 * move, asking canEnterTile and the owner's pointForTile on the way, and reports the end to both
 * sides. The fixture joins a figure, a skeleton node and a recording owner, and runWalk advances
 * time until the owner hears the end. The last test covers the step list on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "director/SGDirector.h"
#include "actions/SGScheduler.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "support/SGTestHeadless.h"
#include "state/KVEArray.h"
#include "ui/KVEBaseSprite.h"
#include "state/KVEShortestPathStep.h"
#include "ui/KVSpineManager.h"

namespace {

// A figure whose answers the test sets, counting the ends of its walks.
class TestFigure : public KVECharacterSprite {
public:
    // The figure comes back autoreleased, so a caller that needs it beyond the life of the current
    // pool must retain it, as the fixture does.
    static TestFigure* create()
    {
        auto* figure = new TestFigure();
        figure->init();
        figure->autorelease();
        return figure;
    }

    int getMovePoints() override { return 0; }
    int canKeepWalking() override { return keepWalking; }
    bool spendMovePoints(int) override { return false; }
    void refreshLimits() override {}
    void resetMovePoints() override {}
    bool canEnterTile(const sg::SGPoint& tile, int moveClass) override
    {
        // The tile is noted before the answer is worked out, so a refused tile is in the list too.
        asked.push_back(tile);
        lastMoveClass = moveClass;
        return !(tile.x == blocked.x && tile.y == blocked.y);
    }
    void walkDidEnd() override { ++ends; }

    int keepWalking = 1;
    // This tile lies off the paths used here, so nothing is blocked until a test sets another one.
    sg::SGPoint blocked{-5, -5};
    std::vector<sg::SGPoint> asked;
    int lastMoveClass = 0;
    int ends = 0;
};

class RecordingOwner : public KVEFigureOwner {
public:
    void figureWalkEnded() override { ++walkEnds; }
    sg::SGPoint pointForTile(const sg::SGPoint& tile) override
    {
        ++tilesAsked;
        // One tile is ten points wide, so a node's x tells which tile it reached: x 20 is tile (2,
        // 0).
        return sg::SGPoint(tile.x * 10, tile.y * 10);
    }
    void figurePointWithFlag(const sg::SGPoint& point, bool flag) override
    {
        flagged.push_back(point);
        lastFlag = flag;
    }
    void figurePoint(const sg::SGPoint& point) override { plain.push_back(point); }

    int walkEnds = 0;
    int tilesAsked = 0;
    std::vector<sg::SGPoint> flagged;
    std::vector<sg::SGPoint> plain;
    // Starts as true so that the false expected later can only come from a call.
    bool lastFlag = true;
};

class KVEBaseSpriteTest : public sgtest::HeadlessDirectorTest {
protected:
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        manager = KVSpineManager::create();
        // The manager and the figure are created autoreleased; the retains here are paired with
        // the releases in TearDown.
        manager->retain();
        figure = TestFigure::create();
        figure->retain();
        spine::SkeletonAnimation* node = manager->characterSkeletonFor(1, 1, 1, 0, -1, -1, 0, "", "");
        ASSERT_NE(node, nullptr);
        node->onEnter();  // running, so its actions advance
        figure->setNode(node);
        figure->setOwner(&owner);
        figure->setMoveClass(4);
    }

    void TearDown() override
    {
        // The node is null if SetUp stopped at its assertion. The actions are stopped before the
        // releases so that an unfinished walk can't call back into a figure that is gone.
        if (figure->getNode() != nullptr) {
            figure->getNode()->stopAllActions();
            figure->getNode()->onExit();
        }
        figure->release();
        manager->release();
        HeadlessDirectorTest::TearDown();
    }

    // A path start -> (1, 0) -> ... -> (n, 0); returns the last step.
    static KVEShortestPathStep* straightPath(int n)
    {
        // Each step points back to the one before it, so the caller holds the goal and the start
        // is found by following the parents. With n = 0 the start itself is returned, without a
        // parent.
        KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(0, 0));
        for (int i = 1; i <= n; ++i) {
            KVEShortestPathStep* next = KVEShortestPathStep::createWithPosition(sg::SGPoint(static_cast<float>(i), 0));
            next->setParent(step);
            step = next;
        }
        return step;
    }

    // Ticks the engine in small steps until the walk ends; the time taken.
    float runWalk(float limit = 5.0f)
    {
        float t = 0;
        // Time is simulated, at 0.01 seconds a tick, so the result is only exact to about one
        // tick. The limit ends the loop if the walk never does; callers therefore check walkEnds
        // as well, since a timeout also returns normally. The count isn't reset here, so a second
        // call after an ended walk returns 0.
        while (owner.walkEnds == 0 && t < limit) {
            director->getScheduler()->update(0.01f);
            t += 0.01f;
        }
        return t;
    }

    KVSpineManager* manager = nullptr;
    TestFigure* figure = nullptr;
    RecordingOwner owner;
};

TEST_F(KVEBaseSpriteTest, ConstructedFigureHasItsDefaults)
{
    TestFigure* fresh = TestFigure::create();
    EXPECT_EQ(fresh->getTileX(), -1);
    EXPECT_EQ(fresh->getTileY(), -1);
    EXPECT_EQ(fresh->getMoveClass(), -1);
    EXPECT_EQ(fresh->getSpeed(), 25);
    EXPECT_FLOAT_EQ(fresh->getStepDuration(), 0.336f);
    ASSERT_NE(fresh->getPathSteps(), nullptr);
    EXPECT_EQ(fresh->getPathSteps()->count(), 0u);
    EXPECT_STREQ(fresh->getClassName(), "KVECharacterSprite");
    EXPECT_FALSE(fresh->isWalking());
}

TEST_F(KVEBaseSpriteTest, StartEqualToGoalEndsAtOnce)
{
    // A step without a parent is start and goal at once, which makes a path of length 0. The walk
    // counts as started and its end is reported once, but no tile point is asked for.
    figure->constructPathAndStartAnimation(KVEShortestPathStep::createWithPosition(sg::SGPoint(2, 2)));
    EXPECT_TRUE(figure->isWalkStarted());
    EXPECT_EQ(figure->getPathLength(), 0);
    runWalk();
    EXPECT_EQ(owner.walkEnds, 1);
    EXPECT_EQ(figure->ends, 1);
    EXPECT_FALSE(figure->isWalking());
    EXPECT_EQ(owner.tilesAsked, 0);
}

TEST_F(KVEBaseSpriteTest, ThreeStepsTakeThreeStepDurations)
{
    figure->constructPathAndStartAnimation(straightPath(3));
    EXPECT_EQ(figure->getPathLength(), 3);
    EXPECT_TRUE(figure->isWalking());
    const float took = runWalk();
    EXPECT_EQ(owner.tilesAsked, 3);
    EXPECT_EQ(owner.walkEnds, 1);
    EXPECT_EQ(figure->ends, 1);
    EXPECT_FALSE(figure->isWalking());
    // Three moves of 0.336 seconds make 1.008 seconds; the tolerance allows for about five ticks.
    EXPECT_NEAR(took, 3 * 0.336f, 0.05f);
    EXPECT_FLOAT_EQ(figure->getNodePosition().x, 30);
    EXPECT_EQ(figure->lastMoveClass, 4);
    ASSERT_EQ(figure->asked.size(), 3u);
    EXPECT_FLOAT_EQ(figure->asked[0].x, 1);  // the start tile is not walked
}

TEST_F(KVEBaseSpriteTest, ABlockedTileStopsTheFigureBeforeItAndResetsTheStepDuration)
{
    figure->setStepDuration(0.2f);
    figure->blocked = sg::SGPoint(3, 0);
    figure->constructPathAndStartAnimation(straightPath(4));
    runWalk();
    EXPECT_EQ(owner.walkEnds, 1);
    EXPECT_FALSE(figure->isWalking());
    // Tiles 1 and 2 are entered and tile 3 is refused, so the figure rests at 2 * 10 = 20. The
    // block also drops the remaining steps, puts the duration back from 0.2 to the default 0.336
    // and returns the figure to its looping stand.
    EXPECT_FLOAT_EQ(figure->getNodePosition().x, 20);
    EXPECT_EQ(figure->getPathSteps()->count(), 0u);
    EXPECT_FLOAT_EQ(figure->getStepDuration(), 0.336f);
    ASSERT_NE(figure->getNode()->getCurrent(0), nullptr);
    EXPECT_EQ(figure->getNode()->getCurrent(0)->animation->name(), "Stand");
    EXPECT_TRUE(figure->getNode()->getCurrent(0)->loop);
}

TEST_F(KVEBaseSpriteTest, AChangedStepDurationLastsUntilABlock)
{
    figure->setStepDuration(0.1f);
    figure->constructPathAndStartAnimation(straightPath(3));
    EXPECT_NEAR(runWalk(), 0.3f, 0.05f);
    // Reaching the goal leaves the changed duration in place, unlike a block.
    EXPECT_FLOAT_EQ(figure->getStepDuration(), 0.1f);
}

TEST_F(KVEBaseSpriteTest, AFigureThatCannotKeepWalkingNeverMoves)
{
    figure->keepWalking = 0;
    figure->constructPathAndStartAnimation(straightPath(3));
    runWalk();
    EXPECT_EQ(owner.walkEnds, 1);
    // The figure gives up before it asks the owner for a point, so the node stays where it was.
    EXPECT_EQ(owner.tilesAsked, 0);
    EXPECT_FLOAT_EQ(figure->getNodePosition().x, 0);
}

TEST_F(KVEBaseSpriteTest, ClearingWalkEnabledStopsAfterTheCurrentMove)
{
    figure->constructPathAndStartAnimation(straightPath(4));
    // Twenty ticks are 0.2 seconds, less than the 0.336 of one move, so the flag is cleared while
    // the first move is still running. That move is finished, which leaves the node at x 10, and
    // no second tile is asked for.
    for (int i = 0; i < 20; ++i) {  // into the first move
        director->getScheduler()->update(0.01f);
    }
    figure->setWalkEnabled(false);
    runWalk();
    EXPECT_EQ(owner.tilesAsked, 1);
    EXPECT_FLOAT_EQ(figure->getNodePosition().x, 10);
}

TEST_F(KVEBaseSpriteTest, WithoutAnOwnerOrNodeTheWalkEndsQuietly)
{
    TestFigure* lone = TestFigure::create();
    lone->constructPathAndStartAnimation(straightPath(2));
    // No tick is run before these checks: with no node to carry the actions, the walk ends inside
    // the call itself, and the figure's own walkDidEnd is still called once.
    EXPECT_FALSE(lone->isWalking());
    EXPECT_EQ(lone->ends, 1);
}

TEST_F(KVEBaseSpriteTest, CostIsTheDistanceRoundedUp)
{
    const struct {
        float ax, ay, bx, by;
        // The diagonal (0, 0) to (1, 1) is about 1.41 long and costs 2, while an exact length such
        // as 5 for (3, 4) isn't raised. The last case runs backwards, so the sign of the
        // difference must not matter.
        int cost;
    } cases[] = {{0, 0, 1, 1, 2}, {0, 0, 3, 4, 5}, {2, 2, 2, 2, 0}, {0, 0, 0, 1, 1}, {5, 1, 1, 1, 4}};
    for (const auto& c : cases) {
        auto* a = KVEShortestPathStep::createWithPosition(sg::SGPoint(c.ax, c.ay));
        auto* b = KVEShortestPathStep::createWithPosition(sg::SGPoint(c.bx, c.by));
        EXPECT_EQ(figure->costBetweenSteps(a, b), c.cost);
    }
    EXPECT_FLOAT_EQ(figure->distanceSquared(sg::SGPoint(1, 1), sg::SGPoint(4, 5)), 25);
}

TEST_F(KVEBaseSpriteTest, PointsAreForwardedToTheOwner)
{
    figure->forwardPointWithFlag(sg::SGPoint(3, 4));
    figure->forwardPoint(sg::SGPoint(5, 6));
    ASSERT_EQ(owner.flagged.size(), 1u);
    EXPECT_FALSE(owner.lastFlag);
    ASSERT_EQ(owner.plain.size(), 1u);
    EXPECT_FLOAT_EQ(owner.plain[0].y, 6);
    figure->setTileX(7);
    figure->setTileY(9);
    EXPECT_FLOAT_EQ(figure->getTilePosition().x, 7);
    EXPECT_FLOAT_EQ(figure->getTilePosition().y, 9);
    figure->hideNode();
    EXPECT_FALSE(figure->getNode()->isVisible());
}

TEST(KVEArrayTest, LooksStepsUpByTheirTile)
{
    KVEArray* list = KVEArray::create();
    list->addObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(1, 2)));
    list->addObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(3, 4)));
    // The probe is a separate object on the same tile as the second step, so finding it at index 1
    // shows that tiles are compared and not pointers.
    auto* probe = KVEShortestPathStep::createWithPosition(sg::SGPoint(3, 4));
    EXPECT_EQ(list->indexOfObject(probe), 1);
    EXPECT_TRUE(list->containsObject(probe));
    // The same numbers swapped are a different tile and must not match.
    EXPECT_FALSE(list->containsObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(4, 3))));
    EXPECT_EQ(list->indexOfObject(nullptr), -1);
}

}  // namespace
