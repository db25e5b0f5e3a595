/*
 * Checks the scene node from its cached transforms and coordinate conversions to child order,
 * enter and exit notices, timers, actions and reference counts. Most tests build a small tree,
 * call the notices by hand in place of a running scene, and step the director's scheduler with
 * fixed times, so nothing depends on a real clock. Recording nodes write what reaches them into a
 * log owned by the test, and the order of its entries is what gets compared. The log is often
 * cleared just before the step under test, so that earlier notices do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/SGActionInterval.h"
#include "actions/SGActionManager.h"
#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "nodes/SGCamera.h"
#include "nodes/SGNode.h"
#include "platform/SGTouch.h"
#include "support/SGRecordingAction.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

// Records its notices, draws and updates into a shared log, by name.
class RecordingNode : public SGNode {
public:
    // The name and log are set before init(), and autorelease() gives the first reference to the
    // pool, so callers do not release the node. The log is borrowed and must outlive whatever is
    // still recorded into it. Null will do only for a node that is never told anything, because
    // record() dereferences it.
    static RecordingNode* create(const std::string& name, Log* log)
    {
        RecordingNode* node = new RecordingNode();
        node->m_name = name;
        node->m_log = log;
        node->init();
        node->autorelease();
        return node;
    }

    // The notices are recorded before the base call, because the base call passes them on to the
    // children. Recording afterwards would put a child's entry ahead of its parent's.
    void onEnter() override { record("enter"); SGNode::onEnter(); }
    void onEnterTransitionDidFinish() override { record("finish"); SGNode::onEnterTransitionDidFinish(); }
    void onExit() override { record("exit"); SGNode::onExit(); }
    void onExitTransitionDidStart() override { record("exitStart"); SGNode::onExitTransitionDidStart(); }
    void cleanup() override { record("cleanup"); SGNode::cleanup(); }
    void draw() override { record("draw"); }
    void update(float dt) override { record("update"); SGNode::update(dt); }
    // Has the signature a scheduled selector needs. Tests register it as a timer, next to
    // update(), to tell the two kinds of schedule apart in the log.
    void tick(float dt) { record("tick"); }

    // Exposes the base class's flag, so a test can tell whether a setter discarded the cached
    // transform, which the returned matrix alone would not show.
    bool transformDirty() const { return m_transformDirty; }

private:
    void record(const char* what) { m_log->push_back(m_name + ":" + what); }

    std::string m_name;
    Log* m_log = nullptr;
};

using sgtest::RecordingAction;

// Every test gets a fresh director and leaves nothing behind.
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    // Moves time on the director's scheduler by exactly dt. A node that was given another
    // scheduler is not reached by this.
    static void stepScheduler(float dt) { SGDirector::sharedDirector()->getScheduler()->update(dt); }
};

void expectTransform(const SGAffineTransform& t, const SGAffineTransform& expected, const std::string& label)
{
    // A quarter turn in float leaves a cosine of about 4e-8 instead of 0, so exact comparison
    // would fail on the rotated cases.
    constexpr float eps = 1e-4f;
    EXPECT_NEAR(t.a, expected.a, eps) << label;
    EXPECT_NEAR(t.b, expected.b, eps) << label;
    EXPECT_NEAR(t.c, expected.c, eps) << label;
    EXPECT_NEAR(t.d, expected.d, eps) << label;
    EXPECT_NEAR(t.tx, expected.tx, eps) << label;
    EXPECT_NEAR(t.ty, expected.ty, eps) << label;
}

void expectPoint(const SGPoint& p, float x, float y, const std::string& label)
{
    // Looser than the transform check: near 1100 neighbouring floats are already about 0.00012
    // apart, so a tolerance of 0.0001 would allow no rounding at all.
    EXPECT_NEAR(p.x, x, 1e-3f) << label;
    EXPECT_NEAR(p.y, y, 1e-3f) << label;
}

}  // namespace

TEST_F(NodeTest, NewNodeHasItsDefaults)
{
    SGNode* node = SGNode::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getZOrder(), 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getChildren(), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    // Minus one is also the tag that an untagged node reports, yet the lookup has to give null
    // here, where there is not even a child array to search.
    EXPECT_EQ(node->getChildByTag(-1), nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getScheduler(), SGDirector::sharedDirector()->getScheduler());
    EXPECT_EQ(node->getActionManager(), SGDirector::sharedDirector()->getActionManager());
    expectTransform(node->nodeToParentTransform(), SGAffineTransformIdentity, "identity");
}

// ---------------------------------------------------------------------------
// Transforms

TEST_F(NodeTest, NodeToParentTransformFollowsItsProperties)
{
    // The expected matrix is listed as a, b, c, d, tx, ty and maps a point to x' = a x + c y + tx,
    // y' = b x + d y + ty.
    struct Case {
        const char* label;
        SGPoint position;
        SGPoint anchor;
        SGSize size;
        float scaleX, scaleY;
        float rotationX, rotationY;
        float skewX, skewY;
        bool ignoreAnchor;
        SGAffineTransform expected;
    };
    // In the first row the anchor is (50, 25) in points, doubled by the scale to (100, 50), and
    // (10, 20) minus that gives (-90, -30). With the anchor ignored the position is first moved by
    // the unscaled anchor: (60, 45) minus (100, 50) gives (-40, -5). In the row turned about its
    // anchor, (5, 10) maps to (10, -5), so the offset is (-10, 5).
    const Case cases[] = {
        {"anchored and scaled", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, 0, 0, 0, false, {2, 0, 0, 2, -90, -30}},
        {"anchor ignored for position", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, 0, 0, 0, true, {2, 0, 0, 2, -40, -5}},
        {"non-uniform scale", {5, 5}, {0, 0}, {0, 0}, 2, 3, 0, 0, 0, 0, false, {2, 0, 0, 3, 5, 5}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, 90, 0, 0, false, {0, -1, 1, 0, 0, 0}},
        {"rotation about the anchor", {0, 0}, {0.5f, 0.5f}, {10, 20}, 1, 1, 90, 90, 0, 0, false, {0, -1, 1, 0, -10, 5}},
        {"rotation x only", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, 0, 0, 0, false, {1, 0, 1, 0, 0, 0}},
        {"skew x", {0, 0}, {0, 0}, {0, 0}, 1, 1, 0, 0, 45, 0, false, {1, 0, 1, 1, 0, 0}},
        {"skew y about the anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, 0, 0, 45, false, {1, 1, 0, 1, -5, -10}},
    };
    for (const Case& c : cases) {
        SGNode* node = SGNode::create();
        node->setPosition(c.position);
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        // The two rotations act on separate columns: X turns c and d, Y turns a and b. Equal
        // angles make an ordinary rotation, while 90 for X alone leaves a and b at 1 and 0.
        node->setRotationX(c.rotationX);
        node->setRotationY(c.rotationY);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        expectTransform(node->nodeToParentTransform(), c.expected, c.label);
        // The anchor point always lands on the position (or on position +
        // anchor in points when the anchor is ignored for position).
        if (c.skewX == 0 && c.skewY == 0) {
            const SGPoint anchorInParent =
                SGPointApplyAffineTransform(node->getAnchorPointInPoints(), node->nodeToParentTransform());
            const SGPoint expected = c.ignoreAnchor ? c.position + node->getAnchorPointInPoints() : c.position;
            expectPoint(anchorInParent, expected.x, expected.y, c.label);
        }
    }
}

TEST_F(NodeTest, AnchorPointInPointsFollowsSizeAndAnchor)
{
    RecordingNode* node = RecordingNode::create("n", nullptr);
    node->setContentSize(SGSize(100, 50));
    node->setAnchorPoint(SGPoint(0.5f, 0.5f));
    expectPoint(node->getAnchorPointInPoints(), 50, 25, "after anchor");
    node->setContentSize(SGSize(10, 20));
    expectPoint(node->getAnchorPointInPoints(), 5, 10, "after size");

    // Called for its side effect: it rebuilds the cached matrix and clears the dirty flag, so
    // whatever sets the flag later must be one of the setters below.
    node->nodeToParentTransform();
    ASSERT_FALSE(node->transformDirty());
    node->setAnchorPoint(SGPoint(0.5f, 0.5f));
    node->setContentSize(SGSize(10, 20));
    node->setVisible(false);
    node->setVertexZ(3);
    EXPECT_FALSE(node->transformDirty()) << "unchanged values and non-transform fields keep the cache";
    node->setPositionX(1);
    EXPECT_TRUE(node->transformDirty());
}

TEST_F(NodeTest, InverseTransformIsRecomputedAfterAChange)
{
    SGNode* node = SGNode::create();
    node->setPosition(SGPoint(10, 0));
    expectTransform(node->parentToNodeTransform(), {1, 0, 0, 1, -10, 0}, "first");
    // The first query has left an inverse in the cache. If the new scale did not discard it, tx
    // would still be -10 instead of -10 / 2 = -5.
    node->setScale(2);
    expectTransform(node->parentToNodeTransform(), {0.5f, 0, 0, 0.5f, -5, 0}, "after scale");
}

TEST_F(NodeTest, WorldConversionsConcatenateTheParentChain)
{
    SGNode* root = SGNode::create();
    SGNode* parent = SGNode::create();
    SGNode* child = SGNode::create();
    root->setPosition(SGPoint(1000, 0));
    parent->setPosition(SGPoint(100, 50));
    parent->setScale(2);
    child->setPosition(SGPoint(10, 10));
    child->setRotation(90);
    root->addChild(parent);
    parent->addChild(child);

    struct Case {
        SGPoint local;
        SGPoint world;
    };
    // Traced for (1, 0): the child's clockwise turn gives (0, -1) and its position (10, 9); the
    // parent doubles that to (20, 18) and moves it to (120, 68); the root adds 1000 to x, which
    // gives (1120, 68).
    const Case cases[] = {
        {{0, 0}, {1120, 70}},
        {{1, 0}, {1120, 68}},
        {{0, 1}, {1122, 70}},
        {{-3, 4}, {1128, 76}},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.local.x) + "," + std::to_string(c.local.y);
        expectPoint(child->convertToWorldSpace(c.local), c.world.x, c.world.y, "to world " + label);
        expectPoint(child->convertToNodeSpace(c.world), c.local.x, c.local.y, "to node " + label);
    }
    expectTransform(child->nodeToWorldTransform(), {0, -2, 2, 0, 1120, 70}, "node to world");
    expectTransform(child->worldToNodeTransform(), SGAffineTransformInvert({0, -2, 2, 0, 1120, 70}), "world to node");
}

TEST_F(NodeTest, TouchesAreConvertedFromWindowToNodeSpace)
{
    SGDirector::sharedDirector()->setWinSize(SGSize(1600, 900));
    SGNode* node = SGNode::create();
    node->setPosition(SGPoint(100, 800));
    SGTouch* touch = new SGTouch();
    touch->setTouchInfo(0, 110, 90, 0);  // window points, y down
    // In a window 900 points high, 90 from the top is 810 from the bottom. Taking away the node's
    // position (100, 800) leaves (10, 10).
    expectPoint(node->convertTouchToNodeSpace(touch), 10, 10, "touch");
    touch->release();
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContent)
{
    SGNode* node = SGNode::create();
    node->setContentSize(SGSize(10, 20));
    node->setPosition(SGPoint(100, 100));
    node->setRotation(90);
    // Turned clockwise, the corner (10, 20) goes to (20, -10), so the content spans 0 to 20 in x
    // and -10 to 0 in y. Adding the position gives the origin (100, 90) and a size of 20 by 10.
    const SGRect box = node->boundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 10, 1e-3f);
    EXPECT_NEAR(box.origin.x, 100, 1e-3f);
    EXPECT_NEAR(box.origin.y, 90, 1e-3f);
}

// ---------------------------------------------------------------------------
// Children: order, tags, removal

class ChildOrderTest : public NodeTest {
protected:
    // Q is added second but has the lowest z, so arrival order and draw order differ, and P and R
    // share a z so that arrival has to break the tie. The parent is never entered, which keeps
    // notices out of the log.
    void SetUp() override
    {
        parent = RecordingNode::create("parent", &log);
        p = RecordingNode::create("P", &log);
        q = RecordingNode::create("Q", &log);
        r = RecordingNode::create("R", &log);
        parent->addChild(p, 0);
        parent->addChild(q, -1);
        parent->addChild(r, 0);
    }

    // Besides returning the draws of this one visit, it makes the parent sort its children and
    // reset their arrival stamps. Some tests call it just for that.
    Log drawOrder()
    {
        log.clear();
        parent->visit();
        return log;
    }

    Log log;
    RecordingNode* parent = nullptr;
    RecordingNode* p = nullptr;
    RecordingNode* q = nullptr;
    RecordingNode* r = nullptr;
};

TEST_F(ChildOrderTest, VisitDrawsByZOrderThenArrival)
{
    EXPECT_EQ(drawOrder(), (Log{"Q:draw", "parent:draw", "P:draw", "R:draw"}));
    EXPECT_EQ(p->getOrderOfArrival(), 0u) << "a visit resets the arrival stamp";

    // The z stays the same, but the call gives P a fresh arrival stamp while R's was reset to 0 by
    // the visit, so P now comes after R.
    parent->reorderChild(p, 0);
    EXPECT_EQ(drawOrder(), (Log{"Q:draw", "parent:draw", "R:draw", "P:draw"}));

    // Goes through the parent, which marks the children for sorting. A z of 0 or more is drawn
    // after the parent, a negative one before it.
    q->setZOrder(5);
    EXPECT_EQ(drawOrder(), (Log{"parent:draw", "R:draw", "P:draw", "Q:draw"}));
}

TEST_F(ChildOrderTest, SettingZWithoutTheParentDoesNotResort)
{
    // Settles the first sort. Without it the children would still be waiting to be sorted, and the
    // z written next would be picked up by the pending sort.
    drawOrder();
    r->_setZOrder(-5);
    EXPECT_EQ(drawOrder(), (Log{"Q:draw", "parent:draw", "P:draw", "R:draw"}));
}

TEST_F(ChildOrderTest, InvisibleNodeSkipsItsSubtree)
{
    SGNode* grandChild = RecordingNode::create("G", &log);
    p->addChild(grandChild);
    p->setVisible(false);
    EXPECT_EQ(drawOrder(), (Log{"Q:draw", "parent:draw", "R:draw"}));
}

TEST_F(ChildOrderTest, ArrivalStampsIncreaseAcrossNodes)
{
    // The stamps are read before any visit, since a visit sets them back to 0. They come from one
    // counter shared by all nodes, so children of different parents can be compared.
    const unsigned int first = r->getOrderOfArrival();
    EXPECT_LT(q->getOrderOfArrival(), first);
    SGNode* other = SGNode::create();
    SGNode* late = SGNode::create();
    other->addChild(late);
    EXPECT_GT(late->getOrderOfArrival(), first);
    parent->reorderChild(q, -1);
    EXPECT_GT(q->getOrderOfArrival(), late->getOrderOfArrival());
}

TEST_F(NodeTest, TagsFindTheFirstChildInArrayOrder)
{
    SGNode* parent = SGNode::create();
    SGNode* a = SGNode::create();
    SGNode* b = SGNode::create();
    SGNode* c = SGNode::create();
    c->setTag(9);
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, 7);
    parent->addChild(c);
    EXPECT_EQ(a->getTag(), 7);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByTag(9), c) << "addChild keeps the child's own tag";
    EXPECT_EQ(parent->getChildByTag(3), nullptr);

    // Two children carry tag 7 and one call removes just the first, so b is found afterwards. The
    // unknown tag 3 below removes nothing, which leaves b and c.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), b);
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, RemovalReleasesTheChildAndClearsItsParent)
{
    SGNode* parent = SGNode::create();
    SGNode* child = SGNode::create();
    SGNode* stranger = SGNode::create();
    parent->addChild(child);
    // One reference belongs to the autorelease pool and one to the parent's child array.
    EXPECT_EQ(child->retainCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);

    // The stranger was never added here, so the request has to be ignored and the real child must
    // stay.
    parent->removeChild(stranger, true);
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->retainCount(), 1u) << "only the autorelease pool holds it now";
}

TEST_F(NodeTest, DestroyedParentLeavesItsChildrenWithoutParent)
{
    // Made with new and kept out of the pool, so the release() below drops the last reference and
    // destroys the parent at once. The child outlives it through the pool and would be left with a
    // dangling parent pointer if the destructor did not clear it.
    SGNode* parent = new SGNode();
    SGNode* child = SGNode::create();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->retainCount(), 1u);
}

// ---------------------------------------------------------------------------
// Notices

TEST_F(NodeTest, NoticesTravelDownTheChainInOrder)
{
    Log log;
    RecordingNode* root = RecordingNode::create("root", &log);
    RecordingNode* mid = RecordingNode::create("mid", &log);
    RecordingNode* leaf = RecordingNode::create("leaf", &log);
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(log.empty()) << "adding to a node that is not running sends nothing";

    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_TRUE(leaf->isRunning());
    root->onExitTransitionDidStart();
    root->onExit();
    EXPECT_FALSE(leaf->isRunning());
    root->cleanup();
    // The parent comes before its child in exit and cleanup too; the order does not unwind from
    // the leaf.
    EXPECT_EQ(log, (Log{"root:enter", "mid:enter", "leaf:enter", "root:finish", "mid:finish", "leaf:finish",
                        "root:exitStart", "mid:exitStart", "leaf:exitStart", "root:exit", "mid:exit", "leaf:exit",
                        "root:cleanup", "mid:cleanup", "leaf:cleanup"}));
}

// A child whose notice fails after its own part is done (a screen whose
// entering reads a file that cannot be read) ends its own call alone: the
// children after it are still told, the failure still reaches the caller,
// and a node added later to a sibling enters with it (it never entered: a
// box laid on the sibling showed no words and took no touch).
TEST_F(NodeTest, AChildsFailingNoticeStillReachesItsSiblingsAndIsRaised)
{
    // Built without create(), so its m_log stays null. That is why every notice override calls
    // SGNode directly: the RecordingNode versions would dereference the null log.
    class FailingNode : public RecordingNode {
    public:
        explicit FailingNode(std::string failsAt) : m_failsAt(std::move(failsAt)) {}
        // The base call goes first, so the node has already changed its own state when the
        // exception leaves it.
        void onEnter() override { SGNode::onEnter(); fail("enter"); }
        void onEnterTransitionDidFinish() override { SGNode::onEnterTransitionDidFinish(); fail("finish"); }
        void onExitTransitionDidStart() override { SGNode::onExitTransitionDidStart(); fail("exitStart"); }
        void onExit() override { SGNode::onExit(); fail("exit"); }
        void cleanup() override { SGNode::cleanup(); }

    private:
        void fail(const char* notice)
        {
            if (m_failsAt == notice) {
                throw std::runtime_error(std::string("failed at ") + notice);
            }
        }
        std::string m_failsAt;
    };
    struct Case {
        const char* failsAt;
        const char* siblingTold;
    };
    for (const Case& c : {Case{"enter", "sibling:enter"}, Case{"finish", "sibling:finish"},
                          Case{"exitStart", "sibling:exitStart"}, Case{"exit", "sibling:exit"}}) {
        SCOPED_TRACE(c.failsAt);
        Log log;
        RecordingNode* root = RecordingNode::create("root", &log);
        auto* failing = new FailingNode(c.failsAt);
        failing->init();
        failing->autorelease();
        RecordingNode* sibling = RecordingNode::create("sibling", &log);
        RecordingNode* leaf = RecordingNode::create("leaf", &log);
        root->addChild(failing);
        root->addChild(sibling);
        sibling->addChild(leaf);
        root->schedule(schedule_selector(RecordingNode::tick));
        const auto notices = {&SGNode::onEnter, &SGNode::onEnterTransitionDidFinish,
                              &SGNode::onExitTransitionDidStart, &SGNode::onExit};
        const char* names[] = {"enter", "finish", "exitStart", "exit"};
        int index = 0;
        // Runs the notices in their normal order up to the failing one, so each case reaches its
        // failure from a properly entered tree. The names array must stay in step with the list of
        // notices.
        for (void (SGNode::*notice)() : notices) {
            if (std::string(names[index++]) == c.failsAt) {
                EXPECT_THROW((root->*notice)(), std::runtime_error) << "the failure reaches the caller";
                break;
            }
            (root->*notice)();
        }
        EXPECT_NE(std::find(log.begin(), log.end(), c.siblingTold), log.end()) << "the sibling was told";
        // Compared with the root because the right answer depends on the case: a tree that failed
        // on entering is running, one that failed on exit is not.
        EXPECT_EQ(sibling->isRunning(), root->isRunning());
        EXPECT_EQ(leaf->isRunning(), root->isRunning());
        if (std::string(c.failsAt) == "enter") {
            log.clear();
            stepScheduler(0.1f);  // the timer only starts
            stepScheduler(0.1f);
            EXPECT_EQ(log, (Log{"root:tick"})) << "the parent's timers run";
            RecordingNode* box = RecordingNode::create("box", &log);
            sibling->addChild(box);
            EXPECT_TRUE(box->isRunning()) << "a node added to the sibling enters";
        }
        // Needed where the failure came before the exit. The failing node lets this call pass,
        // since it throws at one notice name only.
        if (root->isRunning()) {
            root->onExit();
        }
        // The root's tick timer writes into a log that ends with this pass of the loop, so the
        // timer has to be dropped first.
        root->cleanup();
    }
}

TEST_F(NodeTest, AddingToARunningNodeEntersTheSubtreeAtOnce)
{
    Log log;
    RecordingNode* root = RecordingNode::create("root", &log);
    root->onEnter();
    RecordingNode* branch = RecordingNode::create("branch", &log);
    RecordingNode* leaf = RecordingNode::create("leaf", &log);
    branch->addChild(leaf);
    log.clear();
    // The whole subtree enters before the first finish notice is sent, so a node may count on its
    // descendants running once it is told that the transition finished.
    root->addChild(branch);
    EXPECT_EQ(log, (Log{"branch:enter", "leaf:enter", "branch:finish", "leaf:finish"}));
}

TEST_F(NodeTest, RemovingARunningChildSendsItsNotices)
{
    struct Case {
        bool cleanup;
        Log expected;
    };
    const Case cases[] = {
        {true, {"child:exitStart", "child:exit", "child:cleanup"}},
        {false, {"child:exitStart", "child:exit"}},
    };
    for (const Case& c : cases) {
        Log log;
        RecordingNode* root = RecordingNode::create("root", &log);
        RecordingNode* child = RecordingNode::create("child", &log);
        root->addChild(child);
        root->onEnter();
        std::vector<float> fractions;
        // Ten seconds is far longer than the steps taken here, so the action cannot end by itself
        // and an empty list really means that it did not run.
        child->runAction(RecordingAction::create(10, &fractions));
        // The test holds its own reference so the child stays valid while it has no parent; the
        // release() at the end of the pass matches it.
        child->retain();
        log.clear();
        root->removeChild(child, c.cleanup);
        EXPECT_EQ(log, c.expected) << "cleanup " << c.cleanup;
        EXPECT_FALSE(child->isRunning());
        fractions.clear();
        stepScheduler(0.1f);
        EXPECT_TRUE(fractions.empty()) << "a removed child's actions do not run";
        // Without cleanup the action is kept, paused, and resumes on re-entry.
        root->addChild(child);
        stepScheduler(0.1f);
        EXPECT_EQ(fractions.size(), c.cleanup ? 0u : 1u) << "cleanup " << c.cleanup;
        child->release();
        root->onExit();
    }
}

TEST_F(NodeTest, RemoveAllChildrenNotifiesEachInArrayOrder)
{
    Log log;
    RecordingNode* root = RecordingNode::create("root", &log);
    root->addChild(RecordingNode::create("a", &log));
    root->addChild(RecordingNode::create("b", &log));
    root->onEnter();
    log.clear();
    // Each child receives its full set of notices before the next one is touched, rather than one
    // notice going round to every child.
    root->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(log, (Log{"a:exitStart", "a:exit", "a:cleanup", "b:exitStart", "b:exit", "b:cleanup"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->removeAllChildren();
    root->onExit();
}

// ---------------------------------------------------------------------------
// Scheduler and actions through the node

TEST_F(NodeTest, UpdatesTimersAndActionsRunOnlyWhileRunning)
{
    Log log;
    std::vector<float> fractions;
    RecordingNode* node = RecordingNode::create("n", &log);
    // Registering before the node has entered is allowed: the update, the timer and the action are
    // kept paused until onEnter() resumes them.
    node->scheduleUpdate();
    node->schedule(schedule_selector(RecordingNode::tick));
    node->runAction(RecordingAction::create(1.0f, &fractions));

    stepScheduler(0.25f);
    stepScheduler(0.25f);
    EXPECT_TRUE(log.empty()) << "created paused: the node is not running";
    EXPECT_TRUE(fractions.empty());

    node->onEnter();
    log.clear();
    stepScheduler(0.25f);  // first tick of the action, the timer only starts
    stepScheduler(0.25f);
    // Two steps give two updates but one tick, because the timer uses its first step to start
    // counting. Within the second step the update comes before the timer.
    EXPECT_EQ(log, (Log{"n:update", "n:update", "n:tick"}));
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_FLOAT_EQ(fractions[0], 0.0f);
    EXPECT_FLOAT_EQ(fractions[1], 0.25f);

    node->onExit();
    log.clear();
    stepScheduler(0.25f);
    EXPECT_TRUE(log.empty()) << "paused again after exit";
    EXPECT_EQ(fractions.size(), 2u);

    // The step taken while the node was out does not count: 0.25 before the exit plus 0.25 now
    // makes 0.5, not 0.75.
    node->onEnter();
    stepScheduler(0.25f);
    EXPECT_FLOAT_EQ(fractions.back(), 0.5f) << "the action continues where it stood";

    // The node is still running here, so the silence that follows comes from removing the
    // registrations and not from a pause.
    node->unscheduleUpdate();
    node->unschedule(schedule_selector(RecordingNode::tick));
    node->stopAllActions();
    log.clear();
    fractions.clear();
    stepScheduler(0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fractions.empty());
    node->onExit();
}

TEST_F(NodeTest, CleanupStopsActionsAndSchedulesOfTheSubtree)
{
    Log log;
    std::vector<float> fractions;
    RecordingNode* root = RecordingNode::create("root", &log);
    RecordingNode* child = RecordingNode::create("child", &log);
    root->addChild(child);
    root->onEnter();
    child->scheduleUpdate();
    child->runAction(RecordingAction::create(1.0f, &fractions));
    // Cleanup is called on the root without an exit first. The child is therefore not paused, and
    // the empty log shows that its schedules and actions were really removed.
    root->cleanup();
    log.clear();
    stepScheduler(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fractions.empty());
    root->onExit();
}

TEST_F(NodeTest, StopActionByTagRemovesOnlyThatAction)
{
    SGNode* node = SGNode::create();
    node->onEnter();
    std::vector<float> tagged;
    std::vector<float> untagged;
    // runAction() returns the action it was given, which lets the tag be set after the start. It
    // is stopped before the first step, so it never records a fraction.
    node->runAction(RecordingAction::create(1.0f, &tagged))->setTag(4);
    node->runAction(RecordingAction::create(1.0f, &untagged));
    node->stopActionByTag(4);
    stepScheduler(0.1f);
    EXPECT_TRUE(tagged.empty());
    EXPECT_EQ(untagged.size(), 1u);
    // A null action is accepted and handed back as null, so a caller that chains on the result
    // must check it first.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    node->onExit();
    node->cleanup();
}

TEST_F(NodeTest, ChangingTheSchedulerDropsTheOldRegistrations)
{
    Log log;
    RecordingNode* node = RecordingNode::create("n", &log);
    node->onEnter();
    node->scheduleUpdate();
    log.clear();
    SGScheduler* mine = new SGScheduler();
    node->setScheduler(mine);
    // The node holds its own reference to the new scheduler, so the test can give up the one it
    // got from new and still use the pointer below.
    mine->release();
    EXPECT_EQ(node->getScheduler(), mine);
    stepScheduler(0.1f);
    EXPECT_TRUE(log.empty()) << "the director's scheduler no longer updates the node";
    // Registrations are dropped by the change and not carried over, so the update has to be asked
    // for again on the new scheduler.
    node->scheduleUpdate();
    mine->update(0.1f);
    EXPECT_EQ(log, (Log{"n:update"}));
    node->onExit();
    node->cleanup();
}

TEST_F(NodeTest, CameraIsCreatedOnFirstUseAndLeavesTheVisitUnchanged)
{
    SGNode* node = SGNode::create();
    node->setContentSize(SGSize(10, 10));
    node->setAnchorPoint(SGPoint(0.5f, 0.5f));
    SGCamera* camera = node->getCamera();
    ASSERT_NE(camera, nullptr);
    // The same camera must come back each time; a new one per call would lose whatever was set on
    // the first.
    EXPECT_EQ(node->getCamera(), camera);
    node->visit();  // pure matrix work, no GL
}

TEST_F(NodeTest, UserObjectAndGridAreRetained)
{
    SGNode* node = SGNode::create();
    SGObject* first = new SGObject();
    SGObject* second = new SGObject();
    node->setUserObject(first);
    node->setGrid(second);
    EXPECT_EQ(first->retainCount(), 2u);
    // Replacing the user object releases the old one, which leaves the test's reference alone. The
    // second object now counts three: the test, the grid and the user object.
    node->setUserObject(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 3u);
    first->release();
    second->release();
}

TEST_F(NodeTest, ScriptHandlersAreOnlyStored)
{
    SGNode* node = SGNode::create();
    node->registerScriptHandler(12);
    EXPECT_EQ(node->getScriptHandler(), 12);
    node->unregisterScriptHandler();
    // Zero is the value that stands for no handler.
    EXPECT_EQ(node->getScriptHandler(), 0);
}
