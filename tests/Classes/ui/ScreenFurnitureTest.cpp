/*
 * Checks the pieces that the interface builder adds around screens: fitted pictures, tiled
 * backgrounds, menu borders and icon buttons. Pictures of a known size are written to a scratch
 * folder first, so that scales can be worked out by hand, while borders and buttons use the game's
 * own images. Most checks read position, anchor and scale from the nodes that the builder has put
 * under a fresh parent.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestImages.h"
#include "Classes/ui/KitBuilder.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kittest::Builder;

class ScreenFurnitureTest : public sgtest::ScreenTest {
protected:
    // A grey picture of the size, written into the test's scratch folder.
    std::string picture(uint32_t width, uint32_t height)
    {
        sgtest::PngSpec spec;
        spec.width = width;
        spec.height = height;
        // One byte for each pixel. The cast makes the product a size_t, so it is not worked out in
        // 32 bits.
        spec.rows.assign(static_cast<size_t>(width) * height, 128);
        // The size is part of the folder name, so pictures of different sizes do not replace each
        // other.
        const std::string folder = sgtest::freshScratchFolder("furniture_" + std::to_string(width) + "x" +
                                                              std::to_string(height));
        const std::string path = folder + "/picture.png";
        sgtest::writeBytes(path, sgtest::encodePng(spec));
        return path;
    }

    Builder builder;
};

TEST_F(ScreenFurnitureTest, FittedPicturesCoverTheirBox)
{
    struct Case {
        uint32_t width, height;
        float scale;
    };
    // Wider box: scaled to the width; narrower box: the larger ratio, so the
    // picture overflows one way.
    const Case cases[] = {{800, 600, 1.28f}, {1280, 720, 768.0f / 720.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        sg::SGNode* parent = sg::SGNode::create();
        builder.addFittedSprite(SGSize(1024, 768), parent, 44, picture(c.width, c.height));
        sg::SGNode* sprite = parent->getChildByTag(44);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScale(), c.scale);
        EXPECT_POINT_EQ(sprite->getPosition(), SGPoint(512, 384));
        EXPECT_POINT_EQ(sprite->getAnchorPoint(), SGPoint(0.5f, 0.5f));
    }
}

TEST_F(ScreenFurnitureTest, TiledSpriteRepeatsOverItsSize)
{
    sg::SGSprite* tiles = builder.createTiledSprite(500, 300, picture(64, 64).c_str());
    ASSERT_NE(tiles, nullptr);
    // 500 / 64 and 300 / 64 are not whole numbers, so the size must be exactly the one asked for
    // and not rounded to whole tiles.
    EXPECT_SIZE_EQ(tiles->getContentSize(), SGSize(500, 300));
    EXPECT_POINT_EQ(tiles->getAnchorPoint(), SGPoint(0, 1));
}

// The borders are scaled whole to the window's width and span it; from the
// narrowest window to the widest the top one stays above a screen's title,
// whose top stands 41 points below the window's top.
TEST_F(ScreenFurnitureTest, MenuBordersSpanTheWidth)
{
    const SGSize windows[] = {SGSize(1280, 720), SGSize(1600, 980), SGSize(1920, 1080), SGSize(3840, 1440)};
    for (const SGSize& window : windows) {
        SCOPED_TRACE(std::to_string(window.width));
        sg::SGNode* parent = sg::SGNode::create();
        builder.addMenuBorders(window, parent);
        ASSERT_EQ(parent->getChildrenCount(), 2u);
        // The builder adds the bottom border first, and the borders are told apart by that order
        // alone.
        auto* bottom = static_cast<sg::SGNode*>(parent->getChildren()->objectAtIndex(0));
        auto* top = static_cast<sg::SGNode*>(parent->getChildren()->objectAtIndex(1));
        EXPECT_POINT_EQ(bottom->getPosition(), SGPoint(window.width / 2, 0));
        EXPECT_POINT_EQ(top->getPosition(), SGPoint(window.width / 2, window.height));
        // Anchored at its top edge, the border hangs down from the window's top.
        EXPECT_POINT_EQ(top->getAnchorPoint(), SGPoint(0.5f, 1));
        for (sg::SGNode* border : {bottom, top}) {
            EXPECT_FLOAT_EQ(border->getContentSize().width * border->getScaleX(), window.width);
            EXPECT_FLOAT_EQ(border->getScaleY(), border->getScaleX()) << "scaled whole";
        }
        // The height grows with the window's width, so 3840 is the hardest case: three times the
        // height at 1280, where the same border may be at most about 13.6 points high.
        EXPECT_LT(top->getContentSize().height * top->getScaleY(), 41.0f) << "the title below stays clear";
    }
}

TEST_F(ScreenFurnitureTest, IconButtonShowsItsIconOnThePressedImageOnly)
{
    // The last argument chooses the look: true keeps the normal image, false shows the disabled
    // frame in its place.
    sg::SGMenuItemSprite* lit = builder.createButtonWithIcon("btn_continue", "icon_prop_charisma.png", nullptr, nullptr, true);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->getSelectedImage()->getChildrenCount(), 1u);
    EXPECT_EQ(lit->getNormalImage()->getChildrenCount(), 0u);
    sg::SGMenuItemSprite* unlit = builder.createButtonWithIcon("btn_continue", "icon_prop_charisma.png", nullptr, nullptr, false);
    EXPECT_TRUE(unlit->isEnabled()) << "looks disabled, stays enabled";
    auto* normal = static_cast<sg::SGSprite*>(unlit->getNormalImage());
    auto* disabledFrame = sg::SGSprite::createWithSpriteFrameName("btn_continue_disabled.png");
    // Compares the frame shown, as the look is the only thing that differs from an enabled button.
    EXPECT_TRUE(normal->isFrameDisplayed(disabledFrame->displayFrame()));
}

}  // namespace
