#include <gtest/gtest.h>

#include "platform/SGKeyMap.h"

#include <cmath>
#include <string>

#include "Classes/map/RecordingTurns.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVQuadrantMap.h"
#include "ui/KVLayerHalfTable.h"
#include "nodes/SGTransitionFade.h"
#include "map/KVRegionMapScene.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSheetPages.h"
#include "state/KVMapShipSprite.h"
#include "story/advice/KVBarkBox.h"
#include <algorithm>
#include "support/SGDrawOrder.h"
#include "rules/KVFactionTexts.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHoverMap.h"
#include "director/SGDirector.h"
#include "nodes/SGRGBAProtocol.h"
#include "skeleton/SkeletonAnimation.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "labels/SGLabelBMFont.h"
#include "base/SGString.h"
#include "models/profile/KVEMapModel.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"

namespace {

TEST(GalaxyMapMarks, MissionMarkStateByStepsInReadOrder)
{
    struct Case {
        std::vector<int> knows;
        int state;
    };
    const Case cases[] = {
        {{2}, 1}, {{-2}, 2}, {{2, -2}, 3}, {{-2, 2}, 3}, {{2, 2}, 1}, {{5, 1, 0}, 0}, {{1, -2}, 2}, {{-2, -2, 7}, 2},
    };
    for (const Case& c : cases) {
        int state = 0;
        for (int k : c.knows) {
            state = KVQuadrantMap::missionMarkState(state, k);
        }
        EXPECT_EQ(state, c.state) << ::testing::PrintToString(c.knows);
    }
}

// A galaxy of five active quadrants over the harness's save: 1 - 2 - 3 in a
// line, 4 off quadrant 1, and 5 with no open gate. The ship is in quadrant 1.
class GalaxyMapTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        CppSQLite3DB* sql = db.getDb();
        sgtest::ownSql(*sql, "DELETE FROM map.MapQuadrant; DELETE FROM map.MapGate;");
        for (int id = 1; id <= 6; ++id) {
            const std::string q = std::to_string(id);
            sgtest::ownSql(*sql, ("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + q +
                                  ", 'Reach " + q + "', 1, " + (id == 6 ? "-1" : "1") + ", 6);")
                                     .c_str());
        }
        // Gate ids 1 to 4; gate 3 is written from quadrant 3's side.
        sgtest::ownSql(
            *sql,
            "INSERT INTO map.MapGate (_id, name, quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, length, "
            "danger, active) VALUES (1, 'One', 1, 2, 2, 1, 10, 2, 1), (3, 'Three', 3, 1, 2, 2, 10, 2, 1), "
            "(4, 'Four', 4, 2, 1, 1, 10, 2, 1), (5, 'Closed', 5, 1, 1, 2, 10, 2, 0);");
        sgtest::ownSql(*sql, "DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM GamePathStep;");
        sgtest::ownSql(*sql, "INSERT INTO GameData (_id, turn, regionId) VALUES (1, 200, 1);");
        sgtest::ownSql(*sql, "INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        ship = gamedb::createShipDatabase(db, 1, 31, 29, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
        own.end();
        regionMap = KVRegionMapScene::create(&db, databases().data.get(), &turns);
        ASSERT_NE(regionMap, nullptr);
        regionMap->retain();
        galaxy = KVQuadrantMap::create(regionMap, databases().data.get());
        ASSERT_NE(galaxy, nullptr);
        scene->addChild(galaxy);
    }
    void TearDown() override
    {
        if (regionMap != nullptr) {
            regionMap->release();
        }
        sgtest::ScreenTest::TearDown();
    }

    // The tile of the world map's slot of a quadrant id, read from its
    // "Quadrants" object (x and y of its corner, y from the map's bottom).
    sg::SGPoint slotTile(int id)
    {
        sg::SGTMXTiledMap* map = galaxy->getTileMap();
        EXPECT_NE(map, nullptr);
        if (map == nullptr) {
            return sg::SGPoint(-1, -1);
        }
        const float tw = map->getTileSize().width, th = map->getTileSize().height;
        for (sg::SGObject* entry : *galaxy->getQuadrantObjects()->getObjects()) {
            auto* object = static_cast<sg::SGDictionary*>(entry);
            if (object->valueForKey("name")->intValue() == id) {
                const int column = static_cast<int>(object->valueForKey("x")->floatValue() / tw);
                const int fromBottom = static_cast<int>(object->valueForKey("y")->floatValue() / th);
                return sg::SGPoint(static_cast<float>(column),
                                   static_cast<float>(static_cast<int>(map->getMapSize().height) - 1 - fromBottom));
            }
        }
        ADD_FAILURE() << "no slot for quadrant " << id;
        return sg::SGPoint(-1, -1);
    }
    // Brings a quadrant's slot to the window's middle and clicks it, as a
    // player picks a quadrant.
    void clickSlot(KVQuadrantMap* map, int quadrant)
    {
        const sg::SGPoint tile = slotTile(quadrant);
        map->centreOnPoint(false, map->geometry().positionForTileCoord(tile));
        clickAt(map->getTileLayer()->convertToWorldSpace(map->geometry().positionForTileCoord(tile)));
        tick(0.2f);
    }
    // The galactic map as the game shows it, pushed as a scene of its own
    // (where it takes the player's clicks); the fixture's map from then on.
    void pushGalaxy()
    {
        sg::SGScene* shown = nullptr;
        galaxy = pushGalaxyScene(shown);
        ASSERT_NE(galaxy, nullptr);
    }
    // A quadrant picked as a player picks it, and the box that opens on it
    // answered by its button of that frame, pressed where it is drawn.
    void answerQuadrant(int quadrant, const std::string& button)
    {
        clickSlot(galaxy, quadrant);
        ASSERT_EQ(galaxy->selectedQuadrantId, quadrant);
        ASSERT_TRUE(pressIcon(director->getRunningScene(), button + "_normal.png"));
        tick(0.3f);
    }
    sg::SGPoint windowPointOfTile(sg::SGPoint tile)
    {
        return galaxy->getTileLayer()->convertToWorldSpace(galaxy->geometry().positionForTileCoord(tile));
    }
    sg::SGPoint windowPointOfQuadrant(int id) { return windowPointOfTile(slotTile(id)); }
    static bool hasLabel(sg::SGNode* node, const std::string& text)
    {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->getString() == text) {
            return true;
        }
        if (sg::SGArray* children = node->getChildren()) {
            for (sg::SGObject* child : *children) {
                if (hasLabel(static_cast<sg::SGNode*>(child), text)) {
                    return true;
                }
            }
        }
        return false;
    }
    std::vector<int> courseRows()
    {
        std::vector<int> rows;
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT quadrantId, worldId FROM GamePathStep ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            EXPECT_EQ(q.getIntField(1, -1), 0) << "course rows carry no world";
            rows.push_back(q.getIntField(0, -1));
        }
        return rows;
    }
    sg::SGNode* lineOf(int gateId) { return galaxy->getLinesLayer()->getChildByTag(60000 + gateId); }
    // A galactic map of its own scene, pushed as the screens push it; its
    // layer, or null when none was made.
    KVQuadrantMap* pushGalaxyScene(sg::SGScene*& shown)
    {
        shown = KVQuadrantMap::createScene(regionMap, databases().data.get(), &turns);
        if (shown == nullptr) {
            return nullptr;
        }
        director->pushScene(sg::SGTransitionFade::create(0.18f, shown));
        tick(0.5f);
        return dynamic_cast<KVQuadrantMap*>(
            sgtest::findNode(shown, [](sg::SGNode* n) { return dynamic_cast<KVQuadrantMap*>(n) != nullptr; }));
    }
    bool partVisible(int gateId, int tag) { return lineOf(gateId)->getChildByTag(tag)->isVisible(); }
    // The waypoint marker shows and hides by its opacity alone; -1 when it
    // has none or is hidden otherwise.
    static int markerOpacity(KVQuadrantMap* map)
    {
        auto* coloured = dynamic_cast<sg::SGRGBAProtocol*>(map->getWaypointMarker());
        if (coloured == nullptr || !map->getWaypointMarker()->isVisible()) {
            return -1;
        }
        return coloured->getOpacity();
    }

    maptest::RecordingTurns turns;
    KVRegionMapScene* regionMap = nullptr;
    KVQuadrantMap* galaxy = nullptr;
    int ship = 0;
};

TEST_F(GalaxyMapTest, CentresOnTheShipsQuadrantAndPicksTheQuadrantUnderAClick)
{
    const sg::SGSize win = director->getWinSize();
    const sg::SGPoint own = windowPointOfQuadrant(1);
    EXPECT_NEAR(own.x, win.width / 2, 0.5f);
    EXPECT_NEAR(own.y, win.height / 2, 0.5f);
    EXPECT_TRUE(galaxy->centred);
    EXPECT_EQ(galaxy->getQuadrants()->count(), 5u) << "inactive quadrants are not on the map";
    EXPECT_NE(lineOf(1), nullptr);
    EXPECT_EQ(lineOf(5), nullptr) << "a closed gate draws no line";

    // A neighbouring tile of the 3 x 3 block still names the quadrant.
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(windowPointOfQuadrant(2)), 2);
    const float tile = galaxy->geometry().tileWidth;
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(sg::SGPoint(own.x + tile, own.y - tile)), 1);
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(sg::SGPoint(own.x + 2 * tile, own.y)), 0) << "outside its block";
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(sg::SGPoint(own.x, win.height - 10)), 0) << "under the top HUD band";

    // Centring on another point moves that point to the middle; with an
    // overlay open the middle of the free part, half its width to the right.
    galaxy->showQuadrant(2);
    EXPECT_NEAR(windowPointOfQuadrant(2).x, win.width / 2, 0.5f);
    EXPECT_FALSE(galaxy->centred);
    galaxy->overlayOpen = true;
    galaxy->overlayWidth = 401;
    galaxy->showQuadrant(3);
    EXPECT_NEAR(windowPointOfQuadrant(3).x, win.width / 2 + 200, 0.5f);
    galaxy->overlayOpen = false;

    // A resting pointer over a quadrant shows its hover; over the HUD none.
    EXPECT_TRUE(galaxy->hoverAt(windowPointOfQuadrant(4)));
    ASSERT_NE(galaxy->getQuadrantHover(), nullptr);
    EXPECT_TRUE(galaxy->getQuadrantHover()->isVisible());
    EXPECT_FALSE(galaxy->hoverAt(sg::SGPoint(own.x, win.height - 10)));
    EXPECT_FALSE(galaxy->getQuadrantHover()->isVisible());

    ASSERT_TRUE(galaxy->selectQuadrant(3));
    EXPECT_EQ(galaxy->selectedQuadrantId, 3);
    EXPECT_EQ(galaxy->selectedTileX, static_cast<int>(slotTile(3).x));
    EXPECT_EQ(galaxy->selectedTileY, static_cast<int>(slotTile(3).y));
    ASSERT_GE(galaxy->infoPanelLines().size(), 2u);
    EXPECT_EQ(galaxy->infoPanelLines()[0].rfind("Reach 3\t\t\t", 0), 0u);
    EXPECT_FALSE(galaxy->selectQuadrant(6)) << "an inactive quadrant is never selected";

    // The box of a clicked quadrant, left by its Cancel.
    pushGalaxy();
    answerQuadrant(3, "btn_modal_cancel");
    EXPECT_EQ(galaxy->selectedQuadrantId, -1);
    EXPECT_EQ(galaxy->selectedTileX, -1);
    EXPECT_EQ(galaxy->selectedTileY, -1);
}

// The galaxy stands on the world tile map of its template: every slot of the
// template is an object of "Quadrants", a gate's two slots lie on the sides
// its numbers name, and the active quadrants claim their 3 x 3 blocks of the
// hidden "QuadrantTiles" while the hidden "GateTiles" name the gates between.
// Every quadrant's marks and its faction's banner are drawn by one batch of
// the map sheet over the lines, each mark a picture of that sheet.
TEST_F(GalaxyMapTest, TheQuadrantMarksAndBannersAreOneBatchOfTheMapSheet)
{
    sg::SGSpriteBatchNode* batch = galaxy->getMarkBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), galaxy->getTileLayer());
    EXPECT_EQ(batch->getZOrder(), 1001);
    EXPECT_EQ(batch->getTexture(), sg::SGTextureCache::sharedTextureCache()->addImage(sheetpages::kMapBatch));
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 29u);
    ASSERT_NE(batch->getChildren(), nullptr);
    int banners = 0;
    for (unsigned i = 0; i < batch->getChildren()->count(); ++i) {
        auto* mark = dynamic_cast<sg::SGSprite*>(batch->getChildren()->objectAtIndex(i));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getTexture(), batch->getTexture());
    }
    unsigned marks = 0;
    for (int quadrant = 1; quadrant <= 6; ++quadrant) {
        for (const std::string& frame : galaxy->markFrames(quadrant)) {
            banners += frame.rfind("small_banner_", 0) == 0 ? 1 : 0;
            ++marks;
        }
    }
    EXPECT_GT(banners, 0);
    EXPECT_EQ(batch->getChildren()->count(), marks) << "every mark and banner is drawn by the batch";
}

TEST_F(GalaxyMapTest, TheWorldTileMapPlacesEachQuadrantOnItsSlot)
{
    sg::SGTMXTiledMap* map = galaxy->getTileMap();
    ASSERT_NE(map, nullptr) << "maps/world_map.tmx is read";
    EXPECT_EQ(galaxy->getTileLayer(), map) << "the marks and lines stand on the tile map";
    ASSERT_NE(galaxy->getGateTilesLayer(), nullptr);
    ASSERT_NE(galaxy->getQuadrantTilesLayer(), nullptr);
    ASSERT_NE(galaxy->getQuadrantObjects(), nullptr);
    EXPECT_FALSE(galaxy->getGateTilesLayer()->isVisible());
    EXPECT_FALSE(galaxy->getQuadrantTilesLayer()->isVisible());
    EXPECT_EQ(galaxy->geometry().mapWidth, static_cast<int>(map->getMapSize().width));
    EXPECT_EQ(galaxy->geometry().tileWidth, map->getTileSize().width);

    // The save's galaxy is made from the version-1 template: one slot per
    // template quadrant, each gate's far end one step towards its side.
    CCGMapDb shipped;
    shipped.openDatabase(901, 1);
    const int slots = shipped.getDb()->execScalar("SELECT COUNT(*) FROM MapQuadrant;", 0);
    EXPECT_GT(slots, 5);
    EXPECT_EQ(galaxy->getQuadrantObjects()->getObjects()->count(), static_cast<unsigned>(slots));
    CppSQLite3Query gates = shipped.getDb()->execQuery(
        "SELECT _id, quadrant1_id, quadrant2_id, quadrant1_dir FROM MapGate ORDER BY _id;");
    int checked = 0;
    for (; !gates.eof(); gates.nextRow(), ++checked) {
        const int gate = gates.getIntField(0, 0);
        SCOPED_TRACE(gate);
        const sg::SGPoint a = slotTile(gates.getIntField(1, 0));
        const sg::SGPoint b = slotTile(gates.getIntField(2, 0));
        const float dx = b.x - a.x, dy = b.y - a.y;
        switch (gates.getIntField(3, 0)) {
        case 1: EXPECT_LT(dx, -std::abs(dy)) << "west"; break;
        case 2: EXPECT_GT(dx, std::abs(dy)) << "east"; break;
        case 3: EXPECT_LT(dy, -std::abs(dx)) << "north, rows counted from the top"; break;
        case 4: EXPECT_GT(dy, std::abs(dx)) << "south"; break;
        default: ADD_FAILURE() << "no side";
        }
        // The tile halfway between the two slots is the gate's.
        const sg::SGPoint middle(std::floor((a.x + b.x) / 2 + 0.5f), std::floor((a.y + b.y) / 2 + 0.5f));
        EXPECT_EQ(galaxy->getGateTilesLayer()->tileGIDAt(middle), static_cast<uint32_t>(gate));
    }
    EXPECT_GT(checked, 0);

    // The active quadrants hold their blocks; the closed sixth, the file's
    // keeping tile and the space between hold nothing.
    sg::SGTMXLayer* tiles = galaxy->getQuadrantTilesLayer();
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        const sg::SGPoint t = slotTile(id);
        auto* q = static_cast<KVEMapQuadrantModel*>(galaxy->getQuadrants()->objectForKey(id));
        EXPECT_EQ(q->getTileX(), static_cast<int>(t.x));
        EXPECT_EQ(q->getTileY(), static_cast<int>(t.y));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                EXPECT_EQ(tiles->tileGIDAt(sg::SGPoint(t.x + dx, t.y + dy)), static_cast<uint32_t>(id));
            }
        }
        EXPECT_EQ(tiles->tileGIDAt(sg::SGPoint(t.x + 2, t.y)), 0u);
    }
    EXPECT_EQ(tiles->tileGIDAt(slotTile(6)), 0u) << "a closed quadrant claims no tiles";
    EXPECT_EQ(tiles->tileGIDAt(sg::SGPoint(0, 0)), 0u);
    EXPECT_EQ(galaxy->currentTileX, static_cast<int>(slotTile(1).x));
    EXPECT_EQ(galaxy->currentTileY, static_cast<int>(slotTile(1).y));

    // A point on the tiles between quadrants 1 and 2 is on gate 1, which is
    // open; the template's gate 2 (quadrants 1 and 9) is not in this galaxy.
    const sg::SGPoint one = slotTile(1), two = slotTile(2);
    const sg::SGPoint between(std::floor((one.x + two.x) / 2 + 0.5f), std::floor((one.y + two.y) / 2 + 0.5f));
    galaxy->centreOnPoint(false, galaxy->geometry().positionForTileCoord(between));
    EXPECT_EQ(galaxy->gateAtWindowPoint(windowPointOfTile(between)), 1);
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(windowPointOfTile(between)), 0);
    // A resting pointer there shows the gate's jump, its second end first.
    ASSERT_TRUE(galaxy->hoverAt(windowPointOfTile(between)));
    ASSERT_NE(galaxy->getGateHover(), nullptr);
    EXPECT_TRUE(galaxy->getGateHover()->isVisible());
    EXPECT_EQ(galaxy->getGateHover()->getTag(), 1000);
    EXPECT_TRUE(hasLabel(galaxy->getGateHover(), "Jump from Reach 2 to Reach 1"));
    EXPECT_TRUE(galaxy->hoverAt(windowPointOfQuadrant(2)));
    EXPECT_FALSE(galaxy->getGateHover()->isVisible()) << "one hover at a time";
    EXPECT_TRUE(galaxy->getQuadrantHover()->isVisible());
    EXPECT_EQ(galaxy->gateAtWindowPoint(windowPointOfQuadrant(2)), 0) << "a quadrant's tile is no gate's";
    const sg::SGPoint nine = slotTile(9);
    const sg::SGPoint closed(std::floor((one.x + nine.x) / 2 + 0.5f), std::floor((one.y + nine.y) / 2 + 0.5f));
    ASSERT_EQ(galaxy->getGateTilesLayer()->tileGIDAt(closed), 2u);
    galaxy->centreOnPoint(false, galaxy->geometry().positionForTileCoord(closed));
    EXPECT_EQ(galaxy->gateAtWindowPoint(windowPointOfTile(closed)), 2) << "the file's gate, whatever the galaxy has";
    EXPECT_FALSE(galaxy->hoverAt(windowPointOfTile(closed))) << "a gate not in this galaxy has no hover";
    EXPECT_FALSE(galaxy->getGateHover()->isVisible());
    EXPECT_FALSE(galaxy->getQuadrantHover()->isVisible());
}

// A gate of the galaxy shows its hover when it is closed too: the hover
// reads the gate's row, and only a gate the galaxy lacks has none.
TEST_F(GalaxyMapTest, AClosedGatesTilesShowItsJumpHover)
{
    sg::SGTMXLayer* gates = galaxy->getGateTilesLayer();
    ASSERT_NE(gates, nullptr);
    sg::SGPoint tile(-1, -1);
    for (int y = 0; y < static_cast<int>(gates->getLayerSize().height) && tile.x < 0; ++y) {
        for (int x = 0; x < static_cast<int>(gates->getLayerSize().width); ++x) {
            const sg::SGPoint at(static_cast<float>(x), static_cast<float>(y));
            if (gates->tileGIDAt(at) == 5u && galaxy->getQuadrantTilesLayer()->tileGIDAt(at) == 0u) {
                tile = at;
                break;
            }
        }
    }
    ASSERT_GE(tile.x, 0.0f) << "the file has tiles of gate 5";
    galaxy->centreOnPoint(false, galaxy->geometry().positionForTileCoord(tile));
    EXPECT_EQ(galaxy->gateAtWindowPoint(windowPointOfTile(tile)), 5);
    ASSERT_TRUE(galaxy->hoverAt(windowPointOfTile(tile))) << "gate 5 is closed, and still in the galaxy";
    EXPECT_TRUE(galaxy->getGateHover()->isVisible());
    EXPECT_TRUE(hasLabel(galaxy->getGateHover(), "Jump from Reach 1 to Reach 5"));
}

// A finger dragged over the map carries the map point under it along at
// any zoom: after the glide the same point of the map lies under the
// finger, and the drag is no click.
TEST_F(GalaxyMapTest, ADragKeepsTheMapPointUnderTheFingerAtAnyZoom)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    const int selected = map->selectedQuadrantId;
    const sg::SGSize win = director->getWinSize();
    for (const float scale : {0.5f, 1.0f, 1.4f}) {
        SCOPED_TRACE(scale);
        map->setScale(scale);
        const sg::SGPoint start(win.width / 2, win.height / 2);
        const sg::SGPoint under = map->convertToNodeSpace(start);
        sgtest::TouchDriver finger(sg::kSGTouchKindLeft, 1);
        finger.begin(start.x, start.y);
        sg::SGPoint at = start;
        for (int step = 0; step < 5; ++step) {
            at = sg::SGPoint(at.x + 24.0f, at.y - 12.0f);
            finger.moveTo(at.x, at.y);
            frame();
        }
        tick(0.3f);
        const sg::SGPoint now = map->convertToNodeSpace(at);
        EXPECT_NEAR(now.x, under.x, 0.5f);
        EXPECT_NEAR(now.y, under.y, 0.5f);
        finger.end();
        EXPECT_EQ(map->selectedQuadrantId, selected) << "a drag never ends in a click";
    }
}

// A version-2 seed's galaxy is drawn on the second world map with its own
// picture; any other seed, an empty one, one too long to be a seed, and no
// Map row at all, on the first.
TEST(GalaxyMapWorld, TheSeedsVersionChoosesTheWorldMapAndItsPicture)
{
    struct Case {
        const char* seed;
        bool second;
    };
    const Case cases[] = {{"kv-v02-42-2-53091310", true},
                          {"kv-v01-32-4-190827144", false},
                          {"", false},
                          {"kv-v02-42-2-530913101234567", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        KVEMapModel* map = KVEMapModel::create();
        map->setId(3);
        map->setMapSeed(c.seed);
        const KVGalaxyMapLayer::World world = KVGalaxyMapLayer::worldFor(map);
        EXPECT_STREQ(world.tileMap, c.second ? "maps/world_map2.tmx" : "maps/world_map.tmx");
        EXPECT_STREQ(world.picture, c.second ? "tiles/qmap_galaxy2.jpg" : "tiles/qmap_galaxy.jpg");
    }
    EXPECT_STREQ(KVGalaxyMapLayer::worldFor(nullptr).tileMap, "maps/world_map.tmx");
}

TEST_F(GalaxyMapTest, NavigateWritesTheCourseInOrderAndTheRegionMapFollowsIt)
{
    pushGalaxy();
    answerQuadrant(3, "btn_modal_navigate");
    EXPECT_EQ(courseRows(), (std::vector<int>{2, 3}));

    // Both hops lit, each arrow along the travel: 1 -> 2 runs quadrant1 to
    // quadrant2 of gate 1; 2 -> 3 runs quadrant2 to quadrant1 of gate 3.
    EXPECT_FALSE(partVisible(1, KVQuadrantMap::kPlainLineTag));
    EXPECT_TRUE(partVisible(1, KVQuadrantMap::kHighlightTag));
    EXPECT_TRUE(partVisible(1, KVQuadrantMap::kArrowToQuadrant2Tag));
    EXPECT_FALSE(partVisible(1, KVQuadrantMap::kArrowToQuadrant1Tag));
    EXPECT_TRUE(partVisible(3, KVQuadrantMap::kArrowToQuadrant1Tag));
    EXPECT_FALSE(partVisible(3, KVQuadrantMap::kArrowToQuadrant2Tag));
    EXPECT_TRUE(partVisible(4, KVQuadrantMap::kPlainLineTag)) << "gate 4 is off the course";
    tick(0.2f);
    EXPECT_EQ(markerOpacity(galaxy), 255);

    // The region map's waypoint is this region's gate towards quadrant 2.
    KVERegionMapGateModel* gate = gamedb::readRegionMapGate(*databases().save, 1, 2);
    ASSERT_NE(gate->getId(), -1);
    const int destX = databases().save->getDb()->execScalar(
        ("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";").c_str(), -99);
    const int destY = databases().save->getDb()->execScalar(
        ("SELECT destTileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";").c_str(), -99);
    EXPECT_EQ(destX, gate->getTileX());
    EXPECT_EQ(destY, gate->getTileY());

    // A second map built on the stored course shows it again.
    KVQuadrantMap* again = KVQuadrantMap::create(regionMap, databases().data.get());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getLinesLayer()->getChildByTag(60001)->getChildByTag(1001)->isVisible());
}

// A gate's line and its lit twin fill the line's whole 20-point frame from
// its corner, unscaled: the art draws the thin rule inside the frame. The
// arrows run along it from either end.
TEST_F(GalaxyMapTest, AGatesLineFillsItsFrameFromTheCorner)
{
    const sg::SGPoint p1 = galaxy->geometry().positionForTileCoord(slotTile(1));
    const sg::SGPoint p2 = galaxy->geometry().positionForTileCoord(slotTile(2));
    const float length = std::hypot(p2.x - p1.x, p2.y - p1.y) - 19.0f;
    sg::SGNode* node = lineOf(1);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getContentSize().width, length, 0.5f);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 20.0f);
    struct Case {
        int tag;
        sg::SGPoint position;
        sg::SGPoint anchor;
        sg::SGSize size;
    };
    const Case cases[] = {
        {KVQuadrantMap::kPlainLineTag, sg::SGPoint(0, 0), sg::SGPoint(0, 0), sg::SGSize(length, 20)},
        {KVQuadrantMap::kHighlightTag, sg::SGPoint(0, 0), sg::SGPoint(0, 0), sg::SGSize(length, 20)},
        {KVQuadrantMap::kArrowToQuadrant1Tag, sg::SGPoint(0, 10), sg::SGPoint(0, 0), sg::SGSize(0, 0)},
        {KVQuadrantMap::kArrowToQuadrant2Tag, sg::SGPoint(length, 10), sg::SGPoint(0, 0), sg::SGSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        sg::SGNode* part = node->getChildByTag(c.tag);
        ASSERT_NE(part, nullptr);
        EXPECT_NEAR(part->getPosition().x, c.position.x, 0.5f);
        EXPECT_FLOAT_EQ(part->getPosition().y, c.position.y);
        EXPECT_FLOAT_EQ(part->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(part->getAnchorPoint().y, c.anchor.y);
        EXPECT_FLOAT_EQ(part->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(part->getScaleY(), 1.0f);
        if (c.size.height > 0) {
            EXPECT_NEAR(part->getContentSize().width, c.size.width, 0.5f);
            EXPECT_FLOAT_EQ(part->getContentSize().height, c.size.height);
        }
    }
}

TEST_F(GalaxyMapTest, AGatesLineRunsBetweenItsQuadrantsSlotsActiveOrNot)
{
    // Gate 6 leads to the closed sixth quadrant, gate 7 to a quadrant the
    // world map has no slot for.
    sgtest::ownSql(
        *databases().save->getDb(),
        "INSERT INTO map.MapGate (_id, name, quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, length, "
        "danger, active) VALUES (6, 'Six', 2, 2, 6, 1, 10, 2, 1), (7, 'Seven', 77, 2, 3, 1, 10, 2, 1);");
    KVQuadrantMap* built = KVQuadrantMap::create(regionMap, databases().data.get());
    ASSERT_NE(built, nullptr);
    scene->addChild(built);
    auto centreOf = [&](int id) {
        for (sg::SGObject* entry : *built->getQuadrantObjects()->getObjects()) {
            auto* object = static_cast<sg::SGDictionary*>(entry);
            if (object->valueForKey("name")->intValue() == id) {
                return sg::SGPoint(object->valueForKey("x")->floatValue() + object->valueForKey("width")->floatValue() / 2,
                                   object->valueForKey("y")->floatValue() + object->valueForKey("height")->floatValue() / 2);
            }
        }
        return sg::SGPoint(0, 0);
    };
    const struct {
        int gate;
        sg::SGPoint p1;
        sg::SGPoint p2;
    } cases[] = {
        {1, centreOf(1), centreOf(2)},
        {6, centreOf(2), centreOf(6)},
        {7, sg::SGPoint(0, 0), centreOf(3)},
    };
    ASSERT_NE(centreOf(6).x, 0.0f) << "the closed quadrant keeps its slot";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gate);
        sg::SGNode* node = built->getLinesLayer()->getChildByTag(60000 + c.gate);
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPosition().x, (c.p1.x + c.p2.x) / 2, 0.5f);
        EXPECT_NEAR(node->getPosition().y, (c.p1.y + c.p2.y) / 2, 0.5f);
        EXPECT_NEAR(node->getContentSize().width, std::hypot(c.p2.x - c.p1.x, c.p2.y - c.p1.y) - 19.0f, 0.5f);
    }
}

TEST_F(GalaxyMapTest, TheGatesReadWithTheMapGiveTheSavesNeighboursInItsOrder)
{
    auto anyTile = [](int, sg::SGPoint&) { return true; };
    const KVQuadrantCourseGraph fromGates = gateCourseGraph(galaxy->getGates(), anyTile);
    const KVQuadrantCourseGraph fromSave = saveCourseGraph(*databases().save, anyTile);
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fromGates.neighbours(id), fromSave.neighbours(id));
    }
    EXPECT_EQ(fromGates.neighbours(1), (std::vector<int>{4, 2})) << "gates ending at 1 first";
}

TEST_F(GalaxyMapTest, TheRegionMapKnowsWhileAGalacticMapIsOpen)
{
    EXPECT_TRUE(regionMap->quadrantMapOpen);
    scene->removeChild(galaxy, true);
    galaxy = nullptr;
    director->getRunningScene();
    frame();
    EXPECT_FALSE(regionMap->quadrantMapOpen) << "the map's end clears the flag";
    {
        KVQuadrantMap* second = KVQuadrantMap::create(regionMap, databases().data.get());
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(regionMap->quadrantMapOpen);
    }
}

// The galaxy's picture is drawn at its own size, and each world's picture is
// at least as large as its grid of tiles; zoomed all the way out, the picture
// fits the window: the smallest scale is the smaller of the window's ratios
// to the picture.
TEST_F(GalaxyMapTest, SmallestScaleFitsTheGalaxyPictureToTheWindow)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "the second world" : "the first world");
        KVEMapModel* seeded = KVEMapModel::create();
        seeded->setId(3);
        seeded->setMapSeed(second ? "kv-v02-42-2-53091310" : "kv-v01-32-4-190827144");
        const KVGalaxyMapLayer::World world = KVGalaxyMapLayer::worldFor(seeded);
        sg::SGTMXTiledMap* grid = sg::SGTMXTiledMap::create(world.tileMap);
        sg::SGSprite* drawn = sg::SGSprite::create(world.picture);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(drawn, nullptr);
        EXPECT_GE(drawn->getContentSize().width, grid->getMapSize().width * grid->getTileSize().width);
        EXPECT_GE(drawn->getContentSize().height, grid->getMapSize().height * grid->getTileSize().height);
    }

    sg::SGSprite* picture = nullptr;
    for (sg::SGObject* child : *galaxy->getTileLayer()->getChildren()) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(child);
        if (sprite != nullptr && sprite->getZOrder() < 0) {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr) << "a picture lies behind the quadrants";
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f) << "at its own size";
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const float width = picture->getContentSize().width * picture->getScaleX();
    const float height = picture->getContentSize().height * picture->getScaleY();
    EXPECT_NEAR(galaxy->minScale, std::min(win.width / width, win.height / height), 1e-5f);
    // The wheel zooms out in its steps until it has passed that scale.
    for (int step = 0; step < 60; ++step) {
        wheelDown();
    }
    EXPECT_LE(galaxy->getScale(), galaxy->minScale + 1e-5f);
    EXPECT_GT(galaxy->getScale(), galaxy->minScale - 0.06f - 1e-5f) << "one step past it at most";
    EXPECT_LE(width * galaxy->getScale(), win.width + 0.01f);
    EXPECT_LE(height * galaxy->getScale(), win.height + 0.01f);
}

// Two fingers pinched together zoom out 0.15 a move at most, past the fit
// where the keys stop, down to a quarter; lifting them selects nothing.
TEST_F(GalaxyMapTest, TwoFingersPinchOutPastTheFitToAQuarter)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    ASSERT_FLOAT_EQ(map->getScale(), 1.0f);
    ASSERT_GT(map->minScale, 0.3f) << "the window shows the whole picture above a quarter";
    const int selected = map->selectedQuadrantId;
    const sg::SGSize win = director->getWinSize();
    const float y = win.height / 2;
    sgtest::TouchDriver left(sg::kSGTouchKindLeft, 1);
    sgtest::TouchDriver right(sg::kSGTouchKindLeft, 2);
    left.begin(win.width / 2 - 200, y);
    right.begin(win.width / 2 + 200, y);
    float gap = 400;
    float before = map->getScale();
    for (int move = 0; move < 8; ++move) {
        gap *= 0.75f;
        right.moveTo(win.width / 2 - 200 + gap, y);
        const float now = map->getScale();
        EXPECT_GE(now, before - 0.15f - 1e-5f) << "move " << move;
        EXPECT_LE(now, before) << "move " << move;
        before = now;
    }
    EXPECT_NEAR(map->getScale(), 0.25f, 1e-5f) << "a quarter, below the fit at " << map->minScale;
    right.end();
    left.end();
    EXPECT_EQ(map->selectedQuadrantId, selected) << "a pinch never ends in a click";
}

// A finger lifted and put down again while the other stays becomes the first
// finger but stands second among the touches: the pinch still zooms.
TEST_F(GalaxyMapTest, APinchZoomsWhicheverOrderTheFingersStandIn)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    ASSERT_FLOAT_EQ(map->getScale(), 1.0f);
    const sg::SGSize win = director->getWinSize();
    const float y = win.height / 2;
    sgtest::TouchDriver left(sg::kSGTouchKindLeft, 1);
    sgtest::TouchDriver right(sg::kSGTouchKindLeft, 2);
    left.begin(win.width / 2 - 200, y);
    right.begin(win.width / 2 + 200, y);
    left.end();
    sgtest::TouchDriver again(sg::kSGTouchKindLeft, 3);
    again.begin(win.width / 2 - 200, y);
    again.moveTo(win.width / 2 - 100, y);
    EXPECT_LT(map->getScale(), 1.0f) << "the fingers came closer: the map shrinks";
    again.end();
    right.end();
}

// The ship's quadrant carries the ring of the selectors, the waypoint its
// spinning selector once a course is planned.
TEST_F(GalaxyMapTest, ShipAndWaypointMarkersAreTheSelectors)
{
    auto* current = dynamic_cast<spine::SkeletonAnimation*>(galaxy->getCurrentMarker());
    ASSERT_NE(current, nullptr) << "the ship's quadrant has its ring";
    EXPECT_EQ(current->getParent(), galaxy->getTileLayer());
    EXPECT_NEAR(current->getScale(), 0.6f, 1e-5f);
    const sg::SGPoint ship = galaxy->geometry().positionForTileCoord(
        sg::SGPoint(static_cast<float>(galaxy->currentTileX), static_cast<float>(galaxy->currentTileY)));
    EXPECT_FLOAT_EQ(current->getPosition().x, ship.x);
    EXPECT_FLOAT_EQ(current->getPosition().y, ship.y);
    auto* waypoint = dynamic_cast<spine::SkeletonAnimation*>(galaxy->getWaypointMarker());
    ASSERT_NE(waypoint, nullptr) << "the waypoint is the spinning selector";
    EXPECT_NEAR(waypoint->getScale(), 0.6f, 1e-5f);
}

TEST_F(GalaxyMapTest, KeysAndPinchZoomWithinTheirSteps)
{
    ASSERT_FLOAT_EQ(galaxy->getScale(), 1.0f);
    ASSERT_TRUE(strikeKey(33));
    EXPECT_NEAR(galaxy->getScale(), 1.2f, 1e-5f) << "Page Up zooms on the press and on the release";
    galaxy->setScale(1.45f);
    pressKey(33);
    EXPECT_NEAR(galaxy->getScale(), 1.55f, 1e-5f);
    releaseKey(33);
    EXPECT_NEAR(galaxy->getScale(), 1.55f, 1e-5f) << "nothing past the largest scale";

    galaxy->setScale(1.0f);
    // The fingers' distance doubles in one move: the scale rises by 0.15 only.
    galaxy->pinchStep(sg::SGPoint(0, 0), sg::SGPoint(200, 0), sg::SGPoint(50, 0), sg::SGPoint(150, 0));
    EXPECT_NEAR(galaxy->getScale(), 1.15f, 1e-5f);
    galaxy->setScale(0.3f);
    galaxy->pinchStep(sg::SGPoint(0, 0), sg::SGPoint(10, 0), sg::SGPoint(0, 0), sg::SGPoint(100, 0));
    EXPECT_NEAR(galaxy->getScale(), 0.25f, 1e-5f) << "the galactic map's pinch stops at a quarter";
    galaxy->pinchStep(sg::SGPoint(5, 5), sg::SGPoint(50, 0), sg::SGPoint(5, 5), sg::SGPoint(5, 5));
    EXPECT_NEAR(galaxy->getScale(), 0.25f, 1e-5f) << "fingers that started on one point change nothing";

    // The wheel and Back under an overlay.
    galaxy->overlayOpen = true;
    galaxy->setScale(1.0f);
    wheelUp();
    EXPECT_FLOAT_EQ(galaxy->getScale(), 1.0f) << "no wheel zoom under an overlay";
    pressBack();
    EXPECT_FALSE(galaxy->overlayOpen) << "back first ends the overlay";
}

TEST_F(GalaxyMapTest, KnownRumoursMarkTheirQuadrantsOnceWithTheLastType)
{
    sgtest::ownSql(
        *databases().save->getDb(),
        "INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 3, 1), (1, 6, 1), (1, 2, 0);");
    KVQuadrantMap* map = KVQuadrantMap::create(regionMap, databases().data.get());
    ASSERT_NE(map, nullptr);
    const std::vector<std::string>& frames = map->markFrames(2);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "mapmark_quad.png");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "mapmark_rumor.png"), 1);
    auto* q = static_cast<KVEMapQuadrantModel*>(map->getQuadrants()->objectForKey(2));
    EXPECT_EQ(q->getRumorType(), 6) << "the rumour read last";
    ASSERT_TRUE(map->selectQuadrant(2));
    bool rumourLine = false;
    for (const std::string& line : map->infoPanelLines()) {
        rumourLine = rumourLine || line.rfind("Rumor of ", 0) == 0;
    }
    EXPECT_TRUE(rumourLine);
    EXPECT_EQ(std::count(galaxy->markFrames(2).begin(), galaxy->markFrames(2).end(), "mapmark_rumor.png"), 0)
        << "the map built before the rumours were known has none";
}

TEST_F(GalaxyMapTest, AnUnreachableQuadrantClearsTheOldCourse)
{
    pushGalaxy();
    answerQuadrant(3, "btn_modal_navigate");
    ASSERT_EQ(courseRows().size(), 2u);

    answerQuadrant(5, "btn_modal_navigate");
    EXPECT_TRUE(courseRows().empty());
    EXPECT_TRUE(partVisible(1, KVQuadrantMap::kPlainLineTag));
    EXPECT_FALSE(partVisible(1, KVQuadrantMap::kHighlightTag));
    tick(0.2f);
    EXPECT_EQ(markerOpacity(galaxy), 0);

    // The ship's own quadrant: nothing to plot, the stored course stays.
    answerQuadrant(3, "btn_modal_navigate");
    answerQuadrant(1, "btn_modal_navigate");
    EXPECT_EQ(courseRows(), (std::vector<int>{2, 3}));
}

// With no route the ship keeps the tile it was heading for, in memory and in
// the save, and the map says that no route leads there.
TEST_F(GalaxyMapTest, NoRouteLeavesTheShipsDestinationAndSaysSo)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    KVEGameShipModel* model = regionMap->getShipFigure()->getShip();
    model->setDestTileX(7);
    model->setDestTileY(9);
    sgtest::ownRows([&] { gamedb::updateShipDestination(*databases().save, ship, 7, 9); });

    clickSlot(map, 5);
    ASSERT_EQ(map->selectedQuadrantId, 5);
    ASSERT_TRUE(pressIcon(shown, "btn_modal_navigate_normal.png"));
    tick(0.3f);
    EXPECT_TRUE(courseRows().empty());
    EXPECT_EQ(model->getDestTileX(), 7);
    EXPECT_EQ(model->getDestTileY(), 9);
    CppSQLite3Query row = databases().save->getDb()->execQuery(
        ("SELECT destTileX, destTileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";").c_str());
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getIntField(0, -99), 7);
    EXPECT_EQ(row.getIntField(1, -99), 9);
    EXPECT_NE(sgtest::findNode(shown,
                               [](sg::SGNode* n) {
                                   auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                                   return label != nullptr && label->isVisible() &&
                                          std::string(label->getString()) == "No hyperwarp route leads to that quadrant.";
                               }),
              nullptr)
        << "the player is told that no route leads there";

    director->popScene();
    tick(0.1f);
}

// Navigate hands the course to the region map even when no route leads to
// the quadrant: with the course gone the region map comes back to its ship.
TEST_F(GalaxyMapTest, NavigateWithNoRouteStillBringsTheRegionMapBackToItsShip)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    regionMap->setPosition(sg::SGPoint(-4000, -4000));
    regionMap->mapCentred = false;

    // Quadrant 5 has no open gate.
    clickSlot(map, 5);
    ASSERT_EQ(map->selectedQuadrantId, 5);
    ASSERT_TRUE(pressIcon(shown, "btn_modal_navigate_normal.png"));
    tick(0.2f);
    EXPECT_TRUE(courseRows().empty());
    EXPECT_TRUE(regionMap->mapCentred) << "the region map was not given the (empty) course";
    EXPECT_NE(regionMap->getPosition().x, -4000.0f);

    director->popScene();
    tick(0.1f);
}

// A clicked quadrant's panel: the systems of each owner under its banner, two
// to a row half the panel wide, and the rumour line under them with its mark.
// The clicked quadrant's panel stands over the map as a box, and the map
// beneath still pans with the arrow keys and zooms on Page Up's press, which
// move no play on; the panel stays. (Under the box no key reached the map.)
TEST_F(GalaxyMapTest, UnderAQuadrantsPanelTheArrowsPanAndPageUpZoomsTheMap)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    clickSlot(map, 3);
    ASSERT_EQ(map->selectedQuadrantId, 3);
    ASSERT_NE(map->getModalTag(), 0) << "the panel stands";
    const sg::SGPoint at = map->getPosition();
    ASSERT_TRUE(strikeKey(sg::kSGKeyLeft));
    tick(0.3f);
    EXPECT_GT(map->getPosition().x, at.x) << "Left pans the map";
    const float scale = map->getScale();
    pressKey(sg::kSGKeyPrior);
    EXPECT_GT(map->getScale(), scale) << "Page Up zooms on its press";
    releaseKey(sg::kSGKeyPrior);
    EXPECT_NE(map->getModalTag(), 0) << "the panel still stands";
}

TEST_F(GalaxyMapTest, AClickedQuadrantsPanelStandsItsSystemsTwoToARow)
{
    sgtest::ownSql(
        *databases().save->getDb(),
        "INSERT INTO map.MapPlanet (regionId, name, factionId) VALUES (1, 'A', 1), (1, 'B', 2), (1, 'C', 2), "
        "(1, 'D', 3); INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 3, 1);");
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    clickSlot(map, 3);
    ASSERT_EQ(map->selectedQuadrantId, 3);
    auto* panel = dynamic_cast<KVELinearLayerColumns*>(
        sgtest::findNode(shown, [](sg::SGNode* n) { return dynamic_cast<KVELinearLayerColumns*>(n) != nullptr; }));
    ASSERT_NE(panel, nullptr) << "the panel shows";
    EXPECT_EQ(panel->getSpacing(), 2);
    const float width = std::min(975.0f, sg::SGDirector::sharedDirector()->getWinSize().width - 200.0f);
    EXPECT_EQ(panel->getLayoutWidth(), static_cast<int>(width));

    auto rowOf = [&](const std::string& text) -> sg::SGNode* {
        for (sg::SGObject* object : *panel->getNodes()) {
            if (hasLabel(static_cast<sg::SGNode*>(object), text)) {
                return static_cast<sg::SGNode*>(object);
            }
        }
        return nullptr;
    };
    auto hasIcon = [](sg::SGNode* row, const std::string& frame) {
        return sgtest::findNode(row, [&frame](sg::SGNode* n) { return sgtest::showsFrame(n, frame); }) != nullptr;
    };
    const struct {
        int faction;
        int count;
    } owners[] = {{1, 1}, {2, 2}, {3, 1}};
    std::vector<sg::SGNode*> systems;
    for (const auto& o : owners) {
        const std::string text =
            std::to_string(o.count) + " " + factionName(o.faction) + (o.count == 1 ? " System" : " Systems");
        sg::SGNode* row = rowOf(text);
        ASSERT_NE(row, nullptr) << text;
        EXPECT_TRUE(hasIcon(row, factionSmallBannerImage(o.faction))) << text;
        EXPECT_LE(row->getContentSize().width, width * 0.5f) << text;
        systems.push_back(row);
    }
    EXPECT_GT(systems[1]->getPositionX(), systems[0]->getPositionX()) << "the second column";
    EXPECT_EQ(systems[1]->getPositionY(), systems[0]->getPositionY()) << "beside the first";
    EXPECT_EQ(systems[2]->getPositionX(), systems[0]->getPositionX()) << "the next row";
    EXPECT_LT(systems[2]->getPositionY(), systems[0]->getPositionY());
    sg::SGNode* rumour = nullptr;
    for (sg::SGObject* object : *panel->getNodes()) {
        rumour = hasIcon(static_cast<sg::SGNode*>(object), "mapmark_rumor.png") ? static_cast<sg::SGNode*>(object)
                                                                                 : rumour;
    }
    ASSERT_NE(rumour, nullptr) << "the rumour line carries its mark";
    EXPECT_LT(rumour->getPositionY(), systems[2]->getPositionY()) << "under the systems";
    EXPECT_EQ(rumour->getPositionX(), systems[0]->getPositionX());

    director->popScene();
    tick(0.1f);
}

// The waypoint marker is built clear and fades in on the course's last
// quadrant as Navigate plots it; a course to a quadrant no gate reaches
// clears the old one and fades the marker out again. A map opened on a
// stored course fades it in there.
TEST_F(GalaxyMapTest, TheWaypointMarkerFadesInWithACourseAndOutWhenItIsCleared)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(markerOpacity(map), 0) << "no course yet";
    const auto navigateTo = [&](int quadrant) {
        clickSlot(map, quadrant);
        ASSERT_EQ(map->selectedQuadrantId, quadrant);
        ASSERT_TRUE(pressIcon(shown, "btn_modal_navigate_normal.png"));
    };
    navigateTo(3);
    tick(0.05f);
    const int halfway = markerOpacity(map);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 255) << "it fades in over 0.1 s";
    tick(0.1f);
    EXPECT_EQ(markerOpacity(map), 255);
    const sg::SGPoint end = map->geometry().positionForTileCoord(slotTile(3));
    EXPECT_FLOAT_EQ(map->getWaypointMarker()->getPositionX(), end.x);
    EXPECT_FLOAT_EQ(map->getWaypointMarker()->getPositionY(), end.y);

    KVQuadrantMap* again = KVQuadrantMap::create(regionMap, databases().data.get());
    ASSERT_NE(again, nullptr);
    shown->addChild(again);
    tick(0.15f);
    EXPECT_EQ(markerOpacity(again), 255) << "the stored course shows its waypoint";
    shown->removeChild(again, true);

    navigateTo(5);
    tick(0.15f);
    EXPECT_EQ(markerOpacity(map), 0) << "the course is cleared";

    director->popScene();
    tick(0.1f);
}

// The bar follows the game while the map is shown: an offered mission marks
// Current Missions as the map opens, Navigate gives the range line its
// waypoint, and a list that changed the ship redraws the figures (and puts
// the mark out once no offer waits).
TEST_F(GalaxyMapTest, TheBarFollowsTheCourseTheMissionsAndTheShip)
{
    sgtest::ownSql(*databases().save->getDb(),
                   "INSERT INTO GameMission (missionTitle, endTurn, acceptState) VALUES ('Clear the lanes', 260, 0);");
    regionMap->getShipFigure()->getShip()->setFuel(60);
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(
        sgtest::findNode(shown, [](sg::SGNode* n) { return dynamic_cast<KVRegionMapHudEverywhere*>(n) != nullptr; }));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getMissionsHighlight(), nullptr);
    EXPECT_TRUE(bar->getMissionsHighlight()->isVisible()) << "an offered mission marks Current Missions at once";
    const auto line = [bar] { return std::string(bar->getRangeLabel()->getString()); };
    EXPECT_NE(line().find("No Waypoint Set"), std::string::npos) << line();

    clickSlot(map, 3);
    ASSERT_EQ(map->selectedQuadrantId, 3);
    ASSERT_TRUE(pressIcon(shown, "btn_modal_navigate_normal.png"));
    tick(0.2f);
    EXPECT_NE(line().find(" AU to Waypoint"), std::string::npos) << line();

    // What a list over the map leaves on the ship shows when it says so.
    regionMap->getShipFigure()->getShip()->setFuel(35);
    regionMap->getShipFigure()->setLevelReadyCount(1);
    map->overlayRefresh();
    EXPECT_NE(line().find("/ 35 Fuel /"), std::string::npos) << line();
    ASSERT_NE(bar->getCrewHighlight(), nullptr);
    EXPECT_TRUE(bar->getCrewHighlight()->isVisible());
    EXPECT_TRUE(bar->getMissionsHighlight()->isVisible());

    // The list accepted the offer: no mission waits on an answer any more.
    sgtest::ownSql(*databases().save->getDb(), "UPDATE GameMission SET acceptState = 1;");
    map->overlayRefresh();
    EXPECT_FALSE(bar->getMissionsHighlight()->isVisible()) << "no offered mission, no mark";

    director->popScene();
    tick(0.1f);
}

// The officers' advice opens from the HUD bar's Consult button over the map
// and leaves the bar where it is; back ends the advice.
TEST_F(GalaxyMapTest, TheOfficersAdviceLeavesTheHudBarShown)
{
    KVBarkBox::registerMaker();
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    KVHudBarkBox::setMaker(nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getBarkBox(), nullptr);
    sg::SGNode* bar = sgtest::findNode(shown, [](sg::SGNode* n) {
        return dynamic_cast<KVRegionMapHudEverywhere*>(n) != nullptr;
    });
    ASSERT_NE(bar, nullptr);

    ASSERT_TRUE(pressIcon(shown, "ui_hud_permabtn_consult_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(map->getBarkBox()->isBoxOpen()) << "the advice did not open";
    EXPECT_TRUE(map->overlayOpen);
    // The box is drawn over every layer of the scene, the lists' included.
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(shown, order);
    const auto last = std::find(order.begin(), order.end(), map->getOverlayLayer());
    ASSERT_NE(last, order.end());
    sg::SGNode* boxNode = sgtest::findNode(shown, [&](sg::SGNode* n) { return n->getParent() == shown && n->getZOrder() == 24; });
    ASSERT_NE(boxNode, nullptr) << "the box stands on the scene itself";
    EXPECT_GT(std::find(order.begin(), order.end(), boxNode) - order.begin(), last - order.begin());
    EXPECT_TRUE(bar->isVisible()) << "the advice hid the HUD bar";
    EXPECT_TRUE(map->getHudLayer()->isVisible());

    pressBack();
    EXPECT_FALSE(map->overlayOpen);
    EXPECT_TRUE(bar->isVisible());

    director->popScene();
    tick(0.1f);
}

// The navigation panel's hovers stand on the scene and are drawn over every
// layer, the lists laid over the map included.
TEST_F(GalaxyMapTest, TheNavigationHoversAreDrawnOverEveryLayer)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    const struct {
        const char* title;  // the button's face
        bool enabled;       // the pointer rests on it and its hover shows
    } buttons[] = {{"btn_main_status", false}, {"btn_main_map", true}, {"btn_main_orbit", false}, {"btn_main_back", true}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.title);
        const std::string face = std::string(b.title) + "_normal.png";
        sg::SGNode* found = sgtest::findNode(map->getHudLayer(), [&face](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            return item != nullptr && item->getHoverNode() != nullptr && item->getNormalImage() != nullptr &&
                   sgtest::showsFrame(item->getNormalImage(), face);
        });
        ASSERT_NE(found, nullptr);
        sg::SGNode* hover = static_cast<sg::SGMenuItem*>(found)->getHoverNode();
        EXPECT_EQ(hover->getParent(), shown);
        if (!b.enabled) {
            continue;
        }
        restOnNode(found);
        tick(1.0f);
        ASSERT_TRUE(hover->isVisible());
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(shown, order);
        const auto overlay = std::find(order.begin(), order.end(), map->getOverlayLayer());
        const auto at = std::find(order.begin(), order.end(), hover);
        ASSERT_NE(overlay, order.end());
        ASSERT_NE(at, order.end());
        EXPECT_GT(at - order.begin(), overlay - order.begin());
        moveOn();
        tick(0.5f);
    }

    director->popScene();
    tick(0.1f);
}

// The hex menu's keys open the status lists over the galactic map, which
// tells them it is a galactic map; without a list nothing changes.
TEST_F(GalaxyMapTest, TheListKeysOpenTheStatusListsAsAGalacticMapHost)
{
    regionMap->keyBindings[67] = 6004;
    regionMap->keyBindings[77] = 6002;
    ASSERT_TRUE(strikeKey(67));
    EXPECT_FALSE(galaxy->overlayOpen) << "no list maker: nothing opens";

    std::vector<std::pair<int, int>> made;
    KVOrbitScreens::setListMaker([&made](int kind, int, KVRegionMap*, KVMapOverlayDelegate* host) -> sg::SGNode* {
        made.emplace_back(kind, host->overlayHostKind());
        return sg::SGLayer::create();
    });
    struct Case {
        int key;
        int kind;
    };
    for (const Case& c : {Case{67, KVOrbitScreens::kContactList}, Case{77, KVOrbitScreens::kMissionList}}) {
        made.clear();
        ASSERT_TRUE(strikeKey(c.key));
        EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{c.kind, 2}}));
        EXPECT_TRUE(galaxy->overlayOpen);
        galaxy->overlayDidClose();
        EXPECT_FALSE(galaxy->overlayOpen);
    }
    KVOrbitScreens::setListMaker(nullptr);
}

// Faction Politics opens the standings of the ship's own quadrant.
TEST_F(GalaxyMapTest, FactionPoliticsOpensOnTheShipsQuadrant)
{
    regionMap->keyBindings[80] = 6003;
    std::vector<std::pair<int, int>> made;  // kind, quadrant
    KVOrbitScreens::setListMaker([&made](int kind, int quadrant, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        made.emplace_back(kind, quadrant);
        return sg::SGLayer::create();
    });
    ASSERT_NE(regionMap->getCurrentQuadrant(), nullptr);
    const int current = regionMap->getCurrentQuadrant()->getId();
    ASSERT_NE(current, 0);
    ASSERT_TRUE(strikeKey(80));
    galaxy->overlayDidClose();
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{KVOrbitScreens::kRankList, current}}));
    KVOrbitScreens::setListMaker(nullptr);
}

// A click that opens a quadrant's panel sounds, and so does the Back button;
// the keypad's back closes the map without a sound.
TEST_F(GalaxyMapTest, TheQuadrantPanelAndTheBackButtonSound)
{
    sg::SGScene* shown = nullptr;
    KVQuadrantMap* map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    const sg::SGPoint tile = slotTile(3);
    map->centreOnPoint(false, map->geometry().positionForTileCoord(tile));
    clearPlayedEffects();
    clickAt(map->getTileLayer()->convertToWorldSpace(map->geometry().positionForTileCoord(tile)));
    tick(0.2f);
    ASSERT_EQ(map->selectedQuadrantId, 3);
    EXPECT_EQ(playedEffects(), std::vector<int>({1}));
    director->popScene();
    tick(0.1f);

    map = pushGalaxyScene(shown);
    ASSERT_NE(map, nullptr);
    const unsigned int depth = director->getSceneStackCount();
    clearPlayedEffects();
    ASSERT_TRUE(pressIcon(shown, "btn_main_back_normal.png"));
    tick(0.5f);
    EXPECT_EQ(playedEffects(), std::vector<int>({1}));
    EXPECT_EQ(director->getSceneStackCount(), depth - 1);
}

// The info box's atlas button opens the Zuza Atlas of the quadrant the box
// shows, the atlas key that of the ship's quadrant, both as a galactic map
// host; without a quadrant in the box the button opens nothing.
TEST_F(GalaxyMapTest, TheAtlasButtonAndKeyOpenTheAtlasAsAGalacticMapHost)
{
    regionMap->keyBindings[70] = 6006;
    struct Made {
        int kind, quadrant, host;
        bool operator==(const Made&) const = default;
    };
    std::vector<Made> made;
    KVOrbitScreens::setWorldListMaker([&made](int kind, int quadrant, KVRegionMap*, KVMapOverlayDelegate* host) -> sg::SGNode* {
        made.push_back({kind, quadrant, host->overlayHostKind()});
        return sg::SGLayer::create();
    });
    pushGalaxy();
    // No box stands open: no Atlas is there to press, and nothing opens.
    sg::SGNode* atlasButton =
        sgtest::findNode(director->getRunningScene(),
                         [](sg::SGNode* n) { return sgtest::showsFrame(n, "btn_modal_atlas_normal.png"); });
    EXPECT_EQ(atlasButton, nullptr);
    EXPECT_TRUE(made.empty());
    answerQuadrant(3, "btn_modal_atlas");
    ASSERT_EQ(made, (std::vector<Made>{{KVOrbitScreens::kWorldList, 3, 2}}));
    EXPECT_TRUE(galaxy->overlayOpen);
    galaxy->overlayDidClose();
    made.clear();
    ASSERT_TRUE(strikeKey(70));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].quadrant, regionMap->getCurrentQuadrant()->getId());
    EXPECT_EQ(made[0].host, 2);
    galaxy->overlayDidClose();
    KVOrbitScreens::setWorldListMaker(nullptr);
}

// On the galactic map's navigation panel Return to Orbit is offered only
// while a world's orbit screen lies beneath, and Ship Status goes back to
// the Ship Status screen the map was opened from.
TEST_F(GalaxyMapTest, TheNavigationPanelKnowsWhatLiesBeneath)
{
    struct Case {
        const char* name;
        bool orbitOpen;
        int landedZone;
        const char* orbitFrame;
    };
    const Case cases[] = {
        {"in orbit, not landed", true, 0, "btn_main_orbit_normal.png"},
        {"landed, opened from the region map", false, 7, "btn_main_orbit_disabled.png"},
        {"travelling", false, 0, "btn_main_orbit_disabled.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regionMap->worldVisited = c.orbitOpen;
        regionMap->landedZoneId = c.landedZone;
        sg::SGScene* shown = KVQuadrantMap::createScene(regionMap, databases().data.get(), &turns);
        ASSERT_NE(shown, nullptr);
        // Pushed as the screens open it: the fade hands the input back.
        director->pushScene(sg::SGTransitionFade::create(0.18f, shown));
        tick(0.5f);
        for (const char* frame : {c.orbitFrame}) {
            EXPECT_NE(sgtest::findNode(shown, [frame](sg::SGNode* n) {
                          for (sg::SGNode* up = n; up != nullptr; up = up->getParent()) {
                              if (!up->isVisible()) {
                                  return false;
                              }
                          }
                          return sgtest::showsFrame(n, frame);
                      }),
                      nullptr)
                << frame << " is drawn";
        }
        director->popScene();
        tick(0.1f);
    }

    for (bool statusBeneath : {true, false}) {
        SCOPED_TRACE(statusBeneath ? "Ship Status beneath" : "no Ship Status beneath");
        regionMap->statusScreenOpen = statusBeneath;
        sg::SGScene* shown = KVQuadrantMap::createScene(regionMap, databases().data.get(), &turns);
        ASSERT_NE(shown, nullptr);
        // Pushed as the screens open it: the fade hands the input back.
        director->pushScene(sg::SGTransitionFade::create(0.18f, shown));
        tick(0.5f);
        const unsigned int depth = director->getSceneStackCount();
        turns.served.clear();
        clearPlayedEffects();
        ASSERT_TRUE(pressIcon(shown, "btn_main_status_normal.png"));
        tick(0.5f);
        if (statusBeneath) {
            EXPECT_EQ(director->getSceneStackCount(), depth - 1) << "back to the screen beneath";
            EXPECT_TRUE(turns.served.empty()) << "no second Ship Status";
        } else {
            ASSERT_EQ(turns.served.size(), 1u);
            EXPECT_EQ(turns.served[0].type, maptype::kShipStatus);
            director->popScene();
            tick(0.1f);
        }
    }
    regionMap->statusScreenOpen = false;
}

// The navigation panel stands on its plate, flush with the window's
// bottom-right corner and drawn over the end of the HUD's footer, with the
// buttons on it.
TEST_F(GalaxyMapTest, TheNavigationPanelStandsOnItsPlateOverTheFooter)
{
    sg::SGScene* shown = nullptr;
    ASSERT_NE(pushGalaxyScene(shown), nullptr);
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(shown, order);
    const auto position = [&order](const std::function<bool(sg::SGNode*)>& match) {
        const auto found = std::find_if(order.begin(), order.end(), match);
        return found != order.end() ? found - order.begin() : -1;
    };
    const auto plate = position([](sg::SGNode* n) { return sgtest::showsFrame(n, "main_menu_trio_bg.png"); });
    const auto footer = position([](sg::SGNode* n) { return n->getTag() == KVRegionMapHudEverywhere::kFooterPlateTag; });
    const auto status = position([](sg::SGNode* n) { return sgtest::showsFrame(n, "btn_main_status_normal.png"); });
    ASSERT_GE(plate, 0) << "no plate is drawn";
    ASSERT_GE(footer, 0);
    ASSERT_GE(status, 0);
    EXPECT_GT(plate, footer) << "the footer is drawn over the plate";
    EXPECT_GT(status, plate) << "the plate is drawn over its buttons";

    sg::SGNode* image = order[static_cast<size_t>(plate)];
    const sg::SGPoint low = image->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint high = image->convertToWorldSpace(
        sg::SGPoint(image->getContentSize().width, image->getContentSize().height));
    const sg::SGSize win = director->getWinSize();
    EXPECT_NEAR(high.x, win.width, 0.5f);
    EXPECT_NEAR(low.y, 0.0f, 0.5f);

    director->popScene();
    tick(0.1f);
}

// On the galactic map the Crew List key opens the crew manifest and the
// Cargo List key the cargo list as the galactic map's own.
TEST_F(GalaxyMapTest, TheCrewAndCargoKeysOpenTheirScreens)
{
    regionMap->keyBindings[76] = 6008;
    regionMap->keyBindings[71] = 6009;
    std::vector<bool> cargoLists;
    KVRegionMapHudEverywhere::setCargoListMaker([&cargoLists](KVRegionMap*, bool fromGalacticMap,
                                                              KVMapOverlayDelegate*) -> sg::SGNode* {
        cargoLists.push_back(fromGalacticMap);
        return nullptr;
    });
    sg::SGScene* shown = KVQuadrantMap::createScene(regionMap, databases().data.get(), &turns);
    ASSERT_NE(shown, nullptr);
    director->pushScene(shown);
    tick(0.1f);
    turns.served.clear();
    typeKey(76);
    ASSERT_EQ(turns.served.size(), 1u);
    EXPECT_EQ(turns.served[0].type, maptype::kCrewManifest);
    typeKey(71);
    EXPECT_EQ(cargoLists, std::vector<bool>{true});
    KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
    director->popScene();
    tick(0.1f);
}

// A list of the map screens with a column of a known width.
class ColumnList : public KVLayerHalfTable {
public:
    static ColumnList* create(float width)
    {
        auto* list = new ColumnList();
        list->autorelease();
        list->setListFrameSize(sg::SGPoint(width, 400.0f));
        return list;
    }
    sg::SGNode* buildDetailPanel(int) override { return nullptr; }
    void plotCourse(int) override {}
    void showOnMap(int) override {}
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView*, unsigned int) override
    {
        return nullptr;
    }
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView*) override { return 0; }
};

// A list opened from the hex menu lies over the map in place of the HUD bar
// and the navigation panel, and the map shows what the list asks for in the
// part of the window the list leaves free, with the tile pulsing a moment.
TEST_F(GalaxyMapTest, AListOverTheMapTakesTheHudsPlaceAndTheMapShowsBesideIt)
{
    KVOrbitScreens::setListMaker([](int, int, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        return ColumnList::create(500.0f);
    });
    sg::SGScene* shown = KVQuadrantMap::createScene(regionMap, databases().data.get(), &turns);
    ASSERT_NE(shown, nullptr);
    director->pushScene(sg::SGTransitionFade::create(0.18f, shown));
    tick(0.5f);
    auto* map = dynamic_cast<KVQuadrantMap*>(sgtest::findNode(shown, [](sg::SGNode* n) {
        return dynamic_cast<KVQuadrantMap*>(n) != nullptr;
    }));
    ASSERT_NE(map, nullptr);
    sg::SGNode* bar = sgtest::findNode(shown, [](sg::SGNode* n) {
        return dynamic_cast<KVRegionMapHudEverywhere*>(n) != nullptr;
    });
    ASSERT_NE(bar, nullptr);

    ASSERT_TRUE(pressIcon(shown, "ui_hexmenu_contacts_normal.png"));
    sg::SGNode* list = map->getOverlayLayer()->getChildByTag(KVQuadrantMap::kOverlayTag);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getZOrder(), 1000);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(map->getHudLayer()->isVisible()) << "the navigation panel goes with the bar";
    EXPECT_EQ(map->overlayWidth, 500);

    const sg::SGSize win = director->getWinSize();
    const sg::SGPoint tile = slotTile(3);
    map->showPoint(tile, 0);
    const sg::SGPoint at = map->getTileLayer()->convertToWorldSpace(map->geometry().positionForTileCoord(tile));
    EXPECT_NEAR(at.x, win.width / 2 + 250, 0.5f) << "the middle of the free part";
    const auto pulses = [&] { return findAllByTag(map->getTileLayer(), KVQuadrantMap::kTileHighlightTag).size(); };
    EXPECT_EQ(pulses(), 1u);
    tick(1.6f);
    EXPECT_EQ(pulses(), 0u) << "the pulse leaves by itself";

    map->overlayDidClose();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(map->getHudLayer()->isVisible());

    KVOrbitScreens::setListMaker(nullptr);
    director->popScene();
    tick(0.1f);
}

}  // namespace
