/*
 * Plays story blocks one after another: it tests them, applies their outcomes to the save and
 * brings up the dialogues, fights, cinemas and choices they call for. init queues a finish entry
 * and what the opening block needs; update then takes entries tick by tick, dialogues first, and
 * holds still while something is shown. takeEntry plays a block inside a savepoint, and playBlock
 * picks the handler by event type, which may queue further blocks. Chained blocks, open choices
 * and courts are kept as due rows in the save until settled, so a reloaded game can resume them.
 * The finish pops the scene.
 */
#include "story/KVBlockPlayer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "combat/KVEnemyGeneration.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/story/KVEBlockGroupModel.h"
#include "models/story/KVEBlockShipCombatModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "missions/KVMissionSource.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "services/KVBlockPlayerOpener.h"
#include "sprites/SGSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/cinemas/KVCinemaCourtBase.h"
#include "story/cinemas/KVNumberedCinema.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "storyengine/KVBlockEngine.h"
#include "turn/KVMissionRequests.h"
#include "turn/KVTurnProcessor.h"

using sg::SGPoint;

namespace {

constexpr int kShipCombat = 1;
constexpr int kCrewCombat = 2;
// The same numbers appear in the career list: 15 under Naval Battles, 19 under Crew Battles, 31
// and 34 under Against the Xeno.
constexpr int kShipCombatScore = 15;
constexpr int kXenoShipCombatScore = 34;
constexpr int kCrewCombatScore = 19;
constexpr int kXenoCrewCombatScore = 31;
constexpr int kFriendlyShipCombat = 27;
// Stands in a crew combat row for whichever faction holds the place. playCrewCombat replaces it
// with a real one before the crew is made.
constexpr int kLocalFaction = -1;

// Called with a faction id for crew fights and with the ship's AI type for ship fights, so 50 and
// 51 have to mean the xeno in both sets of numbers.
bool isXeno(int id) { return id == 50 || id == 51; }

std::string contactPortrait(KVEGameContactModel* contact)
{
    // Face 12 gives dialogs/contact_12.jpg. The fixed text and the longest int take 31 characters,
    // so the buffer has room to spare.
    char path[64];
    std::snprintf(path, sizeof path, "dialogs/contact_%d.jpg", contact->getFaceId());
    return path;
}

}  // namespace

KVBlockPlayer* KVBlockPlayer::create(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing)
{
    return create(nullptr, nullptr, host, blockId, standing);
}

KVBlockPlayer* KVBlockPlayer::create(KVZoneDelegate* zone, KVMapGameActivity* host, int blockId,
                                     KVECharacterRankModel* standing)
{
    return create(zone, nullptr, host, blockId, standing);
}

KVBlockPlayer* KVBlockPlayer::create(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host,
                                     int blockId, KVECharacterRankModel* standing)
{
    return initialised(new KVBlockPlayer(), zone, contact, host, blockId, standing);
}

// m_queuedDue has to be set before init runs, since init chooses by it between a kept choice, a
// kept court and a plain block. That is why the object is made here and only then handed to
// initialised.
KVBlockPlayer* KVBlockPlayer::createQueued(KVZoneDelegate* zone, KVEGameContactModel* contact,
                                           KVMapGameActivity* host, int blockId, int dueId,
                                           KVECharacterRankModel* standing)
{
    auto* player = new KVBlockPlayer();
    player->m_queuedDue = dueId;
    return initialised(player, zone, contact, host, blockId, standing);
}

// For callers that have already asked the block's codes. init then judges only the bounds, as
// asking the codes a second time would repeat their writes.
KVBlockPlayer* KVBlockPlayer::createTested(KVZoneDelegate* zone, KVEGameContactModel* contact,
                                           KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing)
{
    auto* player = new KVBlockPlayer();
    player->m_tested = true;
    return initialised(player, zone, contact, host, blockId, standing);
}

// Shared tail of the factories, which takes over the new object. On failure it is deleted and null
// returned; otherwise it is autoreleased, so the caller must add or retain it to keep it.
KVBlockPlayer* KVBlockPlayer::initialised(KVBlockPlayer* player, KVZoneDelegate* zone, KVEGameContactModel* contact,
                                          KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing)
{
    if (!player->init(zone, contact, host, blockId, standing)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

void KVBlockPlayer::registerOpener()
{
    // The makers take their arguments in another order than the create functions, with contact and
    // zone last, so the lambdas rearrange them. This one uses createTested: whoever opens a player
    // through it must have asked the block's codes beforehand.
    KVBlockPlayerOpener::setMaker([](KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing,
                                     KVEGameContactModel* contact, KVZoneDelegate* zone) -> sg::SGNode* {
        return createTested(zone, contact, host, blockId, standing);
    });
    KVBlockPlayerOpener::setQueuedMaker([](KVMapGameActivity* host, int blockId, int dueId,
                                           KVECharacterRankModel* standing, KVEGameContactModel* contact,
                                           KVZoneDelegate* zone) -> sg::SGNode* {
        return createQueued(zone, contact, host, blockId, dueId, standing);
    });
    // The cinemas the player opens come with it.
    registerStoryCinemas();
}

KVBlockPlayer::~KVBlockPlayer()
{
    if (m_standing != nullptr) {
        m_standing->release();
    }
    if (m_contact != nullptr) {
        m_contact->release();
    }
}

// Needs a host, which supplies the databases, the game and the map. A block that cannot be read or
// does not hold is no failure here: init still returns true, and the player works off what little
// is queued and closes again.
bool KVBlockPlayer::init(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host, int blockId,
                         KVECharacterRankModel* standing)
{
    if (!sg::SGLayer::init() || host == nullptr) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    setGameDb(host->getGameDb());
    setDataDb(host->getDataDb());
    setCoreDb(host->getCoreDb());
    setActiveGame(host->getActiveGame());
    setGameData(host->getGameData());
    setRegionMap(host->getRegionMap());
    m_currentDialogBox = nullptr;

    if (sg::SGSprite* grid = createTiledSprite(size.width, size.height, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(SGPoint(0.0f, 0.0f));
        grid->setPosition(SGPoint(0.0f, 0.0f));
        addChild(grid, -1);
    }
    addMenuBorders(size, this);

    m_zoneDelegate = zone;
    m_blockId = blockId;
    // Contact and standing are retained because the queue is worked off over many frames, when the
    // caller's own references may be gone. The destructor releases them.
    m_contact = contact;
    if (m_contact != nullptr) {
        m_contact->retain();
    }
    m_standing = standing;
    if (m_standing != nullptr) {
        m_standing->retain();
    }
    // Queued up front, so that the player ends by itself even when nothing else is admitted. Its
    // priority, not its place in the push order, has to keep it behind the blocks.
    m_blockQueue.push({-1, -1, kFinishPriority, KVBlockEntry::kFinish});
    // A kept row is resumed at the stage it reached. The offered and court marks are looked at
    // first because their block has already applied its outcomes, and running it again would apply
    // them twice.
    if (m_queuedDue > 0) {
        CCGGameDb* db = getGameDb();
        const std::optional<gamedb::DueBlock> due =
            db != nullptr ? gamedb::readGameBlockDue(*db, m_queuedDue) : std::nullopt;
        if (due.has_value() && due->offered) {
            // The group played and offered its choice: only the choice comes
            // again.
            m_blockQueue.push({-1, blockId, kChosenPriority, KVBlockEntry::kOfferChoice, m_queuedDue});
            return true;
        }
        if (due.has_value() && due->courtEventId > 0) {
            // The block played and opened its court: only the court comes
            // again.
            m_blockQueue.push({-1, blockId, kChosenPriority, KVBlockEntry::kShowCourt, m_queuedDue});
            return true;
        }
        // Its codes held when it was kept due.
        admitTested(blockId, m_queuedDue);
        return true;
    }
    if (m_tested) {
        admitTested(blockId, 0);
        return true;
    }
    // The opening block is not chained and gets no due row, hence the false. A test that throws is
    // only logged, and the finish entry then closes the player.
    try {
        offerBlock(blockId, false);
    } catch (const std::exception& error) {
        sg::SGLog("Story block %d could not be tested: %s", blockId, error.what());
    }
    return true;
}

KV2BlockEngineDelegate* KVBlockPlayer::storyDelegate()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getBlockEngineDelegate() : nullptr;
}

// Gate for both kinds of test. Without a map delegate, a game database and game data it answers
// null, and passes and boundsPass then report the block as not holding.
KV2BlockEngineDelegate* KVBlockPlayer::testingDelegate(KVEBlock2Model* block)
{
    KV2BlockEngineDelegate* delegate = storyDelegate();
    if (delegate == nullptr || getGameDb() == nullptr || getGameData() == nullptr) {
        sg::SGLog("Story block %d: no running game to test it against", block->getId());
        return nullptr;
    }
    return delegate;
}

// The full test, codes included. The codes write to the save, so the callers run it inside a
// savepoint. boundsPass is the variant for blocks whose codes have been asked already.
bool KVBlockPlayer::passes(KVEBlock2Model* block)
{
    KV2BlockEngineDelegate* delegate = testingDelegate(block);
    return delegate != nullptr &&
           checkBlockPreconditions(block, getGameData(), getGameDb(), delegate, m_standing, m_contact);
}

bool KVBlockPlayer::boundsPass(KVEBlock2Model* block)
{
    KV2BlockEngineDelegate* delegate = testingDelegate(block);
    return delegate != nullptr && blockBoundsHold(block, getGameData(), getGameDb(), delegate, m_standing, m_contact);
}

// A dueId of 0 means the block has no due row. There are three ends: an unreadable block queues
// nothing, one whose bounds hold is queued to play, and one that fails or throws is queued to be
// let go.
void KVBlockPlayer::admitTested(int blockId, int dueId)
{
    CCGDataDb* data = getDataDb();
    KVEBlock2Model* block = data != nullptr ? data->readBlock2(blockId) : nullptr;
    if (block == nullptr) {
        return;
    }
    // The screen that opened the player asked the block's codes, which
    // write, and they stand; its bounds are judged again, against this
    // player's standing and contact.
    bool holds = false;
    try {
        holds = boundsPass(block);
    } catch (const std::exception& error) {
        sg::SGLog("Story block %d could not be tested: %s", blockId, error.what());
    }
    if (holds) {
        enqueue(block, kChosenPriority, dueId);
        return;
    }
    // Nothing plays; what the opening screen settles by the block, and its
    // due row, go at the first tick, in a step of their own.
    m_blockQueue.push({-1, blockId, kChosenPriority, KVBlockEntry::kLetGo, dueId});
}

// One savepoint covers the effects of the refusal, the settling writes and the removal of the due
// row, so that none of them stands without the others.
void KVBlockPlayer::letRefusedGo(const KVBlockEntry& entry)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEBlock2Model* block = data != nullptr ? data->readBlock2(entry.blockId) : nullptr;
    gamedb::runUnderSavepoint(*db->getDb(), "block_refused", [&] {
        if (block != nullptr) {
            letFailedBlockGo(block, db);
        }
        // The slot is emptied before the call, so the same writes are not run again here or in
        // takeEntry. They belong to the block the player was opened with, and other blocks leave
        // them alone.
        if (entry.blockId == m_blockId && m_settleWrites) {
            std::exchange(m_settleWrites, {})();
        }
        if (entry.dueId > 0) {
            gamedb::deleteGameBlockDue(*db, entry.dueId);
        }
    });
}

void KVBlockPlayer::applyOutcomes(KVEBlock2Model* block, bool withContact)
{
    KV2BlockEngineDelegate* delegate = storyDelegate();
    if (delegate == nullptr) {
        sg::SGLog("Story block %d: no running game to apply it to", block->getId());
        return;
    }
    applyBlockOutcomes(block, getGameData(), getGameDb(), delegate, m_standing, withContact ? m_contact : nullptr);
}

// Writes the row from which a chained block can be resumed. Contact 0 and faction -1 stand for
// none. The result is the row's id, or 0 without a database; the code that deletes rows acts only
// on ids above 0.
int KVBlockPlayer::keepDue(int blockId)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return 0;
    }
    gamedb::DueBlock due;
    due.blockId = blockId;
    due.contactId = m_contact != nullptr ? m_contact->getId() : 0;
    due.factionId = m_standing != nullptr ? m_standing->getFactionId() : -1;
    due.queued = true;
    // Inside the step of the block that queues it, or in a step of its own
    // (a choice, a cinema's pick).
    return gamedb::runUnderSavepoint(*db->getDb(), "block_queued",
                                     [db, &due] { return gamedb::insertGameBlockDue(*db, due); });
}

void KVBlockPlayer::queueBlock(KVEBlock2Model* block, int priority, bool chained)
{
    enqueue(block, priority, chained ? keepDue(block->getId()) : 0);
}

// The block's opening dialogue goes into the other queue, which update empties first. When two
// blocks with dialogues 7 and 9 are queued together, both dialogues are therefore shown before
// either block runs.
void KVBlockPlayer::enqueue(KVEBlock2Model* block, int priority, int dueId)
{
    m_blockQueue.push({-1, block->getId(), priority, KVBlockEntry::kRunBlock, dueId});
    if (block->getPreDialogId() != 0) {
        m_dialogQueue.push({block->getPreDialogId(), -1, kMemberPriority, KVBlockEntry::kShowDialog});
    }
}

// Tests a block in full and queues it if it holds. A chained block, one handed on by a choice, a
// cinema or a court, also gets a due row; the player's opening block does not.
void KVBlockPlayer::offerBlock(int blockId, bool chained)
{
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    KVEBlock2Model* block = data != nullptr ? data->readBlock2(blockId) : nullptr;
    if (block == nullptr || db == nullptr) {
        return;
    }
    // What the test writes and the row that keeps a chained block due are
    // one step.
    int dueId = 0;
    const bool holds = gamedb::runUnderSavepoint(*db->getDb(), "block_offered", [&] {
        if (!passes(block)) {
            return false;
        }
        dueId = chained ? keepDue(block->getId()) : 0;
        return true;
    });
    // Queued only after the savepoint has closed. If the step throws, control does not get here,
    // so no entry can point at a row that was undone.
    if (holds) {
        enqueue(block, kChosenPriority, dueId);
    }
}

// Opens no savepoint of its own. It counts on running within the step that plays the group, so
// that the kept choice and the group's outcomes stand or fall together.
int KVBlockPlayer::keepChoice(KVEBlock2Model* group, sg::SGArray* options, bool relaunch)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return 0;
    }
    gamedb::DueBlock due;
    due.blockId = group->getId();
    due.contactId = m_contact != nullptr ? m_contact->getId() : 0;
    due.factionId = m_standing != nullptr ? m_standing->getFactionId() : -1;
    due.offered = true;
    due.relaunch = relaunch;
    std::vector<int> offered;
    for (unsigned i = 0; i < options->count(); ++i) {
        offered.push_back(static_cast<KVEBlock2Model*>(options->objectAtIndex(i))->getId());
    }
    // The row has to come first, because the options are stored under its id.
    const int dueId = gamedb::insertGameBlockDue(*db, due);
    gamedb::insertGameBlockDueOptions(*db, dueId, offered);
    return dueId;
}

// Remembers the row so that selectBlockBoxChose can delete it when the pick comes. It serves both
// a fresh choice and one taken up again from the save.
void KVBlockPlayer::showChoice(KVESelectBlockBox* box, int dueId)
{
    m_choiceDue = dueId;
    setInputEnabled(false);
    box->setDelegate(this);
    pushOverPlayer(box, false);
}

// Rebuilds the box from the ids stored by keepChoice. The options are not tested again here, as
// their bounds are judged once one is picked. A block that the data no longer holds is dropped
// from the list.
void KVBlockPlayer::offerKeptChoice(int dueId)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const std::optional<gamedb::DueBlock> due = gamedb::readGameBlockDue(*db, dueId);
    if (!due.has_value()) {
        return;
    }
    sg::SGArray* options = sg::SGArray::create();
    for (int blockId : gamedb::readGameBlockDueOptions(*db, dueId)) {
        KVEBlock2Model* option = data != nullptr ? data->readBlock2(blockId) : nullptr;
        if (option != nullptr && option->getId() != -1) {
            options->addObject(option);
        }
    }
    if (options->count() == 0) {
        // Nothing of it is left to offer: let go, so that no later entry asks
        // again.
        sg::SGLog("The choice kept for story block %d offers nothing now: let go", due->blockId);
        gamedb::runUnderSavepoint(*db->getDb(), "block_chosen", [db, dueId] { gamedb::deleteGameBlockDue(*db, dueId); });
        return;
    }
    if (KVESelectBlockBox* box = KVESelectBlockBox::create(options, due->blockId, due->relaunch)) {
        showChoice(box, dueId);
    }
}

// Takes the block a cinema hands over as it closes. Both follow-up members are cleared first, so
// the kept row is used for one call only, and the same block handed over again would be treated as
// a new one.
void KVBlockPlayer::takeFollowUp(int blockId)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const int dueId = std::exchange(m_followUpDue, 0);
    m_followUpBlock = 0;
    KVEBlock2Model* block = data != nullptr ? data->readBlock2(blockId) : nullptr;
    // Tested with the row let go when it does not hold, in one step; one
    // that holds has its row go in its own step, as a chain's.
    const bool holds = gamedb::runUnderSavepoint(*db->getDb(), "block_chosen", [&] {
        if (block != nullptr && passes(block)) {
            return true;
        }
        gamedb::deleteGameBlockDue(*db, dueId);
        return false;
    });
    if (holds) {
        enqueue(block, kChosenPriority, dueId);
    }
}

// Stores an open court so that it can be shown again with the same members: for each the block id,
// the name and the portrait. It does nothing for a cinema that is not a court. Like keepChoice it
// relies on the savepoint of the block being played.
void KVBlockPlayer::keepCourt(KVEBlock2Model* block, int eventId, sg::SGNode* court)
{
    auto* shown = dynamic_cast<KVCinemaCourtBase*>(court);
    CCGGameDb* db = getGameDb();
    if (shown == nullptr || db == nullptr) {
        return;
    }
    gamedb::DueBlock due;
    due.blockId = block->getId();
    due.contactId = m_contact != nullptr ? m_contact->getId() : 0;
    due.factionId = m_standing != nullptr ? m_standing->getFactionId() : -1;
    due.courtEventId = eventId;
    std::vector<gamedb::DueCourtMember> members;
    sg::SGArray* present = shown->getMembers();
    for (unsigned i = 0; present != nullptr && i < present->count(); ++i) {
        auto* member = static_cast<KVEGenericTableItem*>(present->objectAtIndex(i));
        members.push_back({member->getValue1(), member->getTitle(), member->getIcon()});
    }
    m_courtDue = gamedb::insertGameBlockDue(*db, due);
    gamedb::insertGameBlockDueMembers(*db, m_courtDue, members);
}

// The counterpart of keepCourt. Names and portraits come from the stored rows, while the body text
// is the block's name read anew from the data. Members whose block is gone are left out.
void KVBlockPlayer::showKeptCourt(int dueId)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const std::optional<gamedb::DueBlock> due = gamedb::readGameBlockDue(*db, dueId);
    if (!due.has_value()) {
        return;
    }
    sg::SGArray* members = sg::SGArray::create();
    for (const gamedb::DueCourtMember& kept : gamedb::readGameBlockDueMembers(*db, dueId)) {
        KVEBlock2Model* block = data != nullptr ? data->readBlock2(kept.blockId) : nullptr;
        if (block == nullptr || block->getId() == -1) {
            continue;
        }
        KVEGenericTableItem* member = KVEGenericTableItem::create();
        member->setValue1(kept.blockId);
        member->setBody(block->getBlockName());
        member->setTitle(kept.name);
        member->setIcon(kept.portrait);
        members->addObject(member);
    }
    sg::SGNode* court = KVCinemaRegistry::makeKeptCourt(due->courtEventId, this, this, members);
    // Set before the null check, because letCourtGo deletes the row that this member names.
    m_courtDue = dueId;
    if (court == nullptr) {
        // Nothing to show it with: let go, so that no later entry asks again.
        sg::SGLog("The court %d kept open cannot be shown: let go", due->courtEventId);
        letCourtGo();
        return;
    }
    pushOverPlayer(court, false);
}

// Taking the id out first makes a second call do nothing. After a pick the id is already 0 as
// well, so closing the court then deletes no row.
void KVBlockPlayer::letCourtGo()
{
    CCGGameDb* db = getGameDb();
    const int court = std::exchange(m_courtDue, 0);
    if (court > 0 && db != nullptr) {
        gamedb::runUnderSavepoint(*db->getDb(), "court_left", [db, court] { gamedb::deleteGameBlockDue(*db, court); });
    }
}

// Takes the block that a box, a cinema or a court hands over. There are three routes: an open
// choice or court is settled by the pick, a cinema's expected follow-up uses the row already kept
// for it, and anything else is tested and chained as new.
void KVBlockPlayer::selectBlockBoxChose(int blockId)
{
    try {
        CCGGameDb* db = getGameDb();
        if ((m_choiceDue > 0 || m_courtDue > 0) && db != nullptr) {
            // The pick lets the choice (or the court) go in its own step. An
            // option it offered had its codes tested as it was offered, and
            // only its bounds are judged again at the pick; any other block
            // (one a court hands over as it closes) is tested now.
            const int choice = m_choiceDue > 0 ? std::exchange(m_choiceDue, 0) : std::exchange(m_courtDue, 0);
            const std::vector<int> options = gamedb::readGameBlockDueOptions(*db, choice);
            CCGDataDb* data = getDataDb();
            KVEBlock2Model* picked = data != nullptr ? data->readBlock2(blockId) : nullptr;
            if (picked != nullptr && std::find(options.begin(), options.end(), blockId) != options.end()) {
                int dueId = 0;
                // Deleting the choice and keeping the pick due are one step, so a reloaded save
                // never holds both the open choice and the picked block. A pick whose bounds no
                // longer hold uses up the choice all the same.
                const bool holds = gamedb::runUnderSavepoint(*db->getDb(), "block_chosen", [&] {
                    gamedb::deleteGameBlockDue(*db, choice);
                    if (!boundsPass(picked)) {
                        letFailedBlockGo(picked, db);
                        return false;
                    }
                    dueId = keepDue(blockId);
                    return true;
                });
                if (holds) {
                    enqueue(picked, kChosenPriority, dueId);
                }
                return;
            }
            // offerBlock opens its own savepoint inside this one, so the old row's removal is
            // undone as well if the test throws.
            gamedb::runUnderSavepoint(*db->getDb(), "block_chosen", [this, db, choice, blockId] {
                gamedb::deleteGameBlockDue(*db, choice);
                offerBlock(blockId, true);
            });
        } else if (m_followUpDue > 0 && blockId == m_followUpBlock && db != nullptr) {
            takeFollowUp(blockId);
        } else {
            offerBlock(blockId, true);
        }
    } catch (const std::exception& error) {
        // Not kept, not queued: the game made again from the save says why.
        sg::SGLog("Story block %d could not be queued: %s", blockId, error.what());
    }
}

// Clears the wait whatever was closed. The call to letCourtGo has an effect only while a court is
// still open.
void KVBlockPlayer::selectBlockBoxClosed()
{
    m_waiting = 0;
    try {
        // A court left without a pick.
        letCourtGo();
    } catch (const std::exception& error) {
        sg::SGLog("The court left could not be let go: %s", error.what());
    }
}

// The pointer is cleared as well as the wait, since keyWentDown would otherwise go on advancing a
// box that has ended.
void KVBlockPlayer::dialogBoxFinished()
{
    m_currentDialogBox = nullptr;
    m_waiting = 0;
}

void KVBlockPlayer::keyWentDown(int keyCode)
{
    if (keyCode == kSpaceKey && m_currentDialogBox != nullptr) {
        m_currentDialogBox->advance();
    }
}

// Runs on the first entry and again whenever the player is uncovered, so this is also what sets
// the queue going after a cinema or a choice.
void KVBlockPlayer::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    m_waiting = 0;
}

// Runs too when another screen is pushed on top. Stopping the update keeps further blocks from
// playing, and the finish from popping the wrong scene, while the player is covered.
void KVBlockPlayer::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
    m_waiting = 1;
    unscheduleUpdate();
}

// The frame that fills the timer only adds to it, and the next one acts. Were the tick 0.5 and
// each frame 0.2, three frames would bring the timer to 0.6 and the fourth would take an entry.
void KVBlockPlayer::update(float dt)
{
    if (m_tickTimer < kTickSeconds) {
        m_tickTimer += dt;
        return;
    }
    m_tickTimer = 0.0f;
    // Tested before anything is popped, so that an entry stays in its queue for a later tick while
    // a box, a screen or a refusal is up.
    if (m_waiting != 0 || refusalShown() || (m_dialogQueue.empty() && m_blockQueue.empty())) {
        return;
    }
    const KVBlockEntry entry = !m_dialogQueue.empty() ? m_dialogQueue.pop() : m_blockQueue.pop();
    takeEntry(entry);
}

// Carries out one entry that has already been popped. Apart from the finish, the work runs inside
// the try below, so a block that throws does not stop those queued behind it.
void KVBlockPlayer::takeEntry(const KVBlockEntry& entry)
{
    if (entry.kind == KVBlockEntry::kFinish) {
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
        return;
    }
    CCGGameDb* db = getGameDb();
    try {
        if (entry.kind == KVBlockEntry::kShowDialog) {
            showDialogGroup(entry.groupId);
        } else if (entry.kind == KVBlockEntry::kOfferChoice) {
            if (db != nullptr) {
                offerKeptChoice(entry.dueId);
            }
        } else if (entry.kind == KVBlockEntry::kShowCourt) {
            if (db != nullptr) {
                showKeptCourt(entry.dueId);
            }
        } else if (entry.kind == KVBlockEntry::kLetGo) {
            if (db != nullptr) {
                letRefusedGo(entry);
            }
            // Nothing was played: what comes next (the finish) is taken at
            // once.
            if (!m_dialogQueue.empty() || !m_blockQueue.empty()) {
                // Calls itself without waiting for a tick. An entry is popped for each call, so
                // this ends at the latest when both queues are empty.
                takeEntry(!m_dialogQueue.empty() ? m_dialogQueue.pop() : m_blockQueue.pop());
            }
        } else if (db != nullptr) {
            // The settling writes, the removal of the due row and the block's own writes share
            // this savepoint. If anything throws before the release, the due row is back in the
            // save with the rest undone, and the block can be resumed from it.
            KVESavepoint savepoint(*db->getDb(), "story_block");
            if (entry.blockId == m_blockId && m_settleWrites) {
                std::exchange(m_settleWrites, {})();
            }
            if (entry.dueId > 0) {
                gamedb::deleteGameBlockDue(*db, entry.dueId);
            }
            playBlock(entry.blockId);
            savepoint.releaseOrCommitted();
        }
    } catch (const std::exception& error) {
        // The block's writes are undone and the captain is told; the queue
        // goes on once the box has been closed.
        sg::SGLog("Story block %d failed and was undone: %s", entry.blockId, error.what());
        tellRefusal(kRefusalText, error);
        setInputEnabled(true);
    }
}

// Held while told: the next entry may be the finish, which would take the
// box away with the player's scene.
bool KVBlockPlayer::refusalShown() { return getModalTag() == kRefusalBoxTag; }

void KVBlockPlayer::showDialogGroup(int groupId) { showDialogBox(makeDialogBox(groupId)); }

// Builds a box from the lines of a dialogue group. Name and portrait are the contact's, or empty
// when the player has none. The player passes itself along, and dialogBoxFinished is where the end
// of the box arrives.
KVEDialogBox* KVBlockPlayer::makeDialogBox(int groupId)
{
    std::string portrait;
    std::string name;
    if (m_contact != nullptr) {
        name = m_contact->getDisplayName();
        portrait = contactPortrait(m_contact);
    }
    sg::SGArray* lines = gamedb::readDialogs(*getGameDb(), groupId);
    if (lines == nullptr || lines->count() == 0) {
        sg::SGLog("Dialogue group %d has no lines: nothing shown", groupId);
    }
    return KVEDialogBox::create(lines, this, getRegionMap(), portrait, name);
}

void KVBlockPlayer::showDialogBox(KVEDialogBox* box)
{
    // A box with no line left has already reported its end: nothing to wait for.
    if (box == nullptr) {
        return;
    }
    // The wait is set together with adding the box, not before. If the step is undone the box
    // never appears, and a wait set early would have nothing to end it.
    whenBlockStands(box, [this, box] {
        addChild(box, kDialogZ);
        m_currentDialogBox = box;
        m_waiting = 1;
    });
}

// With wait set, the queue is held from the push itself. Without it, the hold begins when the
// player's exit transition starts.
void KVBlockPlayer::pushOverPlayer(sg::SGNode* screen, bool wait)
{
    whenBlockStands(screen, [this, screen, wait] {
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(screen);
        sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
        if (wait) {
            m_waiting = 1;
        }
    });
}

void KVBlockPlayer::whenBlockStands(sg::SGNode* shown, std::function<void()> show)
{
    // What a block shows (a cinema, a box, a choice) comes up once the save
    // keeps the block: a refused block shows nothing but its refusal.
    retain();
    shown->retain();
    // The deleter gives back both references when the last copy of the callback is gone, whether
    // it was run or dropped. Until then the raw pointers captured by show stay valid.
    std::shared_ptr<KVBlockPlayer> self(this, [shown](KVBlockPlayer* p) {
        shown->release();
        p->release();
    });
    KVESaveRollbackWatch::whenStepStands([self, show = std::move(show)] { show(); });
}

// Sends a block to the handler for its event type. The branches decide for themselves whether
// outcomes are applied: a missing block, a WalkiEvent and an unknown type apply none. It runs
// inside the savepoint of takeEntry, so what a handler wrote is undone if it throws.
void KVBlockPlayer::playBlock(int blockId)
{
    KVEBlock2Model* block = getDataDb()->readBlock2(blockId);
    if (block == nullptr || block->getId() == -1) {
        sg::SGLog("Story block %d does not exist: nothing played", blockId);
        return;
    }
    const std::string type = block->getEventType();
    if (type == "CrewCombatEvent") {
        playCrewCombat(block);
    } else if (type == "ShipCombatEvent") {
        playShipCombat(block);
    } else if (type == "WalkiEvent") {
        // Nothing happens, not even the outcomes.
    } else if (type == "CinemaEvent") {
        playCinema(block);
    } else if (type == "Event" || type == "StartingEvent" || type == "EraEvent" || type == "VignetteEvent") {
        applyOutcomes(block, true);
    } else if (type == "RecruitEvent" || type == "ContactEvent") {
        KVRegionMap* map = getRegionMap();
        KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr;
        if (turns == nullptr) {
            sg::SGLog("Story block %d: no turn processing to make its %s", blockId, type.c_str());
        } else if (type == "RecruitEvent") {
            turns->recruitCrewMember(block->getEventId(), map->getCurrentZoneId());
        } else {
            turns->createScriptedContact(block->getEventId(), map->getCurrentZoneId());
        }
        // Applied without the contact, unlike the plain events above, and also when there was no
        // turn processor to make the crew member or contact.
        applyOutcomes(block, false);
    } else if (type == "MissionEvent") {
        playMission(block);
    } else if (type == "MissionConfigEvent") {
        playMissionConfig(block);
    } else if (type == "DialogEvent") {
        playDialog(block);
    } else if (type == "BlockGroupEvent") {
        playBlockGroup(block);
    } else {
        sg::SGLog("Story block %d has an unknown event type \"%s\": skipped", blockId, type.c_str());
    }
}

// The base level for both kinds of fight, or 1 when there is no map or turn processor to ask.
int KVBlockPlayer::challengeLevel()
{
    KVRegionMap* map = getRegionMap();
    KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr;
    return turns != nullptr ? turns->combatBaseLevel() : 1;
}

// Turns a story contact's id into the id of that contact's row in this game. A lookup that gives 0
// or less comes back as 0, so callers never mistake a failed lookup for one of the negative
// issuers in playMission.
int KVBlockPlayer::storyContactRow(int storyContactId)
{
    const int id = gamedb::lookupGameContactByStoryId(*getGameDb(), storyContactId);
    return id > 0 ? id : 0;
}

// Sets up a fight against a crew. It is not fought here: the handler leaves a pending row in the
// save, raises the scores and applies the outcomes.
void KVBlockPlayer::playCrewCombat(KVEBlock2Model* block)
{
    KVEBlockCrewCombatModel* row = getDataDb()->readBlockCrewCombat(block->getEventId());
    if (row == nullptr || row->getId() == -1) {
        // A fight against a crew the data does not have cannot be set up; the
        // block's own outcomes still stand, as for every other kind.
        sg::SGLog("Story block %d names no crew combat %d: no fight", block->getId(), block->getEventId());
        applyOutcomes(block, true);
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(kCrewCombat);
    pending->setMissionStepId(0);
    pending->setCombatFactionId(row->getFactionId());
    pending->setCombatTurn(1);
    pending->setPreBlockId(row->getPreBlockId());
    pending->setWinBlockId(row->getWinBlockId());
    pending->setLossBlockId(row->getLossBlockId());
    pending->setAiType(row->getCrewTypeId());
    // The pending row is written before the crew because createCombatCrew needs its id. A ship
    // fight goes the other way round, as there the pending row needs the id of the ship.
    const int pendingId = gamedb::insertGameCombatPending(*db, pending);
    int faction = row->getFactionId();
    if (faction == kLocalFaction) {
        // Inside a landed zone the local faction is the zone's own; on the
        // map it is the current location's.
        KVEMapZoneModel* zone = m_zoneDelegate != nullptr ? m_zoneDelegate->getMapZone() : nullptr;
        if (zone != nullptr) {
            faction = zone->getFactionId();
        } else {
            KVRegionMap* map = getRegionMap();
            faction = map != nullptr ? map->getCurrentFactionId() : 0;
        }
    }
    // The bonus is a percentage here, and the result is cut to a whole number: base 7 with a bonus
    // of 25 gives 7 * 1.25 = 8.75, so level 8. playShipCombat adds its bonus instead.
    const int level =
        static_cast<int>(static_cast<float>(challengeLevel()) * (1.0f + row->getChallengeLevelBonus() / 100.0f));
    db->createCombatCrew(getDataDb(), row->getCrewTypeId(), faction, level, pendingId, row->getStoryId(), false, "");
    KV2BlockEngineDelegate* delegate = storyDelegate();
    if (delegate != nullptr) {
        // A xeno fight raises two scores, the general one and the xeno one. Both count when the
        // fight is set up, whatever its result.
        raiseBlockScore(db, delegate, kCrewCombatScore);
        if (isXeno(row->getFactionId())) {
            raiseBlockScore(db, delegate, kXenoCrewCombatScore);
        }
    }
    applyOutcomes(block, true);
}

// Follows the same course as a crew fight, with a draw block besides those for win and loss. A
// missing combat row makes no fight, but the outcomes are applied all the same.
void KVBlockPlayer::playShipCombat(KVEBlock2Model* block)
{
    KVEBlockShipCombatModel* row = getDataDb()->readBlockShipCombat(block->getEventId());
    if (row == nullptr || row->getId() == -1) {
        sg::SGLog("Story block %d names no ship combat %d: no fight", block->getId(), block->getEventId());
        applyOutcomes(block, true);
        return;
    }
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    // The bonus is added as whole levels here: base 7 with a bonus of 2 gives 9.
    const int shipId = createCombatShip(*db, row->getShipAiType(), row->getFactionId(),
                                            challengeLevel() + row->getChallengeLevelBonus(),
                                            map != nullptr && map->shipCombatFlag,
                                            row->getStoryId(), row->getShipName(), row->getCaptainName());
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(kShipCombat);
    pending->setCombatState(row->getImmediateCombat() != 0 ? 0 : -1);
    pending->setCombatShipId(shipId);
    pending->setCombatRange(5);
    pending->setCombatTurn(0);
    // The test is on the id of the combat row, not of the block: row 27 starts at hostility 0 and
    // the others at -100.
    pending->setHostilityIndex(row->getId() == kFriendlyShipCombat ? 0 : -100);
    pending->setCombatFactionId(row->getFactionId());
    pending->setAiType(row->getShipAiType());
    pending->setResTypeId(0);
    pending->setPreBlockId(row->getPreBlockId());
    pending->setWinBlockId(row->getWinBlockId());
    pending->setDrawBlockId(row->getDrawBlockId());
    pending->setLossBlockId(row->getLossBlockId());
    gamedb::insertGameCombatPending(*db, pending);
    KV2BlockEngineDelegate* delegate = storyDelegate();
    if (delegate != nullptr) {
        raiseBlockScore(db, delegate, kShipCombatScore);
        if (isXeno(row->getShipAiType())) {
            raiseBlockScore(db, delegate, kXenoShipCombatScore);
        }
    }
    applyOutcomes(block, true);
}

// An unlisted cinema returns before the outcomes, so they are not applied. A listed one that
// cannot be made has had them applied by then, but shows nothing.
void KVBlockPlayer::playCinema(KVEBlock2Model* block)
{
    const int eventId = block->getEventId();
    if (!KVCinemaRegistry::isListed(eventId)) {
        sg::SGLog("Story block %d names no cinema %d: nothing shown", block->getId(), eventId);
        return;
    }
    applyOutcomes(block, true);
    sg::SGNode* cinema = KVCinemaRegistry::make(eventId, this, eventId == 0 ? nullptr : this);
    if (cinema == nullptr) {
        sg::SGLog("Error: the cinema %d could not be made: nothing shown", eventId);
        return;
    }
    // What the cinema hands over as it closes is due from the step that
    // applied the block, so that a game made again before it closes plays it.
    const int followUp = KVCinemaRegistry::followUpBlock(eventId);
    if (followUp > 0) {
        gamedb::DueBlock due;
        due.blockId = followUp;
        due.contactId = m_contact != nullptr ? m_contact->getId() : 0;
        due.factionId = m_standing != nullptr ? m_standing->getFactionId() : -1;
        // selectBlockBoxChose compares with this pair. When the cinema hands over this very block,
        // the row kept here is used and no second one is made.
        m_followUpBlock = followUp;
        m_followUpDue = gamedb::insertGameBlockDue(*getGameDb(), due);
    }
    // Kept before the push, as the members are read from the court just made and the row has to
    // belong to the step of this block.
    if (KVCinemaRegistry::isCourt(eventId)) {
        keepCourt(block, eventId, cinema);
    }
    pushOverPlayer(cinema, !KVCinemaRegistry::isCourt(eventId));
}

// Chooses issuer and acceptance by the event id, asks the generator for the mission and applies
// the outcomes whether or not one was made. The event id doubles as the template id, with one
// exception further down.
void KVBlockPlayer::playMission(KVEBlock2Model* block)
{
    CCGGameDb* db = getGameDb();
    const int eventId = block->getEventId();
    KVMissionRequest request;
    request.kind = KVMissionRequest::kScripted;
    request.templateId = eventId;
    bool acceptNow = false;
    bool make = true;
    // Reads the issuer out of a story state and, as a side effect, calls the mission off when that
    // state has no row. For event 2051 with state 2053 absent, make turns false and nothing is
    // requested.
    auto stateStatus = [&](int stateType) {
        KVEGameStateModel* state = db->readGameState(stateType);
        make = state->getId() != -1;
        return state->getStateStatus();
    };
    if (eventId == 650) {
        // The reverse of the state test above: this mission is made only while state 8015 has no
        // row.
        make = db->readGameState(8015)->getId() == -1;
        request.issuerContactId = storyContactRow(6000);
    } else if (eventId == 1201) {
        request.issuerContactId = storyContactRow(201);
        acceptNow = true;
    } else if (eventId >= 2022 && eventId <= 2024) {
        request.issuerContactId = storyContactRow(2022);
    } else if (eventId == 2051) {
        request.issuerContactId = stateStatus(2053);
    } else if (eventId == 2082) {
        request.issuerContactId = stateStatus(2083);
    } else if (eventId >= 2210 && eventId <= 2213) {
        request.issuerContactId = storyContactRow(2202);
    } else if (eventId == 3156) {
        request.issuerContactId = storyContactRow(3150);
    } else if (eventId == 3203) {
        request.issuerContactId = storyContactRow(3200);
    } else if (eventId == 4036 || eventId == 4045 || eventId == 5201 || eventId == 8009 || eventId == 9004) {
        // Missions of the generator's own contacts, taken at once.
        const int issuer = eventId == 4036 ? -4034 : eventId == 4045 ? -4046 : eventId == 5201 ? -5000
                                                                           : eventId == 8009 ? -4
                                                                                             : -9003;
        request.issuerContactId = issuer;
        acceptNow = true;
    } else if (eventId == 4041) {
        request.issuerContactId = storyContactRow(4042);
    } else if (eventId == 5110 || eventId == 5311 || (eventId >= 5402 && eventId <= 5404)) {
        request.issuerContactId = storyContactRow(5001);
    } else if (eventId == 5317) {
        request.issuerContactId = storyContactRow(5001);
        acceptNow = true;
    } else {
        // The player's own contact issues it, from the zone the player plays
        // in; without a contact there is no mission.
        request.zone = dynamic_cast<KVMissionSource*>(m_zoneDelegate);
        // Event 9032 is the exception: it asks for template 9031 and accepts it at once. The rule
        // that there must be a contact holds for it as well.
        if (eventId == 9032) {
            request.templateId = 9031;
            acceptNow = true;
        }
        make = m_contact != nullptr;
        request.issuerContactId = m_contact != nullptr ? m_contact->getId() : 0;
    }
    if (make) {
        const int missionId = KVMissionRequests::generate(request);
        // A result below 0 means that no generator answered. 0 is passed over without a log line,
        // and only an id above 0 can be accepted.
        if (missionId < 0) {
            sg::SGLog("Error: no mission generator answered: no mission %d", request.templateId);
        } else if (missionId > 0 && acceptNow) {
            // Accepting at once takes both writes, one for the mission and one for its step.
            gamedb::updateGameMissionAcceptState(*db, missionId, 0);
            gamedb::updateGameMissionStepAccepted(*db, missionId);
        }
    }
    applyOutcomes(block, true);
}

// The issuer is found through option 1 of the configuration group, whose option2 field holds a
// story contact id. Without a configuration no mission is requested, and the outcomes are applied
// either way.
void KVBlockPlayer::playMissionConfig(KVEBlock2Model* block)
{
    KVEMissionConfigModel* config = getDataDb()->readMissionConfigByGroupAndOption(block->getEventId(), 1);
    if (config != nullptr && config->getId() != -1) {
        KVMissionRequest request;
        request.kind = KVMissionRequest::kConfigured;
        request.templateId = block->getEventId();
        request.issuerContactId = storyContactRow(config->getOption2());
        if (KVMissionRequests::generate(request) < 0) {
            sg::SGLog("Error: no mission generator answered: no configured mission %d", request.templateId);
        }
    }
    applyOutcomes(block, true);
}

// The box is built first, so its lines and the contact's name are read as they were before the
// outcomes. It is shown only after they have been applied.
void KVBlockPlayer::playDialog(KVEBlock2Model* block)
{
    KVEDialogBox* box = makeDialogBox(block->getEventId());
    applyOutcomes(block, true);
    showDialogBox(box);
}

// Applies the group's own outcomes, then tests up to 14 members and offers or queues those that
// hold. Take slots 12, 0, 15 and 20, of which 15 and 20 hold: mode 1 offers both, mode 2 queues
// both, mode 4 queues one of them at random and any other mode queues 15.
void KVBlockPlayer::playBlockGroup(KVEBlock2Model* block)
{
    KVEBlockGroupModel* group = getDataDb()->readBlockGroup(block->getEventId());
    if (group == nullptr || group->getId() == -1) {
        // A group row that is not there has no members: only the block's own
        // outcomes are applied.
        sg::SGLog("Story block %d names no block group %d: no members", block->getId(), block->getEventId());
        applyOutcomes(block, true);
        return;
    }
    // Comes before the member tests, so that the members are judged by the game as these outcomes
    // leave it.
    applyOutcomes(block, true);
    const int members[] = {group->getBlock1(),  group->getBlock2(),  group->getBlock3(),  group->getBlock4(),
                           group->getBlock5(),  group->getBlock6(),  group->getBlock7(),  group->getBlock8(),
                           group->getBlock9(),  group->getBlock10(), group->getBlock11(), group->getBlock12(),
                           group->getBlock13(), group->getBlock14()};
    sg::SGArray* qualifying = sg::SGArray::create();
    for (int memberId : members) {
        // 0 (or a missing cell) is an empty place.
        if (memberId <= 0) {
            continue;
        }
        KVEBlock2Model* member = getDataDb()->readBlock2(memberId);
        if (member == nullptr || member->getId() == -1) {
            sg::SGLog("Block group %d names no block %d: skipped", group->getId(), memberId);
            continue;
        }
        // The members are all tested even when just one will be used, so what their tests write
        // also stands for those that are then left out.
        if (passes(member)) {
            qualifying->addObject(member);
        }
    }
    switch (group->getRunMultiple()) {
    case 1: {
        // With nothing to choose there is no box to close: the queue goes on.
        if (qualifying->count() == 0) {
            sg::SGLog("Block group %d offers no choice now: nothing shown", group->getId());
            return;
        }
        const bool relaunch = group->getRelaunch() == 1;
        KVESelectBlockBox* box = KVESelectBlockBox::create(qualifying, block->getId(), relaunch);
        if (box == nullptr) {
            return;
        }
        // Keeping the choice waits until the box exists, since a null box returns above and must
        // leave no due row behind.
        showChoice(box, keepChoice(block, qualifying, relaunch));
        break;
    }
    case 2:
        for (unsigned i = 0; i < qualifying->count(); ++i) {
            // Chained, so that a member has its due row until it has played. If the game is
            // reloaded halfway, the members not yet played are still in the save.
            queueBlock(static_cast<KVEBlock2Model*>(qualifying->objectAtIndex(i)), kMemberPriority, true);
        }
        break;
    case 4:
        if (qualifying->count() > 0) {
            queueBlock(static_cast<KVEBlock2Model*>(qualifying->randomObject()), kMemberPriority, true);
        }
        break;
    // The stored mode is not checked against a list, so 0, 3 or any other number lands here and
    // queues a single member, the first in slot order that holds.
    default:
        if (qualifying->count() > 0) {
            queueBlock(static_cast<KVEBlock2Model*>(qualifying->objectAtIndex(0)), kMemberPriority, true);
        }
        break;
    }
}
