#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenLayoutCheck.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"

namespace {

// The gauge rule of the letter check: a line of text touching a gauge's bar
// it is not written on is a fault, unless a solid picture drawn after the
// gauge and before the line hides the gauge all around the letters (the line
// is written on that picture).
class LetterCheckGaugeTest : public sgtest::ScreenTest {
protected:
    // Where the cover stands against the line of text.
    enum class Cover { None, Between, UnderTheGauge, Translucent, LeavesAnEdge, AnotherGauge };

    std::vector<std::string> gaugeFaults(Cover cover, float gapAfterGauge)
    {
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* gauge = sg::SGSprite::createWithSpriteFrameName("main_hud_green_progress.png");
        EXPECT_NE(gauge, nullptr);
        if (gauge == nullptr) {
            return {"no gauge frame"};
        }
        gauge->setAnchorPoint(sg::SGPoint(0, 0));
        gauge->setPosition(sg::SGPoint(100, 100));
        root->addChild(gauge, 1);
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create("Fuel 80", "fonts/kv2_body_small_white.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(100 + gauge->getContentSize().width + gapAfterGauge, 104));
        root->addChild(label, 3);

        const sg::SGRect box = screentest::worldBox(label);
        const char* frame = cover == Cover::AnotherGauge ? "main_hud_red_progress.png" : "textarea_bg6.png";
        if (cover != Cover::None) {
            sg::SGSprite* panel = sg::SGSprite::createWithSpriteFrameName(frame);
            // Four points round the line's box, or short of its left edge.
            const float left = cover == Cover::LeavesAnEdge ? box.getMinX() + 3 : box.getMinX() - 4;
            const float width = box.getMaxX() + 4 - left;
            panel->setAnchorPoint(sg::SGPoint(0, 0));
            panel->setPosition(sg::SGPoint(left, box.getMinY() - 4));
            panel->setScaleX(width / panel->getContentSize().width);
            panel->setScaleY((box.size.height + 8) / panel->getContentSize().height);
            if (cover == Cover::Translucent) {
                panel->setOpacity(128);
            }
            root->addChild(panel, cover == Cover::UnderTheGauge ? 0 : 2);
        }
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::letterFaults(scene, root, 1.0f, sg::SGPoint(0, 0))) {
            if (fault.find(" touches ") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        scene->removeChild(root, true);
        return faults;
    }
};

TEST_F(LetterCheckGaugeTest, ALineOnTheGaugeIsAFaultUnlessASolidPictureBetweenHidesIt)
{
    struct Case {
        const char* name;
        Cover cover;
        float gap;
        bool fault;
    };
    const Case cases[] = {
        {"over the gauge's end, nothing between", Cover::None, -6.0f, true},
        {"just over the gauge's end", Cover::None, -2.0f, true},
        {"on a panel drawn over the gauge", Cover::Between, -6.0f, false},
        {"on a panel the gauge is drawn over", Cover::UnderTheGauge, -6.0f, true},
        {"on a see-through panel over the gauge", Cover::Translucent, -6.0f, true},
        {"on a panel short of the letters' edge", Cover::LeavesAnEdge, -6.0f, true},
        {"on another gauge's bar over the gauge", Cover::AnotherGauge, -6.0f, true},
        {"clear of the gauge", Cover::None, 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> faults = gaugeFaults(c.cover, c.gap);
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
    }
}

}  // namespace
