#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "models/crew/KVEGameCharacterModel.h"
#include "platform/SGGL.h"
#include "render/kmGLMatrixStack.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"
#include "ui/KVSpineManager.h"

namespace {

// Figures drawn into the test window, with the outfits and faces their
// atlases hold.
class KVSpineManagerGLTest : public sgtest::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        setAppearanceCounts({.maleOutfits = 30, .femaleOutfits = 30, .maleHeads = 60, .femaleHeads = 60});
    }
    void TearDown() override
    {
        setAppearanceCounts(KVAppearanceCounts{});
        GLDirectorTest::TearDown();
    }
};

int litPixels(int x0, int y0, int x1, int y1)
{
    int lit = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            const sgtest::Pixel p = sgtest::readPixel(x, y);
            if (p[0] + p[1] + p[2] > 0) {
                ++lit;
            }
        }
    }
    return lit;
}

TEST_F(KVSpineManagerGLTest, ACharacterFigureIsDrawnFromItsAtlasPages)
{
    if (IsSkipped()) {
        return;
    }
    KVSpineManager* manager = KVSpineManager::create();
    spine::SkeletonAnimation* node = manager->characterSkeletonFor(1, 12, 5, 3005005, 1, -1, 3, "weapons/w_1.png", "");
    ASSERT_NE(node, nullptr);
    node->setOpacity(255);
    node->setPosition(150, 40);
    node->update(0);

    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(litPixels(60, 40, 240, 260), 0);
    sg::kmGLPushMatrix();
    node->visit();
    sg::kmGLPopMatrix();

    // The torso lies left of the hips, about 100 points up.
    const sgtest::Pixel torso = sgtest::readPixel(150 - 15, 40 + 100);
    EXPECT_GT(torso[0] + torso[1] + torso[2], 0);
    EXPECT_EQ(torso[3], 255);
    EXPECT_GT(litPixels(60, 40, 240, 260), 300);
    // Nothing is drawn far from the figure (the pistol, held at its side,
    // reaches about 175 points right of the hips).
    EXPECT_EQ(litPixels(380, 300, 440, 360), 0);
}

// What a layer draws: the pixels in which a frame drawn with it differs from
// the same frame drawn without it, and the shape they make.
struct Footprint {
    int pixels = 0;
    float width = 0.0f;
    float height = 0.0f;
    // The way its longest axis runs, in degrees from the screen's right
    // (-90 to 90).
    float axis = 0.0f;
    // How far its pixels lie from its middle, on average, across the screen,
    // in its upper and in its lower half.
    float upperSpread = 0.0f;
    float lowerSpread = 0.0f;
};

Footprint footprintOf(const sgtest::DrawnFrame& with, const sgtest::DrawnFrame& without)
{
    std::vector<std::pair<float, float>> points;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const sgtest::Pixel a = with.at(x, y);
            const sgtest::Pixel b = without.at(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[c] - b[c]) > 24) {
                    points.emplace_back(static_cast<float>(x), static_cast<float>(y));
                    break;
                }
            }
        }
    }
    Footprint f;
    f.pixels = static_cast<int>(points.size());
    if (points.empty()) {
        return f;
    }
    float cx = 0, cy = 0, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& [x, y] : points) {
        cx += x;
        cy += y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    cx /= static_cast<float>(points.size());
    cy /= static_cast<float>(points.size());
    float xx = 0, yy = 0, xy = 0, upper = 0, lower = 0;
    int uppers = 0;
    for (const auto& [x, y] : points) {
        xx += (x - cx) * (x - cx);
        yy += (y - cy) * (y - cy);
        xy += (x - cx) * (y - cy);
        // Rows count from the bottom, as GL reads them.
        (y > cy ? upper : lower) += std::fabs(x - cx);
        uppers += y > cy ? 1 : 0;
    }
    f.width = maxX - minX + 1;
    f.height = maxY - minY + 1;
    f.axis = 0.5f * std::atan2(2 * xy, xx - yy) * 180.0f / 3.14159265f;
    f.upperSpread = uppers > 0 ? upper / static_cast<float>(uppers) : 0.0f;
    f.lowerSpread = f.pixels > uppers ? lower / static_cast<float>(f.pixels - uppers) : 0.0f;
    return f;
}

sgtest::DrawnFrame drawnNode(sg::SGNode* node)
{
    return sgtest::drawOffscreen(480, 320, [node] {
        sg::kmGLPushMatrix();
        node->visit();
        sg::kmGLPopMatrix();
    });
}

// The standing figure of a look, mirrored as the screens show it, its head
// in the middle of the frame.
sgtest::DrawnFrame drawnFigure(KVSpineManager* manager, int outfit, int face, int accessory)
{
    spine::SkeletonAnimation* node = manager->characterSkeletonFor(1, outfit, face, accessory, -1, -1, 0, "", "");
    if (node == nullptr) {
        return {};
    }
    node->setOpacity(255);
    node->update(0);
    node->setScaleX(-1.0f);
    const spine::Bone* head = node->findBone("Head");
    node->setPosition(240.0f + head->worldX, 150.0f - head->worldY);
    return drawnNode(node);
}

// The crew card's portrait of the same look, as tall as the frame.
sgtest::DrawnFrame drawnCard(int outfit, int face, int accessory)
{
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setCrewSkinId(outfit);
    member->setFaceId(face);
    member->setSkinAccessoryId(accessory);
    sg::SGSprite* card = member->buildPortrait(0, nullptr);
    if (card == nullptr || card->getContentSize().height <= 0) {
        return {};
    }
    const float scale = 300.0f / card->getContentSize().height;
    card->setScale(scale);
    card->setPosition(240.0f - card->getContentSize().width * scale / 2, 10.0f);
    return drawnNode(card);
}

// A hat and a pair of glasses are drawn on the standing figure the way the
// crew card draws them: the glasses' two lenses side by side across the
// face, a hat wider than it is tall with its crown, the narrower part, above
// its brim.
TEST_F(KVSpineManagerGLTest, HatAndGlassesAreDrawnTheWayTheCardDrawsThem)
{
    if (IsSkipped()) {
        return;
    }
    KVSpineManager* manager = KVSpineManager::create();
    const struct {
        const char* who;
        int outfit;
        int face;
        int hat;
        int glasses;
    } looks[] = {
        {"a man in a hat and glasses", 12, 5, 5, 2},
        {"a woman in a large hat and glasses", 105, 105, 12, 2},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.who);
        const int accessory = look.glasses * 1000000 + look.hat * 1000;
        const struct {
            const char* part;
            int without;
        } parts[] = {{"the hat", accessory - look.hat * 1000}, {"the glasses", accessory - look.glasses * 1000000}};
        for (const auto& part : parts) {
            SCOPED_TRACE(part.part);
            const Footprint figure = footprintOf(drawnFigure(manager, look.outfit, look.face, accessory),
                                                 drawnFigure(manager, look.outfit, look.face, part.without));
            const Footprint card =
                footprintOf(drawnCard(look.outfit, look.face, accessory), drawnCard(look.outfit, look.face, part.without));
            ASSERT_GT(card.pixels, 50);
            ASSERT_GT(figure.pixels, 50);
            EXPECT_NEAR(card.axis, 0.0f, 10.0f) << "the card draws " << part.part << " across the head";
            EXPECT_NEAR(figure.axis, card.axis, 10.0f) << "the figure turns " << part.part << " from the card's";
            EXPECT_GT(card.width, card.height);
            EXPECT_GT(figure.width, figure.height) << figure.width << " x " << figure.height << " pixels";
            if (part.part == std::string("the hat")) {
                EXPECT_LT(card.upperSpread, card.lowerSpread) << "the card's crown stands above its brim";
                EXPECT_LT(figure.upperSpread, figure.lowerSpread) << "the figure's crown stands above its brim";
            }
        }
    }
}

}  // namespace
