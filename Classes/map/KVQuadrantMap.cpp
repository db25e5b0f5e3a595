/*
 * Runs the galactic map screen: it draws the save's quadrants, gates and marks, plots courses and
 * opens lists over the map. createScene makes the map, whose init builds the whole galaxy, and
 * only then adds the officers' box, the HUD bar and the navigation panel. A picked quadrant goes
 * from selectQuadrant to the info box, whose navigate button leads through plotCourse to the saved
 * path rows and on to the region map. Those rows are the lasting form of a course; the lit lines
 * and the waypoint marker are redrawn from them. overlayOpen holds back keys and some buttons
 * while a list or the officers' box is up.
 */
#include "db/gamedb/KVESavepoint.h"
#include "map/KVQuadrantMap.h"

#include <algorithm>
#include <cstdio>

#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapData.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TravelPath.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGNodeRGBA.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "ui/KVLayerHalfTable.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessing.h"
#include "ui/KVHoverMap.h"
#include <array>
#include "labels/SGLabelBMFont.h"
#include "hud/KVRegionMapHudEverywhere.h"

namespace {

// Empty until setHudBarFactory is called, in which case createScene builds its own bar. Being
// local to the function, it is constructed on first use and does not depend on the start-up order
// of other static objects.
KVQuadrantMap::HudBarFactory& galaxyHudBarFactory()
{
    static KVQuadrantMap::HudBarFactory factory;
    return factory;
}

// A node without a child of that tag is left as it is, so callers can switch parts of a line
// without knowing which of them it has.
void galaxySetChildVisible(sg::SGNode* node, int tag, bool visible)
{
    if (sg::SGNode* child = node->getChildByTag(tag)) {
        child->setVisible(visible);
    }
}

}  // namespace

void KVQuadrantMap::setHudBarFactory(HudBarFactory factory) { galaxyHudBarFactory() = std::move(factory); }

KVQuadrantMap* KVQuadrantMap::create(KVRegionMap* regionMap, CCGDataDb* data)
{
    auto* map = new KVQuadrantMap();
    if (map->initWithRegionMap(regionMap, data)) {
        map->autorelease();
        return map;
    }
    // Not yet autoreleased on this path, so the map is deleted directly.
    delete map;
    return nullptr;
}

// The steps build on each other. m_turns must be set before buildNavigationPanel, which enables
// the status button by it, and m_hudBar must be set by then too, because the panel adds its own
// officers' button only when there is no bar.
sg::SGScene* KVQuadrantMap::createScene(KVRegionMap* regionMap, CCGDataDb* data, KVTurnProcessing* turns)
{
    KVQuadrantMap* map = create(regionMap, data);
    sg::SGScene* scene = sceneWithLayers(map);
    if (scene == nullptr) {
        return nullptr;
    }
    sg::SGLayer* hud = map->m_hudLayer;
    map->m_turns = turns;
    // The box stands on the scene over all three layers: the map, which pans
    // and zooms beneath it, the HUD and the lists laid over the map.
    sg::SGNode* boxNode = nullptr;
    map->m_barkBox = KVHudBarkBox::make(2, regionMap, &boxNode);
    if (map->m_barkBox != nullptr) {
        map->m_barkBox->setOverlayDelegate(map);
        scene->addChild(boxNode, 24);
    }
    // The HUD bar of the map screens: a registered maker's, else the bar
    // with the galactic map's title and hex menu.
    sg::SGNode* bar = galaxyHudBarFactory() ? galaxyHudBarFactory()(map, regionMap) : map->buildHudBar(regionMap);
    if (bar != nullptr) {
        map->m_hudBar = bar;
        // Beneath the navigation panel, whose plate covers the footer's end.
        hud->addChild(bar);
    }
    map->buildNavigationPanel(hud);
    return scene;
}

// Works as a toggle: with a galactic map already open it goes back by popping the top scene
// instead of stacking a second map. False means that no scene could be made and nothing was
// pushed.
bool openGalacticMap(KVRegionMap* regionMap, CCGDataDb* data, KVTurnProcessing* turns)
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (regionMap->quadrantMapOpen) {
        director->popSceneWithTransition(0.17f);
        return true;
    }
    sg::SGScene* scene = KVQuadrantMap::createScene(regionMap, data, turns);
    if (scene == nullptr) {
        return false;
    }
    director->pushScene(sg::SGTransitionFade::create(0.18f, scene));
    return true;
}

// The flag is cleared before the release, which may drop the last reference to the region map and
// with it the object holding the flag.
KVQuadrantMap::~KVQuadrantMap()
{
    if (KVRegionMap* map = getRegionMap()) {
        map->quadrantMapOpen = false;
    }
    if (m_regionMapObject != nullptr) {
        m_regionMapObject->release();
    }
}

bool KVQuadrantMap::initWithRegionMap(KVRegionMap* regionMap, CCGDataDb* data)
{
    // The region map and its save are checked before anything is borrowed, since buildGalaxy reads
    // the save without testing it again.
    if (!KVLayer::init() || regionMap == nullptr || regionMap->getGameDb() == nullptr) {
        return false;
    }
    borrowFrom(regionMap, data);
    // The region map this map was opened for lives at least as long.
    m_regionMapObject = dynamic_cast<sg::SGObject*>(regionMap);
    if (m_regionMapObject != nullptr) {
        m_regionMapObject->retain();
    }
    regionMap->quadrantMapOpen = true;
    buildGalaxy();
    setTouchEnabled(true);
    return true;
}

// The order of the parts counts. Mission steps, rumours and contacts are gathered before
// placeQuadrants, whose callback turns them into marks. The gate lines and the waypoint marker
// exist before highlightPlannedPath, which lights the lines and moves the marker.
void KVQuadrantMap::buildGalaxy()
{
    CCGGameDb* db = getGameDb();
    // The save's region id is used on this screen as the id of the ship's quadrant: here, as the
    // start of plotCourse and as the origin of the jump counts. It is not to be mixed up with a
    // quadrant's own getRegionId, which names its region row.
    const int currentId = getGameData()->getRegionId();
    // The galaxy's world: a galaxy of the second kind of seed has its own
    // tile map and picture.
    KV2CoreDb* profile = getCoreDb();
    // Without an open profile database no map row is read and worldFor is given null.
    const bool profileOpen = profile != nullptr && profile->getDb() != nullptr && profile->getDb()->isOpen();
    const World world = worldFor(profileOpen ? profile->readMap(gamedb::readMapId(*db)) : nullptr);
    loadWorld(world.tileMap);
    startGalaxy(gamedb::readMapQuadrantsActive(*db), gamedb::readMapGatesActive(*db));

    // What the captain knows where: mission steps, contacts and quadrant rumours.
    std::map<int, int> missionStates;
    if (sg::SGArray* steps = gamedb::readGameMissionStepsAll(*db)) {
        for (sg::SGObject* object : *steps) {
            auto* step = static_cast<KVEGameMissionStepModel*>(object);
            // A quadrant's first step creates its entry at 0, and each further step is merged into
            // the state reached so far.
            int& state = missionStates[step->getQuadId()];
            state = missionMarkState(state, step->getCharacterKnows());
        }
    }
    std::map<int, int> rumours;
    if (sg::SGArray* known = gamedb::readRumorQuadrantsKnown(*db)) {
        for (sg::SGObject* object : *known) {
            auto* rumour = static_cast<KVERumorQuadrantModel*>(object);
            // Keyed by region, not by quadrant, as placeMarks looks them up. Of several known
            // rumours for one region the last one read stays.
            rumours[rumour->getRegionId()] = rumour->getRumorType();
        }
    }
    SGDICT_FOREACH(m_quadrants, element)
    {
        int known = 0;
        if (sg::SGArray* contacts = gamedb::readGameContactsByQuadrant(*db, element->getIntKey(), 1)) {
            for (sg::SGObject* object : *contacts) {
                // Only contacts whose characterKnows is exactly 1 count. A quadrant without such a
                // contact gets no entry, so placeMarks can take the mere presence of a key as a
                // reason for the mark.
                known += static_cast<KVEGameContactModel*>(object)->getCharacterKnows() == 1 ? 1 : 0;
            }
        }
        if (known > 0) {
            m_contactCounts[element->getIntKey()] = known;
        }
    }

    // Every active quadrant on its slot of the world with its marks; the
    // ship's quadrant's slot is the current tile even if it is closed.
    sg::SGPoint current(0, 0);
    sg::SGPoint tileSum(0, 0);
    int placed = 0;
    // The callback runs for a quadrant as it is placed. It sums the tiles for the mean used by the
    // backdrop and sets the marks at the quadrant's centre, with mission state 0 where no step
    // names the quadrant.
    placeQuadrants(currentId, current, [&](KVEMapQuadrantModel* q, sg::SGPoint tile) {
        tileSum = tileSum + tile;
        ++placed;
        auto mission = missionStates.find(q->getId());
        placeMarks(q, m_quadrantCentres[q->getId()], mission != missionStates.end() ? mission->second : 0, rumours);
    });
    drawGateLines();
    // The galaxy's picture behind the quadrants, centred on their mean tile.
    const sg::SGPoint meanTile = placed > 0 ? sg::SGPoint(tileSum.x / static_cast<float>(placed),
                                                          tileSum.y / static_cast<float>(placed))
                                            : sg::SGPoint(0, 0);
    // Quadrants on tiles (2, 4) and (6, 8) centre the picture on tile (4, 6). With none placed the
    // mean falls back to (0, 0), which also avoids dividing by zero.
    addBackdrop(world.picture, m_geometry.positionForTileCoord(meanTile));

    // The waypoint's spinning selector and the ship's ring, drawn from the
    // region map's selectors; a map without them keeps an empty place.
    auto* scene = dynamic_cast<KVRegionMapScene*>(m_regionMapObject);
    // When the region map is no KVRegionMapScene, or the skeleton does not load, the caller still
    // gets a node that can be placed and faded, so the code using the markers needs no null
    // checks.
    const auto selector = [scene](const char* skin, const char* animation) -> sg::SGNode* {
        spine::SkeletonAnimation* marker =
            scene != nullptr ? scene->loadSkeleton("sprites/selectors.json", "sprites/selectors.txt") : nullptr;
        if (marker == nullptr) {
            return sg::SGNodeRGBA::create();
        }
        // The skin is chosen before the setup pose is applied, because that pose is what puts the
        // skin's attachments into the slots.
        marker->getSkeleton()->setSkinByName(skin);
        marker->setToSetupPose();
        marker->setScale(0.6f);
        marker->setAnimation(0, animation, true);
        return marker;
    };
    m_waypointMarker = selector("Waypoint", "Spin");
    // Shown and hidden by its opacity: it fades in on a planned course and
    // out when the course is cleared.
    if (auto* coloured = dynamic_cast<sg::SGRGBAProtocol*>(m_waypointMarker)) {
        coloured->setOpacity(0);
    }
    m_tileLayer->addChild(m_waypointMarker, 13);
    // Shows a course already saved when the screen opens. The HUD bar does not exist yet at this
    // point, which is why the fuel line is left alone until the map has been entered.
    highlightPlannedPath();

    setScale(1.0f);
    // plotCourse starts its search from this tile, so it has to stay the tile of the ship's
    // quadrant and not follow the view or the selection.
    currentTileX = static_cast<int>(current.x);
    currentTileY = static_cast<int>(current.y);
    centreOnPoint(true, m_geometry.positionForTileCoord(current));
    m_currentMarker = selector("Current", "Loop");
    m_currentMarker->setPosition(m_geometry.positionForTileCoord(current));
    m_tileLayer->addChild(m_currentMarker, 13);
}

// Folds one step into a quadrant's state: 0 is no mark, 1 the plain mission mark, 2 the new one
// and 3 both. Steps with characterKnows 2, -2 and 2 lead from 0 to 1, then 3, and stay at 3. Other
// values change nothing.
int KVQuadrantMap::missionMarkState(int state, int characterKnows)
{
    if (state == 0) {
        return characterKnows == 2 ? 1 : characterKnows == -2 ? 2 : 0;
    }
    if ((state == 2 && characterKnows == 2) || (state == 1 && characterKnows == -2)) {
        return 3;
    }
    return state;
}

void KVQuadrantMap::placeMarks(KVEMapQuadrantModel* q, sg::SGPoint p, int missionState,
                               const std::map<int, int>& rumours)
{
    constexpr float F = 38.0f;
    const int id = q->getId();
    KVERegionModel* region = gamedb::readRegion(*getGameDb(), q->getRegionId());
    // A lookup may answer null or a row with id -1, and both count as no region here, giving 0.
    addQuadrantMarks(q, p, region != nullptr && region->getId() != -1 ? region->getRespawnDice() : 0);
    if (missionState != 0) {
        const char* frame = missionState == 2   ? "mapmark_mission_new.png"
                            : missionState == 3 ? "mapmark_mission_both.png"
                                                : "mapmark_mission.png";
        // The offsets are mirrored so that all the marks of a quadrant can stand together: mission
        // and contact 22.8 to either side at one height, rumour and resource 55.1 to either side
        // at a lower offset.
        addMark(id, frame, sg::SGPoint(p.x + 0.6f * F, p.y + 1.65f * F), 1.0f, 15);
    }
    if (m_contactCounts.count(id) != 0) {
        addMark(id, "mapmark_contact.png", sg::SGPoint(p.x - 0.6f * F, p.y + 1.65f * F), 1.0f, 15);
    }
    auto rumour = rumours.find(q->getRegionId());
    if (rumour != rumours.end()) {
        addMark(id, "mapmark_rumor.png", sg::SGPoint(p.x - 1.45f * F, p.y + 0.9f * F), 1.0f, 15);
        // Kept on the quadrant's model because selectQuadrant prints the rumour from there and
        // does not read the rumour rows again.
        q->setRumorType(rumour->second);
        q->setRumorName(quadrantRumorName(rumour->second));
    }
    KVEMapResourceQuadrantModel* resource = gamedb::readMapResourceQuadrant(*getGameDb(), id);
    if (resource != nullptr && resource->getId() != -1) {
        addMark(id, "mapmark_rtg.png", sg::SGPoint(p.x + 1.45f * F, p.y + 0.9f * F), 1.0f, 15);
        q->setResourceId(resource->getId());
        q->setResourceLabel(resourceName(resource->getResourceId()));
    }
}

void KVQuadrantMap::buildNavigationPanel(sg::SGLayer* hudLayer)
{
    const sg::SGSize size = getContentSize();
    KVRegionMap* map = getRegionMap();
    // Orbit lies beneath only while a world's orbit screen is open.
    auto* regionScene = dynamic_cast<KVRegionMapScene*>(map);
    // A region map that is no KVRegionMapScene counts as having no orbit beneath, and the orbit
    // button is then shown disabled.
    const bool orbitBeneath = regionScene != nullptr && regionScene->worldVisited;
    // The panel's plate in the bottom-right corner, over the end of the
    // footer; as a menu item of its own it keeps the clicks on it off the map.
    if (sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName("main_menu_trio_bg.png")) {
        sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName("main_menu_trio_bg.png");
        sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName("main_menu_trio_bg.png");
        sg::SGMenuItemSprite* plate = sg::SGMenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
        sg::SGMenu* plateMenu = sg::SGMenu::create(plate, nullptr);
        plateMenu->alignItemsHorizontallyWithPadding(0);
        // The buttons standing on the plate take their clicks first.
        plateMenu->setTouchPriority(sg::kSGMenuHandlerPriority + 1);
        const sg::SGSize plateSize = normal->getContentSize();
        // Half the plate's size in from the right and bottom edges sets its outer edges flush with
        // the corner: a plate 300 wide on a 1280 wide screen is centred at x 1130.
        plateMenu->setPosition(sg::SGPoint(size.width - plateSize.width / 2, plateSize.height / 2));
        hudLayer->addChild(plateMenu, 21);
    }
    struct Entry {
        const char* base;
        sg::SEL_MenuHandler selector;
        bool enabled;
        const char* title;
        const char* body;
        std::string third;
    };
    // The status button is enabled under the same two conditions onStatusButton serves: a Ship
    // Status screen lying beneath, or turn processing that can open one.
    const Entry entries[] = {
        {"btn_main_status", menu_selector(KVQuadrantMap::onStatusButton), m_turns != nullptr || map->statusScreenOpen,
         "Ship Status",
         "Review your ship, other ships you own in dry dock or Captain's Log.", map->keyLabel(6011)},
        {"btn_main_map", kitAction(KitAction::ReturnToQuadrant), true, "Return to Quadrant",
         "Immediately display the main map. You can return to the zone where your ship is currently landed at no "
         "cost of fuel or time.",
         ""},
        {"btn_main_orbit", kitAction(KitAction::ReturnToOrbit), orbitBeneath, "Return to Orbit",
         "Immediately display system orbit. You can return to the zone or orbit your ship is currently in at no "
         "cost of fuel or time.",
         ""},
        {"btn_main_back", menu_selector(KVQuadrantMap::onBackButton), true, "Back", "Navigate back one screen.",
         "Esc"},
    };
    sg::SGArray* buttons = sg::SGArray::create();
    // The buttons' hovers hang on the scene, over every layer.
    sg::SGNode* hoverParent = hudLayer->getParent() != nullptr ? hudLayer->getParent() : hudLayer;
    for (const Entry& entry : entries) {
        sg::SGMenuItemSprite* button =
            createButtonWithHover(entry.base, this, entry.selector, hoverParent, entry.title, entry.body, entry.third);
        if (button != nullptr) {
            if (!entry.enabled) {
                // An unavailable button shows its dimmed image.
                const std::string dimmed = std::string(entry.base) + "_disabled.png";
                // If the dimmed frame is missing, the button keeps the disabled image it was made
                // with; it is disabled below either way.
                if (sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName(dimmed.c_str())) {
                    button->setDisabledImage(image);
                }
            }
            button->setEnabled(entry.enabled);
            buttons->addObject(button);
        }
    }
    // A button that could not be made is left out and the rest close up. With none at all the
    // method ends here, before the officers' button as well.
    if (buttons->count() == 0) {
        return;
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(1);
    menu->setPosition(sg::SGPoint(size.width - 128, 42));
    hudLayer->addChild(menu, 21);
    // The bar's hex menu carries the officers' button; without the bar the
    // panel has one of its own.
    if (m_hudBar != nullptr) {
        return;
    }
    if (sg::SGMenuItemSprite* consult =
            createButtonWithHover("ui_hud_permabtn_consult", this, menu_selector(KVQuadrantMap::onConsult), hudLayer,
                                  "Consult Officers",
                                  "Consult your Ship's officers for advice, guidance and warnings about the ship "
                                  "and crew.",
                                  "")) {
        sg::SGMenu* consultMenu = sg::SGMenu::create(consult, nullptr);
        consultMenu->setPosition(sg::SGPoint(size.width - 356, 40));
        hudLayer->addChild(consultMenu, 21);
    }
}

// Builds the bar that createScene uses when no maker is registered. The menu handlers named here
// are this map's own, so the map is passed as their target, while the region map is the bar's
// delegate.
sg::SGNode* KVQuadrantMap::buildHudBar(KVRegionMap* regionMap)
{
    KVRegionMapHudEverywhere* bar = KVRegionMapHudEverywhere::create();
    if (bar == nullptr) {
        return nullptr;
    }
    bar->setDelegate(regionMap);
    const int factionId = regionMap->localFactionId();
    KVERegionModel* region = regionMap->getRegion();
    KV2GameDataModel* game = getGameData();
    // The header returns the position from which buildWarnings goes on. The danger shown is the
    // sum of the region's two levels, as in the hover and the info box: levels 2 and 5 give 7, and
    // a missing region gives 0.
    const int left = bar->buildHeader(6, game != nullptr ? game->getTurn() : 0, bar->reputationWith(factionId),
                                      region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0, factionId,
                                      "Galactic Map");
    bar->buildWarnings(left);
    bar->buildFooter(4, game != nullptr ? game->getMoney() : 0);
    bar->setOverlayDelegate(this);
    bar->buildStatusLine();
    bar->buildMenuPanel(menu_selector(KVQuadrantMap::onContactsButton), menu_selector(KVQuadrantMap::onMissionsButton),
                        menu_selector(KVQuadrantMap::onFactionsButton), menu_selector(KVQuadrantMap::onRumorsButton),
                        menu_selector(KVQuadrantMap::onZuzaAtlasButton), nullptr,
                        menu_selector(KVQuadrantMap::onCrewButton), menu_selector(KVQuadrantMap::onConsult), false,
                        this, regionMap->keyLabels());
    return bar;
}

void KVQuadrantMap::onContactsButton(sg::SGObject*) { openList(KVOrbitScreens::kContactList); }

void KVQuadrantMap::onMissionsButton(sg::SGObject*) { openList(KVOrbitScreens::kMissionList); }

void KVQuadrantMap::onFactionsButton(sg::SGObject*)
{
    // The standings open on the ship's own quadrant.
    KVEMapQuadrantModel* current = getRegionMap()->getCurrentQuadrant();
    openList(KVOrbitScreens::kRankList, current != nullptr ? current->getId() : 0);
}

void KVQuadrantMap::onRumorsButton(sg::SGObject*) { openList(KVOrbitScreens::kRumorList); }

void KVQuadrantMap::onZuzaAtlasButton(sg::SGObject*)
{
    // The atlas opens on the ship's own quadrant; 0 is passed when the region map has no current
    // one.
    KVEMapQuadrantModel* current = getRegionMap()->getCurrentQuadrant();
    openList(KVOrbitScreens::kWorldList, current != nullptr ? current->getId() : 0);
}

void KVQuadrantMap::onCrewButton(sg::SGObject*)
{
    // Without turn processing there is nothing to open the manifest with, and an open list or
    // officers' box keeps the button silent.
    if (m_turns != nullptr && !overlayOpen) {
        playSoundEffect(1, false);
        m_turns->openCrewManifest();
    }
}

void KVQuadrantMap::onConsult(sg::SGObject*)
{
    if (m_barkBox == nullptr || overlayOpen) {
        return;
    }
    playSoundEffect(1, false);
    // Raised before the advice is asked for, so the map already counts as covered while the box
    // opens.
    overlayOpen = true;
    m_barkBox->showAdvice(2);
    // A box that stayed shut has no closing to report, so the close handling runs here. Otherwise
    // overlayOpen would stay set and go on blocking the keys and this button.
    if (!m_barkBox->isBoxOpen()) {
        overlayDidClose();
    }
}

void KVQuadrantMap::onStatusButton(sg::SGObject*)
{
    KVRegionMap* map = getRegionMap();
    if (map != nullptr && map->statusScreenOpen) {
        // The Ship Status screen this map was opened from lies beneath.
        playSoundEffect(1, false);
        // Input goes off before the pop so that a second click during the transition cannot pop
        // another scene.
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
        return;
    }
    if (m_turns != nullptr) {
        m_turns->openShipStatus();
    }
}

// Fills the hover from fresh reads of the save, apart from the contact count, which was tallied
// when the map was built. A missing region gives danger 0 and passes region id -1 to the mission
// counts.
void KVQuadrantMap::buildQuadrantHover(KVEMapQuadrantModel* q)
{
    const int id = q->getId();
    CCGGameDb* db = getGameDb();
    KVERegionModel* region = gamedb::readRegion(*db, q->getRegionId());
    const std::array<int, KVHoverMap::kFactionCount> tally =
        planetsPerFaction(gamedb::readMapPlanetsByRegion(*db, q->getRegionId()));
    const int regionId = region != nullptr ? region->getId() : -1;
    const int jumps = gamedb::readMapRouteJumps(*db, getGameData()->getRegionId(), id);
    auto contacts = m_contactCounts.find(id);
    const int danger = region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0;
    m_quadrantHover->buildQuadrant(q, contacts != m_contactCounts.end() ? contacts->second : 0,
                                   gamedb::countGameMissionsByRegion(*db, regionId),
                                   gamedb::countGameMissionsByRegionPending(*db, regionId), jumps, tally, danger,
                                   getRegionMap()->getCharacterRank(q->getFactionId()));
}

bool KVQuadrantMap::buildGateHover(KVHoverMap* hover, int gateId)
{
    CCGGameDb* db = getGameDb();
    KVEMapGateModel* gate = gamedb::readMapGate(*db, gateId);
    // A gate that is not found leaves the hover untouched, and false tells the caller there is
    // nothing to show.
    if (gate == nullptr || gate->getId() == -1) {
        return false;
    }
    KVEMapQuadrantModel* end1 = gamedb::readMapQuadrant(*db, gate->getQuadrant1_id());
    KVEMapQuadrantModel* end2 = gamedb::readMapQuadrant(*db, gate->getQuadrant2_id());
    // The quadrant2 end is passed before the quadrant1 end; swapping them would turn the route
    // round.
    hover->buildGateRoute(getRegionMap(), gate, end2, end1);
    return true;
}

// Makes a quadrant the selection and writes the info box's lines in the order they are shown. An
// id that is not on this map returns false and leaves the earlier selection standing.
bool KVQuadrantMap::selectQuadrant(int quadrantId)
{
    auto* q = dynamic_cast<KVEMapQuadrantModel*>(m_quadrants->objectForKey(quadrantId));
    if (q == nullptr) {
        return false;
    }
    selectedQuadrantId = quadrantId;
    // These tiles are the goal plotCourse searches for, so they must change together with
    // selectedQuadrantId.
    selectedTileX = q->getTileX();
    selectedTileY = q->getTileY();

    CCGGameDb* db = getGameDb();
    KVERegionModel* region = gamedb::readRegion(*db, q->getRegionId());
    sg::SGArray* planets = gamedb::readMapPlanetsByRegion(*db, q->getRegionId());
    const int regionKind = region != nullptr ? region->getRespawnDice() : 0;
    const int danger = region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0;
    const int jumps = gamedb::readMapRouteJumps(*db, getGameData()->getRegionId(), quadrantId);
    startPanelLines(q, regionKind);
    addPanelLine(panelText("%d Hyperwarp Jumps\t\t%d Danger\n", jumps, danger));
    addSystemsLines(planets);
    auto contacts = m_contactCounts.find(quadrantId);
    if (contacts != m_contactCounts.end() && contacts->second > 0) {
        addPanelLine(panelText("%d Contacts", contacts->second), "mapmark_contact.png");
    }
    // Without a region row there is no id to count missions by, so both mission lines drop out,
    // while the jumps line above still appears with danger 0.
    if (region != nullptr) {
        if (const int missions = gamedb::countGameMissionsByRegion(*db, region->getId()); missions > 0) {
            addPanelLine(panelText("%d Missions", missions), "mapmark_mission.png");
        }
        if (const int offered = gamedb::countGameMissionsByRegionPending(*db, region->getId()); offered > 0) {
            addPanelLine(panelText("%d Offered Missions", offered), "mapmark_mission_new.png");
        }
    }
    if (q->getRumorType() > 0) {
        addPanelLine(panelText("Rumor of %s", q->getRumorName().c_str()), "mapmark_rumor.png");
    }
    addRareResourceLine(gamedb::readMapResourceQuadrant(*db, quadrantId));
    return true;
}

void KVQuadrantMap::openInfoPanel()
{
    playSoundEffect(1, false);
    // The order of the names matters: menuBoxButtonPressed takes navigate as button 1 and atlas as
    // button 2.
    openInfoPanelWith({"btn_modal_navigate", "btn_modal_atlas", "btn_modal_cancel"});
}

void KVQuadrantMap::menuBoxButtonPressed(int kind, int button)
{
    if (kind != kInfoBoxKind) {
        return;
    }
    // Only -1 drops the selection. After the other buttons it remains, and the atlas branch below
    // needs it to know which quadrant to open.
    if (button == -1) {
        selectedQuadrantId = -1;
        selectedTileX = -1;
        selectedTileY = -1;
    } else if (button == 1) {
        // With no route the course is gone and the region map works from the
        // ship's own destination; with one it takes the first leg's gate.
        plotCourse();
        getRegionMap()->travelToWaypoint(false);
        // Comes last because both the new course and the region map's answer to it can change what
        // the fuel line shows.
        refreshHudFuel();
    }
    if (button == 2 && selectedQuadrantId > 0) {
        // The star atlas of the quadrant the box shows.
        openList(KVOrbitScreens::kWorldList, selectedQuadrantId);
    }
}

// Plots from the ship's tile to the selected one and replaces the saved course. Choosing the
// ship's own tile returns before anything is touched, so an earlier course survives. An
// unreachable goal does replace it, with no rows at all, since the path is then empty.
KVCourseResult KVQuadrantMap::plotCourse()
{
    std::vector<int> path;
    // The open gates do not change while the map is shown: the search walks
    // the ones read with the map instead of asking the save at every step.
    const KVQuadrantCourseGraph graph =
        gateCourseGraph(m_gates, [this](int id, sg::SGPoint& tile) { return tileOfQuadrant(id, tile); });
    const sg::SGPoint start(static_cast<float>(currentTileX), static_cast<float>(currentTileY));
    const sg::SGPoint goal(static_cast<float>(selectedTileX), static_cast<float>(selectedTileY));
    const KVCourseResult result =
        plotQuadrantCourse(start, getGameData()->getRegionId(), goal, graph, searchLimit, path);
    if (result == KVCourseResult::SamePlace) {
        return result;
    }
    clearPlannedPath();
    // The purge and the inserts share one savepoint, so a failure part way through cannot leave
    // the save with half a course.
    gamedb::runUnderSavepoint(*getGameDb()->getDb(), "plot_course", [this, &path] { writeCourseRows(*getGameDb(), path); });
    KVMapShipSprite* figure = getRegionMap()->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getShip() : nullptr;
    if (result == KVCourseResult::Unreachable) {
        // The old course and its lines are gone; the ship keeps the tile it
        // was heading for, and the region map works from it. The player is
        // told why no line lights up.
        showNotice("No hyperwarp route leads to that quadrant.");
        return result;
    }
    // The first hop starts at the ship's quadrant, which the path leaves out. For a ship in 5 and
    // a path 8, 9 the lines are those of the gates 5 to 8 and 8 to 9.
    for (const KVCourseLine& line : courseLines(*getGameDb(), getGameData()->getRegionId(), path)) {
        showCourseLine(line.gateId, line.towardsQuadrant2);
    }
    sg::SGPoint last;
    if (!path.empty() && tileOfQuadrant(path.back(), last)) {
        m_waypointMarker->setPosition(m_geometry.positionForTileCoord(last));
        fadeWaypointMarker(true);
    }
    // The region map takes its target from the first course row, not from a
    // tile destination of an earlier course.
    if (ship != nullptr) {
        ship->setDestTileX(-1);
        ship->setDestTileY(-1);
    }
    return result;
}

// Swaps a gate's plain line for the highlight and one of the two arrows. A hop without a gate, or
// a gate with no line drawn, is passed over. It does not reset other lines, so a new course needs
// clearPlannedPath first.
void KVQuadrantMap::showCourseLine(int gateId, bool towardsQuadrant2)
{
    if (gateId == -1) {
        return;
    }
    sg::SGNode* node = m_linesLayer->getChildByTag(kLineTagBase + gateId);
    if (node == nullptr) {
        return;
    }
    galaxySetChildVisible(node, kPlainLineTag, false);
    galaxySetChildVisible(node, kHighlightTag, true);
    galaxySetChildVisible(node, kArrowToQuadrant1Tag, !towardsQuadrant2);
    galaxySetChildVisible(node, kArrowToQuadrant2Tag, towardsQuadrant2);
}

void KVQuadrantMap::fadeWaypointMarker(bool in)
{
    // A course cleared and drawn again at once ends shown: the later fade
    // takes over from the one still running.
    m_waypointMarker->stopActionByTag(kWaypointFadeTag);
    sg::SGAction* fade = in ? static_cast<sg::SGAction*>(sg::SGFadeIn::create(0.1f))
                            : static_cast<sg::SGAction*>(sg::SGFadeOut::create(0.1f));
    // The tag is what lets the next call find this fade and stop it, so it is set before the
    // action runs.
    fade->setTag(kWaypointFadeTag);
    m_waypointMarker->runAction(fade);
}

// Resets only the picture: lines return to plain and the marker fades out. The saved rows stay, so
// highlightPlannedPath can draw the same course again.
void KVQuadrantMap::clearPlannedPath()
{
    fadeWaypointMarker(false);
    SGDICT_FOREACH(m_gates, element)
    {
        if (sg::SGNode* node = m_linesLayer->getChildByTag(kLineTagBase + element->getIntKey())) {
            galaxySetChildVisible(node, kPlainLineTag, true);
            galaxySetChildVisible(node, kHighlightTag, false);
            galaxySetChildVisible(node, kArrowToQuadrant1Tag, false);
            galaxySetChildVisible(node, kArrowToQuadrant2Tag, false);
        }
    }
}

// Lights the course held in the save's path rows and puts the marker on its last quadrant. It adds
// to what is lit already, so a caller replacing a drawn course clears it first.
void KVQuadrantMap::highlightPlannedPath()
{
    CCGGameDb* db = getGameDb();
    std::vector<int> path;
    if (sg::SGArray* rows = gamedb::readGamePathSteps(*db)) {
        for (sg::SGObject* object : *rows) {
            auto* row = static_cast<KVEGamePathStepModel*>(object);
            if (row->getId() != -1) {
                path.push_back(row->getQuadrantId());
            }
        }
    }
    for (const KVCourseLine& line : courseLines(*db, getGameData()->getRegionId(), path)) {
        showCourseLine(line.gateId, line.towardsQuadrant2);
    }
    if (!path.empty()) {
        int target = path.back();
        // A last row with quadrant 0 is no place on the map, so the row before it gives the
        // target: 12, 7, 0 sets the marker on 7. A path holding only 0 moves no marker.
        if (target == 0 && path.size() >= 2) {
            target = path[path.size() - 2];
        }
        sg::SGPoint tile;
        if (target != 0 && tileOfQuadrant(target, tile)) {
            m_waypointMarker->setPosition(m_geometry.positionForTileCoord(tile));
            fadeWaypointMarker(true);
        }
    }
    if (entered) {
        refreshHudFuel();
    }
}

void KVQuadrantMap::refreshHudFuel()
{
    // The waypoint the course gives, and the range to it, on the bar's line.
    if (auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(m_hudBar)) {
        bar->setFuelDirty(true);
        bar->buildStatusLine();
    }
}

// Brings the bar in step with the save and the ship: the missions highlight shows while the save
// counts missions, the crew highlight while the ship figure has members counted as ready for a
// level. Without a save or a figure the highlight is hidden.
void KVQuadrantMap::overlayRefresh()
{
    auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(m_hudBar);
    if (bar == nullptr) {
        return;
    }
    KVRegionMap* regionMap = getRegionMap();
    CCGGameDb* db = regionMap != nullptr ? regionMap->getGameDb() : nullptr;
    if (sg::SGNode* missions = bar->getMissionsHighlight()) {
        missions->setVisible(db != nullptr && gamedb::countGameMissions(*db) > 0);
    }
    if (sg::SGNode* crew = bar->getCrewHighlight()) {
        KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
        crew->setVisible(figure != nullptr && figure->getLevelReadyCount() > 0);
    }
    bar->setCaptainHealthDirty(true);
    bar->setHullDirty(true);
    bar->setFuelDirty(true);
    bar->buildStatusLine();
}

// While a list or box covers the map, keys stop here and do not reach the base layer either.
// Otherwise the base layer sees the key first, and the region map then translates it into an
// action code, so the cases follow its key assignments and not fixed keys.
void KVQuadrantMap::keyReleased(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    KVGalaxyMapLayer::keyReleased(keyCode);
    switch (getRegionMap()->keyActionOf(keyCode)) {
    case 6007:
        // As with the status button, input is off before the pop so that a repeated key cannot pop
        // a second scene.
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
        break;
    case 6008: onCrewButton(nullptr); break;
    case 6009:
        if (auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(m_hudBar)) {
            bar->openCargoList();
        }
        break;
    case 6011:
        if (m_turns != nullptr) {
            m_turns->openShipStatus();
        }
        break;
    case 6002: openList(KVOrbitScreens::kMissionList); break;
    case 6003: onFactionsButton(nullptr); break;
    case 6004: openList(KVOrbitScreens::kContactList); break;
    case 6005: openList(KVOrbitScreens::kRumorList); break;
    case 6006: {
        KVEMapQuadrantModel* current = getRegionMap()->getCurrentQuadrant();
        openList(KVOrbitScreens::kWorldList, current != nullptr ? current->getId() : 0);
        break;
    }
    default: break;
    }
}

// Opens one of the list screens over the map. A list that cannot be made only shows its refusal,
// leaving the HUD and a list already open as they were.
void KVQuadrantMap::openList(int kind, int quadrantId)
{
    sg::SGNode* list = KVOrbitScreens::makeList(kind, quadrantId, getRegionMap(), this);
    if (list == nullptr) {
        showNotice(KVOrbitScreens::listRefusal(kind));
        return;
    }
    playSoundEffect(1, false);
    // Over the map, which pans and zooms beneath it, as the officers' box;
    // one list at a time.
    sg::SGNode* over = getOverlayLayer() != nullptr ? static_cast<sg::SGNode*>(getOverlayLayer()) : this;
    // Found by the shared overlay tag. Removing it before the new list is added keeps two lists
    // from carrying the same tag.
    if (sg::SGNode* old = over->getChildByTag(kOverlayTag)) {
        old->removeFromParentAndCleanup(true);
    }
    // The map centres what it shows in the part the list leaves free.
    auto* table = dynamic_cast<KVLayerHalfTable*>(list);
    // A list that is no half table leaves the width at 0, so no part of the screen counts as
    // covered.
    overlayWidth = table != nullptr ? static_cast<int>(table->getListFrameSize().x) : 0;
    over->addChild(list, 1000, kOverlayTag);
    // The bar and the HUD layer make way for the list. overlayDidClose shows the bar again, and
    // does so only while overlayOpen is set, so the flag raised below is part of this step.
    if (m_hudBar != nullptr) {
        m_hudBar->setVisible(false);
    }
    if (getHudLayer() != nullptr) {
        getHudLayer()->setVisible(false);
    }
    overlayOpen = true;
}

void KVQuadrantMap::onBackButton(sg::SGObject*)
{
    // The button sounds; the keypad's back does not.
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVQuadrantMap::onEnterTransitionDidFinish()
{
    // Also reached on coming back from a screen opened above this one, where crew, missions or the
    // ship may have changed. The names are marked dirty further down because overlayRefresh leaves
    // them out.
    overlayRefresh();
    KVGalaxyMapLayer::onEnterTransitionDidFinish();
    if (auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(m_hudBar)) {
        bar->setShipNameDirty(true);
        bar->setCaptainNameDirty(true);
        bar->setCaptainHealthDirty(true);
        bar->setHullDirty(true);
        bar->setFuelDirty(true);
        bar->buildStatusLine();
    }
}

void KVQuadrantMap::overlayDidClose()
{
    // The flag is read before the base layer handles the close, since it may be reset there. A
    // close reported with no overlay open leaves the bar's visibility alone.
    if (overlayOpen && m_hudBar != nullptr) {
        m_hudBar->setVisible(true);
    }
    KVGalaxyMapLayer::overlayDidClose();
}

// After the base layer has shown the quadrant, the course is drawn afresh from the saved rows,
// cleared first so that no line of an older course stays lit. For a quadrant without a tile on
// this map the drawn course is left alone.
void KVQuadrantMap::showQuadrant(int quadrantId)
{
    KVGalaxyMapLayer::showQuadrant(quadrantId);
    sg::SGPoint tile;
    if (tileOfQuadrant(quadrantId, tile)) {
        clearPlannedPath();
        highlightPlannedPath();
    }
}
