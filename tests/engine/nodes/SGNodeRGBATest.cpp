/*
 * Checks how colour and opacity pass from a node to its children. Each test builds a small tree,
 * sets real values and compares the displayed values that result. A cascade is pushed down when a
 * node with its flag on is given a new value, so the order of the setter calls decides the
 * outcome. The fade test drives the same path through an action and the director's scheduler,
 * which is why the shared director is purged after each test.
 */
#include <gtest/gtest.h>

#include "actions/SGActionManager.h"
#include "actions/SGFadeOut.h"
#include "actions/SGScheduler.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"
#include "nodes/SGNodeRGBA.h"
#include "nodes/SGRGBAProtocol.h"

using namespace sg;

namespace {

constexpr sgColor3B kWhite{255, 255, 255};

class NodeRGBATest : public ::testing::Test {
protected:
    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    // A colour node with both cascades set as asked, added under parent.
    static SGNodeRGBA* colourNode(SGNode* parent, bool cascadeColor, bool cascadeOpacity)
    {
        SGNodeRGBA* node = SGNodeRGBA::create();
        node->setCascadeColorEnabled(cascadeColor);
        node->setCascadeOpacityEnabled(cascadeOpacity);
        if (parent != nullptr) {
            parent->addChild(node);
        }
        return node;
    }
};

}  // namespace

TEST_F(NodeRGBATest, ANewNodeIsOpaqueWhiteAndDoesNotCascade)
{
    SGNodeRGBA* node = SGNodeRGBA::create();
    EXPECT_EQ(node->getColor(), kWhite);
    EXPECT_EQ(node->getDisplayedColor(), kWhite);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    node->setOpacityModifyRGB(true);
    EXPECT_FALSE(node->isOpacityModifyRGB());

    SGNode* asNode = node;
    // The cast starts from a plain SGNode pointer so that it is a real run-time lookup. From an
    // SGNodeRGBA pointer it would be a simple conversion to a base and prove nothing.
    EXPECT_NE(dynamic_cast<SGRGBAProtocol*>(asNode), nullptr);
    EXPECT_EQ(dynamic_cast<SGRGBAProtocol*>(SGNode::create()), nullptr);
}

TEST_F(NodeRGBATest, OpacityCascadesAsTruncatedProducts)
{
    struct Case {
        const char* name;
        uint8_t childReal;
        bool childCascades;
        uint8_t childSetsOwn;  // 0: the child's opacity is not set again
        uint8_t expectedDisplayed;
    };
    const Case cases[] = {
        {"opaque child takes the parent's", 255, false, 0, 128},
        {"100 x 128 / 255 truncated", 100, false, 0, 50},
        {"a cascading child multiplies its own new opacity", 255, true, 200, 100},
        {"a non-cascading child shows its own value", 255, false, 200, 200},
    };
    for (const Case& c : cases) {
        SGNodeRGBA* parent = colourNode(nullptr, false, true);
        SGNodeRGBA* child = colourNode(parent, false, c.childCascades);
        child->setOpacity(c.childReal);
        parent->setOpacity(128);
        if (c.childSetsOwn != 0) {
            // This second set comes after the parent's, and the child's own flag decides whether
            // the parent still counts: with it on, 200 x 128 / 255 = 100.39 shows as 100; with it
            // off, 200 shows unchanged.
            child->setOpacity(c.childSetsOwn);
        }
        EXPECT_EQ(child->getDisplayedOpacity(), c.expectedDisplayed) << c.name;
        EXPECT_EQ(child->getOpacity(), c.childSetsOwn != 0 ? c.childSetsOwn : c.childReal) << c.name;
        EXPECT_EQ(parent->getDisplayedOpacity(), 128) << c.name;
    }
}

TEST_F(NodeRGBATest, ColourCascadesPerChannelThroughATreeAndStopsAtAPlainNode)
{
    SGNodeRGBA* top = colourNode(nullptr, true, false);
    SGNodeRGBA* middle = colourNode(top, true, false);
    SGNodeRGBA* leaf = colourNode(middle, false, false);
    SGNode* plain = SGNode::create();
    middle->addChild(plain);
    SGNodeRGBA* behindPlain = colourNode(plain, true, false);
    SGNodeRGBA* outsider = colourNode(top, false, false);  // does not cascade further, but is tinted

    middle->setColor(sgColor3B{255, 128, 0});
    leaf->setColor(sgColor3B{200, 200, 200});
    // The top is set last, so one call has to carry its tint down over values already in place.
    // The middle becomes 255 x 128 / 255 = 128, 128 x 255 / 255 = 128 and 0; the leaf is then
    // multiplied by the middle's displayed colour, not by its real one.
    top->setColor(sgColor3B{128, 255, 51});

    EXPECT_EQ(top->getDisplayedColor(), (sgColor3B{128, 255, 51}));
    EXPECT_EQ(middle->getDisplayedColor(), (sgColor3B{128, 128, 0}));
    // 200 x 128 / 255 = 100.39, 200 x 128 / 255, 200 x 0 / 255.
    EXPECT_EQ(leaf->getDisplayedColor(), (sgColor3B{100, 100, 0}));
    EXPECT_EQ(leaf->getColor(), (sgColor3B{200, 200, 200}));
    EXPECT_EQ(behindPlain->getDisplayedColor(), kWhite) << "a node without colour stops the cascade";
    EXPECT_EQ(outsider->getDisplayedColor(), (sgColor3B{128, 255, 51}));
}

TEST_F(NodeRGBATest, ANodeThatDoesNotCascadeLeavesItsChildrenAlone)
{
    SGNodeRGBA* parent = colourNode(nullptr, false, false);
    SGNodeRGBA* child = colourNode(parent, true, true);
    parent->setColor(sgColor3B{10, 20, 30});
    parent->setOpacity(10);
    EXPECT_EQ(parent->getDisplayedColor(), (sgColor3B{10, 20, 30}));
    EXPECT_EQ(child->getDisplayedColor(), kWhite);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    // A child that cascades takes nothing from a parent that does not.
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(NodeRGBATest, EnablingACascadeChangesNothingUntilTheNextSet)
{
    SGNodeRGBA* parent = colourNode(nullptr, false, false);
    SGNodeRGBA* child = colourNode(parent, false, false);
    parent->setColor(sgColor3B{0, 0, 0});
    // Black was set while the flag was off. Turning the flag on does not push it down; the child
    // stays white until the parent's next set.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), kWhite);
    parent->setColor(sgColor3B{51, 51, 51});
    EXPECT_EQ(child->getDisplayedColor(), (sgColor3B{51, 51, 51}));
}

TEST_F(NodeRGBATest, AFadeOfAPanelFadesEverythingInIt)
{
    SGNode* root = SGNode::create();
    // Entered by hand, so that the panel added below starts running at once; the action of a node
    // that is not running stays paused.
    root->onEnter();
    SGNodeRGBA* panel = colourNode(root, false, true);
    SGNodeRGBA* label = colourNode(panel, false, true);
    SGNodeRGBA* icon = colourNode(label, false, false);
    icon->setOpacity(100);
    panel->runAction(SGFadeOut::create(1));
    SGScheduler* scheduler = SGDirector::sharedDirector()->getScheduler();
    // The first step only starts the action at time zero, so the icon still shows 100 x 255 / 255
    // = 100. The second reaches half the fade, 255 x 0.5 = 127.5, cut to 127, and the third
    // reaches the end.
    scheduler->update(0.5f);
    EXPECT_EQ(icon->getDisplayedOpacity(), 100);
    scheduler->update(0.5f);
    EXPECT_EQ(panel->getDisplayedOpacity(), 127);
    EXPECT_EQ(label->getDisplayedOpacity(), 127);
    EXPECT_EQ(icon->getDisplayedOpacity(), 49);  // 100 x 127 / 255 = 49.8
    EXPECT_EQ(icon->getOpacity(), 100);
    scheduler->update(0.5f);
    EXPECT_EQ(icon->getDisplayedOpacity(), 0);
    root->onExit();
}
