/*
 * Carries out map actions: story events, arrivals, jumps, fights, new contacts and banners. Each
 * handler reads the action's numbered ids, whose meaning differs from handler to handler, changes
 * the game through m_host and shows the result through m_screens. Handlers that open a screen turn
 * touch off before pushing it. A ship contact spans several steps: it creates the enemy, queues a
 * banner and a pending combat, and the banner's end brings back the map's panel and lifts the
 * curtain.
 */
#include "turn/KVMapActionHandlers.h"

#include <string>

#include "combat/KVEnemyGeneration.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapAction.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnScreens.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Seconds from the start of a banner. The action queue resumes at the first mark; banners 28 and
// 42 give the map back at the second, 0.6 seconds later.
constexpr float kBannerHold = 2.4f;
constexpr float kBannerEnd = 3.0f;

void mapActionWeights(KVEWeightedRoller* roller, std::initializer_list<std::pair<int, int>> weights)
{
    for (const auto& [id, weight] : weights) {
        roller->setWeight(id, weight);
    }
}

}  // namespace

void KVMapActionHandlers::handleStoryEvent(const MapAction& action)
{
    // A region's story the save keeps due (the row's id in the third place)
    // plays once: its row goes in the step that plays it.
    const int dueId = action.thirdId > 0 ? action.thirdId : 0;
    CCGGameDb* db = m_host.getGameDb();
    // Looking the row up again drops an action whose story has already played, so the same story
    // queued twice runs once.
    if (dueId > 0 && (db == nullptr || !gamedb::readGameBlockDue(*db, dueId).has_value())) {
        return;
    }
    KVMapShipSprite* ship = m_host.getShipSprite();
    if (ship != nullptr && ship->isMoving()) {
        m_screens.stopTravel();
        m_screens.playSoundEffect(24);
    }
    KVEBlock2Model* block = m_host.getDataDb()->readBlock2(action.secondId);
    if (block == nullptr || block->getId() == -1) {
        // A due row whose block cannot be found is removed as well; otherwise it would stay due
        // with nothing to play.
        if (dueId > 0) {
            gamedb::deleteGameBlockDue(*db, dueId);
        }
        return;
    }
    KVEMapQuadrantModel* quadrant = m_host.getCurrentQuadrant();
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    KVECharacterRankModel* rank = m_host.getCharacterRank(quadrantFaction);
    const std::string type = block->getEventType();
    // Run only by the two branches that call it, so no random zone is picked for the other event
    // types.
    auto zoneId = [&] {
        // No zone (the map reports -1, the turn's host 0): a random one of the
        // quadrant's faction nearby.
        int zone = m_host.currentZoneId();
        if (zone <= 0) {
            zone = KVZonePicker(m_host).pickRandomZone(quadrantFaction, -9, 2, -1)->getId();
        }
        return zone;
    };
    // The empty branch is needed: it keeps these types out of the last else and lets them reach
    // applyBlockOutcomes below.
    if (type == "Event" || type == "StartingEvent" || type == "EraEvent" || type == "VignetteEvent") {
        // Played by the block engine's outcomes alone.
    } else if (type == "RecruitEvent" && block->getPreDialogId() == 0) {
        m_host.recruitCrewMember(block->getEventId(), zoneId());
    } else if (type == "ContactEvent" && block->getPreDialogId() == 0) {
        m_host.createScriptedContact(block->getEventId(), zoneId());
    } else {
        m_screens.setTouchEnabled(false);
        // The due row is not deleted on this path; its id goes to the player along with the block.
        if (dueId > 0) {
            m_screens.pushDueBlockPlayer(dueId, block->getId(), rank);
        } else {
            m_screens.pushBlockPlayer(block->getId(), rank);
        }
        return;
    }
    // The row is removed before the outcomes are applied, so a repeat of this action finds no row
    // and stops at the top.
    if (dueId > 0) {
        gamedb::deleteGameBlockDue(*db, dueId);
    }
    m_screens.applyBlockOutcomes(block, rank);
}

void KVMapActionHandlers::openShipStatus() { m_host.openShipStatus(); }

void KVMapActionHandlers::openGalacticMap(MapAction)
{
    m_screens.setTouchEnabled(false);
    m_screens.pushGalacticMap();
}

void KVMapActionHandlers::openAtlas(const MapAction& action) { m_screens.openWorldList(action.firstId); }

void KVMapActionHandlers::openFactions(const MapAction& action) { m_screens.openRankList(action.firstId); }

void KVMapActionHandlers::openCrewManifest()
{
    m_screens.setTouchEnabled(false);
    m_screens.pushCrewList();
}

void KVMapActionHandlers::handleArrival(const MapAction& action)
{
    // A checkpoint that found the save lost has sent the game back to its
    // last checkpoint or stopped it with its box: no orbit is laid over that.
    if (!m_host.runTurnCheckpoint()) {
        return;
    }
    m_screens.setTouchEnabled(false);
    m_screens.setVisitingWorld(true);
    // The second id only chooses between the orbit alone and the orbit with the zone hub on top.
    // Which zone the hub shows comes from the host, not from the action.
    if (action.secondId > 0) {
        m_screens.pushOrbit(action.firstId, false);
        m_screens.setTouchEnabled(false);
        m_screens.pushZoneHub(m_host.currentZoneId());
    } else {
        m_screens.pushOrbit(action.firstId, true);
    }
}

void KVMapActionHandlers::handleGateJump(const MapAction& action)
{
    if (action.firstId <= 0) {
        return;
    }
    m_screens.setTouchEnabled(false);
    // A jump that does not open must turn touch back on, as no screen has come up and the map
    // would stay deaf to taps.
    if (!m_screens.pushGateJump(action.firstId)) {
        m_screens.setTouchEnabled(true);
    }
}

// The pending combat and the score are stored before the checkpoint, so it covers both, and the
// fight's screen opens only if the checkpoint succeeds. Without a ship the combat is stored with
// ship id -1.
void KVMapActionHandlers::handleMutiny()
{
    CCGGameDb* db = m_host.getGameDb();
    KVMapShipSprite* ship = m_host.getShipSprite();
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(3);
    pending->setCombatState(0);
    pending->setCombatShipId(ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getId() : -1);
    gamedb::insertGameCombatPending(*db, pending);
    KVStorySteps(m_host).countScore(26);
    if (!m_host.runTurnCheckpoint()) {
        return;
    }
    m_screens.setTouchEnabled(false);
    m_screens.pushCombatRouter();
}

void KVMapActionHandlers::routePendingCombat(bool) { m_host.startPendingCombat(); }

void KVMapActionHandlers::handleShipContact(const MapAction& served)
{
    // A copy, because the ids may be replaced below, and the fight and the banner must both use
    // the replaced ones.
    MapAction action = served;
    KVEMapQuadrantModel* quadrant = m_host.getCurrentQuadrant();
    // Before turn 2635, kinds 50 and 51 become kind 3 of the local faction: ids 50 and 4 in a
    // quadrant of faction 7 turn into 3 and 7. Without a quadrant the faction is 0.
    if ((action.firstId == 50 || action.firstId == 51) && m_host.getGameData()->getTurn() < 2635) {
        action.firstId = 3;
        action.secondId = quadrant != nullptr ? quadrant->getFactionId() : 0;
    }
    m_screens.playSoundEffect(38);
    // From here the map is held back: the panel is hidden and the curtain drawn until
    // bannerEndCallback undoes both, normally after the banner queued below.
    m_screens.setTravelState(2);
    m_screens.setHudPanelVisible(false);
    m_screens.fadeHudCurtain(true, 0.5f);
    int shipId = 0;
    try {
        shipId = createCombatShip(*m_host.getGameDb(), action.firstId, action.secondId, m_host.combatBaseLevel(),
                                  m_host.getShipCombatFlag(), 0, "", "");
        m_host.startShipCombat(shipId, action.thirdId, action.firstId, -1, false);
    } catch (...) {
        // No banner will come to give the map back: without this the map
        // would stay under its curtain, refusing taps and travel, until a
        // screen is pushed over it.
        m_screens.setTravelState(0);
        bannerEndCallback();
        // Passed on after the map is restored, so the caller still learns of the failure and
        // neither the banner nor the combat is queued.
        throw;
    }

    // The ids are laid out as case 28 of handleBanner reads them: kind, faction, then the ship
    // whose picture is shown. Changing the order here means changing it there.
    MapAction banner = MapAction::ofType(maptype::kBanner, kBannerPriority);
    banner.firstId = 28;
    banner.secondId = action.firstId;
    banner.thirdId = action.secondId;
    banner.fourthId = shipId;
    m_host.queueMapAction(banner);
    m_host.queueMapAction(MapAction::ofType(maptype::kPendingCombat, 0));
}

void KVMapActionHandlers::handleGameOver() { m_screens.replaceWithGameOver(m_screens.activeGameId()); }

void KVMapActionHandlers::handleSpiritLoss(const MapAction& action)
{
    // The two ids form one die size, rolled separately for the number of picks and the amount: 3
    // and 2 give two rolls of a die of 5. A sum of 0 or less skips the dice and passes zeros on.
    const int n = action.firstId + action.secondId;
    const int picks = n > 0 ? rollDie(n) : 0;
    const int amount = n > 0 ? rollDie(n) : 0;
    m_host.lowerSpiritOfCrewMembers(amount, picks);
}

// Builds the weights in layers, where a later one overrides an earlier: the base list by law type,
// the story phase, the high law types, and last the faction's own kind.
int KVMapActionHandlers::rollNewContactKind(int factionId, int lawType)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    if (lawType <= 3) {
        mapActionWeights(roller, {{2, 5},   {3, 5},   {5, 10},  {6, 10},  {7, 10},  {8, 10},  {10, 10}, {11, 10},
                                  {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {19, 10}, {20, 10}, {21, 10},
                                  {23, 10}, {24, 5},  {25, 5},  {30, 10}, {32, 10}, {35, 10}, {36, 10}, {45, 10},
                                  {47, 10}, {48, 10}, {51, 5},  {54, 10}, {65, 10}, {66, 10}, {67, 10}, {68, 5},
                                  {69, 10}, {70, 10}, {79, 10}});
    } else {
        // Once phase 4 has been reached, kind 78 stays possible at weight 10 in these zones; while
        // phase 4 is current, the switch below raises it to 60.
        if (m_host.hasReachedStoryPhase(4)) {
            roller->setWeight(78, 10);
        }
        mapActionWeights(roller, {{1, 10},  {2, 5},   {3, 5},   {4, 10},  {5, 10},  {6, 10},  {7, 10},  {8, 10},
                                  {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10},
                                  {18, 10}, {19, 10}, {20, 10}, {21, 10}, {23, 10}, {24, 10}, {25, 10}, {27, 10},
                                  {28, 10}, {29, 10}, {30, 10}, {32, 10}, {34, 10}, {35, 10}, {36, 10}, {37, 10},
                                  {38, 5},  {45, 10}, {46, 10}, {47, 10}, {48, 10}, {49, 10}, {51, 10}, {54, 10},
                                  {58, 10}, {65, 10}, {66, 10}, {67, 10}, {68, 5},  {69, 10}, {70, 10}, {79, 10},
                                  {80, 10}, {81, 10}, {82, 10}, {83, 10}, {85, 10}, {86, 10}});
    }
    // Applies to both base lists, so a phase can add kinds the low-law list lacks, such as 18 in
    // phase 4.
    switch (m_host.getStoryPhase()) {
    case 1: mapActionWeights(roller, {{50, 50}, {36, 0}, {57, 20}}); break;
    case 2: mapActionWeights(roller, {{50, 5}, {55, 10}, {56, 10}, {57, 10}, {36, 0}, {25, 0}}); break;
    case 3: mapActionWeights(roller, {{48, 0}, {19, 0}, {51, 0}, {18, 0}, {65, 0}}); break;
    case 4: mapActionWeights(roller, {{78, 60}, {48, 20}, {19, 20}, {51, 20}, {18, 20}, {65, 20}, {79, 30}}); break;
    case 9: mapActionWeights(roller, {{50, 5}, {55, 12}, {56, 12}, {36, 0}}); break;
    case 11: mapActionWeights(roller, {{50, 40}, {55, 40}, {56, 40}}); break;
    case 12: mapActionWeights(roller, {{57, 30}, {66, 20}, {62, 20}, {25, 20}}); break;
    default: break;
    }
    // Runs after the phase and can bring a kind back: phase 3 sets 18 to 0, but a law type of 8 or
    // more gives it 20.
    if (lawType >= 8) {
        mapActionWeights(roller, {{4, 25}, {38, 22}, {37, 22}, {17, 22}, {18, 20}, {27, 20}, {28, 22}, {29, 20}, {34, 21}});
    }
    static constexpr int kFactionContacts[9] = {63, 62, 44, 61, 60, 22, 59, 26, 31};
    for (int i = 1; i <= 9; ++i) {
        // Of these nine kinds, just the one at place factionId - 1 keeps a weight: faction 3 gets
        // kind 44 at 20, and the other eight get 0. This also overrides the 20 that phase 12 gives
        // kind 62, except in faction 2. A faction outside 1 to 9 gets none of them.
        roller->setWeight(kFactionContacts[i - 1], i == factionId ? 20 : 0);
    }
    return roller->roll();
}

void KVMapActionHandlers::handleZoneRoll(const MapAction& action)
{
    int faction = action.firstId;
    // Factions above 9 have no entry among the faction kinds of rollNewContactKind, so one is
    // rolled instead. The same value then serves for the zone, the kind and the contact, which
    // keeps the three in agreement.
    if (faction > 9) {
        faction = rollDie(9);
    }
    KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInFaction(*m_host.getGameDb(), 9, faction);
    const int kind = rollNewContactKind(faction, zone->getLawType());
    m_host.createContact(kind, faction, zone->getId(), "", -1);
}

void KVMapActionHandlers::handleBanner(const MapAction& action)
{
    // The queue stands still while the banner is up, so actions behind it wait 2.4 seconds. The
    // delayed calls hold a pointer to this object, which must still exist when they run.
    m_screens.pauseQueue();
    m_screens.runAfter(kBannerHold, [this] { m_screens.resumeQueue(); });
    KVEMapQuadrantModel* quadrant = m_host.getCurrentQuadrant();
    const std::string quadrantName = quadrant != nullptr ? quadrant->getName() : std::string();
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    switch (action.firstId) {
    case 42:
        m_screens.showBanner(28, "Crew Mutiny!", "", "");
        m_screens.runAfter(kBannerEnd, [this] { bannerEndCallback(); });
        break;
    case 28: {
        // Ids outside 1 to 51 are not looked up and show the text ERROR.
        const std::string profession =
            action.secondId >= 1 && action.secondId <= 51 ? professionName(action.secondId) : "ERROR";
        m_screens.showBanner(28, profession, "Ship Contact!", factionBannerImage(action.thirdId));
        KVEGameShipModel* enemy = gamedb::readGameShip(*m_host.getGameDb(), action.fourthId);
        // The picture is an extra: if the ship or its type has no row, the banner appears without
        // it and still ends on time.
        if (enemy != nullptr && enemy->getId() != -1) {
            KVEShipTypeModel* type = m_host.getDataDb()->readShipType(enemy->getShipTypeId());
            if (type != nullptr && type->getId() != -1) {
                m_screens.showContactShipPicture(type->getImagePath());
            }
        }
        m_screens.runAfter(kBannerEnd, [this] { bannerEndCallback(); });
        break;
    }
    case 1:
        m_screens.showBanner(0, quadrantName, "Entering", factionBannerImage(quadrantFaction));
        // Set for the same moment as the queue's return and the end of the banner, so the remark
        // does not show under the banner's hold.
        m_screens.runAfter(kBannerHold, [this] { m_screens.showQuadrantRemark(); });
        m_screens.runAfter(kBannerHold, [this] { bannerEndCallback(); });
        break;
    default:
        m_screens.showBanner(0, quadrantName, "", factionBannerImage(quadrantFaction));
        m_screens.runAfter(kBannerHold, [this] { bannerEndCallback(); });
        break;
    }
}

// Undoes the hidden panel and the curtain from handleShipContact. It leaves the travel state
// alone, which is why the failure path there resets that itself.
void KVMapActionHandlers::bannerEndCallback()
{
    m_screens.setHudPanelVisible(true);
    m_screens.fadeHudCurtain(false, 0.5f);
}

