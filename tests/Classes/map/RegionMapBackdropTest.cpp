#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "particles/SGParticleSystemQuad.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestFrameCapture.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "platform/SGKeyMap.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusLists.h"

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
// nebula again, not a black band.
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

// Where the map's picture ends, the nebula runs on: the pixels beside the
// region's left and lower edges, one on each side, are alike, as near the
// middle of the picture, with no seam and no step in brightness; at the
// farthest zoom and at the nearest.
TEST_P(RegionMapBackdropTest, TheNebulaRunsOnAcrossTheRegionsEdges)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize window = GetParam();
    for (const float zoom : {map->minimumScale, 1.0f}) {
        SCOPED_TRACE(zoom);
        map->setScale(zoom);
        map->centerMapOn(sg::SGPoint(0.0f, 0.0f), true, false);
        const sgtest::WindowSizeView view(director);
        const sgtest::DrawnFrame drawn = view.drawn([this] { redraw(); });
        ASSERT_FALSE(drawn.empty());
        const sg::SGPoint corner = tileMap->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
        const int ex = static_cast<int>(std::lround(corner.x * static_cast<float>(drawn.width) / window.width));
        const int ey = static_cast<int>(std::lround(corner.y * static_cast<float>(drawn.height) / window.height));
        ASSERT_GT(ex, 8);
        ASSERT_LT(ex, drawn.width - 8);
        ASSERT_GT(ey, 8);
        ASSERT_LT(ey, drawn.height - 8);
        // The mean difference of the pixels k + 1 before and k after a line,
        // over the first few k, along the line's length.
        auto across = [&](bool vertical, int at) {
            double sum = 0.0;
            int counted = 0;
            const int length = vertical ? drawn.height : drawn.width;
            const int from = vertical ? ey + 4 : ex + 4;
            for (int t = from; t < length - 4; t += 2) {
                for (int k = 1; k <= 3; ++k) {
                    const sgtest::Pixel a = vertical ? drawn.at(at - 1 - k, t) : drawn.at(t, at - 1 - k);
                    const sgtest::Pixel b = vertical ? drawn.at(at + k, t) : drawn.at(t, at + k);
                    for (int c = 0; c < 3; ++c) {
                        sum += std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c]));
                    }
                    ++counted;
                }
            }
            return counted > 0 ? sum / counted : 0.0;
        };
        // The same measure inside the picture, across a line through its middle.
        const double inside = std::max(across(true, (ex + drawn.width) / 2), across(false, (ey + drawn.height) / 2));
        EXPECT_LT(across(true, ex), inside * 1.5 + 6.0) << "a seam along the region's left edge";
        EXPECT_LT(across(false, ey), inside * 1.5 + 6.0) << "a seam along the region's lower edge";
    }
}

// The region map panned by a player far past the region's edges.
class RegionMapPanTest : public RegionMapBackdropTest {
protected:
    // A key struck again and again as fast as a held key repeats, and the
    // last pan let end.
    void strike(int key, int times)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(strikeKey(key));
            tick(1.0f / 30.0f);
        }
        tick(0.15f);
    }
    // The tile map's point at the window's middle.
    sg::SGPoint middleOfWindow(sg::SGNode* tileMap) const
    {
        const sg::SGSize window = GetParam();
        return tileMap->convertToNodeSpace(sg::SGPoint(window.width * 0.5f, window.height * 0.5f));
    }
};

// Panned with the arrow keys, far past the region at the nearest zoom and at
// the farthest: the map stops where the region's edge reaches the window's
// middle, so the window keeps showing half the region and the nebula beyond
// it, never black.
TEST_P(RegionMapPanTest, KeysStopWhereTheRegionsEdgeReachesTheWindowsMiddle)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize window = GetParam();
    const sg::SGSize region = tileMap->getContentSize();
    // Each key after the first crosses the whole region.
    struct Edge {
        const char* key;
        int code;
        int presses;
        bool vertical;  // the edge is the region's left or right side
        bool low;       // its left or lower side
    };
    const Edge edges[] = {
        {"Left", sg::kSGKeyLeft, 40, true, true},
        {"Right", sg::kSGKeyRight, 80, true, false},
        {"Down", sg::kSGKeyDown, 40, false, true},
        {"Up", sg::kSGKeyUp, 60, false, false},
    };
    for (const char* zoom : {"nearest", "farthest"}) {
        SCOPED_TRACE(zoom);
        // Page Up or Page Down until the zoom goes no further.
        const int zoomKey = std::string(zoom) == "nearest" ? sg::kSGKeyPrior : sg::kSGKeyNext;
        for (int i = 0; i < 40; ++i) {
            const float before = map->getScale();
            strike(zoomKey, 1);
            if (map->getScale() == before) {
                break;
            }
        }
        for (const Edge& edge : edges) {
            SCOPED_TRACE(edge.key);
            strike(edge.code, edge.presses);
            const sg::SGPoint middle = middleOfWindow(tileMap);
            const float along = edge.vertical ? middle.x : middle.y;
            const float edgeAt = edge.low ? 0.0f : (edge.vertical ? region.width : region.height);
            EXPECT_NEAR(along, edgeAt, 1.0f / map->getScale())
                << "the window's middle at (" << middle.x << ", " << middle.y << ") of the region's " << region.width
                << " x " << region.height;
            const float across = edge.vertical ? middle.y : middle.x;
            EXPECT_GE(across, -1.0f);
            EXPECT_LE(across, (edge.vertical ? region.height : region.width) + 1.0f);

            const sgtest::WindowSizeView view(director);
            const sgtest::DrawnFrame drawn = view.drawn([this] { redraw(); });
            ASSERT_FALSE(drawn.empty());
            int black = 0;
            int counted = 0;
            for (int y = 0; y < drawn.height; y += 4) {
                for (int x = 0; x < drawn.width; x += 4) {
                    const sgtest::Pixel p = drawn.at(x, y);
                    black += p[0] <= 4 && p[1] <= 4 && p[2] <= 4 ? 1 : 0;
                    ++counted;
                }
            }
            EXPECT_LT(static_cast<float>(black) / static_cast<float>(counted), 0.1f)
                << black << " of " << counted << " pixels of the window are black at " << window.width << " x "
                << window.height;
        }
    }
}

// Dragged with the mouse far to the right and up: the map stops the same
// way, the region's lower left corner at the window's middle.
TEST_P(RegionMapPanTest, ADragStopsWhereTheRegionsEdgeReachesTheWindowsMiddle)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize window = GetParam();
    tick(1.1f);  // touches are taken a second after the map opens
    for (int i = 0; i < 8; ++i) {
        dragFrom(sg::SGPoint(window.width * 0.3f, window.height * 0.3f),
                 sg::SGPoint(window.width * 0.7f, window.height * 0.7f));
        tick(0.15f);
    }
    const sg::SGPoint middle = middleOfWindow(tileMap);
    EXPECT_NEAR(middle.x, 0.0f, 1.0f / map->getScale());
    EXPECT_NEAR(middle.y, 0.0f, 1.0f / map->getScale());
}

// With a list laid over the map's left side, what the map shows is centred
// in what the list leaves free: the ship, two tiles from the region's left
// edge, stands in the middle of that part of the window when the list opens,
// and zoomed in as far as the map goes, the region's edge stops there, not
// under the list.
TEST_P(RegionMapPanTest, WithAListOpenTheEdgeStopsAtTheMiddleOfWhatTheListLeavesFree)
{
    exec("UPDATE GameShip SET tileX = 2 WHERE _id = " + std::to_string(ship) + ";");
    statuslists::registerListMaker();
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = attachMapHud(map);
    ASSERT_NE(mapHud, nullptr);
    // The default keys, as the loaded game takes them from the profile.
    map->applyStoredOptions(databases().profile.get());
    tick(4.0f);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tileMap, nullptr);
    const sg::SGSize window = GetParam();

    strike(67, 1);  // C, the known contacts
    ASSERT_TRUE(mapHud->isOverlayOpen());
    ASSERT_GT(mapHud->getOverlayWidth(), 0);
    const float freeMiddle = window.width * 0.5f + static_cast<float>(mapHud->getOverlayWidth() / 2);
    const sg::SGPoint shipAt = map->convertToWorldSpace(map->getShipFigure()->getPosition());
    EXPECT_NEAR(shipAt.x, freeMiddle, 1.0f) << "the ship stands in the middle of what the list leaves free";
    EXPECT_NEAR(shipAt.y, window.height * 0.5f, 1.0f);

    // Page Up zooms the map under the list until it goes no further.
    for (int i = 0; i < 40; ++i) {
        const float before = map->getScale();
        strike(sg::kSGKeyPrior, 1);
        if (map->getScale() == before) {
            break;
        }
    }
    ASSERT_TRUE(mapHud->isOverlayOpen());
    const sg::SGPoint edge = tileMap->convertToNodeSpace(sg::SGPoint(freeMiddle, window.height * 0.5f));
    EXPECT_NEAR(edge.x, 0.0f, 1.0f / map->getScale())
        << "the region's left edge at the middle of what the list leaves free, the window's middle showing "
        << tileMap->convertToNodeSpace(sg::SGPoint(window.width * 0.5f, window.height * 0.5f)).x;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RegionMapPanTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

INSTANTIATE_TEST_SUITE_P(WindowSizes, RegionMapBackdropTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f),
                                           sg::SGSize(1920.0f, 1080.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
