/*
 * Decides whether a story block may run and writes what it brings about. checkBlockPreconditions
 * asks blockCodesHold and then blockBoundsHold, and a block that fails may be deleted if it asks
 * for that. applyBlockOutcomes writes states, schedule, money, standing, contacts and turn, lets
 * the delegate do its share and saves the game data last. The game data, standing and contact
 * passed in are changed in place, so the caller holds the new values afterwards.
 */
#include "storyengine/KVBlockEngine.h"

#include <algorithm>
#include <climits>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Scores.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "storyengine/KV2BlockEngineDelegate.h"

namespace {

// Where a follow-up block is scheduled.
constexpr int kScheduleQuadrant = 1;
constexpr int kScheduleContact = 2;
constexpr int kScheduleZone = 3;
constexpr int kSchedulePlanet = 4;
// The story id names a contact here, and the block is scheduled in the zone where that contact is;
// for kScheduleZone the story id names the zone itself.
constexpr int kScheduleStoryContactZone = 5;

// The sign carries the condition: 12 holds while state 12 is set, -12 while it is not, and 0 asks
// for nothing. A row read back with id -1 means the state is not set.
bool stateHolds(CCGGameDb* db, int value)
{
    if (value == 0) {
        return true;
    }
    const bool present = db->readGameState(value > 0 ? value : -value)->getId() != -1;
    return value > 0 ? present : !present;
}

// Uses the same signs for writing: 7 sets state 7 and -7 clears it. Reading first avoids inserting
// a state twice or deleting one that is not there. Each value is read after the one before it was
// written, so a later slot can undo an earlier one. Quest states go through their own calls and do
// not mix with game states.
void applyStates(CCGGameDb* db, KVEBlock2Model* block)
{
    for (int v : {block->getPostState1(), block->getPostState2(), block->getPostState3()}) {
        if (v == 0) {
            continue;
        }
        const bool present = db->readGameState(v > 0 ? v : -v)->getId() != -1;
        if (v > 0 && !present) {
            db->insertGameState(v, 1);
        } else if (v < 0 && present) {
            db->deleteGameState(-v);
        }
    }
    for (int v : {block->getPostQuestState1(), block->getPostQuestState2(), block->getPostQuestState3()}) {
        if (v == 0) {
            continue;
        }
        const bool present = db->readQuestState(v > 0 ? v : -v)->getId() != -1;
        if (v > 0 && !present) {
            db->insertQuestState(v);
        } else if (v < 0 && present) {
            db->deleteQuestState(-v);
        }
    }
}

// The contact row of a story contact; null when there is none.
KVEGameContactModel* storyContact(CCGGameDb* db, int storyContactId)
{
    const int contactId = gamedb::lookupGameContactByStoryId(*db, storyContactId);
    if (contactId <= 0) {
        return nullptr;
    }
    KVEGameContactModel* contact = gamedb::readGameContact(*db, contactId);
    return contact != nullptr && contact->getId() != -1 ? contact : nullptr;
}

// Writes one schedule row, of the kind the type asks for. The due turn counts from turnNow, which
// is the turn before the block's own turn cost: on turn 100 with a wait of 5 it is 105, whatever
// the block then uses up.
void scheduleFollowUp(CCGGameDb* db, KVEBlock2Model* block, int turnNow)
{
    const int blockId = block->getPostBlock1Id();
    if (blockId <= 0) {
        return;
    }
    const int due = turnNow + block->getPostBlock1Turns();
    const int storyId = block->getPostBlock1StoryId();
    switch (block->getPostBlock1Type()) {
    case kScheduleQuadrant:
        db->insertGameBlock(blockId, storyId, due);
        break;
    case kScheduleContact: {
        KVEGameContactModel* contact = gamedb::readGameContactByStoryId(*db, storyId);
        KVEGameBlockContactModel* row = KVEGameBlockContactModel::create();
        row->setBlockId(blockId);
        // The row is inserted even when the contact is not found, with -1 in place of its id.
        row->setGameContactId(contact != nullptr && contact->getId() > 0 ? contact->getId() : -1);
        row->setTurn(due);
        gamedb::insertGameBlockContact(*db, row);
        break;
    }
    case kScheduleZone: {
        KVEGameBlockZoneModel* row = KVEGameBlockZoneModel::create();
        row->setBlockId(blockId);
        row->setTurn(due);
        // A story id of -1 is stored as -1, while a zone that cannot be found becomes 0, so the
        // two cases stay apart in the row.
        if (storyId == -1) {
            row->setMapZoneId(-1);
        } else {
            const int zoneId = gamedb::lookupMapZoneByStoryId(*db, storyId);
            row->setMapZoneId(zoneId > 0 ? zoneId : 0);
        }
        gamedb::insertGameBlockZone(*db, row);
        break;
    }
    case kSchedulePlanet: {
        KVEGameBlockPlanetModel* row = KVEGameBlockPlanetModel::create();
        row->setBlockId(blockId);
        row->setTurn(due);
        // Follows the zone rule: -1 is kept and an unknown planet becomes 0.
        if (storyId == -1) {
            row->setMapPlanetId(-1);
        } else {
            const int planetId = gamedb::lookupMapPlanetByStoryId(*db, storyId);
            row->setMapPlanetId(planetId > 0 ? planetId : 0);
        }
        gamedb::insertGameBlockPlanet(*db, row);
        break;
    }
    case kScheduleStoryContactZone: {
        KVEGameContactModel* contact = storyContact(db, storyId);
        KVEGameBlockZoneModel* row = KVEGameBlockZoneModel::create();
        row->setBlockId(blockId);
        row->setTurn(due);
        // Without the contact the zone is 0, the value also used for a zone that is not found.
        row->setMapZoneId(contact != nullptr ? contact->getMapZoneId() : 0);
        gamedb::insertGameBlockZone(*db, row);
        break;
    }
    // A type outside 1 to 5 schedules nothing and reports nothing.
    default:
        break;
    }
}

}  // namespace

// Blocks marked for development are refused before the delegate is asked, which matters because
// some codes write while they are tested.
bool blockCodesHold(KVEBlock2Model* block, KV2BlockEngineDelegate* delegate)
{
    if (block == nullptr || block->getPreDevOnly() > 0) {
        return false;
    }
    return delegate->testBlockCode(block);
}

// Every condition has to hold, and the first that fails ends the test. Fields left at 0 ask for
// nothing.
bool blockBoundsHold(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* db,
                     KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing, KVEGameContactModel* contact)
{
    if (block == nullptr || !delegate->testBlockHoldings(block)) {
        return false;
    }
    for (int state : {block->getPreState1(), block->getPreState2(), block->getPreState3()}) {
        if (!stateHolds(db, state)) {
            return false;
        }
    }
    // A positive amount is the least the player must have, and a negative one is a limit he must
    // stay under: 500 needs 500 or more, -500 needs 499 or less.
    if (const int gold = block->getPreHasGold(); gold != 0) {
        const int money = gameData->getMoney();
        if ((gold > 0 && money < gold) || (gold < 0 && money >= -gold)) {
            return false;
        }
    }
    if (block->getPreHasCharacter() > 0 && gamedb::countGameCharacterByStoryId(*db, block->getPreHasCharacter()) == 0) {
        return false;
    }
    if (block->getPreHasContact() > 0 && gamedb::countGameContactsByStoryId(*db, block->getPreHasContact()) == 0) {
        return false;
    }
    // The standing and contact tests are lower bounds of any sign; a test
    // with nothing to test against fails.
    auto atLeast = [](bool present, auto value, int bound) { return bound == 0 || (present && value() >= bound); };
    const bool hasStanding = standing != nullptr;
    const bool hasContact = contact != nullptr;
    // The values come as lambdas so that standing and contact are read only after they are known
    // to be there; passing the numbers directly would read through a null pointer.
    return atLeast(hasStanding, [&] { return standing->getRep(); }, block->getPreFactionRep()) &&
           atLeast(hasContact, [&] { return contact->getContactRep(); }, block->getPreContactRep()) &&
           atLeast(hasContact, [&] { return contact->getInfluenceScoreMax(); }, block->getPreContactInfluence()) &&
           atLeast(hasStanding, [&] { return standing->getEdict(); }, block->getPreEdict()) &&
           atLeast(hasStanding, [&] { return standing->getRank(); }, block->getPreRank());
}

// Only a field of exactly 1 asks for deletion, and a null block does not.
bool lettingGoOnFailure(KVEBlock2Model* block) { return block != nullptr && block->getPreOnFailDelete() == 1; }

void letFailedBlockGo(KVEBlock2Model* block, CCGGameDb* gameDb)
{
    if (lettingGoOnFailure(block)) {
        gamedb::deleteGameBlockAll(*gameDb, block->getId());
    }
}

bool checkBlockPreconditions(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                             KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing,
                             KVEGameContactModel* contact)
{
    if (block == nullptr) {
        return false;
    }
    // The bounds are tested only when the codes hold. A failure in either half, including a block
    // marked for development, goes on to letFailedBlockGo.
    if (blockCodesHold(block, delegate) && blockBoundsHold(block, gameData, gameDb, delegate, standing, contact)) {
        return true;
    }
    letFailedBlockGo(block, gameDb);
    return false;
}

// scoreType picks the score, which then rises by exactly one. It is saved before the delegate
// hears of it, so the report matches the stored value.
void raiseBlockScore(CCGGameDb* gameDb, KV2BlockEngineDelegate* delegate, int scoreType)
{
    KVEGameScoreModel* score = gamedb::readGameScore(*gameDb, scoreType);
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(*gameDb, score);
    delegate->scoreDidChange(score);
}

// Returns true in every case, even for a null block, so the result does not tell whether anything
// changed. The steps depend on their order, as noted below.
bool applyBlockOutcomes(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                        KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing,
                        KVEGameContactModel* contact)
{
    if (block == nullptr) {
        return true;
    }
    CCGGameDb* db = gameDb;
    applyStates(db, block);

    // A value of -1 means the block itself. Deleting comes before scheduling, so a block that
    // removes itself and names itself as its follow-up keeps the new entry; the other way round it
    // would be deleted at once.
    if (const int v = block->getPostDeleteGameBlock(); v != 0) {
        gamedb::deleteGameBlockAll(*db, v == -1 ? block->getId() : v);
    }
    scheduleFollowUp(db, block, gameData->getTurn());

    if (block->getPostGold() != 0) {
        gameData->addMoney(block->getPostGold());
    }
    // Without a standing the change is logged and dropped, and the remaining outcomes still run.
    if (const int rep = block->getPostFactionRep(); rep != 0) {
        if (standing != nullptr) {
            standing->setRep(standing->getRep() + rep);
            gamedb::updateCharacterRank(*db, standing);
        } else {
            sg::SGLog("Story block %d changes a standing but none was given", block->getId());
        }
    }
    // Collects changes to influence and reputation so that the contact is saved once for both.
    bool contactChanged = false;
    if (contact != nullptr && block->getPostContactInfluence() != 0) {
        contact->addInfluence(block->getPostContactInfluence());
        contactChanged = true;
    }
    if (contact != nullptr && block->getPostContactRep() != 0) {
        contact->setContactRep(contact->getContactRep() + block->getPostContactRep());
        contactChanged = true;
    }
    // The field holds the type of score to raise, not a value to set.
    if (block->getPostSetScore() != 0) {
        raiseBlockScore(db, delegate, block->getPostSetScore());
    }
    if (contactChanged) {
        gamedb::updateGameContact(*db, contact);
    }
    // A positive id makes the contact known and a negative one unknown. The contact is read afresh
    // and may be the same row as the one passed in, so that one is saved first; saved later, its
    // old copy would overwrite the flag.
    if (const int v = block->getPostKnowContact(); v != 0) {
        if (KVEGameContactModel* known = storyContact(db, v > 0 ? v : -v)) {
            known->setCharacterKnows(v > 0 ? 1 : 0);
            gamedb::updateGameContact(*db, known);
        }
    }
    // Comes after the other contact changes, so none of them is written to a row already deleted.
    if (const int v = block->getPostDeleteContact(); v > 0) {
        if (KVEGameContactModel* gone = storyContact(db, v)) {
            gamedb::deleteGameContact(*db, gone->getId());
        }
    }

    // A log entry limits the cost to one turn: 5 becomes 1, while 0 and negative values stay as
    // they are.
    int turns = block->getPostUseTurns();
    if (!block->getPostLogEntry().empty() && turns > 1) {
        turns = 1;
    }
    // A story block may rewind time as far as it likes, unlike the ordinary turn costs; only
    // the int range bounds the sum so it cannot wrap round.
    if (turns != 0) {
        // Added as long long because an int sum could overflow before the clamp sees it. Turn 100
        // with -300 gives -200, which is kept.
        const long long sum = static_cast<long long>(gameData->getTurn()) + turns;
        gameData->setTurn(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    }

    // The delegate runs with the new turn and money in place. Saving comes after it, so a change
    // it makes to the same game data is stored with the rest.
    delegate->applyBlockEffects(block);
    db->updateGameData(gameData);
    return true;
}
