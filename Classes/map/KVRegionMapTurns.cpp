#include "map/KVRegionMapTurns.h"

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionResults.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "map/KVGateJump.h"
#include "map/KVQuadrantMap.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "missions/KVMissionFactory.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "services/KVAchievements.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVCaptainFiles.h"
#include "services/KVMenuScreens.h"
#include "services/KVOrbitScreens.h"
#include "services/KVZoneHubOpener.h"
#include "services/NativeInterface.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVMissionRequests.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVLayerHalfTable.h"

namespace {

constexpr float kRouterPushFade = 0.18f;

// A screen of its own over the map, faded in.
void pushOverMap(sg::SGNode* screen)
{
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kRouterPushFade, scene));
}

// A step the turn processing asked to run later, carried by a call action of
// the map so that it runs on the map's clock and goes with the map.
class KVRegionMapTurnsTimedStep : public sg::SGObject {
public:
    static KVRegionMapTurnsTimedStep* create(std::function<void()> step)
    {
        auto* timed = new KVRegionMapTurnsTimedStep();
        timed->m_step = std::move(step);
        timed->autorelease();
        return timed;
    }
    void run()
    {
        if (m_step) {
            m_step();
        }
    }

private:
    std::function<void()> m_step;
};

}  // namespace

KVRegionMapTurns::KVRegionMapTurns(KVRegionMapScene& map) : m_map(map)
{
    // The story's screens ask for missions through the registry; the map
    // made last answers them.
    s_missionOwner = this;
    KVMissionRequests::setGenerator([this](const KVMissionRequest& request) { return generateMission(request); });
}

KVRegionMapTurns::~KVRegionMapTurns()
{
    if (s_missionOwner == this) {
        s_missionOwner = nullptr;
        KVMissionRequests::setGenerator(nullptr);
    }
    // The processor's parts reach the data through this object: they go
    // first.
    m_processor.reset();
    if (m_ownData) {
        try {
            m_ownData->closeDatabase();
        } catch (...) {
        }
    }
}

KVTurnStoryProcessor& KVRegionMapTurns::processor()
{
    if (!m_processor) {
        m_processor = std::make_unique<KVTurnStoryProcessor>(*this, *this);
    }
    return *m_processor;
}

CCGDataDb* KVRegionMapTurns::openOwnDataDb()
{
    if (!m_ownData) {
        auto data = std::make_unique<CCGDataDb>();
        data->openDatabase(false);
        m_ownData = std::move(data);
    }
    return m_ownData.get();
}

void KVRegionMapTurns::refuse(const std::string& name)
{
    // Every screen's maker is registered at start-up: one that makes nothing
    // is a fault, logged; the map keeps its input and says so.
    sg::SGLog("Error: the region map could not make the %s: nothing opened", name.c_str());
    m_map.showNotice("The " + name + " is not available.");
    m_map.setTouchEnabled(true);
}

// ---- KVTurnHost ----

CCGGameDb* KVRegionMapTurns::turnGameDb() { return m_map.getGameDb(); }

CCGDataDb* KVRegionMapTurns::turnDataDb() { return m_map.m_data; }

KV2CoreDb* KVRegionMapTurns::turnCoreDb()
{
    // The map's own profile handle is opened only when the map opened its
    // game itself; a closed one is no profile.
    KV2CoreDb* core = m_map.getCoreDb();
    return core != nullptr && core->getDb() != nullptr && core->getDb()->isOpen() ? core : nullptr;
}

KVECoreDataModel* KVRegionMapTurns::turnActiveGame() { return m_map.getActiveGame(); }

std::string KVRegionMapTurns::turnCaptainFigure()
{
    CCGGameDb* save = m_map.getGameDb();
    return save != nullptr && m_map.m_data != nullptr ? captainfiles::captainFigure(*save, m_map.m_data)
                                                      : std::string();
}

KV2GameDataModel* KVRegionMapTurns::turnGameData() { return m_map.getGameData(); }

KVMapShipSprite* KVRegionMapTurns::turnShipFigure() { return m_map.m_shipFigure; }

int KVRegionMapTurns::turnCurrentQuadrantId()
{
    // The record names the ship's quadrant; it moves before the map redraws.
    KV2GameDataModel* data = m_map.getGameData();
    return data != nullptr ? data->getRegionId() : 0;
}

int KVRegionMapTurns::turnCurrentRegionId() { return m_map.m_region != nullptr ? m_map.m_region->getId() : 0; }

void KVRegionMapTurns::turnPushMapAction(const MapAction& action) { m_map.pushMapAction(action); }

void KVRegionMapTurns::turnSetTouchEnabled(bool enabled) { m_map.setTouchEnabled(enabled); }

void KVRegionMapTurns::turnPlaySound(int effectId) { m_map.playSoundEffect(effectId); }

void KVRegionMapTurns::turnShowLogEntry(KVEShipsLogModel* entry, bool immediate)
{
    m_map.fileLogEntry(entry, immediate, !immediate);
}

void KVRegionMapTurns::turnCrewHealthChanged() { m_map.redrawShipHud(); }

void KVRegionMapTurns::turnTrackRunTurn(int captainLevel, int difficulty, int shipTypeId, int turn)
{
    NativeInterface().trackPageView("qv_event_runturn", captainLevel, difficulty, shipTypeId, turn);
}

void KVRegionMapTurns::turnReportAchievement(int index) { AchievementsSingleton::getInstance()->unlockAchievement(index); }

void KVRegionMapTurns::turnRedrawForRegion(int)
{
    m_map.quadrantArrivalFlag = true;
    m_map.enterCurrentQuadrant();
    m_map.hideHudBehindCurtain();
}

void KVRegionMapTurns::turnReloadFromLastCommit(const std::string& reason)
{
    // The game is loaded again from its save as the last commit left it (or
    // stops), and the player is told why in a box.
    m_map.returnFromLostSave(reason);
}

void KVRegionMapTurns::turnCommitHeld() { m_map.commitHeld(); }

void KVRegionMapTurns::turnTellNotListed(const std::string& text) { m_map.tellNotListed(text); }

void KVRegionMapTurns::turnTellProfileNotice(const KVDamagedProfile& notice)
{
    const captainfiles::ProfileNoticeBox box = captainfiles::profileNoticeBox(notice);
    m_map.tellInBox(box.title, box.text);
}

void KVRegionMapTurns::turnOpenScreen(const std::string& name)
{
    if (name == "combat router") {
        pushCombatRouter();
    } else if (name == "escape menu") {
        m_map.openMapOverlay(KVRegionMap::kGameMenu);
    } else {
        sg::SGLog("Error: the region map has no screen called %s", name.c_str());
    }
}

// ---- KVTurnScreens: the map scene's place ----

int KVRegionMapTurns::currentZoneId() { return m_map.landedZoneId; }

KVEMapZoneModel* KVRegionMapTurns::currentZone()
{
    if (m_map.landedZoneId <= 0) {
        return nullptr;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*m_map.getGameDb(), m_map.landedZoneId);
    return zone != nullptr && zone->getId() != -1 ? zone : nullptr;
}

sg::SGDictionary* KVRegionMapTurns::regionPlanets() { return m_map.getPlanets(); }

KVECharacterRankModel* KVRegionMapTurns::characterRank(int factionId) { return m_map.rankModelForFaction(factionId); }

int KVRegionMapTurns::currentLocationFactionId() { return m_map.getCurrentFactionId(); }

bool KVRegionMapTurns::shipCombatFlag() { return m_map.shipCombatFlag; }

void KVRegionMapTurns::refreshMapMarks() { m_map.buildMapMarks(); }

int KVRegionMapTurns::worldIdAtShip()
{
    KVMapShipSprite* figure = m_map.m_shipFigure;
    return figure != nullptr ? m_map.worldIdAt({figure->getTileX(), figure->getTileY()}) : 0;
}

// ---- KVTurnScreens: block engine ----

bool KVRegionMapTurns::checkBlockPreconditions(KVEBlock2Model* block)
{
    // The map tests against the standing with the quadrant's faction and
    // deals with no contact.
    KVEMapQuadrantModel* quadrant = m_map.getCurrentQuadrant();
    KVECharacterRankModel* rank = m_map.rankModelForFaction(quadrant != nullptr ? quadrant->getFactionId() : 0);
    return ::checkBlockPreconditions(block, m_map.getGameData(), m_map.getGameDb(),
                                     &processor().blockEngineDelegate(), rank, nullptr);
}

void KVRegionMapTurns::applyBlockOutcomes(KVEBlock2Model* block, KVECharacterRankModel* rank)
{
    ::applyBlockOutcomes(block, m_map.getGameData(), m_map.getGameDb(), &processor().blockEngineDelegate(), rank,
                         nullptr);
}

void KVRegionMapTurns::pushBlockPlayer(int blockId, KVECharacterRankModel* rank)
{
    m_activity.borrowFrom(&m_map, m_map.m_data);
    if (!KVBlockPlayerOpener::push(&m_activity, blockId, rank, nullptr)) {
        sg::SGLog("The story block %d could not be shown", blockId);
        refuse("story screen");
    }
}

void KVRegionMapTurns::pushDueBlockPlayer(int dueId, int blockId, KVECharacterRankModel* rank)
{
    CCGGameDb* db = m_map.getGameDb();
    m_activity.borrowFrom(&m_map, m_map.m_data);
    if (db == nullptr || !KVBlockPlayerOpener::pushDue(&m_activity, *db, dueId, blockId, rank, nullptr, nullptr)) {
        sg::SGLog("The due story block %d could not be shown", blockId);
        refuse("story screen");
    }
}

void KVRegionMapTurns::pushDueBlock()
{
    CCGGameDb* db = m_map.getGameDb();
    if (db == nullptr) {
        return;
    }
    const std::optional<gamedb::DueBlock> due = gamedb::readFirstGameBlockDue(*db);
    // A kept mission result shows on its step's screen made again, after
    // the block it waits on and after every block due before that one.
    const std::optional<gamedb::MissionResult> kept =
        due.has_value() ? gamedb::readGameMissionResultForDue(*db, due->id) : gamedb::readFirstGameMissionResult(*db);
    if (kept.has_value()) {
        if (sg::SGNode* screen = KVOrbitScreens::makeMissionResult(kept->id, &m_map)) {
            m_map.setTouchEnabled(false);
            pushOverMap(screen);
            return;
        }
        // Nothing to show it with: let go, so that no later entry asks again;
        // its block, if due, still plays.
        sg::SGLog("The kept result of mission %d is not shown", kept->missionId);
        const int keptId = kept->id;
        gamedb::runUnderSavepoint(*db->getDb(), "mission_result",
                                  [db, keptId] { gamedb::deleteGameMissionResult(*db, keptId); });
    }
    if (!due.has_value()) {
        return;
    }
    KVEGameContactModel* contact = due->contactId > 0 ? gamedb::readGameContact(*db, due->contactId) : nullptr;
    if (contact != nullptr && contact->getId() == -1) {
        contact = nullptr;
    }
    KVEMapQuadrantModel* quadrant = m_map.getCurrentQuadrant();
    const int faction = due->factionId >= 0 ? due->factionId
                        : contact != nullptr ? contact->getFactionId()
                        : quadrant != nullptr ? quadrant->getFactionId()
                                              : 0;
    KVECharacterRankModel* rank = m_map.rankModelForFaction(faction);
    // The mission a result block closes goes with the block's row once it
    // has no step left.
    const int missionId = due->missionId;
    const auto closeMission = [db, missionId] {
        if (missionId > 0 && gamedb::countGameMissionStep(*db, missionId) == 0) {
            gamedb::deleteGameMission(*db, missionId);
        }
    };
    CCGDataDb* data = m_map.m_data;
    m_activity.borrowFrom(&m_map, data);
    // A choice or a court left open is offered again, its pick (or leaving
    // the court) letting it go. A row kept as tested (a chain's, or one whose
    // screen tested it) has its codes held and its bounds judged again; any
    // other is tested now, its codes once.
    const bool open = due->offered || due->courtEventId > 0;
    if (!open) {
        const blocktest::Ask ask{blocktest::Ask::read(data, due->blockId), m_map.getGameData(), db,
                                 &processor().blockEngineDelegate(), rank, contact};
        if (!blocktest::dueHolds(*db, *due, ask, closeMission)) {
            // Given up, so that no later entry asks again.
            sg::SGLog("The due story block %d no longer holds and is not played", due->blockId);
            return;
        }
    }
    sg::SGNode* player = KVBlockPlayerOpener::makeDue(&m_activity, *db, due->id, due->blockId, rank, contact,
                                                      nullptr, open ? std::function<void()>() : closeMission);
    if (player == nullptr) {
        // Nothing to play it with: let go with its row.
        sg::SGLog("The due story block %d is not played", due->blockId);
        return;
    }
    m_map.setTouchEnabled(false);
    pushOverMap(player);
}

// ---- KVTurnScreens: screens over the map ----

void KVRegionMapTurns::pushShipStatus() { m_map.openShipStatus(); }

void KVRegionMapTurns::pushGalacticMap()
{
    if (!openGalacticMap(&m_map, m_map.m_data, m_map.m_turns)) {
        m_map.setTouchEnabled(true);
    }
}

void KVRegionMapTurns::pushCrewList()
{
    sg::SGNode* manifest = KVCrewListMaker::create(&m_map);
    if (manifest == nullptr) {
        refuse("crew manifest");
        return;
    }
    pushOverMap(manifest);
}

bool KVRegionMapTurns::pushGateJump(int gateId)
{
    return openGateJumpScreen(gateId, &m_map, m_map.m_turns, m_map.m_data);
}

void KVRegionMapTurns::replaceWithGameOver(int gameId)
{
    sg::SGNode* memorial = KVMemorialMaker::create(gameId);
    if (memorial == nullptr) {
        refuse("memorial");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(memorial);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kRouterPushFade, scene));
}

void KVRegionMapTurns::openWorldList(int quadrantId) { openList(KVOrbitScreens::kWorldList, quadrantId, "Zuza Atlas"); }

void KVRegionMapTurns::openRankList(int quadrantId)
{
    openList(KVOrbitScreens::kRankList, quadrantId, "Factions and Conflicts list");
}

namespace {

constexpr int kAtlasOverlay = 7;
constexpr int kFactionsOverlay = 8;

}  // namespace

void KVRegionMapTurns::openList(int kind, int quadrantId, const std::string& name)
{
    sg::SGNode* list = KVOrbitScreens::makeList(kind, quadrantId, &m_map, &m_map);
    KVRegionMapHud* hud = m_map.getMapHud();
    if (list == nullptr || hud == nullptr) {
        refuse(name);
        return;
    }
    // The list tells the HUD how wide its column is, so that the map
    // centres what it shows beside it.
    if (auto* table = dynamic_cast<KVLayerHalfTable*>(list)) {
        hud->setOverlayWidth(static_cast<int>(table->getListFrameSize().x));
    }
    m_map.closeJumpHover();
    hud->addChild(list, KVRegionMapScene::kOverlayZ);
    hud->hideHud();
    hud->setOverlayShift(true);
    hud->setOverlayOpen(true);
    // The HUD's overlay kinds of the two lists: 7 the atlas, 8 the factions.
    hud->setOverlayKind(kind == KVOrbitScreens::kWorldList ? kAtlasOverlay : kFactionsOverlay);
}

void KVRegionMapTurns::pushOrbit(int worldId, bool fade)
{
    if (!KVOrbitScreens::pushOrbit(worldId, &m_map, fade)) {
        sg::SGLog("The orbit of world %d could not be shown", worldId);
        // No world is visited: the galactic map must not offer a return to
        // an orbit that was never shown.
        m_map.worldVisited = false;
        refuse("orbit");
    }
}

void KVRegionMapTurns::pushZoneHub(int zoneId)
{
    if (KVZoneHubOpener::push(zoneId, &m_map)) {
        return;
    }
    sg::SGLog("The hub of zone %d could not be shown", zoneId);
    // A landing pushes the orbit first: the captain stands in orbit, so the
    // orbit says so and takes the presses, not the map beneath it.
    KVLayer* above = screenPushedOverMap();
    if (above == nullptr) {
        refuse("landing zone");
        return;
    }
    above->showNotice("The landing zone is not available.");
    above->setInputEnabled(true);
}

KVLayer* KVRegionMapTurns::screenPushedOverMap()
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGScene* next = director != nullptr ? director->getNextScene() : nullptr;
    if (next == nullptr || next == m_map.getParent() || next->getChildren() == nullptr) {
        return nullptr;
    }
    sg::SGArray* children = next->getChildren();
    for (unsigned i = children->count(); i-- > 0;) {
        if (auto* layer = dynamic_cast<KVLayer*>(children->objectAtIndex(i))) {
            return layer;
        }
    }
    return nullptr;
}

void KVRegionMapTurns::pushCombatRouter()
{
    m_map.setTouchEnabled(false);
    if (!KVCombatRouterOpener::push(&m_map)) {
        refuse("combat screen");
    }
}

int KVRegionMapTurns::activeGameId()
{
    KVECoreDataModel* game = m_map.getActiveGame();
    return game != nullptr ? game->getId() : 0;
}

void KVRegionMapTurns::startNavigation(bool go) { m_map.travelToWaypoint(go); }

int KVRegionMapTurns::generateMission(const KVMissionRequest& request)
{
    KVMissionFactory* factory = KVMissionFactory::create(request.zone, request.issuerContactId, request.kind,
                                                         request.templateId, &processor().storyHost());
    if (factory != nullptr && request.destinationZoneId > 0) {
        factory->setTargetZoneId(request.destinationZoneId);
    }
    const int missionId = factory != nullptr ? factory->generateMission() : -1;
    return missionId > 0 ? missionId : 0;
}

int KVRegionMapTurns::generateScriptedMission(int templateId, int contactArg)
{
    KVMissionRequest request;
    request.kind = KVMissionRequest::kScripted;
    request.templateId = templateId;
    request.issuerContactId = contactArg;
    return generateMission(request);
}

int KVRegionMapTurns::generateConfiguredMission(int configGroupId, int contactArg)
{
    KVMissionRequest request;
    request.kind = KVMissionRequest::kConfigured;
    request.templateId = configGroupId;
    request.issuerContactId = contactArg;
    return generateMission(request);
}

// ---- KVTurnScreens: the scene, its input and HUD ----

void KVRegionMapTurns::setTouchEnabled(bool enabled) { m_map.setTouchEnabled(enabled); }

void KVRegionMapTurns::playSoundEffect(int id) { m_map.playSoundEffect(id); }

// The ship stops where it is; the story that stopped it charges nothing for
// the stop (a break the captain orders does, through abortNavigation).
void KVRegionMapTurns::stopTravel() { m_map.stopTravel(); }

void KVRegionMapTurns::setVisitingWorld(bool visiting) { m_map.worldVisited = visiting; }

void KVRegionMapTurns::setTravelState(int state) { m_map.interruptionState = state; }

void KVRegionMapTurns::pauseQueue() { m_map.pauseMap(); }

void KVRegionMapTurns::resumeQueue() { m_map.resumeMap(); }

void KVRegionMapTurns::runAfter(float seconds, std::function<void()> step)
{
    KVRegionMapTurnsTimedStep* timed = KVRegionMapTurnsTimedStep::create(std::move(step));
    m_map.runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(seconds),
        sg::SGCallFunc::create(timed, callfunc_selector(KVRegionMapTurnsTimedStep::run))));
}

void KVRegionMapTurns::setHudPanelVisible(bool visible)
{
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        if (visible) {
            hud->showHud();
        } else {
            hud->hideHud();
        }
    }
}

void KVRegionMapTurns::fadeHudCurtain(bool in, float)
{
    // The HUD's curtain keeps its own fade time.
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        if (in) {
            hud->fadeInCurtain();
        } else {
            hud->fadeOutCurtain();
        }
    }
}

void KVRegionMapTurns::showBanner(int kind, const std::string& first, const std::string& second,
                                  const std::string& image)
{
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        hud->showBanner(kind, first, second, image);
    }
}

void KVRegionMapTurns::showQuadrantRemark()
{
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        hud->barkQuadrantTalk();
    }
}

void KVRegionMapTurns::showContactShipPicture(const std::string& imagePath)
{
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        hud->showContactShip(imagePath);
    }
}

void KVRegionMapTurns::refreshHud()
{
    if (KVRegionMapHud* hud = m_map.getMapHud()) {
        hud->refreshHud();
    } else if (KVRegionMapHudLink* link = m_map.getHud()) {
        link->refreshStatusLine();
    }
}
