/*
 * Checks the geometry of a sprite cut into nine parts: corners keep their size, edges stretch
 * along one axis and the centre along both. Frames are registered as rectangles of a test texture,
 * sprites are made from them, and the parts are then read back one by one. Cutting the texture
 * happens when the sprite is built or its insets change, while placing and scaling the parts waits
 * for the next draw. Tests that read positions or scales therefore run a frame first. Other tests
 * follow size, insets, colour and opacity through a rebuild, and check which inputs give no
 * sprite.
 */
#include "extensions/SGScale9Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/extensions/WidgetsTestSupport.h"
#include "nodes/SGNodeRGBA.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"

namespace sg::widgettest {
namespace {

using extension::SGScale9Sprite;
using namespace extension;

class Scale9Test : public WidgetFixture {
protected:
    // The parts are laid out at the next draw; one headless frame draws.
    void layOut(SGScale9Sprite* sprite)
    {
        // A sprite that already has a parent is left where it is, so the helper can be called
        // again for the same sprite.
        if (sprite->getParent() == nullptr) {
            scene->addChild(sprite);
        }
        frame();
    }

    static void expectPart(SGScale9Sprite* sprite, SGScale9Part part, SGPoint position, float scaleX, float scaleY)
    {
        SGSprite* s = sprite->getPart(part);
        // In a helper a fatal assertion returns from the helper alone. It prevents a null access
        // here, but the calling test goes on.
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->getPositionX(), position.x, 1e-3);
        EXPECT_NEAR(s->getPositionY(), position.y, 1e-3);
        EXPECT_NEAR(s->getScaleX(), scaleX, 1e-4);
        EXPECT_NEAR(s->getScaleY(), scaleY, 1e-4);
        // With the anchor at the bottom left, the position checked above is the part's bottom-left
        // corner and scaling grows the part up and to the right.
        EXPECT_TRUE(s->getAnchorPoint().equals(SGPointZero));
    }

    static void expectRect(const SGRect& actual, const SGRect& expected)
    {
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
        EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
        EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
    }
};

TEST_F(Scale9Test, PartsAreTaggedSpritesOfOneBatchNode)
{
    addFrame("panel.png", "{{0,0},{30,30}}");
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(sprite, nullptr);
    SGSpriteBatchNode* batch = sprite->getBatchNode();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), sprite);
    EXPECT_EQ(batch->getTexture(), texture);
    ASSERT_EQ(batch->getChildrenCount(), 9u);
    const struct {
        SGScale9Part part;
        // Corners are drawn over edges and edges over the centre. This matters at small sizes,
        // where the parts overlap.
        int zOrder;
    } expected[] = {
        {kSGScale9Centre, 0},  {kSGScale9Top, 1},      {kSGScale9Bottom, 1},
        {kSGScale9Left, 1},    {kSGScale9Right, 1},    {kSGScale9TopLeft, 2},
        {kSGScale9TopRight, 2}, {kSGScale9BottomLeft, 2}, {kSGScale9BottomRight, 2},
    };
    for (const auto& e : expected) {
        SGSprite* part = sprite->getPart(e.part);
        ASSERT_NE(part, nullptr);
        // The enum value doubles as the child's tag in the batch node, which is also why other
        // tests can loop over the tags 0 to 8.
        EXPECT_EQ(batch->getChildByTag(e.part), part);
        EXPECT_EQ(part->getZOrder(), e.zOrder);
        EXPECT_EQ(part->getTexture(), texture);
    }
    EXPECT_TRUE(sprite->getContentSize().equals(SGSize(30, 30)));
    EXPECT_TRUE(sprite->getOriginalSize().equals(SGSize(30, 30)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(SGSize(30, 30)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(SGPoint(0.5f, 0.5f)));
}

// Sizes smaller than, equal to and larger than the 10-point corners of a
// 30 x 30 frame cut in thirds.
TEST_F(Scale9Test, LayoutStretchesCentreAndEdgesAndKeepsCorners)
{
    // The scale is the room left between the corners divided by the centre's 10 points. For 100 x
    // 50 that is (100 - 20) / 10 = 8 and (50 - 20) / 10 = 3, with the far column and row starting
    // at 100 - 10 = 90 and 50 - 10 = 40. For 15 x 12 the room is negative, which gives -0.5 and
    // -0.8 and turns the middle parts over.
    struct Case {
        const char* name;
        SGSize size;
        float scaleX, scaleY;
        float farX, farY;  // where the right column and top row begin
    };
    const Case cases[] = {
        {"larger", {100, 50}, 8, 3, 90, 40},
        {"original size", {30, 30}, 1, 1, 20, 20},
        {"exactly the two corners", {20, 20}, 0, 0, 10, 10},
        {"smaller than the corners: mirrored", {15, 12}, -0.5f, -0.8f, 5, 2},
        {"wide and flat", {200, 20}, 18, 0, 190, 10},
    };
    addFrame("panel.png", "{{0,0},{30,30}}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("panel.png");
        sprite->setContentSize(c.size);
        layOut(sprite);
        expectPart(sprite, kSGScale9BottomLeft, {0, 0}, 1, 1);
        expectPart(sprite, kSGScale9BottomRight, {c.farX, 0}, 1, 1);
        expectPart(sprite, kSGScale9TopLeft, {0, c.farY}, 1, 1);
        expectPart(sprite, kSGScale9TopRight, {c.farX, c.farY}, 1, 1);
        expectPart(sprite, kSGScale9Left, {0, 10}, 1, c.scaleY);
        expectPart(sprite, kSGScale9Right, {c.farX, 10}, 1, c.scaleY);
        expectPart(sprite, kSGScale9Bottom, {10, 0}, c.scaleX, 1);
        expectPart(sprite, kSGScale9Top, {10, c.farY}, c.scaleX, 1);
        expectPart(sprite, kSGScale9Centre, {10, 10}, c.scaleX, c.scaleY);
        // Takes the sprite out of the scene, so that the next case lays out and draws its own
        // sprite alone.
        sprite->removeFromParent();
    }
}

TEST_F(Scale9Test, CapInsetsCutTheRegionWhereverItLiesInTheTexture)
{
    addFrame("window.png", "{{100,50},{74,74}}");
    // The insets name the centre rectangle inside the frame, not the border widths. In a 74-point
    // frame, 12 + 50 leaves another 12 for the right and bottom borders.
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("window.png", SGRect(12, 12, 50, 50));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getCapInsets().equals(SGRect(12, 12, 50, 50)));
    // Texture rectangles: rows run down the texture from the region's top.
    const struct {
        SGScale9Part part;
        SGRect textureRect;
    } expected[] = {
        {kSGScale9TopLeft, {100, 50, 12, 12}},   {kSGScale9Top, {112, 50, 50, 12}},
        {kSGScale9TopRight, {162, 50, 12, 12}},  {kSGScale9Left, {100, 62, 12, 50}},
        {kSGScale9Centre, {112, 62, 50, 50}},    {kSGScale9Right, {162, 62, 12, 50}},
        {kSGScale9BottomLeft, {100, 112, 12, 12}}, {kSGScale9Bottom, {112, 112, 50, 12}},
        {kSGScale9BottomRight, {162, 112, 12, 12}},
    };
    for (const auto& e : expected) {
        // The traced number is the part's enum value, since the table has no names.
        SCOPED_TRACE(static_cast<int>(e.part));
        expectRect(sprite->getPart(e.part)->getTextureRect(), e.textureRect);
        EXPECT_FALSE(sprite->getPart(e.part)->isTextureRectRotated());
    }
    // The borders take 24 points of each side, so the centre is scaled by (124 - 24) / 50 = 2 and
    // (200 - 24) / 50 = 3.52. The top right corner starts at 124 - 12 = 112 and 200 - 12 = 188.
    sprite->setContentSize(SGSize(124, 200));
    layOut(sprite);
    expectPart(sprite, kSGScale9Centre, {12, 12}, 2, 3.52f);
    expectPart(sprite, kSGScale9TopRight, {112, 188}, 1, 1);
}

TEST_F(Scale9Test, RotatedRegionPartsTurnWithTheRegion)
{
    // A 40 x 20 picture stored turned in the sheet at (10, 30).
    addFrame("turned.png", "{{10,30},{40,20}}", true);
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("turned.png", SGRect(5, 4, 30, 12));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isSpriteFrameRotated());
    const struct {
        SGScale9Part part;
        SGRect region;  // in the upright picture
    } parts[] = {
        {kSGScale9TopLeft, {0, 0, 5, 4}},     {kSGScale9Top, {5, 0, 30, 4}},
        {kSGScale9TopRight, {35, 0, 5, 4}},   {kSGScale9Left, {0, 4, 5, 12}},
        {kSGScale9Centre, {5, 4, 30, 12}},    {kSGScale9Right, {35, 4, 5, 12}},
        {kSGScale9BottomLeft, {0, 16, 5, 4}}, {kSGScale9Bottom, {5, 16, 30, 4}},
        {kSGScale9BottomRight, {35, 16, 5, 4}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(static_cast<int>(p.part));
        SGSprite* part = sprite->getPart(p.part);
        EXPECT_TRUE(part->isTextureRectRotated());
        // In the sheet the picture's height runs along x, backwards, and its width along y. The
        // top left part (0, 0, 5, 4) thus starts at x 10 + 20 - 4 = 26 and y 30. The rectangle
        // keeps its upright width and height, and the rotated flag says how to read them.
        const SGRect expected(10 + 20 - (p.region.origin.y + p.region.size.height), 30 + p.region.origin.x,
                              p.region.size.width, p.region.size.height);
        expectRect(part->getTextureRect(), expected);
    }
}

TEST_F(Scale9Test, EmptyCentreIsGuardedAndKeepsTheBorderAtTheEdges)
{
    // An empty centre would mean dividing the free room by zero, so its scale stays at 1 on that
    // axis. The far parts are placed from the sprite's size instead of from the scaled centre: at
    // width 100 with a 10-point border the right column starts at 90, not at 10. The other axis is
    // stretched as usual, as in (60 - 10) / 10 = 5.
    struct Case {
        const char* name;
        SGRect insets;
        SGSize size;
        float scaleX, scaleY;
        float farX, farY;
    };
    const Case cases[] = {
        {"no centre column", {10, 5, 0, 10}, {100, 60}, 1, 5, 90, 55},
        {"no centre row", {5, 10, 10, 0}, {60, 100}, 5, 1, 55, 90},
        {"no centre at all", {10, 10, 0, 0}, {100, 60}, 1, 1, 90, 50},
        {"no centre, original size", {10, 10, 0, 0}, {20, 20}, 1, 1, 10, 10},
    };
    addFrame("ring.png", "{{0,0},{20,20}}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("ring.png", c.insets);
        ASSERT_NE(sprite, nullptr);
        sprite->setContentSize(c.size);
        layOut(sprite);
        const float left = c.insets.origin.x;
        // Insets are measured from the top of the frame and positions from the bottom. For the
        // first case this gives 20 - 5 - 10 = 5.
        const float bottom = 20 - c.insets.origin.y - c.insets.size.height;
        expectPart(sprite, kSGScale9Centre, {left, bottom}, c.scaleX, c.scaleY);
        expectPart(sprite, kSGScale9Top, {left, c.farY}, c.scaleX, 1);
        expectPart(sprite, kSGScale9Right, {c.farX, bottom}, 1, c.scaleY);
        expectPart(sprite, kSGScale9TopRight, {c.farX, c.farY}, 1, 1);
        for (int tag = 0; tag < 9; ++tag) {
            SGSprite* part = sprite->getPart(static_cast<SGScale9Part>(tag));
            // A division by zero in floats raises no error but leaves infinity or NaN in the
            // scale, so all nine parts are searched for it.
            EXPECT_TRUE(std::isfinite(part->getScaleX()) && std::isfinite(part->getScaleY())) << "part " << tag;
        }
        sprite->removeFromParent();
    }
}

TEST_F(Scale9Test, LayoutWaitsForTheNextDrawAndHappensOnce)
{
    addFrame("panel.png", "{{0,0},{30,30}}");
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("panel.png");
    // The first draw clears the dirty flag, so the flag seen further down can only come from the
    // size changes.
    layOut(sprite);
    EXPECT_FALSE(sprite->arePositionsDirty());
    sprite->setContentSize(SGSize(50, 50));
    // Nothing is drawn between the two sizes, so the layout that follows uses 60 x 40 alone and
    // puts the corner at (50, 30).
    sprite->setContentSize(SGSize(60, 40));
    EXPECT_TRUE(sprite->arePositionsDirty());
    expectPart(sprite, kSGScale9TopRight, {20, 20}, 1, 1);  // still the old layout
    frame();
    EXPECT_FALSE(sprite->arePositionsDirty());
    expectPart(sprite, kSGScale9TopRight, {50, 30}, 1, 1);
}

TEST_F(Scale9Test, PreferredSizeSizesTheSpriteUntilTheNextRebuild)
{
    addFrame("panel.png", "{{0,0},{30,30}}");
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("panel.png");
    sprite->setPreferredSize(SGSize(80, 40));
    EXPECT_TRUE(sprite->getContentSize().equals(SGSize(80, 40)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(SGSize(80, 40)));

    // New insets cut the parts anew. The content size survives this, but the preferred size falls
    // back to the frame's own 30 x 30, so the two getters disagree from here on.
    sprite->setCapInsets(SGRect(5, 5, 20, 20));
    EXPECT_TRUE(sprite->getContentSize().equals(SGSize(80, 40))) << "a rebuild keeps the size";
    EXPECT_TRUE(sprite->getPreferredSize().equals(SGSize(30, 30)));
    EXPECT_TRUE(sprite->getCapInsets().equals(SGRect(5, 5, 20, 20)));
    EXPECT_TRUE(sprite->getPart(kSGScale9Centre)->getContentSize().equals(SGSize(20, 20)));
    layOut(sprite);
    // The new border is 5 on each side and the centre 20 wide, so the scales are (80 - 10) / 20 =
    // 3.5 and (40 - 10) / 20 = 1.5. This shows that the layout follows the kept content size.
    expectPart(sprite, kSGScale9Centre, {5, 5}, 3.5f, 1.5f);
}

TEST_F(Scale9Test, SideInsetsBecomeCapInsets)
{
    struct Case {
        const char* name;
        bool rotated;
        float left, top, right, bottom;
        // Upright, the rectangle starts at (left, top) and loses both borders from the 40 x 20
        // frame: 40 - 4 - 8 = 28 and 20 - 6 - 2 = 12. For a rotated frame the origin becomes
        // (bottom, left), here (2, 4), while the size is worked out in the same way.
        SGRect capInsets;
    };
    const Case cases[] = {
        {"upright", false, 4, 6, 8, 2, {4, 6, 28, 12}},
        {"rotated", true, 4, 6, 8, 2, {2, 4, 28, 12}},
        {"all zero: thirds", false, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    addFrame("upright.png", "{{0,0},{40,20}}");
    addFrame("rotated.png", "{{0,0},{40,20}}", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName(c.rotated ? "rotated.png" : "upright.png");
        sprite->setInsetLeft(c.left);
        sprite->setInsetTop(c.top);
        sprite->setInsetRight(c.right);
        sprite->setInsetBottom(c.bottom);
        EXPECT_FLOAT_EQ(sprite->getInsetLeft(), c.left);
        EXPECT_FLOAT_EQ(sprite->getInsetBottom(), c.bottom);
        expectRect(sprite->getCapInsets(), c.capInsets);
    }
    SGScale9Sprite* thirds = SGScale9Sprite::createWithSpriteFrameName("upright.png");
    // Going back to zero must undo the earlier inset. Four zeros mean a cut in thirds and not a
    // centre that fills the whole frame.
    thirds->setInsetLeft(3);
    thirds->setInsetLeft(0);
    EXPECT_NEAR(thirds->getPart(kSGScale9Centre)->getContentSize().width, 40.0f / 3.0f, 1e-4);
}

TEST_F(Scale9Test, ColourAndOpacityGoToThePartsAndSurviveRebuilds)
{
    // Made without a frame, this sprite has no parts to carry a colour, so the getters go on
    // reporting white and full opacity. Sizing and drawing it must still work.
    SGScale9Sprite* empty = SGScale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBatchNode(), nullptr);
    empty->setColor(sgColor3B{10, 20, 30});
    empty->setOpacity(7);
    EXPECT_EQ(empty->getColor().r, 255) << "without parts the colour is lost";
    EXPECT_EQ(empty->getOpacity(), 255);
    empty->setCapInsets(SGRect(1, 1, 1, 1));  // ignored
    empty->setContentSize(SGSize(10, 10));
    layOut(empty);

    addFrame("panel.png", "{{0,0},{30,30}}");
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("panel.png");
    sprite->setColor(sgColor3B{200, 100, 50});
    sprite->setOpacity(128);
    // The rebuild comes after colour and opacity were set, so the values found on the parts below
    // have been carried over to the newly cut ones.
    sprite->setCapInsets(SGRect(5, 5, 20, 20));
    for (int tag = 0; tag < 9; ++tag) {
        SGSprite* part = sprite->getPart(static_cast<SGScale9Part>(tag));
        EXPECT_EQ(part->getColor().r, 200);
        EXPECT_EQ(part->getColor().b, 50);
        EXPECT_EQ(part->getOpacity(), 128);
    }
    EXPECT_EQ(sprite->getColor().g, 100);
    EXPECT_EQ(sprite->getOpacity(), 128);

    // A cascading parent puts its own colour on the parts.
    SGNodeRGBA* panel = SGNodeRGBA::create();
    // The cascade flags are off or on per node, so both are switched on here before the panel's
    // own colour and opacity are set.
    panel->setCascadeColorEnabled(true);
    panel->setCascadeOpacityEnabled(true);
    panel->addChild(sprite);
    panel->setColor(sgColor3B{0, 255, 0});
    panel->setOpacity(64);
    EXPECT_EQ(sprite->getPart(kSGScale9Centre)->getColor().r, 0);
    EXPECT_EQ(sprite->getPart(kSGScale9Centre)->getColor().g, 255);
    EXPECT_EQ(sprite->getPart(kSGScale9TopLeft)->getOpacity(), 64);
}

TEST_F(Scale9Test, SetSpriteFrameRebuildsFromTheNewFrame)
{
    addFrame("small.png", "{{0,0},{30,30}}");
    addFrame("large.png", "{{30,0},{60,90}}");
    SGScale9Sprite* sprite = SGScale9Sprite::createWithSpriteFrameName("small.png");
    sprite->setInsetLeft(4);
    sprite->setSpriteFrame(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("large.png"));
    // The inset of 4 belonged to the old frame and is reset, so the new one is cut in thirds: 60 x
    // 90 gives a centre of 20 x 30, which starts at 30 + 20 = 50 and 0 + 30 = 30 in the texture.
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 0);
    EXPECT_TRUE(sprite->getOriginalSize().equals(SGSize(60, 90)));
    expectRect(sprite->getPart(kSGScale9Centre)->getTextureRect(), SGRect(50, 30, 20, 30));

    sprite->setSpriteFrame(nullptr);  // refused: the sprite is unchanged
    EXPECT_TRUE(sprite->getOriginalSize().equals(SGSize(60, 90)));
}

TEST_F(Scale9Test, MissingFramesAndImagesGiveNoSprite)
{
    EXPECT_EQ(SGScale9Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_EQ(SGScale9Sprite::createWithSpriteFrameName("nowhere.png", SGRect(1, 1, 1, 1)), nullptr);
    EXPECT_EQ(SGScale9Sprite::createWithSpriteFrameName(nullptr), nullptr);
    EXPECT_EQ(SGScale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(SGScale9Sprite::create("no/such/image.png"), nullptr);
    // This frame exists but has no texture behind it, a case apart from the null frame above.
    SGSpriteFrame* textureless =
        SGSpriteFrame::createWithTexture(nullptr, SGRect(0, 0, 4, 4), false, SGPointZero, SGSize(4, 4));
    EXPECT_EQ(SGScale9Sprite::createWithSpriteFrame(textureless), nullptr);
}

TEST_F(Scale9Test, ZeroRectangleTakesTheWholeTexture)
{
    SGSpriteBatchNode* batch = SGSpriteBatchNode::createWithTexture(texture, 9);
    auto* sprite = new SGScale9Sprite();
    // The first rectangle is the region and the second the insets. A zero region stands for the
    // full 256 x 256 texture, and zero insets cut that in thirds.
    ASSERT_TRUE(sprite->initWithBatchNode(batch, SGRectZero, SGRectZero));
    sprite->autorelease();
    EXPECT_TRUE(sprite->getOriginalSize().equals(SGSize(256, 256)));
    EXPECT_NEAR(sprite->getPart(kSGScale9Centre)->getContentSize().width, 256.0f / 3.0f, 1e-3);
}

}  // namespace
}  // namespace sg::widgettest
