// Entering and leaving the region map: what is read again on each entry,
// what the end of the entry queues, and the region's story check.

#include <filesystem>

#include "db/DbFiles.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionResults.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "nodes/SGScene.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessing.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The first turn of a new game: every due block is tried, and without one
// the officers are consulted.
constexpr int kEnterFirstTurn = 35;
constexpr int kEnterCaptainDead = 5;
constexpr int kEnterConsultedState = 3001;

}  // namespace

void KVRegionMapScene::onEnter()
{
    KVLayer::onEnter();
    // While it runs, the game keeps to the folder its save was opened in.
    if (m_db != nullptr && !m_db->getDatabasePath().empty()) {
        dbfiles::holdFolder(this, std::filesystem::path(m_db->getDatabasePath()).parent_path().string());
    }
    startFullDiskWatch();
    // The map this one replaced after an undone step has left the stage by
    // now: whatever of it still waits (its timers, its actions) goes.
    if (m_replacedScene != nullptr) {
        if (!m_replacedScene->isRunning()) {
            m_replacedScene->cleanup();
        }
        retainMember(m_replacedScene, static_cast<sg::SGScene*>(nullptr));
    }
    if (m_reloadGameId > 0) {
        // Leaving after a full disk: nothing of this map runs or writes
        // again.
        return;
    }
    buildMapMarks();
    if (m_hud != nullptr) {
        m_hud->setLandButtonEnabled(landedZoneId != 0);
    }
    worldVisited = false;
    localFactionCache = -1;
    visitedWorldId = -1;
    landedZoneFactionId = -1;
    if (m_hud != nullptr) {
        m_hud->refreshStatusLine();
    }
    KVERumorQuadrantModel* rumor = gamedb::readRumorQuadrantByRegion(*m_db, m_quadrant->getRegionId());
    if (m_quadrantRumor != rumor) {
        if (rumor != nullptr) {
            rumor->retain();
        }
        if (m_quadrantRumor != nullptr) {
            m_quadrantRumor->release();
        }
        m_quadrantRumor = rumor;
    }
    if (m_hud != nullptr) {
        m_hud->resetEventList();
    }
    if (rumor != nullptr && rumor->getId() != -1) {
        if (rumor->getCharacterKnows() == 0) {
            const int regionId = m_quadrant->getRegionId();
            gamedb::runUnderSavepoint(*m_db->getDb(), "rumor_known",
                                      [this, regionId] { gamedb::updateRumorQuadrantToKnown(*m_db, regionId); });
            rumor->setCharacterKnows(1);
        }
        // One row in the event list for the region's rumour: the list shows
        // every entry it is handed, so handing it over twice showed it twice.
        if (m_hud != nullptr) {
            m_hud->addQuadrantRumorEvent(rumor);
        }
    }
    if (m_hud != nullptr) {
        m_hud->reloadEventList();
    }
    const int rumorType = getHeldRowThirdColumn();
    rebuildHazardTable();
    quadrantRumorFlag = rumorType == 4 || rumorType == 5;
}

void KVRegionMapScene::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    if (m_reloadGameId > 0) {
        return;
    }
    scheduleUpdate();
    resumeMap();
    if (m_hud != nullptr) {
        m_hud->refreshAll();
        m_hud->reloadEventList();
        m_hud->closeMenuBox();
    }
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // Whatever switched touches off while the map was covered (a mutiny, a
    // contact, a failed handler), they are back now; only the first second
    // after the map was made stays without them.
    if (m_inputDelayOver) {
        setTouchEnabled(true);
    }
    resetTouches();
    showNoticeOnEntry();

    KVEGameCharacterModel* captain = m_shipFigure->getCaptain();
    const bool captainDead = captain != nullptr && captain->getStatus() == kEnterCaptainDead;
    pushMapAction(MapAction::ofType(captainDead ? maptype::kGameOver : maptype::kPendingCombat));
    interruptionState = 0;
    // A block a screen settled to play before the game was made again plays
    // now, once any fight the save holds is served.
    if (!captainDead && (gamedb::readFirstGameBlockDue(*m_db).has_value() ||
                         gamedb::readFirstGameMissionResult(*m_db).has_value())) {
        pushMapAction(MapAction::ofType(maptype::kDueBlock));
    }

    const int turn = m_gameData->getTurn();
    int queued = 0;
    if (sg::SGArray* blocks = gamedb::readGameBlocks(*m_db, m_region->getId(), turn)) {
        for (unsigned i = 0; i < blocks->count(); ++i) {
            auto* block = dynamic_cast<KVEGameBlockModel*>(blocks->objectAtIndex(i));
            if (block == nullptr) {
                continue;
            }
            if ((queued == 0 || turn == kEnterFirstTurn) && checkRegionStory(block->getBlockId())) {
                ++queued;
            }
        }
    }
    // A region's story kept due whose scheduled row has gone plays all the
    // same: it was tested and held.
    for (const gamedb::DueBlock& due : gamedb::readMapStoriesDue(*m_db)) {
        queueRegionStory(due);
    }
    if (queued == 0 && turn == kEnterFirstTurn && m_db->readGameState(kEnterConsultedState)->getId() == -1 &&
        m_hud != nullptr) {
        m_hud->onConsult();
    }
    showUndoneNotice();
}

void KVRegionMapScene::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    dbfiles::releaseFolder(this);
    closeJumpHover();
    pauseMap();
    unscheduleUpdate();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

bool KVRegionMapScene::checkRegionStory(int blockId)
{
    // A story tested already waits due in the save until it plays: a map
    // made again (or entered again) before then does not test its codes
    // again, some of which write, and queues it once.
    if (const std::optional<gamedb::DueBlock> due = gamedb::readMapStoryDue(*m_db, blockId)) {
        queueRegionStory(*due);
        return true;
    }
    const int faction = m_quadrant->getFactionId();
    KVECharacterRankModel* rank = rankModelForFaction(faction);
    // Its test is a step of its own, which keeps it due as tested; the story
    // event plays it, asking nothing again.
    gamedb::DueBlock due;
    due.blockId = blockId;
    due.factionId = faction;
    due.queued = true;
    due.mapStory = true;
    if (m_turns == nullptr || !blocktest::now(*m_db, [&] {
            if (!m_turns->blockPreconditionsHold(blockId, rank)) {
                return false;
            }
            due.id = gamedb::insertGameBlockDue(*m_db, due);
            return due.id > 0;
        })) {
        return false;
    }
    queueRegionStory(due);
    return true;
}

void KVRegionMapScene::queueRegionStory(const gamedb::DueBlock& due)
{
    if (runner().queue().holds(maptype::kStoryEvent, due.id)) {
        return;
    }
    MapAction story = MapAction::ofType(maptype::kStoryEvent);
    story.firstId = m_shipFigure->getFigureId();
    story.secondId = due.blockId;
    story.thirdId = due.id;
    story.fifthId = m_shipFigure->getTileX();
    story.sixthId = m_shipFigure->getTileY();
    pushMapAction(story);
}
