/*
 * Checks actions that finish in one step: visibility changes, removal of a node and callbacks.
 * Nothing happens when such an action is handed to a node; the next frame applies it and drops it
 * from the running actions. The fixture owns one recorder that logs the callbacks it receives, and
 * the callback actions hold references to it, which one test follows count by count. Others cover
 * a node removed by its own action, with or without cleanup of the rest, as well as copies and
 * reverses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <vector>

#include "NodeActionsTestSupport.h"
#include "actions/SGCallFunc.h"
#include "actions/SGCallFuncN.h"
#include "actions/SGCallFuncND.h"
#include "actions/SGFadeOut.h"
#include "actions/SGHide.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "actions/SGShow.h"
#include "support/SGTypeInfo.h"

using namespace sg;
using nodeactionstest::CallRecorder;
using nodeactionstest::NodeActionTest;

namespace {

class InstantActionTest : public NodeActionTest {
protected:
    void SetUp() override
    {
        NodeActionTest::SetUp();
        recorder = new CallRecorder();
    }
    void TearDown() override
    {
        recorder->release();
        NodeActionTest::TearDown();
    }

    CallRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(InstantActionTest, ShowAndHideApplyInTheirFirstFrameAndReverseEachOther)
{
    struct Case {
        const char* name;
        std::function<SGActionInstant*()> make;
        bool visibleBefore;
        bool visibleAfter;
        // type_info cannot be copied, so the row keeps a reference; the object behind typeid lives
        // until the program ends.
        const std::type_info& reverseType;
    };
    const Case cases[] = {
        {"show", [] { return SGShow::create(); }, false, true, typeid(SGHide)},
        {"hide", [] { return SGHide::create(); }, true, false, typeid(SGShow)},
    };
    for (const Case& c : cases) {
        SGNodeRGBA* node = addNode();
        node->setVisible(c.visibleBefore);
        SGActionInstant* action = c.make();
        EXPECT_EQ(action->getDuration(), 0.0f) << c.name;
        node->runAction(action);
        EXPECT_EQ(node->isVisible(), c.visibleBefore) << c.name << ": nothing before the frame";
        frame(0.016f);
        EXPECT_EQ(node->isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(runningActions(node), 0u) << c.name << ": removed in the same frame";

        // The action has left the running set but is still used here, so the test depends on its
        // pending autorelease reference outlasting the frame.
        SGFiniteTimeAction* reversed = action->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(typeid(*reversed), c.reverseType) << c.name;
        SGObject* copy = action->copy();
        EXPECT_EQ(typeid(*copy), typeid(*action)) << c.name;
        copy->release();
    }
}

TEST_F(InstantActionTest, RemoveSelfRemovesTheNodeWithOrWithoutItsActions)
{
    for (bool cleanup : {true, false}) {
        SGNodeRGBA* parent = addNode();
        SGNodeRGBA* child = SGNodeRGBA::create();
        parent->addChild(child);
        // Removal takes away the parent's reference, so the test holds its own to inspect the
        // child afterwards.
        child->retain();
        // A ten-second move cannot finish within the single short frame, so whether it is still
        // there shows what cleanup did.
        child->runAction(SGMoveBy::create(10, SGPoint(1, 1)));
        child->runAction(SGRemoveSelf::create(cleanup));
        frame(0.016f);
        EXPECT_EQ(child->getParent(), nullptr) << cleanup;
        EXPECT_EQ(parent->getChildrenCount(), 0u) << cleanup;
        EXPECT_FALSE(child->isRunning()) << cleanup;
        // Without cleanup the node keeps its other action (paused).
        EXPECT_EQ(runningActions(child), cleanup ? 0u : 1u) << cleanup;
        // Without cleanup the move is still registered for the child, so it is cleared before the
        // test gives up its reference.
        child->stopAllActions();
        child->release();
    }

    // The reverse is another removal with the same cleanup flag; it does not put the node back.
    auto* reversed = dynamic_cast<SGRemoveSelf*>(SGRemoveSelf::create(false)->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FALSE(reversed->isNeedCleanUp());
    auto* copy = static_cast<SGRemoveSelf*>(SGRemoveSelf::create(false)->copy()->autorelease());
    EXPECT_FALSE(copy->isNeedCleanUp());
}

TEST_F(InstantActionTest, ASequenceThatRemovesItsOwnNodeEndsSafely)
{
    SGNodeRGBA* parent = addNode();
    SGNodeRGBA* child = SGNodeRGBA::create();
    parent->addChild(child);
    // The first frame applies progress 0, the second 0.5 (opacity 127.5, truncated to 127) and the
    // third 1. In that third frame the sequence also reaches the removal, whose cleanup stops the
    // sequence while it is still inside its own update.
    child->runAction(SGSequence::create(SGFadeOut::create(1), SGRemoveSelf::create(true), nullptr));
    frame(0.5f);
    frame(0.5f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(child->getOpacity(), 127);
    frame(0.5f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The node is gone with its actions; further frames touch nothing of it.
    frames(3, 0.5f);
}

TEST_F(InstantActionTest, CallFunctionsRunOnceWithTheRunningNodeAndTheirData)
{
    int payload = 5;
    SGNodeRGBA* node = addNode();
    node->runAction(SGCallFunc::create(recorder, callfunc_selector(CallRecorder::called)));
    node->runAction(SGCallFuncN::create(recorder, callfuncN_selector(CallRecorder::calledWithNode)));
    node->runAction(SGCallFuncND::create(recorder, callfuncND_selector(CallRecorder::calledWithData), &payload));
    EXPECT_TRUE(recorder->calls.empty());
    frame(0.016f);
    ASSERT_EQ(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls[0].what, "plain");
    EXPECT_EQ(recorder->calls[1].what, "node");
    EXPECT_EQ(recorder->calls[1].node, node) << "the node that runs it, not the selector target";
    EXPECT_EQ(recorder->calls[2].what, "data");
    EXPECT_EQ(recorder->calls[2].node, node);
    EXPECT_EQ(recorder->calls[2].data, &payload);
    EXPECT_EQ(runningActions(node), 0u);
    frames(2, 0.016f);
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(InstantActionTest, CallFunctionsWithoutAFunctionOrObjectDoNothing)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGCallFunc::create(recorder, nullptr));
    node->runAction(SGCallFuncN::create(recorder, nullptr));
    node->runAction(SGCallFuncND::create(recorder, nullptr, nullptr));
    // Here the selector is valid but the object is null; the action must still complete without a
    // call.
    node->runAction(SGCallFunc::create(nullptr, callfunc_selector(CallRecorder::called)));
    frame(0.016f);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(runningActions(node), 0u);
}

TEST_F(InstantActionTest, CallFunctionsKeepTheirObjectAliveUntilTheyAreDestroyed)
{
    EXPECT_EQ(recorder->retainCount(), 1u);
    // One reference belongs to the fixture and one to this action. The copy and the reverse each
    // add another, up to four.
    auto* action = SGCallFuncND::create(recorder, callfuncND_selector(CallRecorder::calledWithData), this);
    action->retain();
    EXPECT_EQ(recorder->retainCount(), 2u);

    auto* copy = static_cast<SGCallFuncND*>(action->copy());
    EXPECT_EQ(recorder->retainCount(), 3u);
    EXPECT_EQ(copy->getTargetCallback(), recorder);
    EXPECT_EQ(copy->getData(), this);
    auto* reversed = action->reverse();
    EXPECT_EQ(typeid(*reversed), typeid(SGCallFuncND));
    EXPECT_EQ(recorder->retainCount(), 4u);

    // A new selector target is retained before the old one is released.
    auto* other = new CallRecorder();
    copy->initWithTarget(other);
    EXPECT_EQ(other->retainCount(), 2u);
    EXPECT_EQ(recorder->retainCount(), 3u);
    // If the release came first, an object held only by this action would be destroyed before it
    // could be retained again.
    copy->initWithTarget(other);
    EXPECT_EQ(other->retainCount(), 2u) << "setting the same object again keeps one reference";
    copy->release();
    EXPECT_EQ(other->retainCount(), 1u);
    other->release();

    SGNodeRGBA* node = addNode();
    node->runAction(action);
    frame(0.016f);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].data, this);
    action->release();
    // Three remain: the fixture's, the original's and its reverse's. The release above only undid
    // the explicit retain.
    EXPECT_EQ(recorder->retainCount(), 3u) << "the reverse and the autoreleased original are still pending";
}

TEST_F(InstantActionTest, TheNodeCallFunctionsNameTheirClass)
{
    auto* withNode = SGCallFuncN::create(recorder, nullptr);
    auto* withData = SGCallFuncND::create(recorder, nullptr, nullptr);
    EXPECT_EQ(withNode->getClassTypeInfo(), hashSoundPath("SGCallFuncN"));
    EXPECT_EQ(withData->getClassTypeInfo(), hashSoundPath("SGCallFuncND"));
    // Two equal hashes would still satisfy the checks above, so the difference is tested on its
    // own.
    EXPECT_NE(withNode->getClassTypeInfo(), withData->getClassTypeInfo());
}
