// The in-game menu over the region map and the screens it lays over the HUD
// (options, save slots, the lore book), the back key that opens and closes
// the menu, and the save made before the program ends. What the map does
// when its save refuses a write lies in KVRegionMapSaveFailures.cpp.

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "actions/SGFadeOut.h"
#include "base/SGArray.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGTouchDispatcher.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "turn/KVTurnStoryProcessor.h"
#include "models/profile/KVECoreDataModel.h"
#include "services/KVMenuScreens.h"
#include "services/KVOrbitScreens.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessing.h"
#include "ui/KVLayerHalfTable.h"
#include "ui/KVOnTop.h"
#include "ui/KVWindowSpace.h"

namespace {

constexpr uint8_t kMenuBackdropOpacity = 192;
constexpr float kMenuBackdropFade = 0.3f;
constexpr int kStopTravelSound = 74;
constexpr float kStatusPushFade = 0.18f;

}  // namespace

void KVRegionMapScene::stopTravel()
{
    if (m_shipFigure == nullptr || !m_shipFigure->isMoving()) {
        return;
    }
    playSoundEffect(kStopTravelSound);
    endCourse(false);
}

void KVRegionMapScene::openEscapeMenu()
{
    if (m_mapHud == nullptr || m_mapHud->getChildByTag(kMenuBoxTag) != nullptr) {
        return;
    }
    if (m_shipFigure != nullptr && m_shipFigure->isMoving()) {
        courseRows().chargeMapFuel();
        stopTravel();
    }
    // A save found lost is told in its own box; no menu opens over it.
    if (!runTurnCheckpoint()) {
        return;
    }

    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    if (sg::SGSprite* backdrop = sg::SGSprite::createWithSpriteFrameName("block.png")) {
        backdrop->setAnchorPoint(sg::SGPoint(0, 0));
        backdrop->setPosition(sg::SGPoint(0, 0));
        // Dark whatever the frame's own colour: it dims the map behind the menu.
        backdrop->setColor(sg::sgc3(0, 0, 0));
        backdrop->setOpacity(kMenuBackdropOpacity);
        const sg::SGSize frame = backdrop->getContentSize();
        backdrop->setScaleX(window.width / std::max(1.0f, frame.width));
        backdrop->setScaleY(window.height / std::max(1.0f, frame.height));
        windowspace::addOverHost(m_mapHud, backdrop, kOverlayZ, kMenuBackdropTag);
    }
    if (sg::SGLayer* menu = createEscapeMenu(this, this)) {
        windowspace::addOverHost(m_mapHud, menu, kMenuBoxZ, kMenuBoxTag);
        kvtop::stand(menu, {kvtop::Kind::Screen});
    }
    pauseMap();
    closeJumpHover();
    m_mapHud->hideHud();
    m_mapHud->setOverlayOpen(true);
    m_mapHud->setOverlayKind(kEscapeMenuOverlay);
}

void KVRegionMapScene::menuBoxDidClose()
{
    resumeMap();
    if (m_mapHud == nullptr) {
        return;
    }
    m_mapHud->showHud();
    m_mapHud->setOverlayOpen(false);
    m_mapHud->setOverlayKind(KVRegionMapHud::kNoOverlay);
    if (sg::SGNode* backdrop = m_mapHud->getChildByTag(kMenuBackdropTag)) {
        // Not found again while it fades.
        backdrop->setTag(-kMenuBackdropTag);
        backdrop->runAction(
            sg::SGSequence::create(sg::SGFadeOut::create(kMenuBackdropFade), sg::SGRemoveSelf::create(true)));
    }
}

void KVRegionMapScene::menuBoxDidHide()
{
    resumeMap();
    if (m_mapHud != nullptr) {
        m_mapHud->setOverlayOpen(false);
    }
}

namespace {

// What every screen laid over the HUD does to it: the HUD's panel hides
// while the screen is open; the overlay delegate gives it back. The game
// menu's screens stand over the map as the menu did: the map stays still
// under them.
void layOverHud(KVRegionMapHud* hud, sg::SGNode* screen, int kind, bool stands = false)
{
    hud->addChild(screen, KVRegionMapScene::kOverlayZ);
    if (stands) {
        kvtop::stand(screen, {kvtop::Kind::Screen});
    }
    hud->hideHud();
    hud->setOverlayShift(true);
    hud->setOverlayOpen(true);
    hud->setOverlayKind(kind);
}

}  // namespace

void KVRegionMapScene::openOptions()
{
    if (m_mapHud == nullptr) {
        return;
    }
    sg::SGLayer* options = createOptionsOverlay(this);
    if (options == nullptr) {
        sg::SGLog("The options screen could not be made");
        return;
    }
    layOverHud(m_mapHud, options, kScreenOverlay, true);
}

void KVRegionMapScene::openSaveSlots()
{
    if (m_mapHud == nullptr) {
        return;
    }
    sg::SGLayer* slots = createSaveSlotsOverlay(this, this);
    if (slots == nullptr) {
        sg::SGLog("The save-slot screen could not be made");
        return;
    }
    layOverHud(m_mapHud, slots, kScreenOverlay, true);
}

void KVRegionMapScene::openLoreLibrary()
{
    if (m_mapHud == nullptr) {
        return;
    }
    sg::SGLayer* library = createLoreLibraryOverlay(this, m_data, this);
    if (library == nullptr) {
        sg::SGLog("The lore library could not be made");
        return;
    }
    layOverHud(m_mapHud, library, kScreenOverlay, true);
}

void KVRegionMapScene::openShipStatus()
{
    playSoundEffect(1);
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    touches->setDispatchEvents(false);
    // The fade turns the dispatch on again when it ends.
    if (!KVStatusScreens::open(KVStatusScreens::Screen::ShipStatus, this, kStatusPushFade, false)) {
        sg::SGLog("Error: the region map could not make the Ship Status screen: nothing opened");
        touches->setDispatchEvents(true);
        showNotice(KVStatusScreens::kShipStatusMissing);
    }
}

void KVRegionMapScene::openCombatRouter()
{
    if (m_mapHud != nullptr) {
        m_mapHud->setQuadrantDirty(true);
        m_mapHud->setReputationDirty(true);
        m_mapHud->setDateDirty(true);
        if (KVRegionMapHudEverywhere* bar = m_mapHud->getHudBar()) {
            bar->setCaptainNameDirty(true);
            bar->setShipNameDirty(true);
            bar->setFuelDirty(true);
        }
    }
    if (!KVCombatRouterOpener::push(this)) {
        // The fight waits in the save for the next entry of the map.
        sg::SGLog("Error: the region map could not make the combat screen: nothing opened");
        showNotice("The combat screen is not available.");
    }
}

void KVRegionMapScene::openMapOverlay(int kind)
{
    // The status screens' lists lie over the HUD.
    const int list = kind == kMissionList   ? KVOrbitScreens::kMissionList
                     : kind == kRumorList   ? KVOrbitScreens::kRumorList
                     : kind == kContactList ? KVOrbitScreens::kContactList
                                            : 0;
    if (kind == kGameMenu) {
        openEscapeMenu();
        return;
    }
    if (list == 0 || m_mapHud == nullptr) {
        return;
    }
    sg::SGNode* screen = KVOrbitScreens::makeList(list, 0, this, this);
    if (screen == nullptr) {
        const char* name = kind == kMissionList ? "Missions list"
                           : kind == kRumorList ? "Known Rumors list"
                                                : "Known Contacts list";
        sg::SGLog("Error: the region map could not make the %s: nothing opened", name);
        showNotice(std::string("The ") + name + " is not available.");
        return;
    }
    const bool missions = kind == kMissionList;
    closeJumpHover();
    layOverHud(m_mapHud, screen, missions ? KVRegionMapHud::kMissions : KVRegionMapHud::kRumorOrContacts);
    // The contacts and rumours lists tell the HUD how wide their column is,
    // so that the map centres what it shows beside them.
    if (auto* table = dynamic_cast<KVLayerHalfTable*>(screen); table != nullptr && !missions) {
        m_mapHud->setOverlayWidth(static_cast<int>(table->getListFrameSize().x));
    }
    if (kind == kContactList && m_shipFigure != nullptr) {
        showPoint(sg::SGPoint(static_cast<float>(m_shipFigure->getTileX()),
                              static_cast<float>(m_shipFigure->getTileY())),
                  0);
    }
}

void KVRegionMapScene::showNotice(std::string text)
{
    // The map layer zooms and follows the ship: a notice drawn on it would
    // shrink and drift away from the window's middle.
    if (m_mapHud != nullptr) {
        m_mapHud->showNotice(text);
        return;
    }
    KVLayer::showNotice(text);
}

void KVRegionMapScene::keyBackClicked()
{
    if (m_mapHud == nullptr) {
        return;
    }
    if (m_mapHud->isOverlayOpen() && m_mapHud->getOverlayKind() == kEscapeMenuOverlay) {
        // As the menu's own Continue button does.
        if (auto* menu = dynamic_cast<sg::SGLayer*>(m_mapHud->getChildByTag(kMenuBoxTag))) {
            menu->keyBackClicked();
        }
        return;
    }
    if (isIdle() && !m_mapHud->isOverlayOpen()) {
        openEscapeMenu();
    }
}

void KVRegionMapScene::commitBeforeQuit()
{
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    // Without an open transaction there is nothing of this run to keep: a
    // lost one leaves the save at its last checkpoint, and the player's log
    // says so.
    if (save == nullptr || !save->isOpen()) {
        return;
    }
    if (save->isAutoCommit()) {
        sg::SGLog("The game was not saved before the program ended: %s; its last checkpoint is kept.",
                  m_folderNotice.empty() ? "the save had lost its open transaction" : "its folder takes no writes");
        return;
    }
    try {
        stopTravel();
        if (!runTurnCheckpoint()) {
            sg::SGLog("The game was not saved before the program ended: the save had lost its open transaction; its "
                      "last checkpoint is kept.");
        } else if (m_db->commitPending()) {
            sg::SGLog("The game was not saved before the program ended: %s is held by %s; its last checkpoint is "
                      "kept.",
                      m_db->getDatabasePath().c_str(),
                      m_db->commitHeldBy().empty() ? "another program" : m_db->commitHeldBy().c_str());
        }
    } catch (const std::exception& failure) {
        sg::SGLog("The game could not be saved before the program ended: %s", failure.what());
    }
}
