#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGAffineTransform.h"
#include "map/KVRegionMapScene.h"
#include "sprites/SGSprite.h"

namespace {

// The region map opened on a window of the given size: wherever the view
// stands over the map, at the opening zoom and at the farthest one, the
// backdrop covers the whole window, with no black band at any side.
class RegionMapBackdropTest : public maptest::RegionMapSaveTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }

    // The backdrop pictures' rectangles on the screen: the sprites under the
    // tile map's content.
    static std::vector<sg::SGRect> backdropRects(sg::SGNode* tileMap)
    {
        std::vector<sg::SGRect> rects;
        sg::SGArray* children = tileMap->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite == nullptr || sprite->getZOrder() >= 0 || !sprite->isVisible()) {
                continue;
            }
            const sg::SGSize size = sprite->getContentSize();
            rects.push_back(sg::SGRectApplyAffineTransform(sg::SGRect(0.0f, 0.0f, size.width, size.height),
                                                           sprite->nodeToWorldTransform()));
        }
        return rects;
    }

    // The first point of a grid over the window that no backdrop covers.
    static bool firstBarePoint(const std::vector<sg::SGRect>& rects, const sg::SGSize& window, sg::SGPoint& bare)
    {
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const sg::SGPoint p(window.width * static_cast<float>(i) / kSteps,
                                    window.height * static_cast<float>(j) / kSteps);
                bool covered = false;
                for (const sg::SGRect& r : rects) {
                    if (p.x >= r.getMinX() - 0.5f && p.x <= r.getMaxX() + 0.5f && p.y >= r.getMinY() - 0.5f &&
                        p.y <= r.getMaxY() + 0.5f) {
                        covered = true;
                        break;
                    }
                }
                if (!covered) {
                    bare = p;
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_P(RegionMapBackdropTest, CoversTheWindowWhereverTheViewStands)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize window = GetParam();
    const KVRegionMapGeometry& g = map->geometry();
    const KVTilePoint views[] = {
        {31, 29}, {0, 0}, {g.mapWidth - 1, 0}, {0, g.mapHeight - 1}, {g.mapWidth - 1, g.mapHeight - 1}, {48, 0},
    };
    for (const float scale : {0.5f, map->minimumScale, 1.0f}) {
        for (const KVTilePoint& tile : views) {
            map->setScale(scale);
            map->centerMapOn(map->positionForTileCoord(tile), true, false);
            const std::vector<sg::SGRect> rects = backdropRects(tileMap);
            ASSERT_FALSE(rects.empty());
            sg::SGPoint bare;
            EXPECT_FALSE(firstBarePoint(rects, window, bare))
                << window.width << " x " << window.height << " at zoom " << scale << ", centred on tile " << tile.x
                << ", " << tile.y << ": nothing behind the screen point " << bare.x << ", " << bare.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RegionMapBackdropTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f),
                                           sg::SGSize(1920.0f, 1080.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
