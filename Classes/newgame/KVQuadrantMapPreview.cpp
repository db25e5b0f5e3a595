#include "newgame/KVQuadrantMapPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "actions/SGMoveBy.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGSet.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVQuadrantMap.h"
#include "ui/KVGalaxyMapGeometry.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVEMapModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "newgame/KVWorldListMapPreview.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"
#include "rules/KVDifficultyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVResources.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHoverMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include <array>

namespace {

constexpr int kPreviewGridWidth = 42;
constexpr int kPreviewGridHeight = 34;
constexpr float kPreviewTileSize = 64.0f;

}  // namespace

sg::SGScene* KVQuadrantMapPreview::create(int mapId)
{
    sg::SGScene* scene = sg::SGScene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    KVQuadrantMapPreview* preview = createLayer(mapId);
    if (preview == nullptr) {
        return nullptr;
    }
    sg::SGLayer* hud = sg::SGLayer::create();
    sg::SGLayer* overlay = sg::SGLayer::create();
    scene->addChild(preview);
    scene->addChild(hud);
    scene->addChild(overlay);
    preview->m_hudLayer = hud;
    preview->m_overlayLayer = overlay;
    preview->buildPreviewChrome(hud);
    return scene;
}

KVQuadrantMapPreview* KVQuadrantMapPreview::createLayer(int mapId)
{
    auto* preview = new KVQuadrantMapPreview();
    if (preview->initWithMap(mapId)) {
        preview->autorelease();
        return preview;
    }
    delete preview;
    return nullptr;
}

KVQuadrantMapPreview::~KVQuadrantMapPreview()
{
    retainMember(m_quadrants, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_gates, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_mapModel, static_cast<KVEMapModel*>(nullptr));
}

bool KVQuadrantMapPreview::initWithMap(int mapId)
{
    if (!KVLayer::init()) {
        return false;
    }
    try {
        getDataDb()->openDatabase(false);
        openCoreDb();
        KVEMapModel* map = getCoreDb()->readMap(mapId);
        if (map == nullptr || map->getId() == -1) {
            return false;
        }
        retainMember(m_mapModel, map);
        getMapDb()->openDatabase(mapId, 1);
    } catch (const std::exception& e) {
        sg::SGLog("The map preview cannot open map %d: %s", mapId, e.what());
        return false;
    }
    if (getMapDb()->getDb() == nullptr) {
        return false;
    }
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    m_geometry.resize(kPreviewGridWidth, kPreviewGridHeight, kPreviewTileSize, kPreviewTileSize);
    m_geometry.setExclusionRects(win.width, win.height);
    buildGalaxy();
    setTouchEnabled(true);
    return true;
}

void KVQuadrantMapPreview::buildGalaxy()
{
    CCGMapDb* mapDb = getMapDb();
    retainMember(m_quadrants, mapDb->readMapQuadrantsActive());
    retainMember(m_gates, mapDb->readMapGatesActive());
    m_tileLayer = sg::SGNode::create();
    addChild(m_tileLayer, 1);
    m_linesLayer = sg::SGLayer::create();
    m_tileLayer->addChild(m_linesLayer, 1000);

    float sumX = 0, sumY = 0;
    int placed = 0;
    SGDICT_FOREACH(m_quadrants, element)
    {
        auto* q = static_cast<KVEMapQuadrantModel*>(element->getObject());
        const sg::SGPoint tile = galaxyFallbackSlotTile(q->getId());
        m_geometry.claimQuadrantBlock(q->getId(), tile);
        q->setTileX(static_cast<int>(tile.x));
        q->setTileY(static_cast<int>(tile.y));
        m_quadrantCentres[q->getId()] = m_geometry.positionForTileCoord(tile);
        sumX += tile.x;
        sumY += tile.y;
        ++placed;
    }
    SGDICT_FOREACH(m_gates, element)
    {
        KVQuadrantMap::addHyperwarpLine(m_linesLayer, static_cast<KVEMapGateModel*>(element->getObject()),
                                        m_quadrantCentres);
    }
    // Only a quadrant that is placed can be a faction's start: an empty row
    // for a faction without one matches nothing.
    for (int faction = 1; faction <= 9; ++faction) {
        KVEMapQuadrantModel* start = mapDb->readMapQuadrantSafeByFaction(faction);
        if (start != nullptr && start->getId() > 0 && m_quadrants->objectForKey(start->getId()) != nullptr) {
            m_starters[faction] = start->getId();
        }
    }
    setScale(1.0f);
    const sg::SGPoint mean = placed > 0 ? sg::SGPoint(sumX / placed, sumY / placed) : sg::SGPoint(0, 0);
    centreOnPoint(true, m_geometry.positionForTileCoord(mean));
}

void KVQuadrantMapPreview::buildPreviewChrome(sg::SGLayer* hudLayer)
{
    const sg::SGSize size = getContentSize();
    if (sg::SGLabelBMFont* title =
            createLabel(m_mapModel->getName().c_str(), 0, kTitleTag, "fonts/font_kv2_table4_title.fnt")) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(size.width / 2, size.height));
        hudLayer->addChild(title, 25, kTitleTag);
    }
    if (sg::SGLabelBMFont* seed =
            createLabel(m_mapModel->getMapSeed().c_str(), 0, kSeedTag, "fonts/kv2_body_small_blue.fnt")) {
        seed->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        seed->setPosition(sg::SGPoint(size.width / 2, size.height - 26));
        hudLayer->addChild(seed, 24, kSeedTag);
    }
}

void KVQuadrantMapPreview::centreOnPoint(bool flag, sg::SGPoint position)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    setPosition(galaxyCentringPosition(win, getScale(), getScaleX(), getScaleY(), position, overlayOpen, overlayWidth));
    centred = flag;
}

int KVQuadrantMapPreview::quadrantAtWindowPoint(sg::SGPoint glPoint)
{
    if (m_geometry.isExcluded(glPoint)) {
        return 0;
    }
    const sg::SGPoint tile = m_geometry.tileCoordForPosition(m_tileLayer->convertToNodeSpace(glPoint));
    const int id = m_geometry.quadrantGidAt(tile);
    return id != 0 && m_quadrants->objectForKey(id) != nullptr ? id : 0;
}

bool KVQuadrantMapPreview::selectQuadrant(int quadrantId)
{
    auto* q = dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(quadrantId));
    if (q == nullptr) {
        return false;
    }
    KVERegionModel* region = getDataDb()->readRegion(q->getRegionId());
    const bool hasRegion = region != nullptr && region->getId() != -1;
    sg::SGArray* planets = getMapDb()->readMapPlanetsByRegion(q->getRegionId());
    m_panelLines.clear();
    m_panelLines.push_back(panelText("%s\t\t\t%s\t\t\t%s", q->getName().c_str(), factionName(q->getFactionId()),
                                     regionKindName(hasRegion ? region->getRespawnDice() : 0)));
    m_panelLines.push_back(
        panelText("%d Danger\n", hasRegion ? region->getMinLevel() + region->getMaxLevel() : 0));
    int tally[11] = {};
    if (planets != nullptr) {
        for (sg::SGObject* object : *planets) {
            const int faction = static_cast<KVEMapPlanetModel*>(object)->getFactionId();
            if (faction >= 0 && faction <= 10) {
                ++tally[faction];
            }
        }
    }
    for (int f = 0; f <= 10; ++f) {
        if (tally[f] > 0) {
            m_panelLines.push_back(panelText("%d %s Systems", tally[f], factionName(f)));
        }
    }
    KVEMapResourceQuadrantModel* resource = getMapDb()->readMapResourceQuadrant(quadrantId);
    if (resource != nullptr && resource->getId() != -1) {
        m_panelLines.push_back(
            panelText("Contacts in this quadrant can supply Rare %s", resourceName(resource->getResourceId())));
    }
    auto start = m_starters.find(q->getFactionId());
    if (start != m_starters.end() && start->second == quadrantId) {
        m_panelLines.push_back(panelText("This is the Starting Quadrant for %s", factionName(q->getFactionId())));
    }
    selectedQuadrantId = quadrantId;
    return true;
}

void KVQuadrantMapPreview::openInfoPanel()
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const float width = std::min(975.0f, win.width - 200.0f);
    KVELinearLayerColumns* panel = KVELinearLayerColumns::create();
    if (panel == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_panelLines.size(); ++i) {
        const char* font = i == 0   ? "fonts/font_kv2_modal_title.fnt"
                           : i == 1 ? "fonts/font_kv2_table4_title.fnt"
                                    : "fonts/kv2_body_small_white.fnt";
        if (sg::SGNode* line = createTextBlock(m_panelLines[i].c_str(), width - 32, -1, font, i == 0 ? 2 : 3, "")) {
            panel->addNode(line);
        }
    }
    buildMenuBox(kInfoBoxKind, "btn_modal_atlas", "btn_modal_cancel", "", panel,
                 getParent() != nullptr ? getParent() : this, 99);
}

void KVQuadrantMapPreview::menuBoxButtonPressed(int kind, int button)
{
    if (kind != kInfoBoxKind || button != 1 || m_overlayLayer == nullptr) {
        return;
    }
    m_overlayLayer->removeChildByTag(kOverlayTag, true);
    KVWorldListMapPreview* atlas = KVWorldListMapPreview::create(selectedQuadrantId, getMapDb(), getDataDb());
    if (atlas == nullptr) {
        return;
    }
    overlayWidth = static_cast<int>(atlas->getContentSize().width);
    atlas->setOverlayDelegate(this);
    m_overlayLayer->addChild(atlas, 1000, kOverlayTag);
    if (m_hudLayer != nullptr) {
        m_hudLayer->setVisible(false);
    }
    overlayOpen = true;
    selectedQuadrantId = 0;
}

bool KVQuadrantMapPreview::hoverAt(sg::SGPoint glPoint)
{
    const int id = quadrantAtWindowPoint(glPoint);
    auto* q = id != 0 ? dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(id)) : nullptr;
    if (q == nullptr || q->getId() == -1) {
        if (m_quadrantHover != nullptr) {
            m_quadrantHover->setVisible(false);
        }
        return false;
    }
    if (m_quadrantHover == nullptr) {
        const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
        m_quadrantHover = KVHoverMap::create(sg::SGPoint(win.width, win.height));
        if (m_quadrantHover == nullptr) {
            return false;
        }
        m_quadrantHover->setTag(1001);
        addChild(m_quadrantHover, 22);
    }
    KVERegionModel* region = getDataDb()->readRegion(q->getRegionId());
    const int danger = region != nullptr && region->getId() != -1 ? region->getMinLevel() + region->getMaxLevel() : 0;
    std::array<int, KVHoverMap::kFactionCount> tally{};
    if (sg::SGArray* planets = getMapDb()->readMapPlanetsByRegion(q->getRegionId())) {
        for (sg::SGObject* object : *planets) {
            const int faction = static_cast<KVEMapPlanetModel*>(object)->getFactionId();
            if (faction >= 0 && faction < KVHoverMap::kFactionCount) {
                ++tally[static_cast<size_t>(faction)];
            }
        }
    }
    m_quadrantHover->buildQuadrant(q, 0, 0, 0, 0, tally, danger,
                                   KVECharacterRankModel::createForFaction(q->getFactionId()));
    m_quadrantHover->setScale(1.0f / getScale());
    m_quadrantHover->placeAtPoint(convertToNodeSpace(glPoint), glPoint);
    m_quadrantHover->setVisible(true);
    return true;
}

void KVQuadrantMapPreview::sgTouchesBegan(sg::SGSet* touches, sg::SGEvent*)
{
    for (sg::SGObject* object : *touches) {
        auto* touch = static_cast<sg::SGTouch*>(object);
        m_activeTouches.push_back(touch);
        if (m_firstTouch == nullptr) {
            m_firstTouch = touch;
        } else if (m_secondTouch == nullptr) {
            m_secondTouch = touch;
        }
    }
    if (!m_activeTouches.empty() && m_activeTouches.front()->isHover()) {
        hoverAt(m_activeTouches.front()->getLocation());
    }
}

void KVQuadrantMapPreview::sgTouchesMoved(sg::SGSet*, sg::SGEvent*)
{
    if (m_activeTouches.size() >= 2) {
        sg::SGTouch* a = m_activeTouches[0] == m_firstTouch ? m_activeTouches[0] : nullptr;
        sg::SGTouch* b = m_activeTouches[1] == m_secondTouch ? m_activeTouches[1] : nullptr;
        if (a == nullptr || b == nullptr) {
            return;
        }
        // Fingers that started on one point give no ratio: the scale stays.
        galaxyMapPinchScale(this, a->getLocationInView() - b->getLocationInView(),
                            a->getPreviousLocationInView() - b->getPreviousLocationInView(), 0.05f);
        m_dragDistance = INFINITY;
        return;
    }
    if (m_activeTouches.size() != 1 || m_activeTouches.front() != m_firstTouch) {
        return;
    }
    if (galaxyMapDragStep(this, m_firstTouch, m_dragDistance, m_dragThreshold)) {
        centred = false;
    }
}

void KVQuadrantMapPreview::sgTouchesEnded(sg::SGSet* touches, sg::SGEvent*)
{
    if (m_activeTouches.size() == 1 && m_activeTouches.front()->isHover() && m_quadrantHover != nullptr) {
        m_quadrantHover->setVisible(false);
    }
    if (m_dragDistance < m_dragThreshold && m_activeTouches.size() == 1 && !m_activeTouches.front()->isHover()) {
        const int id = quadrantAtWindowPoint(m_activeTouches.front()->getLocation());
        if (id != 0 && selectQuadrant(id)) {
            openInfoPanel();
        }
    }
    galaxyMapForgetTouches(touches, m_activeTouches, m_firstTouch, m_secondTouch);
    if (m_activeTouches.empty()) {
        m_dragDistance = 0.0f;
    }
}

void KVQuadrantMapPreview::sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent*)
{
    sg::SGTouch* noFirst = nullptr;
    sg::SGTouch* noSecond = nullptr;
    galaxyMapForgetTouches(touches, m_activeTouches, noFirst, noSecond);
    if (m_activeTouches.empty()) {
        m_dragDistance = 0.0f;
    }
}

void KVQuadrantMapPreview::zoomIn()
{
    galaxyMapZoom(this, 0.1f, minScale, maxScale);
}

void KVQuadrantMapPreview::zoomOut()
{
    galaxyMapZoom(this, -0.06f, minScale, maxScale);
}

void KVQuadrantMapPreview::keyPressed(int keyCode)
{
    KVLayer::keyPressed(keyCode);
    if (keyCode == 33) {
        zoomIn();
        return;
    }
    if (keyCode == 34) {
        zoomOut();
        return;
    }
    sg::SGPoint by(0, 0);
    if (galaxyMapKeyPan(keyCode, by)) {
        runAction(sg::SGMoveBy::create(0.1f, by));
    }
}

void KVQuadrantMapPreview::keyReleased(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    if (keyCode == 287 || keyCode == 33) {
        zoomIn();
    } else if (keyCode == 288 || keyCode == 34) {
        zoomOut();
    }
}

void KVQuadrantMapPreview::keyBackClicked()
{
    if (overlayOpen) {
        overlayDidClose();
        return;
    }
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.18f);
}

void KVQuadrantMapPreview::onBack(sg::SGObject*)
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.25f);
}

void KVQuadrantMapPreview::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    entered = true;
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVQuadrantMapPreview::overlayDidClose()
{
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    if (m_hudLayer != nullptr) {
        m_hudLayer->setVisible(true);
    }
}

void KVQuadrantMapPreview::showPoint(sg::SGPoint tile, int flag)
{
    centreOnPoint(flag != 0, m_geometry.positionForTileCoord(tile));
}

void KVQuadrantMapPreview::showQuadrant(int quadrantId)
{
    auto* q = dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(quadrantId));
    if (q == nullptr) {
        showNotice(panelText("Could not locate valid Quadrant %d", quadrantId));
        return;
    }
    showPoint(sg::SGPoint(static_cast<float>(q->getTileX()), static_cast<float>(q->getTileY())), 0);
}
