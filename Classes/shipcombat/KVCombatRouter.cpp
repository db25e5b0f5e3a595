/*
 * Serves pending fights one at a time: it reads the newest row, lets routeCombat decide, and then
 * either pushes the fight's screen or removes the row and pops itself. The loop runs through the
 * scene stack, since a pushed screen that pops brings this layer back to
 * onEnterTransitionDidFinish, which routes again. A refusal held by the delegate part comes before
 * routing and is told in a box whose closing restarts it. The databases and the active game come
 * from the map host, so without a host there is nothing to serve and the router returns.
 */
#include "shipcombat/KVCombatRouter.h"

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Ships.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "director/SGLog.h"

namespace {

// The values currentTrack is compared with, so that a map track already playing is not started
// over.
constexpr int kMapTrack = 3;
constexpr int kSecondMapTrack = 6;
// A crew fight's combatants of the player's side.
constexpr int kPlayerSide = -1;

void playRandomMapTrack()
{
    if (coinFlip()) {
        playMapMusic();
    } else {
        playMap2Music();
    }
}

}  // namespace

KVCombatRouter* KVCombatRouter::create(KVRegionMap* mapHost)
{
    auto* router = new KVCombatRouter();
    if (!router->init(0, mapHost)) {
        delete router;
        return nullptr;
    }
    router->autorelease();
    return router;
}

void KVCombatRouter::registerOpener()
{
    KVCombatRouterOpener::setMaker([](KVRegionMap* mapHost, KVZoneDelegate* zone) -> sg::SGNode* {
        KVCombatRouter* router = create(mapHost);
        if (router != nullptr) {
            // create() does not take the zone, so it is set here, before the layer is handed on
            // and can route.
            router->setZoneDelegate(zone);
        }
        return router;
    });
}

bool KVCombatRouter::init(int, KVRegionMap* mapHost)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (mapHost != nullptr) {
        setCoreDb(mapHost->getCoreDb());
        setDataDb(mapHost->getStaticData());
        setGameDb(mapHost->getGameDb());
        setActiveGame(mapHost->getActiveGame());
        setGameData(mapHost->getGameData());
    }
    setRegionMap(mapHost);
    return true;
}

void KVCombatRouter::onEnterTransitionDidFinish()
{
    sg::SGLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // Routing now would reopen the refused row before the player has read why; modalBoxClosed
    // starts it instead.
    if (holdsRefusal()) {
        tellHeldRefusal();
        return;
    }
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(kRouteDelay),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVCombatRouter::routePendingCombat))));
}

void KVCombatRouter::onExitTransitionDidStart()
{
    sg::SGNode::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVCombatRouter::returnToHost()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kReturnFade);
}

void KVCombatRouter::playRouteMusic(KVCombatMusic music)
{
    switch (music) {
    case KVCombatMusic::Unchanged:
        break;
    case KVCombatMusic::Battle:
        switch (nextRandomValue() % 3) {
        case 0: playBattleMusic1(); break;
        case 1: playBattleMusic2(); break;
        default: playBattleMusic3(); break;
        }
        break;
    case KVCombatMusic::Map:
        playRandomMapTrack();
        break;
    case KVCombatMusic::MapUnlessPlaying:
        if (currentTrack != kMapTrack && currentTrack != kSecondMapTrack) {
            playRandomMapTrack();
        }
        break;
    }
}

void KVCombatRouter::tellHeldRefusal()
{
    // The routing turned every touch off; the box takes its press.
    try {
        // takeRefusal() gives an exception pointer, and rethrowing it is how its text is reached.
        // Both callers check holdsRefusal() first, because rethrowing an empty pointer is
        // undefined.
        std::rethrow_exception(takeRefusal());
    } catch (const std::exception& failure) {
        tellRefusal("The fight could not be opened and did not begin.", failure);
    }
}

void KVCombatRouter::modalBoxClosed(int tag, int)
{
    // Any answer to the refusal box serves the row again, at once and without kRouteDelay; boxes
    // with other tags are ignored.
    if (tag == kRefusalBoxTag) {
        routePendingCombat();
    }
}

bool KVCombatRouter::openScreen(KVCombatScreen screen, int resTypeId)
{
    CCGGameDb* db = getGameDb();
    // A null layer can mean that there is no screen or that making it was refused;
    // routePendingCombat tells them apart with holdsRefusal().
    sg::SGNode* layer =
        KVCombatScreens::makeOrRefused(screen, this, getRegionMap(), resTypeId, db != nullptr ? db->getDb() : nullptr);
    if (layer == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(layer);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kOpenFade, scene));
    return true;
}

void KVCombatRouter::routePendingCombat()
{
    CCGGameDb* db = getGameDb();
    // No database counts as no pending row. Past the test below db is therefore not null, and the
    // rest of the method uses it unchecked.
    const int newest = db != nullptr ? gamedb::readMaxGameCombatPendingId(*db) : 0;
    if (newest <= 0) {
        // Only a record for lastRoute(): there is no row to delete on this path.
        m_lastRoute = KVCombatRoute{KVCombatRouteAction::DeleteRowThenReturn, KVCombatScreen::None,
                                    KVCombatMusic::MapUnlessPlaying};
        if (KVRegionMap* host = getRegionMap()) {
            host->clearCombatLists();
        }
        playRouteMusic(KVCombatMusic::MapUnlessPlaying);
        returnToHost();
        return;
    }
    KVEGameCombatPendingModel* pending = gamedb::readGameCombatPendingById(*db, newest);
    setCombatPending(pending);
    const int type = pending->getCombatType();
    const int state = pending->getCombatState();
    // Relies on the type constants from ship to mutiny forming one range; a type outside it leaves
    // the delegate's pending id as it was.
    if (type >= kCombatTypeShip && type <= kCombatTypeMutiny) {
        setCombatPendingId(pending->getId());
    }
    // Counted only for a crew fight in state 0; every other row passes 0 to routeCombat.
    const int chosenCrew = type == kCombatTypeCrew && state == 0
                               ? gamedb::countGameCombatCharacter(*db, pending->getId(), kPlayerSide)
                               : 0;
    // Looked up only for a ship fight in state -1. A ship row that is missing, or that has type id
    // 0, counts as gone.
    bool shipExists = true;
    if (type == kCombatTypeShip && state == -1) {
        KVEGameShipModel* ship = gamedb::readGameShip(*db, pending->getCombatShipId());
        shipExists = ship != nullptr && ship->getShipTypeId() != 0;
    }
    m_lastRoute = routeCombat(type, state, chosenCrew, shipExists);
    switch (m_lastRoute.action) {
    case KVCombatRouteAction::DeleteShipAndRowThenReturn:
    case KVCombatRouteAction::DeleteRowThenReturn:
        // The fight's ship and its row go as one step.
        gamedb::runUnderSavepoint(*db->getDb(), "stale_fight", [&] {
            if (m_lastRoute.action == KVCombatRouteAction::DeleteShipAndRowThenReturn) {
                gamedb::deleteGameShip(*db, pending->getCombatShipId());
            }
            gamedb::deleteGameCombatPending(*db, pending->getId());
        });
        if (KVRegionMap* host = getRegionMap()) {
            // The commit follows the savepoint's end, so what the map saves is the finished
            // removal.
            host->commitSaveTransaction();
        }
        returnToHost();
        return;
    case KVCombatRouteAction::DropUnknownRowThenReturn:
        // Only the program writes these rows; one nothing serves would
        // come back on every routing, so it goes.
        sg::SGLog("Combat router: pending combat %d of type %d in state %d has no screen; removed", pending->getId(),
                  type, state);
        gamedb::runUnderSavepoint(*db->getDb(), "stale_fight",
                                  [&] { gamedb::deleteGameCombatPending(*db, pending->getId()); });
        returnToHost();
        return;
    case KVCombatRouteAction::Open:
        break;
    }
    playRouteMusic(m_lastRoute.music);
    setInputEnabled(false);
    if (!openScreen(m_lastRoute.screen, pending->getResTypeId())) {
        if (holdsRefusal()) {
            // The row stays; the player is told and serves it again.
            tellHeldRefusal();
            return;
        }
        // The row stays for the day its screen exists; the player gets the
        // host back (which takes input again on its return) rather than an
        // empty scene.
        sg::SGLog("Combat router: no %s screen for pending combat %d; kept", combatScreenName(m_lastRoute.screen),
                  pending->getId());
        // Changes the record only: the switch has already run, so the row is not removed despite
        // the action's name.
        m_lastRoute.action = KVCombatRouteAction::DropUnknownRowThenReturn;
        m_lastRoute.screen = KVCombatScreen::None;
        returnToHost();
    }
}
