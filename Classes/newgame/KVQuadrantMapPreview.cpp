/*
 * Builds the scene that shows a stored galaxy map before a game exists. create goes through
 * createLayer and initWithMap, which opens the data, core and map databases in turn and then lets
 * buildGalaxy place the quadrants, their marks and the gate lines; the title, seed and back button
 * are added last. After that selectedQuadrantId links the steps: selectQuadrant sets it and fills
 * the panel lines, openInfoPanel shows them, and button 1 of that box hands the id to the star
 * atlas and clears it.
 */
#include "newgame/KVQuadrantMapPreview.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "services/KVRefusalWords.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVEMapModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "newgame/KVWorldListMapPreview.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "models/crew/KVECharacterRankModel.h"

sg::SGScene* KVQuadrantMapPreview::create(int mapId, std::string* why)
{
    KVQuadrantMapPreview* preview = createLayer(mapId, why);
    sg::SGScene* scene = sceneWithLayers(preview);
    if (scene == nullptr) {
        return nullptr;
    }
    // The title, seed and back button are added only here, so a layer taken straight from
    // createLayer has none of them.
    preview->buildPreviewChrome(preview->m_hudLayer);
    return scene;
}

KVQuadrantMapPreview* KVQuadrantMapPreview::createLayer(int mapId, std::string* why)
{
    auto* preview = new KVQuadrantMapPreview();
    // The layer joins the autorelease pool only after it has been set up, so a failed one is
    // deleted directly. A caller that wants to keep the result must retain it or add it to a
    // parent.
    if (preview->initWithMap(mapId, why)) {
        preview->autorelease();
        return preview;
    }
    delete preview;
    return nullptr;
}

KVQuadrantMapPreview::~KVQuadrantMapPreview()
{
    // Uses the same helper that stored the map in initWithMap; the cast gives the bare null the
    // pointer type of the member.
    retainMember(m_mapModel, static_cast<KVEMapModel*>(nullptr));
}

bool KVQuadrantMapPreview::initWithMap(int mapId, std::string* why)
{
    if (!KVLayer::init()) {
        return false;
    }
    // Opening a database can throw, and so can the reads. Catching here turns such an error into a
    // plain false, with the reason logged and passed to why if the caller gave one.
    try {
        getDataDb()->openDatabase(false);
        openCoreDb();
        KVEMapModel* map = getCoreDb()->readMap(mapId);
        // An id of -1 marks a model without a row behind it, so both that and a null mean that
        // there is no such map. The map's own database is opened only once this test has passed.
        if (map == nullptr || map->getId() == -1) {
            return false;
        }
        retainMember(m_mapModel, map);
        getMapDb()->openDatabase(mapId, 1);
    } catch (const std::exception& e) {
        sg::SGLog("The map preview cannot open map %d: %s", mapId, e.what());
        if (why != nullptr) {
            *why = refusalwords::why(e);
        }
        return false;
    }
    if (getMapDb()->getDb() == nullptr) {
        return false;
    }
    buildGalaxy();
    setTouchEnabled(true);
    return true;
}

// The order matters. The active quadrants must be in m_quadrants before the starters are matched
// against them, and m_starters must be complete before placeQuadrants, because its callback looks
// up each quadrant's faction there.
void KVQuadrantMapPreview::buildGalaxy()
{
    CCGMapDb* mapDb = getMapDb();
    const World world = worldFor(m_mapModel);
    loadWorld(world.tileMap);
    startGalaxy(mapDb->readMapQuadrantsActive(), mapDb->readMapGatesActive());
    // Only a quadrant that is active can be a faction's start: an empty row
    // for a faction without one matches nothing.
    for (int faction = 1; faction <= 9; ++faction) {
        KVEMapQuadrantModel* start = mapDb->readMapQuadrantSafeByFaction(faction);
        if (start != nullptr && start->getId() > 0 && m_quadrants->objectForKey(start->getId()) != nullptr) {
            m_starters[faction] = start->getId();
        }
    }

    constexpr float F = 38.0f;
    float sumX = 0, sumY = 0;
    int placed = 0;
    sg::SGPoint noShip(0, 0);
    // Called for each quadrant as it is placed. Besides drawing the marks it adds up the tile
    // coordinates and counts the quadrants, so the mean can be taken afterwards.
    placeQuadrants(0, noShip, [&](KVEMapQuadrantModel* q, sg::SGPoint tile) {
        sumX += tile.x;
        sumY += tile.y;
        ++placed;
        const sg::SGPoint p = m_quadrantCentres[q->getId()];
        KVERegionModel* region = getDataDb()->readRegion(q->getRegionId());
        addQuadrantMarks(q, p, region != nullptr && region->getId() != -1 ? region->getRespawnDice() : 0);
        KVEMapResourceQuadrantModel* resource = mapDb->readMapResourceQuadrant(q->getId());
        if (resource != nullptr && resource->getId() != -1) {
            // With F at 38 the mark sits 55.1 to the right of the quadrant's centre and 34.2 above
            // it.
            addMark(q->getId(), "mapmark_rtg.png", sg::SGPoint(p.x + 1.45f * F, p.y + 0.9f * F), 1.0f, 15);
        }
        auto start = m_starters.find(q->getFactionId());
        // A faction may own several quadrants but has one entry in m_starters, so the id must
        // match as well. An owner outside 1 to 9 has no entry and gets no mark.
        if (start != m_starters.end() && start->second == q->getId()) {
            addMark(q->getId(), "mapmarp_starter_over_qmap.png", p, 0.9f, 15);
        }
    });
    drawGateLines();
    setScale(1.0f);
    // The backdrop and the view are centred on the average tile: quadrants at (2, 4) and (6, 8)
    // give (4, 6). The test keeps a map without placed quadrants from dividing by zero.
    const sg::SGPoint mean = placed > 0 ? sg::SGPoint(sumX / placed, sumY / placed) : sg::SGPoint(0, 0);
    addBackdrop(world.picture, m_geometry.positionForTileCoord(mean));
    centreOnPoint(true, m_geometry.positionForTileCoord(mean));
}

void KVQuadrantMapPreview::buildPreviewChrome(sg::SGLayer* hudLayer)
{
    const sg::SGSize size = getContentSize();
    // The bottom panel with the back button on it.
    if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        // The anchor is the middle of the top edge, so the panel hangs down from a height of 50
        // and whatever is taller than that lies below the screen's edge.
        panel->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        panel->setContentSize(sg::SGSize(532, panel->getContentSize().height));
        panel->setPosition(sg::SGPoint(size.width / 2, 50));
        hudLayer->addChild(panel);
    }
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName("btn_minigameblue2_normal.png");
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName("btn_minigameblue2_pressed.png");
    if (normal != nullptr && pressed != nullptr) {
        // The caption is a child of its button image, one for each state, so it changes together
        // with the image when the button is pressed.
        for (auto [image, caption] : {std::pair{normal, "btn_text_backblue_normal.png"},
                                      std::pair{pressed, "btn_text_backblue_pressed.png"}}) {
            if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(caption)) {
                text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                text->setPosition(sg::SGPoint(148, 40));
                image->addChild(text);
            }
        }
        sg::SGMenuItemSprite* back =
            sg::SGMenuItemSprite::create(normal, pressed, this, menu_selector(KVQuadrantMapPreview::onBack));
        sg::SGMenu* menu = sg::SGMenu::create(back, nullptr);
        menu->alignItemsHorizontallyWithPadding(0);
        menu->setAnchorPoint(sg::SGPoint(0, 0));
        menu->setPosition(sg::SGPoint(size.width / 2, 50));
        hudLayer->addChild(menu, 2000, kBackMenuTag);
    }
    sg::SGLabelBMFont* title = createLabel(m_mapModel->getName().c_str(), 0, kTitleTag, "fonts/font_kv2_table4_title.fnt");
    if (title != nullptr) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(size.width / 2, size.height));
        hudLayer->addChild(title, 25, kTitleTag);
    }
    // The header behind the title, widened by a long name.
    if (auto* header = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_header.png",
                                                                                sg::SGRect(160, 20, 10, 10))) {
        // The width is the title's plus 100, cut to a whole number, plus 348: a title 210.7 wide
        // gives 310 + 348 = 658. Without a title it is 448.
        const float titleWidth = title != nullptr ? title->getContentSize().width : 0.0f;
        header->setContentSize(
            sg::SGSize(static_cast<float>(static_cast<int>(titleWidth + 100) + 348), header->getContentSize().height));
        header->setPosition(sg::SGPoint(size.width / 2, size.height - 28));
        hudLayer->addChild(header, 24, kHeaderTag);
    }
    if (sg::SGLabelBMFont* seed =
            createLabel(m_mapModel->getMapSeed().c_str(), 0, kSeedTag, "fonts/kv2_body_small_blue.fnt")) {
        seed->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        seed->setPosition(sg::SGPoint(size.width / 2, size.height - 26));
        hudLayer->addChild(seed, 24, kSeedTag);
    }
}

bool KVQuadrantMapPreview::selectQuadrant(int quadrantId)
{
    // An unknown id gives null here, and the method leaves the earlier selection and its panel
    // lines as they were.
    auto* q = dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(quadrantId));
    if (q == nullptr) {
        return false;
    }
    KVERegionModel* region = getDataDb()->readRegion(q->getRegionId());
    const bool hasRegion = region != nullptr && region->getId() != -1;
    sg::SGArray* planets = getMapDb()->readMapPlanetsByRegion(q->getRegionId());
    startPanelLines(q, hasRegion ? region->getRespawnDice() : 0);
    // Danger is the sum of the region's lowest and highest level: 3 and 7 read as 10 Danger.
    // Without a region it reads 0.
    addPanelLine(panelText("%d Danger\n", hasRegion ? region->getMinLevel() + region->getMaxLevel() : 0));
    addSystemsLines(planets);
    addRareResourceLine(getMapDb()->readMapResourceQuadrant(quadrantId));
    if (isStartOfItsFaction(q)) {
        addPanelLine(panelText("This is the Starting Quadrant for %s", factionName(q->getFactionId())),
                     "mapmap_starter.png");
    }
    selectedQuadrantId = quadrantId;
    return true;
}

bool KVQuadrantMapPreview::isStartOfItsFaction(KVEMapQuadrantModel* q)
{
    // Asks the database instead of m_starters, which holds no owner outside 1 to 9. The test for
    // an id above 0 keeps an empty row from counting as a start.
    KVEMapQuadrantModel* start = getMapDb()->readMapQuadrantSafeByFaction(q->getFactionId());
    return start != nullptr && start->getId() > 0 && start->getId() == q->getId();
}

void KVQuadrantMapPreview::openInfoPanel()
{
    auto* q = dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(selectedQuadrantId));
    // Nothing opens unless the selected quadrant is on the map and selectQuadrant has left at
    // least two lines.
    if (q == nullptr || m_panelLines.size() < 2) {
        return;
    }
    playSoundEffect(1, false);
    openInfoPanelWith({"btn_modal_atlas", "btn_modal_cancel", ""});
}

void KVQuadrantMapPreview::menuBoxButtonPressed(int kind, int button)
{
    if (kind != kInfoBoxKind || button != 1 || m_overlayLayer == nullptr) {
        return;
    }
    // The box goes first because the atlas takes over the same tag in the same layer. If the atlas
    // then cannot be built, the box stays closed and the selection is kept.
    m_overlayLayer->removeChildByTag(kOverlayTag, true);
    // The atlas works on this layer's own databases through plain pointers, so the preview has to
    // outlive it.
    KVWorldListMapPreview* atlas = KVWorldListMapPreview::create(selectedQuadrantId, getMapDb(), getDataDb());
    if (atlas == nullptr) {
        return;
    }
    // The map centres what it shows in the part the atlas's panel leaves free.
    overlayWidth = static_cast<int>(atlas->getListFrameSize().x);
    atlas->setOverlayDelegate(this);
    m_overlayLayer->addChild(atlas, 1000, kOverlayTag);
    if (m_hudLayer != nullptr) {
        m_hudLayer->setVisible(false);
    }
    overlayOpen = true;
    // Cleared only now, since the atlas above was created from this id.
    selectedQuadrantId = 0;
}

void KVQuadrantMapPreview::buildQuadrantHover(KVEMapQuadrantModel* q)
{
    KVERegionModel* region = getDataDb()->readRegion(q->getRegionId());
    const int danger = region != nullptr && region->getId() != -1 ? region->getMinLevel() + region->getMaxLevel() : 0;
    // The rare goods its contacts may sell, as the galactic map shows them.
    KVEMapResourceQuadrantModel* resource = getMapDb()->readMapResourceQuadrant(q->getId());
    const bool hasResource = resource != nullptr && resource->getId() != -1;
    // The model stays in use between hovers, so both values are written even when there is no
    // resource; otherwise it would keep older ones. They must be set before buildQuadrant, which
    // receives the same model.
    q->setResourceId(hasResource ? resource->getId() : 0);
    q->setResourceLabel(hasResource ? resourceName(resource->getResourceId()) : "");
    m_quadrantHover->buildQuadrant(q, 0, 0, 0, 0, planetsPerFaction(getMapDb()->readMapPlanetsByRegion(q->getRegionId())),
                                   danger, KVECharacterRankModel::createForFaction(q->getFactionId()));
}

void KVQuadrantMapPreview::onBack(sg::SGObject*)
{
    playSoundEffect(1, false);
    // Input goes off before the transition starts, so that a second tap during it does not pop
    // another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.25f);
}

