/*
 * Draws the galaxy, its quadrants, gate lines and backdrop, into one tile layer node, and turns
 * touches and keys into panning, zooming, hovers and selection. loadWorld comes first, as it sets
 * that node and the geometry; startGalaxy then attaches it and creates the lines layer and mark
 * batch that the drawing methods need. placeQuadrants writes quadrant ids into a hidden tile
 * layer, so finding the quadrant under a point is a tile lookup. The touch handlers share the
 * active list, the pinch pair and the dragged distance, which together tell a click from a drag or
 * a pinch.
 */
#include "ui/KVGalaxyMapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/SGAnimate.h"
#include "actions/SGEaseInOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "particles/SGParticleSystemQuad.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGSet.h"
#include "base/SGString.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVEMapModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"
#include "render/SGTextureCache.h"
#include "rules/KVDifficultyTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "services/KVSheetPages.h"
#include "tilemaps/SGTMXLayer.h"
#include "ui/KVTileHighlight.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "ui/KVELinearLayerColumns.h"

namespace {

constexpr int kGalaxyMarkSpacing = 38;

int galaxyObjectInt(sg::SGDictionary* object, const char* key)
{
    // A key that is absent and a text that is no number both read as 0.
    sg::SGString* text = object->valueForKey(key);
    return text != nullptr ? std::atoi(text->getCString()) : 0;
}

}  // namespace

KVGalaxyMapLayer::World KVGalaxyMapLayer::worldFor(KVEMapModel* map)
{
    // A null map, or one whose id is -1, counts as no map and gets the first world.
    if (map != nullptr && map->getId() != -1 && map->isSeedVersion2()) {
        return {"maps/world_map2.tmx", "tiles/qmap_galaxy2.jpg"};
    }
    return {"maps/world_map.tmx", "tiles/qmap_galaxy.jpg"};
}

KVGalaxyMapLayer::~KVGalaxyMapLayer()
{
    // Handing retainMember a null gives up what loadWorld and startGalaxy stored in the member.
    retainMember(m_tileMap, static_cast<sg::SGTMXTiledMap*>(nullptr));
    retainMember(m_gateTilesLayer, static_cast<sg::SGTMXLayer*>(nullptr));
    retainMember(m_quadrantTilesLayer, static_cast<sg::SGTMXLayer*>(nullptr));
    retainMember(m_quadrants, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_gates, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_quadrantObjects, static_cast<sg::SGTMXObjectGroup*>(nullptr));
    // The galaxy pictures are large and shown only here.
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    // Both pictures are dropped because the layer does not record which of the two worldFor chose.
    textures->removeTextureForKey("tiles/qmap_galaxy.jpg");
    textures->removeTextureForKey("tiles/qmap_galaxy2.jpg");
}

sg::SGScene* KVGalaxyMapLayer::sceneWithLayers(KVGalaxyMapLayer* layer)
{
    sg::SGScene* scene = layer != nullptr ? sg::SGScene::create() : nullptr;
    if (scene == nullptr) {
        return nullptr;
    }
    // The HUD and the overlay are siblings of the map rather than its children, so panning and
    // scaling the map leaves them in place.
    sg::SGLayer* hud = sg::SGLayer::create();
    sg::SGLayer* overlay = sg::SGLayer::create();
    scene->addChild(layer);
    scene->addChild(hud);
    scene->addChild(overlay);
    layer->m_hudLayer = hud;
    layer->m_overlayLayer = overlay;
    return scene;
}

void KVGalaxyMapLayer::loadWorld(const char* tileMapFile)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    // Set before the map is read, so the HUD regions hold even when the file cannot be loaded.
    m_geometry.setExclusionRects(win.width, win.height);
    retainMember(m_tileMap, sg::SGTMXTiledMap::create(tileMapFile));
    if (m_tileMap == nullptr) {
        sg::SGLog("The galaxy's world tile map %s cannot be read", tileMapFile);
        m_tileLayer = sg::SGNode::create();
        // A grid of 0 x 0 makes every tile invalid, so the lookups by window point return 0. The
        // tile size is 1 and not 0 because tileCoordForPosition divides by it.
        m_geometry.resize(0, 0, 1.0f, 1.0f);
        return;
    }
    m_tileLayer = m_tileMap;
    const sg::SGSize size = m_tileMap->getMapSize();
    const sg::SGSize tile = m_tileMap->getTileSize();
    m_geometry.resize(static_cast<int>(size.width), static_cast<int>(size.height), tile.width, tile.height);
    retainMember(m_gateTilesLayer, m_tileMap->layerNamed("GateTiles"));
    retainMember(m_quadrantTilesLayer, m_tileMap->layerNamed("QuadrantTiles"));
    retainMember(m_quadrantObjects, m_tileMap->objectGroupNamed("Quadrants"));
    // These two layers are lookup tables: their tile numbers are read as gate and quadrant ids and
    // are not meant to be seen. Either may be absent from the file, hence the null tests here and
    // in the lookups.
    for (sg::SGTMXLayer* layer : {m_gateTilesLayer, m_quadrantTilesLayer}) {
        if (layer != nullptr) {
            layer->setVisible(false);
        }
    }
    // The file's one tile of "QuadrantTiles" only keeps the layer; the
    // quadrants placed here fill it.
    if (m_quadrantTilesLayer != nullptr) {
        m_quadrantTilesLayer->setTileGID(0, sg::SGPoint(0, 0));
    }
}

void KVGalaxyMapLayer::startGalaxy(sg::SGDictionary* quadrants, sg::SGDictionary* gates)
{
    retainMember(m_quadrants, quadrants);
    retainMember(m_gates, gates);
    // Within the tile layer the backdrop lies at -1, the gate lines at 1000, the marks at 1001 and
    // the quadrant names at 1002, so names stay readable over marks and marks over lines.
    addChild(m_tileLayer, 1);
    m_linesLayer = sg::SGLayer::create();
    m_tileLayer->addChild(m_linesLayer, 1000);
    m_markBatch = sg::SGSpriteBatchNode::create(sheetpages::kMapBatch, 29);
    if (m_markBatch != nullptr) {
        m_tileLayer->addChild(m_markBatch, 1001);
    }
}

const std::vector<std::string>& KVGalaxyMapLayer::markFrames(int quadrantId) const
{
    // The empty list is static because the method returns a reference, which has to outlive the
    // call when the quadrant has no marks.
    static const std::vector<std::string> none;
    auto found = m_markFrames.find(quadrantId);
    return found != m_markFrames.end() ? found->second : none;
}

void KVGalaxyMapLayer::addMark(int quadrantId, const std::string& frame, sg::SGPoint position, float scale, int z)
{
    // The frame is recorded before anything can fail, so markFrames also lists a mark that could
    // not be drawn.
    m_markFrames[quadrantId].push_back(frame);
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    if (sprite == nullptr || m_markBatch == nullptr) {
        return;
    }
    // The batch draws its own sheet: a frame of another would show the
    // wrong picture.
    if (sprite->getTexture() != m_markBatch->getTexture()) {
        sg::SGLog("Galaxy map: the mark %s is not on the map sheet", frame.c_str());
        return;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    m_markBatch->addChild(sprite, z);
}

void KVGalaxyMapLayer::addQuadrantMarks(KVEMapQuadrantModel* q, sg::SGPoint p, int respawnDice)
{
    static const char* const kEconomyMarks[] = {"mapmark_zone_pop.png",        "mapmark_zone_mining.png",
                                                "mapmark_zone_industrial.png", "mapmark_zone_farming.png",
                                                "mapmark_zone_wild.png",       "mapmark_zone_wild.png",
                                                "mapmark_zone_hightech.png"};
    const int id = q->getId();
    addMark(id, "mapmark_quad.png", p, 0.65f, 1000);
    // The dice counts from 1 and the table from 0: a 3 picks the industrial mark, and 5 and 6
    // share the wild one. A value outside 1 to 7 leaves the quadrant without an economy mark.
    if (respawnDice >= 1 && respawnDice <= 7) {
        addMark(id, kEconomyMarks[respawnDice - 1], p, 0.65f, 1000);
    }
    // The name is a label with its own font, so it goes straight into the tile layer and not into
    // the batch, which draws from the map sheet alone.
    if (sg::SGLabelBMFont* name = createLabel(q->getName().c_str(), 420, -1, "fonts/font_kv2_modal_title.fnt")) {
        name->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        name->setPosition(sg::SGPoint(p.x, p.y - 35));
        name->setScale(0.8f);
        m_tileLayer->addChild(name, 1002);
    }
    addMark(id, std::string("small_") + factionBannerImage(q->getFactionId()), sg::SGPoint(p.x, p.y - 68), 0.65f, 1000);
}

void KVGalaxyMapLayer::placeQuadrants(int currentId, sg::SGPoint& currentTile,
                                      const std::function<void(KVEMapQuadrantModel*, sg::SGPoint)>& placed)
{
    sg::SGArray* objects = m_quadrantObjects != nullptr ? m_quadrantObjects->getObjects() : nullptr;
    // tileOfObject divides by the tile size, so a grid without a positive one places nothing.
    if (objects == nullptr || m_geometry.tileWidth <= 0.0f || m_geometry.tileHeight <= 0.0f) {
        return;
    }
    for (sg::SGObject* entry : *objects) {
        auto* object = dynamic_cast<sg::SGDictionary*>(entry);
        if (object == nullptr) {
            continue;
        }
        const int id = galaxyObjectInt(object, "name");
        const sg::SGPoint tile = m_geometry.tileOfObject(static_cast<float>(galaxyObjectInt(object, "x")),
                                                         static_cast<float>(galaxyObjectInt(object, "y")));
        // This comes before the model lookup, so the current tile is found even for a quadrant
        // missing from m_quadrants. When no object carries the id, the caller's value is left as
        // it was.
        if (id == currentId) {
            currentTile = tile;
        }
        auto* q = m_quadrants != nullptr ? dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(id)) : nullptr;
        if (q == nullptr) {
            continue;
        }
        if (m_quadrantTilesLayer != nullptr) {
            // The quadrant claims its whole block, which makes the eight tiles around its centre
            // answer to hovers and clicks too. Where two blocks overlap, the quadrant placed later
            // takes the tile.
            for (const sg::SGPoint& at : m_geometry.quadrantBlock(tile)) {
                m_quadrantTilesLayer->setTileGID(static_cast<uint32_t>(id), at);
            }
        }
        // tileOfQuadrant and, through it, showQuadrant read the tile back from the model.
        q->setTileX(static_cast<int>(tile.x));
        q->setTileY(static_cast<int>(tile.y));
        m_quadrantCentres[id] = m_geometry.positionForTileCoord(tile);
        // Called last, when the tiles, the model and the centre are all in place for the callback
        // to use. The callback must hold a target, since calling an empty std::function throws.
        placed(q, tile);
    }
}

void KVGalaxyMapLayer::drawGateLines()
{
    // A gate's ends are its quadrants' slots on the world map, whether the
    // quadrant is active or not: the centres of their rectangles.
    std::map<int, sg::SGPoint> slotCentres;
    sg::SGArray* objects = m_quadrantObjects != nullptr ? m_quadrantObjects->getObjects() : nullptr;
    if (objects != nullptr) {
        for (sg::SGObject* entry : *objects) {
            if (auto* object = dynamic_cast<sg::SGDictionary*>(entry)) {
                const sg::SGRect slot(
                    static_cast<float>(galaxyObjectInt(object, "x")), static_cast<float>(galaxyObjectInt(object, "y")),
                    static_cast<float>(galaxyObjectInt(object, "width")),
                    static_cast<float>(galaxyObjectInt(object, "height")));
                // An object at (100, 200) measuring 192 x 192 gives the centre (196, 296). The
                // position is used as read, without a row flip, because lines are drawn in map
                // points and not in tiles.
                slotCentres[galaxyObjectInt(object, "name")] = sg::SGPoint(slot.getMidX(), slot.getMidY());
            }
        }
    }
    SGDICT_FOREACH(m_gates, element)
    {
        addHyperwarpLine(m_linesLayer, static_cast<KVEMapGateModel*>(element->getObject()), slotCentres);
    }
}

void KVGalaxyMapLayer::addBackdrop(const char* picture, sg::SGPoint centre)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    if (sg::SGSprite* backdrop = sg::SGSprite::create(picture)) {
        // The picture is drawn at its own size: it is made large enough to
        // lie under the whole grid of quadrants.
        backdrop->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        backdrop->setPosition(centre);
        m_tileLayer->addChild(backdrop, -1);
        // Zoomed out, the map stops where the whole picture fits the window.
        const sg::SGSize size = backdrop->getContentSize();
        if (size.width > 0.0f && size.height > 0.0f) {
            // The smaller ratio is the one at which both sides fit: a 2000 x 1600 picture in a
            // 1000 x 600 window gives 0.375 from the height, not 0.5 from the width. Without a
            // picture the earlier minimum stays.
            minScale = std::min(win.height / size.height, win.width / size.width);
        }
    }
    // The stars belong to this layer at z 2, above the tile layer at 1, so they are drawn over the
    // map.
    if (sg::SGParticleSystemQuad* stars = sg::SGParticleSystemQuad::create("peffs/peff_kickstarter_starfield.plist")) {
        stars->setAutoRemoveOnFinish(true);
        stars->setPositionType(sg::kSGPositionTypeRelative);
        stars->setScale(5.0f);
        stars->setPosition(sg::SGPoint(win.width / 2, win.height / 2));
        addChild(stars, 2);
    }
}

void KVGalaxyMapLayer::addHyperwarpLine(sg::SGNode* linesLayer, KVEMapGateModel* gate,
                                        const std::map<int, sg::SGPoint>& quadrantCentres)
{
    sg::SGPoint p1(0, 0), p2(0, 0);
    auto found1 = quadrantCentres.find(gate->getQuadrant1_id());
    auto found2 = quadrantCentres.find(gate->getQuadrant2_id());
    if (found1 != quadrantCentres.end()) {
        p1 = found1->second;
    }
    if (found2 != quadrantCentres.end()) {
        p2 = found2->second;
    }
    sg::SGNode* node = sg::SGNode::create();
    // The angle points from quadrant 2 to quadrant 1, so the node's own x axis runs that way: x 0
    // is the end at quadrant 2. Both the arrows and the final position rely on this direction. The
    // factor turns radians into degrees, and the sign is swapped because atan2 counts
    // counter-clockwise.
    const float a = std::atan2(p1.y - p2.y, p1.x - p2.x);
    node->setRotation(-(a * 57.29578f));
    // Ends at (0, 0) and (300, 400) give 250000 and a distance of 500; the line is then 481 long,
    // half the mark spacing of 38 being taken off.
    const int squares = static_cast<int>((p2.x - p1.x) * (p2.x - p1.x)) + static_cast<int>((p2.y - p1.y) * (p2.y - p1.y));
    const float distance = std::sqrt(static_cast<float>(std::abs(squares)));
    const float length = distance - static_cast<float>(kGalaxyMarkSpacing / 2);
    node->setContentSize(sg::SGSize(length, 20));
    // The plain line and its lit twin, stretched between the two quadrants.
    const sg::SGRect caps(15, 1, 20, 18);
    const struct {
        int tag;
        const char* frame;
    } lines[] = {{kPlainLineTag, "qmap_line.png"}, {kHighlightTag, "qmap_line_highlight.png"}};
    for (const auto& line : lines) {
        sg::SGNode* part = sg::extension::SGScale9Sprite::createWithSpriteFrameName(line.frame, caps);
        // A plain node takes the place of a part whose frame is not found, so a search by tag
        // still finds a child to show or hide.
        if (part == nullptr) {
            part = sg::SGNode::create();
        }
        // The whole frame of the line; its art is a thin rule along the
        // middle of the frame's height.
        part->setAnchorPoint(sg::SGPoint(0, 0));
        part->setContentSize(sg::SGSize(length, 20));
        part->setPosition(sg::SGPoint(0, 0));
        part->setVisible(line.tag == kPlainLineTag);
        node->addChild(part, 0, line.tag);
    }
    // An arrow for each way of travel, running along the line from its start
    // and fading at its end; shown only on a course.
    for (int tag : {kArrowToQuadrant1Tag, kArrowToQuadrant2Tag}) {
        const bool back = tag == kArrowToQuadrant2Tag;
        // The arrow to quadrant 1 starts at x 0 and moves right; the one to quadrant 2 starts at
        // the far end, is flipped and moves left.
        const sg::SGPoint start(back ? length : 0.0f, 10.0f);
        sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName("qmap_arrow_f1.png");
        sg::SGNode* part = arrow;
        if (arrow != nullptr) {
            arrow->setFlipX(back);
            if (sg::SGSpriteFrame* frame =
                    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("qmap_arrow_f2.png")) {
                sg::SGAnimation* animation = sg::SGAnimation::create();
                animation->addSpriteFrame(frame);
                animation->setDelayPerUnit(0.25f);
                arrow->runAction(sg::SGRepeatForever::create(sg::SGAnimate::create(animation)));
            }
            // Ends closer than 19 points make the length negative, which must not become a
            // negative duration. Time grows with distance, 0.025 seconds a point, so arrows on
            // long and short lines keep the same average speed: 481 points take about 12 seconds.
            const float travel = std::max(0.0f, length);
            // The jump back to the start happens between the fade-out and the fade-in, while the
            // arrow cannot be seen.
            arrow->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
                sg::SGEaseInOut::create(sg::SGMoveBy::create(travel * 0.025f, sg::SGPoint(back ? -travel : travel, 0)), 1.0f),
                sg::SGFadeOut::create(0.1f), sg::SGMoveTo::create(0.0f, start), sg::SGFadeIn::create(0.1f))));
        } else {
            part = sg::SGNode::create();
        }
        part->setAnchorPoint(sg::SGPoint(0, 0));
        part->setPosition(start);
        part->setVisible(false);
        node->addChild(part, 100, tag);
    }
    node->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    // Half the distance from quadrant 2 along the angle is the midpoint, (150, 200) for the ends
    // above. With the anchor in the middle, the length taken off is shared equally by both ends.
    node->setPosition(sg::SGPoint(p2.x + distance / 2 * std::cos(a), p2.y + distance / 2 * std::sin(a)));
    linesLayer->addChild(node, 100, kLineTagBase + gate->getId());
}

std::array<int, KVHoverMap::kFactionCount> KVGalaxyMapLayer::planetsPerFaction(sg::SGArray* planets)
{
    std::array<int, KVHoverMap::kFactionCount> tally{};
    if (planets != nullptr) {
        for (sg::SGObject* object : *planets) {
            const int faction = static_cast<KVEMapPlanetModel*>(object)->getFactionId();
            // The faction id is used as an index, so one outside the table is left out of the
            // tally. A null list gives all zeros.
            if (faction >= 0 && faction < KVHoverMap::kFactionCount) {
                ++tally[static_cast<size_t>(faction)];
            }
        }
    }
    return tally;
}

bool KVGalaxyMapLayer::tileOfQuadrant(int quadrantId, sg::SGPoint& tile) const
{
    auto* q = m_quadrants != nullptr ? dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(quadrantId))
                                     : nullptr;
    // On failure the caller's tile is not written.
    if (q == nullptr) {
        return false;
    }
    tile = sg::SGPoint(static_cast<float>(q->getTileX()), static_cast<float>(q->getTileY()));
    return true;
}

void KVGalaxyMapLayer::centreOnPoint(bool flag, sg::SGPoint position)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    // The map jumps at once instead of gliding. The flag is kept in centred until a drag passes
    // the threshold and clears it.
    setPosition(galaxyCentringPosition(win, getScale(), getScaleX(), getScaleY(), position, overlayOpen, overlayWidth));
    centred = flag;
}

int KVGalaxyMapLayer::quadrantAtWindowPoint(sg::SGPoint glPoint)
{
    // HUD regions are fixed in the window, so they are tested before the point is converted into
    // the panned and scaled map.
    if (m_geometry.isExcluded(glPoint)) {
        return 0;
    }
    const sg::SGPoint local = m_tileLayer->convertToNodeSpace(glPoint);
    const sg::SGPoint tile = m_geometry.tileCoordForPosition(local);
    if (!m_geometry.isValidTileCoord(tile) || m_quadrantTilesLayer == nullptr) {
        return 0;
    }
    const int id = static_cast<int>(m_quadrantTilesLayer->tileGIDAt(tile));
    // A tile number alone is not enough: it also has to belong to a quadrant of this galaxy,
    // otherwise the point counts as empty.
    if (id == 0 || m_quadrants->objectForKey(id) == nullptr) {
        return 0;
    }
    return id;
}

int KVGalaxyMapLayer::gateAtWindowPoint(sg::SGPoint glPoint)
{
    if (m_geometry.isExcluded(glPoint) || m_gateTilesLayer == nullptr || m_quadrantTilesLayer == nullptr) {
        return 0;
    }
    const sg::SGPoint tile = m_geometry.tileCoordForPosition(m_tileLayer->convertToNodeSpace(glPoint));
    // A quadrant's claim goes first: a gate tile lying inside a quadrant's block is not reported.
    if (!m_geometry.isValidTileCoord(tile) || m_quadrantTilesLayer->tileGIDAt(tile) != 0) {
        return 0;
    }
    // Any gate of the file: the screen's hover reads its row, open or not,
    // and skips one the galaxy does not have.
    return static_cast<int>(m_gateTilesLayer->tileGIDAt(tile));
}

void KVGalaxyMapLayer::startPanelLines(KVEMapQuadrantModel* q, int regionKind)
{
    m_panelLines.clear();
    addPanelLine(panelText("%s\t\t\t%s\t\t\t%s", q->getName().c_str(), factionName(q->getFactionId()),
                           regionKindName(regionKind)));
}

void KVGalaxyMapLayer::addPanelLine(const std::string& text, const std::string& icon)
{
    m_panelLines.push_back(PanelLine{text, icon, false});
}

std::vector<std::string> KVGalaxyMapLayer::infoPanelLines() const
{
    std::vector<std::string> texts;
    for (const PanelLine& line : m_panelLines) {
        texts.push_back(line.text);
    }
    return texts;
}

void KVGalaxyMapLayer::addSystemsLines(sg::SGArray* planets)
{
    const std::array<int, KVHoverMap::kFactionCount> tally = planetsPerFaction(planets);
    for (int f = 0; f < KVHoverMap::kFactionCount; ++f) {
        // Planets of factions 1, 1 and 3 give two lines, one counting 2 systems and one counting
        // 1; factions without a planet get none. The true marks the line for the two-column part
        // of the panel.
        if (tally[static_cast<size_t>(f)] > 0) {
            m_panelLines.push_back(PanelLine{panelText("%d %s Systems", tally[static_cast<size_t>(f)], factionName(f)),
                                             factionSmallBannerImage(f), true});
        }
    }
}

void KVGalaxyMapLayer::addRareResourceLine(KVEMapResourceQuadrantModel* resource)
{
    // A null model and one with id -1 both mean there is no rare resource, and no line is added.
    if (resource != nullptr && resource->getId() != -1) {
        addPanelLine(panelText("Contacts in this quadrant can supply Rare %s", resourceName(resource->getResourceId())),
                     "mapmark_rtg.png");
    }
}

void KVGalaxyMapLayer::openInfoPanelWith(KVBoxButtons buttons)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    // A window 1100 wide gives a panel of 900, one 1400 wide stops at 975.
    const float width = std::min(975.0f, win.width - 200.0f);
    KVELinearLayerColumns* panel = KVELinearLayerColumns::create();
    if (panel == nullptr) {
        return;
    }
    panel->setLayoutWidth(static_cast<int>(width));
    panel->setSpacing(2);
    // The name and the figures line, then the systems by owner under their
    // banners, two to a row, then the rest in one column.
    int column = 0;
    for (size_t i = 0; i < m_panelLines.size(); ++i) {
        const PanelLine& line = m_panelLines[i];
        // Column 0 stands for the single column. The first systems line opens a block of two, and
        // the first other line after it closes the block, so the text that follows starts below
        // both columns.
        if (line.systems && column == 0) {
            panel->setColumnCount(2);
            panel->setColumnsWidth(static_cast<int>(width));
            column = 1;
        } else if (!line.systems && column != 0) {
            panel->resetLayout();
            column = 0;
        }
        const char* font = i == 0   ? "fonts/font_kv2_modal_title.fnt"
                           : i == 1 ? "fonts/font_kv2_table4_title.fnt"
                                    : "fonts/kv2_body_small_white.fnt";
        // At width 900 a systems line gets 420 points. Column 2 starts at 448, so the two texts do
        // not run into each other.
        const float lineWidth = line.systems ? width * 0.5f - 30 : width - 32;
        if (sg::SGNode* node = createTextBlock(line.text.c_str(), lineWidth, -1, font, i == 0 ? 2 : 3, line.icon)) {
            panel->addNode(node, column);
        }
        if (line.systems) {
            // Swaps 1 and 2. It runs even when no text block could be made, so the next line still
            // goes to the other side.
            column = 3 - column;
        }
    }
    // When the last line is a systems line its block is still open; closing it brings the layout
    // height down to the taller column before the box is built around the panel. With no open
    // block this changes no size.
    panel->resetLayout();
    // The box goes to the parent where there is one, so it neither pans nor scales with the map.
    buildMenuBox(kInfoBoxKind, buttons, panel, getParent() != nullptr ? getParent() : this, 99);
}

namespace {

// The layer's hover of the tag, made on first use; null when it cannot be.
KVHoverMap* galaxyHover(KVHoverMap*& hover, int tag, sg::SGNode* layer)
{
    // The pointer is passed by reference, so the new hover lands in the caller's member and later
    // calls reuse it. After a failed creation it stays null and the next call tries again.
    if (hover == nullptr) {
        const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
        hover = KVHoverMap::create(sg::SGPoint(win.width, win.height));
        if (hover != nullptr) {
            hover->setTag(tag);
            layer->addChild(hover, 22);
        }
    }
    return hover;
}

void galaxyHideHover(KVHoverMap* hover)
{
    if (hover != nullptr) {
        hover->setVisible(false);
    }
}

}  // namespace

bool KVGalaxyMapLayer::hoverAt(sg::SGPoint glPoint)
{
    const int id = quadrantAtWindowPoint(glPoint);
    // A quadrant goes before a gate; the gate is looked up only when no valid quadrant lies under
    // the point.
    auto* q = id != 0 ? dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(id)) : nullptr;
    KVHoverMap* shown = nullptr;
    if (q != nullptr && q->getId() != -1) {
        if (galaxyHover(m_quadrantHover, 1001, this) != nullptr) {
            buildQuadrantHover(q);
            shown = m_quadrantHover;
        }
    } else if (const int gateId = gateAtWindowPoint(glPoint); gateId != 0) {
        if (galaxyHover(m_gateHover, 1000, this) != nullptr && buildGateHover(m_gateHover, gateId)) {
            shown = m_gateHover;
        }
    }
    // At most one of the two hovers stays visible, and both are hidden when the point has nothing
    // to show.
    for (KVHoverMap* hover : {m_quadrantHover, m_gateHover}) {
        if (hover != shown) {
            galaxyHideHover(hover);
        }
    }
    if (shown == nullptr) {
        return false;
    }
    // The hover keeps its size at any zoom.
    shown->setScale(1.0f / getScale());
    shown->placeAtPoint(convertToNodeSpace(glPoint), glPoint);
    shown->setVisible(true);
    return true;
}

void KVGalaxyMapLayer::sgTouchesBegan(sg::SGSet* touches, sg::SGEvent*)
{
    for (sg::SGObject* object : *touches) {
        auto* touch = static_cast<sg::SGTouch*>(object);
        m_activeTouches.push_back(touch);
        // The first two fingers take fixed slots, which the move handler uses to tell dragging
        // from pinching. A third finger joins only the active list.
        if (m_firstTouch == nullptr) {
            m_firstTouch = touch;
        } else if (m_secondTouch == nullptr) {
            m_secondTouch = touch;
        }
    }
    // A hovering pointer arrives as a touch too; its beginning shows the hover, and sgTouchesEnded
    // hides it again.
    if (!m_activeTouches.empty() && m_activeTouches.front()->isHover()) {
        hoverAt(m_activeTouches.front()->getLocation());
    }
}

void KVGalaxyMapLayer::pinchStep(sg::SGPoint a, sg::SGPoint b, sg::SGPoint previousA, sg::SGPoint previousB)
{
    // Fingers that were on one point give no ratio: the scale stays.
    galaxyMapPinchScale(this, a - b, previousA - previousB, pinchMinScale());
    // A pinch never ends in a click.
    m_dragDistance = INFINITY;
}

void KVGalaxyMapLayer::sgTouchesMoved(sg::SGSet*, sg::SGEvent*)
{
    // With two or more fingers down the map is never dragged. It is pinched only when the first
    // two in the list are the recorded pair; otherwise the move is ignored.
    if (m_activeTouches.size() >= 2) {
        // The two fingers may stand in either order in the list.
        sg::SGTouch* const pair[] = {m_activeTouches[0], m_activeTouches[1]};
        sg::SGTouch* a = nullptr;
        sg::SGTouch* b = nullptr;
        for (sg::SGTouch* touch : pair) {
            if (touch == m_firstTouch) {
                a = touch;
            } else if (touch == m_secondTouch) {
                b = touch;
            }
        }
        if (a != nullptr && b != nullptr) {
            sg::SGDirector* director = sg::SGDirector::sharedDirector();
            pinchStep(a->getLocation(), b->getLocation(), director->convertToGL(a->getPreviousLocationInView()),
                      director->convertToGL(b->getPreviousLocationInView()));
        }
        return;
    }
    // A single finger drags only while it holds the first slot; the one left over from a pinch may
    // hold the second and then moves nothing.
    if (m_activeTouches.size() != 1 || m_activeTouches.front() != m_firstTouch) {
        return;
    }
    if (galaxyMapDragStep(this, m_firstTouch, m_dragDistance, m_dragThreshold)) {
        centred = false;
    }
}

void KVGalaxyMapLayer::sgTouchesEnded(sg::SGSet* touches, sg::SGEvent*)
{
    // A resting pointer never moves: its end only hides the hover.
    if (m_activeTouches.size() == 1 && m_activeTouches.front()->isHover()) {
        galaxyHideHover(m_quadrantHover);
        galaxyHideHover(m_gateHover);
    } else if (m_dragDistance < m_dragThreshold && m_activeTouches.size() == 1) {
        // A click needs one touch whose path stayed below the threshold. The point is taken from
        // the active list, so this has to run before galaxyMapForgetTouches empties it.
        const int id = quadrantAtWindowPoint(m_activeTouches.front()->getLocation());
        if (id != 0 && selectQuadrant(id)) {
            openInfoPanel();
        }
    }
    galaxyMapForgetTouches(touches, m_activeTouches, m_firstTouch, m_secondTouch);
    // The distance is reset only once no finger is left. After a pinch it is infinite, so lifting
    // one finger does not let the other end as a click.
    if (m_activeTouches.empty()) {
        m_dragDistance = 0.0f;
    }
}

void KVGalaxyMapLayer::sgTouchesCancelled(sg::SGSet* touches, sg::SGEvent*)
{
    sg::SGTouch* noFirst = nullptr;
    sg::SGTouch* noSecond = nullptr;
    galaxyMapForgetTouches(touches, m_activeTouches, noFirst, noSecond);
    if (m_activeTouches.empty()) {
        m_dragDistance = 0.0f;
    }
}

void KVGalaxyMapLayer::zoomIn()
{
    // Zooming in takes larger steps than zooming out: one of each from 1.0 ends at 1.04.
    galaxyMapZoom(this, 0.1f, minScale, maxScale);
}

void KVGalaxyMapLayer::zoomOut()
{
    galaxyMapZoom(this, -0.06f, minScale, maxScale);
}

void KVGalaxyMapLayer::keyWentDown(int keyCode)
{
    KVLayer::keyWentDown(keyCode);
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

bool KVGalaxyMapLayer::takesKeyBeneath(int keyCode) const
{
    sg::SGPoint by(0, 0);
    // These are the keys keyWentDown acts on, so the two have to change together. The pan itself
    // is thrown away here; only whether the key is known matters.
    return keyCode == 33 || keyCode == 34 || galaxyMapKeyPan(keyCode, by);
}

void KVGalaxyMapLayer::keyReleased(int keyCode)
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

void KVGalaxyMapLayer::keyBackClicked()
{
    // With an overlay open, going back closes just that; the scene is left on the next call.
    if (overlayOpen) {
        overlayDidClose();
        return;
    }
    // Input goes off before the pop, so that a second press during the transition does not act on
    // a screen that is leaving.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.18f);
}

void KVGalaxyMapLayer::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    entered = true;
    // Keys are taken only once the transition in has finished.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVGalaxyMapLayer::overlayDidClose()
{
    // A repeated call does nothing, so the HUD is brought back once for each overlay closed. The
    // HUD layer exists only when sceneWithLayers built the scene.
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    if (m_hudLayer != nullptr) {
        m_hudLayer->setVisible(true);
    }
}

void KVGalaxyMapLayer::showPoint(sg::SGPoint tile, int flag)
{
    const sg::SGPoint position = m_geometry.positionForTileCoord(tile);
    // Centring and highlight use the same map position, the tile's centre, so the marked tile ends
    // up in the middle of the window, or beside it by half the overlay's width when one is open.
    centreOnPoint(flag != 0, position);
    addTileHighlight(m_tileLayer, position, 0, kTileHighlightTag);
}

void KVGalaxyMapLayer::showQuadrant(int quadrantId)
{
    sg::SGPoint tile;
    // The tile is the one placeQuadrants stored in the model. For an unknown id the player gets a
    // notice and the map stays where it is.
    if (!tileOfQuadrant(quadrantId, tile)) {
        showNotice(panelText("Could not locate valid Quadrant %d", quadrantId));
        return;
    }
    showPoint(tile, 0);
}
