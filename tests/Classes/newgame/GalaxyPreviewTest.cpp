/*
 * Opens the quadrant map preview on maps stored in the profile and checks what it draws and how it
 * answers clicks, the wheel, keys and pinches. openPreview hangs the created scene below the
 * harness scene, so searches and presses within scene reach it; the back button test pushes the
 * preview on the director instead. Pointer tests centre the view through centreOnQuadrant and then
 * click or rest at the window point it returns. A click selects a quadrant and shows its panel,
 * and the panel's atlas button opens the overlay, so the atlas tests take those steps in that
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "newgame/KVQuadrantMapPreview.h"
#include "models/profile/KVEMapModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "nodes/SGScene.h"
#include "platform/SGKeyMap.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "menus/SGMenuItem.h"
#include "ui/KVHover.h"
#include "ui/KVHoverMap.h"
#include "base/SGString.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVResources.h"
#include "rules/KVPanelText.h"
#include "support/SGPressDrawn.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVLayerHalfTable.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "director/SGDirector.h"

namespace {

// The preview of the profile's first stored map, with no game and no save.
class GalaxyPreviewTest : public sgtest::ScreenTest {
protected:
    // Returns the preview itself, not the scene create makes around it. Null comes back when
    // create gives no scene or when the scene's first child is of another type, so callers assert
    // on the result before using it.
    KVQuadrantMapPreview* openPreview(int mapId)
    {
        sg::SGScene* previewScene = KVQuadrantMapPreview::create(mapId);
        if (previewScene == nullptr) {
            return nullptr;
        }
        scene->addChild(previewScene);
        return dynamic_cast<KVQuadrantMapPreview*>(previewScene->getChildren()->objectAtIndex(0));
    }
    // The window point of a quadrant's centre once the view is centred on it.
    sg::SGPoint centreOnQuadrant(KVQuadrantMapPreview* preview, int quadrantId)
    {
        // The view has to move before the point is worked out, since the conversion below reads
        // where the tile layer lies now. A returned point goes stale as soon as the view moves or
        // zooms again.
        preview->showQuadrant(quadrantId);
        auto* q = static_cast<KVEMapQuadrantModel*>(preview->getQuadrants()->objectForKey(quadrantId));
        // Two steps: the geometry turns the tile coordinate into a position inside the tile layer,
        // and the layer turns that into a window point.
        return preview->getTileLayer()->convertToWorldSpace(preview->geometry().positionForTileCoord(
            sg::SGPoint(static_cast<float>(q->getTileX()), static_cast<float>(q->getTileY()))));
    }
    // The texts of the labels below a node, in drawing order.
    static void collectLabels(sg::SGNode* node, std::vector<std::string>& texts)
    {
        // A label's own text goes in before the texts of its children, and the walk goes on below
        // a label as it does below any other node.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            texts.emplace_back(label->getString());
        }
        // A node may have no child array at all, so the null test ends the recursion there.
        if (sg::SGArray* children = node->getChildren()) {
            for (sg::SGObject* child : *children) {
                collectLabels(static_cast<sg::SGNode*>(child), texts);
            }
        }
    }
};

TEST_F(GalaxyPreviewTest, AStoredMapOpensWithoutAGame)
{
    KVEMapModel* row = databases().profile->readMap(1);
    // An id of -1 marks a row that was not found; the row object itself is still there to ask.
    ASSERT_NE(row->getId(), -1) << "the profile keeps its default maps";
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    ASSERT_GT(preview->getQuadrants()->count(), 0u);

    auto* title = dynamic_cast<sg::SGLabelBMFont*>(findByTag(KVQuadrantMapPreview::kTitleTag));
    auto* seed = dynamic_cast<sg::SGLabelBMFont*>(findByTag(KVQuadrantMapPreview::kSeedTag));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(std::string(title->getString()), row->getName());
    EXPECT_EQ(std::string(seed->getString()), row->getMapSeed()) << "the seed, never the description";

    // Each starting quadrant belongs to its faction, and only it says so.
    ASSERT_FALSE(preview->starters().empty());
    // Each entry pairs a faction with the id of the quadrant it starts in.
    for (const auto& [faction, quadrantId] : preview->starters()) {
        SCOPED_TRACE(faction);
        EXPECT_GE(faction, 1);
        EXPECT_LE(faction, 9);
        auto* q = static_cast<KVEMapQuadrantModel*>(preview->getQuadrants()->objectForKey(quadrantId));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->getFactionId(), faction);
        // infoPanelLines describes the selected quadrant, so the selection must succeed before the
        // lines are read.
        ASSERT_TRUE(preview->selectQuadrant(quadrantId));
        // rfind with start position 0 can only match at the very beginning, so a result of 0 means
        // the last line starts with this text.
        EXPECT_EQ(preview->infoPanelLines().back().rfind("This is the Starting Quadrant for ", 0), 0u);
        EXPECT_EQ(preview->infoPanelLines()[1].find("Jumps"), std::string::npos) << "no jumps figure";
    }
    SGDICT_FOREACH(preview->getQuadrants(), element)
    {
        bool starter = false;
        for (const auto& entry : preview->starters()) {
            starter = starter || entry.second == element->getIntKey();
        }
        // The first quadrant that is nobody's start is enough as the counterexample, hence the
        // break once it has been checked.
        if (!starter) {
            ASSERT_TRUE(preview->selectQuadrant(element->getIntKey()));
            EXPECT_EQ(preview->infoPanelLines().back().find("Starting Quadrant"), std::string::npos);
            break;
        }
    }

    // A click on the view's centre hits a quadrant or empty space; one under
    // the top band never does.
    const sg::SGSize win = director->getWinSize();
    // Window y grows upwards, so height - 5 lies five points below the top edge. An answer of 0
    // means no quadrant was hit.
    EXPECT_EQ(preview->quadrantAtWindowPoint(sg::SGPoint(win.width / 2, win.height - 5)), 0);
    EXPECT_FALSE(preview->hoverAt(sg::SGPoint(win.width / 2, win.height - 5)));

    // A starting quadrant under the pointer shows its hover.
    const int starter = preview->starters().begin()->second;
    preview->showQuadrant(starter);
    auto* start = static_cast<KVEMapQuadrantModel*>(preview->getQuadrants()->objectForKey(starter));
    const sg::SGPoint centred = preview->getTileLayer()->convertToWorldSpace(preview->geometry().positionForTileCoord(
        sg::SGPoint(static_cast<float>(start->getTileX()), static_cast<float>(start->getTileY()))));
    // Only x is compared with the window's middle; half a point of tolerance takes up rounding.
    // The hit test and the hover then use the very same point.
    EXPECT_NEAR(centred.x, win.width / 2, 0.5f);
    EXPECT_EQ(preview->quadrantAtWindowPoint(centred), starter);
    EXPECT_TRUE(preview->hoverAt(centred));
    ASSERT_NE(preview->getQuadrantHover(), nullptr);
    EXPECT_TRUE(preview->getQuadrantHover()->isVisible());
}

// Each default map is previewed on the world tile map of its seed's version
// (the first default's seed is a version-2 one), with every active quadrant
// of its galaxy on a slot of that map, claiming its block of tiles, and the
// galaxy's picture behind.
TEST_F(GalaxyPreviewTest, EachMapIsShownOnTheWorldOfItsSeed)
{
    struct Case {
        int mapId;
        const char* tileMap;
        const char* picture;
    };
    for (const Case& c : {Case{1, "maps/world_map2.tmx", "tiles/qmap_galaxy2.jpg"},
                          Case{2, "maps/world_map.tmx", "tiles/qmap_galaxy.jpg"}}) {
        SCOPED_TRACE(c.mapId);
        KVEMapModel* row = databases().profile->readMap(c.mapId);
        // The choice of world is checked on the stored row alone, so a wrong choice shows here
        // before a preview is built on it.
        ASSERT_EQ(KVQuadrantMapPreview::worldFor(row).tileMap, std::string(c.tileMap));
        KVQuadrantMapPreview* preview = openPreview(c.mapId);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->getTileMap(), nullptr);
        ASSERT_NE(preview->getQuadrantTilesLayer(), nullptr);
        // The layer is never drawn but still holds the tile ids that the checks below read, so
        // hiding it must not empty it.
        EXPECT_FALSE(preview->getQuadrantTilesLayer()->isVisible());
        // The slot objects name the ids of the galaxy's template.
        std::set<int> slots;
        for (sg::SGObject* entry : *preview->getQuadrantObjects()->getObjects()) {
            // The object's name is text holding a number. A set drops repeats, so its size counts
            // distinct slot ids and two slots sharing an id would make it fall short.
            slots.insert(static_cast<sg::SGDictionary*>(entry)->valueForKey("name")->intValue());
        }
        EXPECT_EQ(slots.size(), c.mapId == 1 ? 80u : 48u) << "one slot per quadrant of the seed's template";
        ASSERT_GT(preview->getQuadrants()->count(), 0u);
        SGDICT_FOREACH(preview->getQuadrants(), element)
        {
            auto* q = static_cast<KVEMapQuadrantModel*>(element->getObject());
            SCOPED_TRACE(q->getId());
            EXPECT_EQ(slots.count(q->getId()), 1u);
            // The tile id at a quadrant's own tile coordinate equals the quadrant's id: quadrant
            // 12 must find tile id 12 there. A mismatch would mean that its stored tile position
            // belongs to another slot.
            EXPECT_EQ(preview->getQuadrantTilesLayer()->tileGIDAt(
                          sg::SGPoint(static_cast<float>(q->getTileX()), static_cast<float>(q->getTileY()))),
                      static_cast<uint32_t>(q->getId()));
        }
        sg::SGSprite* picture = nullptr;
        for (sg::SGObject* child : *preview->getTileLayer()->getChildren()) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(child);
            // A negative z order puts a child behind its parent's own drawing and the other
            // children, which tells the backdrop from sprites drawn above the tiles.
            if (sprite != nullptr && sprite->getZOrder() < 0) {
                picture = sprite;
            }
        }
        ASSERT_NE(picture, nullptr) << "the galaxy's picture lies behind";
        // The pointers are compared, so the sprite must use the very texture the cache holds under
        // this file name.
        EXPECT_EQ(picture->getTexture(), sg::SGTextureCache::sharedTextureCache()->textureForKey(c.picture));
        // Each quadrant carries its mark, its owner's banner, and the
        // starting ring where it is its faction's start.
        SGDICT_FOREACH(preview->getQuadrants(), element)
        {
            auto* q = static_cast<KVEMapQuadrantModel*>(element->getObject());
            const std::vector<std::string>& frames = preview->markFrames(q->getId());
            // Two frames are the least a quadrant can have: the quadrant mark, which must come
            // first, and its owner's banner.
            ASSERT_GE(frames.size(), 2u) << q->getId();
            EXPECT_EQ(frames.front(), "mapmark_quad.png");
            // Counting exactly one catches a banner that is missing as well as one added twice.
            EXPECT_EQ(std::count(frames.begin(), frames.end(), std::string("small_") + factionBannerImage(q->getFactionId())), 1);
            auto start = preview->starters().find(q->getFactionId());
            // The end test comes first because a faction without a start has no entry to read.
            // Owning the quadrant is not enough: its id must also be the one listed as the
            // faction's start.
            const bool starter = start != preview->starters().end() && start->second == q->getId();
            EXPECT_EQ(std::count(frames.begin(), frames.end(), "mapmarp_starter_over_qmap.png"), starter ? 1 : 0)
                << q->getId();
        }
        // The first map's preview is taken down before the next case opens its own, so the two
        // never lie in the scene together. The preview pointer must not be used after this.
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(GalaxyPreviewTest, TheAtlasOpensForThePickedQuadrantAndBackClosesIt)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    const int picked = preview->starters().begin()->second;
    clickAt(centreOnQuadrant(preview, picked));
    ASSERT_EQ(preview->selectedQuadrantId, picked);
    ASSERT_TRUE(pressIcon(scene, "btn_modal_cancel_normal.png"));
    tick(0.2f);
    // Cancel leads nowhere else: the overlay stays shut, and the click that follows has to pick
    // the same quadrant afresh.
    EXPECT_FALSE(preview->overlayOpen) << "cancel only closes the box";
    clickAt(centreOnQuadrant(preview, picked));
    ASSERT_EQ(preview->selectedQuadrantId, picked);
    ASSERT_TRUE(pressIcon(scene, "btn_modal_atlas_normal.png"));
    tick(0.2f);
    ASSERT_TRUE(preview->overlayOpen);
    EXPECT_NE(preview->getOverlayLayer()->getChildByTag(KVQuadrantMapPreview::kOverlayTag), nullptr);
    EXPECT_FALSE(preview->getHudLayer()->isVisible());
    // Opening the atlas also drops the selection; 0 stands for no quadrant selected.
    EXPECT_EQ(preview->selectedQuadrantId, 0);

    // Kept from before the wheel turns, so that the comparison can be exact and the later step can
    // be measured from it.
    const float scale = preview->getScale();
    wheelUp();
    EXPECT_EQ(preview->getScale(), scale) << "the wheel does nothing under the atlas";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_FALSE(preview->overlayOpen);
    EXPECT_TRUE(preview->getHudLayer()->isVisible());
    wheelUp();
    // A single step of 0.1 shows that the wheel works again and that the turn made under the atlas
    // was dropped, not saved up; otherwise the scale would have risen by 0.2.
    EXPECT_NEAR(preview->getScale(), scale + 0.1f, 1e-5f);
}

// The atlas's filter buttons keep their hovers past the table's first
// refresh, which drops the rows' hovers.
TEST_F(GalaxyPreviewTest, TheAtlasFiltersKeepTheirHovers)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    const int picked = preview->starters().begin()->second;
    clickAt(centreOnQuadrant(preview, picked));
    ASSERT_EQ(preview->selectedQuadrantId, picked);
    ASSERT_TRUE(pressIcon(scene, "btn_modal_atlas_normal.png"));
    tick(0.2f);
    sg::SGNode* atlas = preview->getOverlayLayer()->getChildByTag(KVQuadrantMapPreview::kOverlayTag);
    ASSERT_NE(atlas, nullptr);
    std::set<std::string> titles;
    // An explicit stack walks all nodes below the atlas. The order of the visit does not matter,
    // because the titles go into a set.
    std::vector<sg::SGNode*> open{atlas};
    while (!open.empty()) {
        sg::SGNode* node = open.back();
        open.pop_back();
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
            // Menu items with no hover node, or with one of another type, give null here and are
            // passed over.
            if (auto* hover = dynamic_cast<KVHover*>(item->getHoverNode())) {
                titles.insert(hover->getTitle());
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    }
    // A set's count is 0 or 1, so this asks whether the title occurs at all, not how many buttons
    // carry it.
    EXPECT_EQ(titles.count("Local Quadrant"), 1u) << "the filter's hover is gone";
}

// The drawn back button leaves the preview; a long map name widens the
// header behind the title.
TEST_F(GalaxyPreviewTest, TheBackButtonLeavesAndTheHeaderFitsTheTitle)
{
    sg::SGScene* below = sg::SGScene::create();
    // A scene is put underneath first, so that leaving the preview has somewhere to return to.
    director->pushScene(below);
    sg::SGScene* previewScene = KVQuadrantMapPreview::create(1);
    ASSERT_NE(previewScene, nullptr);
    director->pushScene(previewScene);
    tick(0.5f);
    // The preview is not below the harness scene in this test, so the search is given the
    // preview's scene as its root.
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(findByTag(previewScene, KVQuadrantMapPreview::kTitleTag));
    auto* header = findByTag(previewScene, KVQuadrantMapPreview::kHeaderTag);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(header, nullptr);
    // The title's width plus 100 is cut to a whole number before 348 is added. A title 220.5 wide
    // gives 320.5, then 320, and a header of 668.
    EXPECT_FLOAT_EQ(header->getContentSize().width,
                    static_cast<float>(static_cast<int>(title->getContentSize().width + 100) + 348));
    sg::SGNode* back = findByTag(previewScene, KVQuadrantMapPreview::kBackMenuTag);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    clickNode(static_cast<sg::SGNode*>(back->getChildren()->objectAtIndex(0)));
    tick(1.0f);
    // The pointers are only compared and previewScene is not read, so the check holds even if the
    // popped scene has been released.
    EXPECT_NE(director->getRunningScene(), previewScene) << "the back button pops the preview";
}

// A pinch zooms out past the fit scale where the zoom keys stop, down to
// a twentieth, 0.15 a move at most.
TEST_F(GalaxyPreviewTest, APinchZoomsOutToATwentieth)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    // The scales used below, 0.1 and 0.05, have to lie under the fit scale, or the test would not
    // show the pinch going past it.
    ASSERT_GT(preview->minScale, 0.1f) << "the whole galaxy fits the window well above a twentieth";
    preview->setScale(0.2f);
    const sg::SGPoint o(0, 0);
    // The first two points are the fingers now, the last two where they were before. Their
    // distance falls from 100 to 50 and the scale halves from 0.2 to 0.1, a change of 0.1 that
    // stays within the limit for one move.
    preview->pinchStep(o, sg::SGPoint(50, 0), o, sg::SGPoint(100, 0));
    EXPECT_NEAR(preview->getScale(), 0.1f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        // Each of these moves asks for far less than a twentieth; repeating it shows that the
        // scale stays at 0.05 once it gets there.
        preview->pinchStep(o, sg::SGPoint(10, 0), o, sg::SGPoint(100, 0));
    }
    EXPECT_NEAR(preview->getScale(), 0.05f, 1e-5f);
    // The scale is already below the fit here, and the key must leave it alone instead of pulling
    // it back up to minScale.
    preview->zoomOut();
    EXPECT_NEAR(preview->getScale(), 0.05f, 1e-5f) << "the zoom keys go no lower than the fit";
    preview->setScale(1.45f);
    // Spreading from 100 to 400 asks for much more than one move allows. Even the largest step
    // would reach 1.45 + 0.15 = 1.6, so the result of 1.5 is the upper limit at work.
    preview->pinchStep(o, sg::SGPoint(400, 0), o, sg::SGPoint(100, 0));
    EXPECT_NEAR(preview->getScale(), 1.5f, 1e-5f);
}

// The pointer resting on a quadrant whose contacts trade rare goods names
// them in its hover; on one without, no such line shows.
TEST_F(GalaxyPreviewTest, TheHoverNamesTheRareGoodsOfAQuadrant)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    int withGoods = 0;
    int withoutGoods = 0;
    std::string goods;
    SGDICT_FOREACH(preview->getQuadrants(), element)
    {
        KVEMapResourceQuadrantModel* row = preview->getMapDb()->readMapResourceQuadrant(element->getIntKey());
        // Zero means that none has been found yet, so the first quadrant of each kind is kept and
        // later ones are ignored.
        if (row->getId() != -1 && withGoods == 0) {
            withGoods = element->getIntKey();
            goods = resourceName(row->getResourceId());
        } else if (row->getId() == -1 && withoutGoods == 0) {
            withoutGoods = element->getIntKey();
        }
    }
    ASSERT_NE(withGoods, 0) << "the default galaxy has quadrants with rare goods";
    ASSERT_NE(withoutGoods, 0);
    const std::string line = "Contacts may sell " + goods;
    for (const auto& [quadrantId, shown] : {std::pair{withGoods, true}, std::pair{withoutGoods, false}}) {
        SCOPED_TRACE(quadrantId);
        restAt(centreOnQuadrant(preview, quadrantId));
        ASSERT_NE(preview->getQuadrantHover(), nullptr);
        // The hover must show in both cases; what differs is the line about goods inside it.
        ASSERT_TRUE(preview->getQuadrantHover()->isVisible());
        std::vector<std::string> texts;
        collectLabels(preview->getQuadrantHover(), texts);
        // Only the beginning is matched, so a quadrant without goods fails on such a line whatever
        // goods it names. The full text is compared just for the one that has them.
        const bool sells = std::any_of(texts.begin(), texts.end(),
                                       [](const std::string& t) { return t.rfind("Contacts may sell", 0) == 0; });
        EXPECT_EQ(sells, shown);
        if (shown) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
        }
        moveOn();
    }
}

// The quadrant's panel, opened by a click on it, clicks; each owner's
// systems sit under its banner, two to a row, and the rare goods and the
// starting quadrant lines carry their marks.
TEST_F(GalaxyPreviewTest, AClickedQuadrantsPanelShowsItsMarks)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    // A starting quadrant, one with rare goods where there is such.
    int picked = 0;
    for (const auto& entry : preview->starters()) {
        const bool goods = preview->getMapDb()->readMapResourceQuadrant(entry.second)->getId() != -1;
        // The first starter is taken as a fallback, and a later one replaces it only if it has
        // rare goods, which also ends the search. With starters A without and B with goods, A is
        // picked first and then B.
        if (picked == 0 || goods) {
            picked = entry.second;
        }
        if (goods) {
            break;
        }
    }
    ASSERT_NE(picked, 0);
    const bool goods = preview->getMapDb()->readMapResourceQuadrant(picked)->getId() != -1;
    // Effects played while the preview opened are forgotten, so a sound found afterwards comes
    // from the click.
    clearPlayedEffects();
    clickAt(centreOnQuadrant(preview, picked));
    EXPECT_EQ(preview->selectedQuadrantId, picked);
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 1), playedEffects().end()) << "the click sounds";
    auto* panel = dynamic_cast<KVELinearLayerColumns*>(
        sgtest::findNode(scene, [](sg::SGNode* n) { return dynamic_cast<KVELinearLayerColumns*>(n) != nullptr; }));
    ASSERT_NE(panel, nullptr) << "the panel shows";
    EXPECT_EQ(panel->getSpacing(), 2);

    // Each row of the panel by its text.
    auto rowOf = [&](const std::string& prefix) -> sg::SGNode* {
        for (sg::SGObject* object : *panel->getNodes()) {
            std::vector<std::string> texts;
            collectLabels(static_cast<sg::SGNode*>(object), texts);
            for (const std::string& t : texts) {
                if (t.rfind(prefix, 0) == 0) {
                    return static_cast<sg::SGNode*>(object);
                }
            }
        }
        return nullptr;
    };
    auto hasIcon = [](sg::SGNode* row, const std::string& frame) {
        return sgtest::findNode(row, [&frame](sg::SGNode* n) { return sgtest::showsFrame(n, frame); }) != nullptr;
    };
    auto* q = static_cast<KVEMapQuadrantModel*>(preview->getQuadrants()->objectForKey(picked));
    std::vector<sg::SGNode*> systems;
    for (const std::string& line : preview->infoPanelLines()) {
        if (line.find(" System") == std::string::npos) {
            continue;
        }
        sg::SGNode* row = rowOf(line);
        ASSERT_NE(row, nullptr) << line;
        int owner = -1;
        for (int f = 0; f <= 10; ++f) {
            // The space before the name and the word after it keep a faction name from matching as
            // the tail of a longer word. The owner stays -1 when no name fits, which the assertion
            // below catches.
            if (line.find(std::string(" ") + factionName(f) + " System") != std::string::npos) {
                owner = f;
            }
        }
        ASSERT_GE(owner, 0) << line;
        EXPECT_TRUE(hasIcon(row, factionSmallBannerImage(owner))) << line;
        // The rows are kept in the order of the panel's lines, since the column check below goes
        // by their index.
        systems.push_back(row);
    }
    ASSERT_FALSE(systems.empty());
    for (size_t i = 1; i < systems.size(); ++i) {
        // Rows pair up as 0 and 1, 2 and 3: an odd index stands right of its neighbour at the same
        // height, an even one goes back to the x of row 0.
        if (i % 2 == 1) {
            EXPECT_GT(systems[i]->getPositionX(), systems[i - 1]->getPositionX()) << "the second column";
            EXPECT_EQ(systems[i]->getPositionY(), systems[i - 1]->getPositionY()) << "beside the first";
        } else {
            EXPECT_EQ(systems[i]->getPositionX(), systems[0]->getPositionX());
        }
    }
    sg::SGNode* start = rowOf(std::string("This is the Starting Quadrant for ") + factionName(q->getFactionId()));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(hasIcon(start, "mapmap_starter.png"));
    // A smaller y is lower on the screen, so less than means beneath the last system row.
    EXPECT_LT(start->getPositionY(), systems.back()->getPositionY()) << "under the systems";
    if (goods) {
        sg::SGNode* rare = rowOf("Contacts in this quadrant can supply Rare ");
        ASSERT_NE(rare, nullptr);
        EXPECT_TRUE(hasIcon(rare, "mapmark_rtg.png"));
    }
}

// The atlas opened from a clicked quadrant's panel covers the panel's width
// only: the map centres what it shows in the part of the window left free.
TEST_F(GalaxyPreviewTest, TheAtlasLeavesTheMapTheRestOfTheWindow)
{
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    const int picked = preview->starters().begin()->second;
    clickAt(centreOnQuadrant(preview, picked));
    ASSERT_EQ(preview->selectedQuadrantId, picked);
    ASSERT_TRUE(pressIcon(scene, "btn_modal_atlas_normal.png"));
    tick(0.2f);
    ASSERT_TRUE(preview->overlayOpen);
    auto* atlas =
        dynamic_cast<KVLayerHalfTable*>(preview->getOverlayLayer()->getChildByTag(KVQuadrantMapPreview::kOverlayTag));
    ASSERT_NE(atlas, nullptr);
    const float panel = atlas->getListFrameSize().x;
    // The preview keeps the width as a whole number, so the fraction of the list frame is cut off
    // before comparing.
    EXPECT_EQ(preview->overlayWidth, static_cast<int>(panel));

    const sg::SGSize win = director->getWinSize();
    // The quadrant is centred again now that the atlas is open, because the point found before the
    // click was for the whole window.
    const sg::SGPoint shown = centreOnQuadrant(preview, picked);
    // The middle of the free part is half the window plus half the panel: with a window 1000 wide
    // and a panel of 400, the free part runs from 400 to 1000 and its middle is 700.
    EXPECT_NEAR(shown.x, win.width / 2 + static_cast<int>(panel) / 2, 0.5f);
    EXPECT_LT(shown.x, win.width) << "the quadrant stays in the window";
}

// The panel's starting-quadrant line asks the quadrant's own faction for its
// first safe active quadrant, whatever the faction; the map's starter marks
// stay with factions 1 to 9.
TEST_F(GalaxyPreviewTest, TheStartingLineFollowsTheQuadrantsOwnFaction)
{
    // A faction's start handed to faction 10, which has no start of its own.
    int moved = 0;
    {
        KVQuadrantMapPreview* before = openPreview(1);
        ASSERT_NE(before, nullptr);
        CCGMapDb* mapDb = before->getMapDb();
        ASSERT_EQ(mapDb->readMapQuadrantSafeByFaction(10)->getId(), -1) << "faction 10 starts nowhere yet";
        ASSERT_FALSE(before->starters().empty());
        moved = before->starters().rbegin()->second;
        // The change goes through the first preview's own map database, and its scene is then
        // removed so that a second preview builds its starters from the altered row.
        sgtest::ownSql(*mapDb->getDb(),
                       ("UPDATE MapQuadrant SET factionId = 10 WHERE _id = " + std::to_string(moved) + ";").c_str());
        scene->removeAllChildrenWithCleanup(true);
    }
    KVQuadrantMapPreview* preview = openPreview(1);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->starters().count(10), 0u) << "no mark beyond faction 9";
    clickAt(centreOnQuadrant(preview, moved));
    ASSERT_EQ(preview->selectedQuadrantId, moved);
    std::vector<std::string> texts;
    // Labels are gathered from the whole scene, so the line is found wherever the panel hangs in
    // it.
    collectLabels(scene, texts);
    const std::string line = std::string("This is the Starting Quadrant for ") + factionName(10);
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
}

TEST_F(GalaxyPreviewTest, AMapThatIsNotStoredGivesNoScene)
{
    // 4711 is an id with no stored map. openPreview relies on this null to report that nothing
    // opened.
    EXPECT_EQ(KVQuadrantMapPreview::create(4711), nullptr);
}

}  // namespace
