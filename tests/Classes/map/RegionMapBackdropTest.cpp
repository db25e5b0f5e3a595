#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "particles/SGParticleSystemQuad.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestFrameCapture.h"
#include "map/KVRegionMapScene.h"
#include "sprites/SGSprite.h"

namespace {

// The region map opened on a window of the given size: one backdrop picture
// lies under the map from its lower left corner, scaled to the map's height
// and wide enough to cover it whole; the star field drifts with the map.
class RegionMapBackdropTest : public maptest::RegionMapSaveTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }

    // The sprites drawn under the tile map's content.
    static std::vector<sg::SGSprite*> backdrops(sg::SGNode* tileMap)
    {
        std::vector<sg::SGSprite*> found;
        sg::SGArray* children = tileMap->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getZOrder() < 0 && sprite->isVisible()) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

TEST_P(RegionMapBackdropTest, OnePictureCoversTheMapAndTheStarsMoveWithIt)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize mapSize = tileMap->getContentSize();
    const std::vector<sg::SGSprite*> pictures = backdrops(tileMap);
    ASSERT_EQ(pictures.size(), 1u) << "one backdrop, not a grid of copies";
    sg::SGSprite* picture = pictures.front();
    EXPECT_EQ(picture->getZOrder(), -1);
    EXPECT_POINT_EQ(picture->getAnchorPoint(), sg::SGPoint(0.0f, 0.0f));
    EXPECT_POINT_EQ(picture->getPosition(), sg::SGPoint(0.0f, 0.0f));
    EXPECT_FALSE(picture->isFlipX());
    EXPECT_FALSE(picture->isFlipY());
    const sg::SGSize own = picture->getContentSize();
    ASSERT_GT(own.height, 0.0f);
    EXPECT_FLOAT_EQ(picture->getScaleX(), mapSize.height / own.height);
    EXPECT_FLOAT_EQ(picture->getScaleY(), mapSize.height / own.height);
    EXPECT_GE(own.width * picture->getScaleX(), mapSize.width) << "the picture is drawn wide enough for the map";

    auto* stars = dynamic_cast<sg::SGParticleSystemQuad*>(sgtest::findNode(
        tileMap, [](sg::SGNode* n) { return dynamic_cast<sg::SGParticleSystemQuad*>(n) != nullptr; }));
    ASSERT_NE(stars, nullptr);
    const sg::SGSize window = GetParam();
    EXPECT_EQ(stars->getZOrder(), 2);
    EXPECT_FLOAT_EQ(stars->getScale(), 5.0f);
    EXPECT_POINT_EQ(stars->getPosition(), sg::SGPoint(window.width * 0.5f, window.height * 0.5f));
    EXPECT_EQ(stars->getPositionType(), sg::kSGPositionTypeRelative);
    EXPECT_TRUE(stars->isAutoRemoveOnFinish());
}

// The map centred on the region's lower left corner, zoomed out as far as it
// goes: the half of the window beyond the region's edges shows the region's
// nebula again, still and dimmer, not a black band.
TEST_P(RegionMapBackdropTest, BeyondTheRegionsEdgesTheWindowIsNotBlack)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getOpenSpace(), nullptr);
    map->setScale(map->minimumScale);
    map->centerMapOn(sg::SGPoint(0.0f, 0.0f), true, false);
    const sg::SGSize window = GetParam();
    const sgtest::WindowSizeView view(director);
    const sgtest::DrawnFrame drawn = view.drawn([this] { redraw(); });
    ASSERT_FALSE(drawn.empty());
    int black = 0;
    int counted = 0;
    // The window's left half below its middle lies beyond the region.
    for (int y = 0; y < drawn.height / 2 - 2; y += 4) {
        for (int x = 0; x < drawn.width / 2 - 2; x += 4) {
            const sgtest::Pixel p = drawn.at(x, y);
            black += p[0] <= 4 && p[1] <= 4 && p[2] <= 4 ? 1 : 0;
            ++counted;
        }
    }
    ASSERT_GT(counted, 0);
    EXPECT_LT(static_cast<float>(black) / static_cast<float>(counted), 0.2f)
        << black << " of " << counted << " pixels beyond the region's edges are black at " << window.width << " x "
        << window.height;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RegionMapBackdropTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f),
                                           sg::SGSize(1920.0f, 1080.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
