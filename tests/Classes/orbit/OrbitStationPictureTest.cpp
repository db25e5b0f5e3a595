/*
 * Loads each station picture and reads its alpha values: the four corners must be fully clear, and
 * the drawn pixels must fill a middling share of the whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/SGImage.h"
#include "support/SGFileUtils.h"
#include "support/SGScreenHarness.h"

namespace {

// The orbital stations drawn beside the planet in orbit: figures on a clear
// ground, so that the planet shows around them rather than a square picture
// laid over it.
class OrbitStationPictureTest : public sgtest::ScreenTest {};

TEST_F(OrbitStationPictureTest, StationsAreFiguresOnAClearGround)
{
    for (const char* name : {"planets/orbital_1.png", "planets/orbital_2.png", "planets/orbital_rf.png",
                             "planets/orbital_construction_overlay.png",
                             "planets/orbital_construction_underlay.png"}) {
        const std::string path = sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(name);
        sg::SGImage image;
        // A failed ASSERT ends the whole test, so the names after it go unchecked; the EXPECTs
        // below let the loop go on.
        ASSERT_TRUE(image.initWithImageFile(path.c_str())) << name;
        ASSERT_TRUE(image.hasAlpha()) << name << " has no clear ground";
        const int w = image.getWidth();
        const int h = image.getHeight();
        // The index takes four bytes a pixel with alpha last, so it relies on the hasAlpha check
        // above: at w = 100, pixel (3, 2) reads byte 203 * 4 + 3 = 815.
        auto alpha = [&image, w](int x, int y) { return image.getData()[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
            EXPECT_EQ(alpha(x, y), 0) << name << " at " << x << ", " << y;
        }
        int drawn = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                drawn += alpha(x, y) > 0 ? 1 : 0;
            }
        }
        // Even the faintest pixel counts as drawn; a 100 by 100 picture needs 201 to 7499 of them.
        EXPECT_GT(drawn, w * h / 50) << name << " shows nothing";
        EXPECT_LT(drawn, w * h * 3 / 4) << name << " covers its square";
    }
}

}  // namespace
