#include <gtest/gtest.h>

#include "platform/SGGL.h"
#include "render/kmGLMatrixStack.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"
#include "ui/KVSpineManager.h"

namespace {

class KVSpineManagerGLTest : public sgtest::GLDirectorTest {};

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
    KVAppearanceCounts counts;
    counts.maleOutfits = 30;
    counts.femaleOutfits = 30;
    setAppearanceCounts(counts);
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
    setAppearanceCounts(KVAppearanceCounts{});
}

}  // namespace
